#pragma once

#include "platform/providers/dependent_edges.h"
#include "platform/providers/provider_key.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelza {

class ContainerThread;
class ProviderContainer;
class Ref;

// One entry of a container: the state of one provider (or one family member) and its place in the
// dependency graph. Containers own their entries; providers only describe how to build them.
//
// An entry is "listened" while it has listeners or dependents (entries that watch it). Building
// again (after an invalidation or a change of something watched) replaces the previous build: its
// onDispose callbacks run, its dependencies are released and a stale asynchronous result is
// dropped. An auto-dispose entry that is not listened is disposed one event-loop turn later.
class ProviderElementBase : public std::enable_shared_from_this<ProviderElementBase>
{
public:
    ProviderElementBase(ProviderContainer &container, ProviderKey key, bool autoDispose);
    virtual ~ProviderElementBase();
    ProviderElementBase(const ProviderElementBase &) = delete;
    ProviderElementBase &operator=(const ProviderElementBase &) = delete;

    const ProviderKey &key() const { return m_key; }
    bool isDisposed() const { return m_disposed; }
    // Also while the previous build is torn down: its onDispose callbacks cannot read it either.
    bool isBuilding() const { return m_building; }
    bool isDirty() const { return m_dirty; }
    bool hasListeners() const { return m_listenerCount > 0 || !m_dependents.empty() || m_readers > 0; }

    // Keeps the entry while a reader obtains it: a listener told meanwhile that invalidates it makes
    // it build again instead of dropping it under the reader.
    class ReadPin
    {
    public:
        explicit ReadPin(ProviderElementBase &element);
        ~ReadPin();
        ReadPin(const ReadPin &) = delete;
        ReadPin &operator=(const ReadPin &) = delete;

    private:
        std::shared_ptr<ProviderElementBase> m_element;
    };

    // Builds for the first time.
    void mount();
    // Builds again at the next flush (or at the next read, whichever comes first), and so does
    // every entry that watches it, directly or not.
    void markDirty();
    // Builds again now when marked dirty.
    void flush();
    // The same, for a reader of the state: builds again as long as the listeners told at the end of
    // the build change what it was built from, so that the reader gets the graph as it stands.
    // Throws std::logic_error while the entry is building.
    void flushForRead();
    // The length of the longest chain of watched entries below this one (0: it watches nothing).
    std::size_t depth(std::unordered_map<const ProviderElementBase *, std::size_t> &known) const;
    bool hasDependents() const { return !m_dependents.empty(); }
    // The entries this one watches.
    std::vector<std::shared_ptr<ProviderElementBase>> dependencies() const;
    // Ends this entry: onDispose callbacks, dependencies released, late results dropped.
    void dispose();
    // This entry watches `dependency` (only its notifier object when notifierOnly).
    void addDependency(ProviderElementBase &dependency, bool notifierOnly);
    void addDisposer(std::function<void()> callback);
    // A build that read this entry while it was building got an error: it builds again at its next
    // read, or once this entry is built or changes.
    void refusedTo(ProviderElementBase &reader);

    // A listener of the entry's state. ProviderElement<S> hands it the state as a `const S *`.
    struct Listener
    {
        std::function<void(const void *state)> onChange;
        QPointer<QObject> context;
        bool hasContext = false;
        bool active = true;
        QMetaObject::Connection contextConnection;
    };

    // Listens until removeListener, or until `context` (when given) is destroyed.
    std::shared_ptr<Listener> addListener(std::function<void(const void *state)> onChange, QObject *context);
    void removeListener(const std::shared_ptr<Listener> &listener);

    // Disposal order: entries whose first build has not returned (the latest started first), then
    // the latest created.
    std::pair<bool, quint64> disposalRank() const
    {
        return m_createdAt == 0 ? std::pair{true, m_startedAt} : std::pair{false, m_createdAt};
    }

protected:
    virtual void build(const std::shared_ptr<Ref> &ref) = 0;
    virtual void notifyListeners() = 0;
    // Ends what the current build started (subscriptions); called before every rebuild and at disposal.
    virtual void releaseBuild() { }

    // To be called after every change of the state. During a build nothing is told; the build's
    // end tells everybody once. Listeners are told once the container's current flush is over.
    void stateChanged();
    quint64 generation() const { return m_generation; }
    bool isCurrent(quint64 generation) const { return !m_disposed && generation == m_generation; }
    // Whether the listeners still to be told would only get an outdated state: this entry changed
    // again or is out of date, and the listeners will be told the newer state.
    bool hasNewerStateToTell() const { return m_disposed || m_dirty || m_tellPending; }
    // For a task that may end on another thread.
    std::shared_ptr<ContainerThread> containerThread() const;
    // Tells the active listeners `state` (the entry's state, a copy of it that stays put while they
    // run). Listeners may close subscriptions, change states or dispose the container while they
    // are told. Once this entry changed again, is out of date or is disposed, the others are not
    // told this state: they will be told the newer one, if any.
    void tellListeners(const void *state);

private:
    friend class ProviderContainer;

    using Edge = ProviderEdge;

    // Returns false when the build left the entry dirty (what it watches changed meanwhile).
    bool runBuild();
    void tearDownBuild();
    void notifyDependents(bool rebuilt);
    void listenerAdded();
    void listenerRemoved();
    void markRefusedReadersDirty();
    // Whether this entry watches `other`, directly or not.
    bool watches(const ProviderElementBase &other) const;
    void removeDependent(ProviderElementBase *dependent);
    void scheduleAutoDisposeCheck();
    void checkAutoDispose();

    ProviderContainer &m_container;
    // Expires with the container, which a listener or an onDispose callback may destroy.
    std::weak_ptr<const void> m_containerAlive;
    ProviderKey m_key;
    bool m_autoDispose;
    bool m_built = false;
    bool m_building = false;
    bool m_dirty = false;
    // While the previous build is torn down, before the next one starts.
    bool m_replacing = false;
    // A read made by the last build was refused: the next read builds again.
    bool m_retry = false;
    bool m_disposed = false;
    bool m_autoDisposeCheckPending = false;
    // Queued in the container to tell the listeners.
    bool m_tellPending = false;
    quint64 m_generation = 0;
    quint64 m_startedAt = 0;
    quint64 m_createdAt = 0;
    int m_listenerCount = 0;
    int m_readers = 0;
    std::shared_ptr<Ref> m_ref;
    std::vector<std::function<void()>> m_disposers;
    std::vector<Edge> m_dependencies;
    DependentEdges m_dependents;
    std::vector<std::weak_ptr<ProviderElementBase>> m_refusedReaders;
    // Closed listeners stay (inactive) until they outnumber the others, then are swept at once:
    // closing thousands of listeners one by one stays linear.
    std::vector<std::shared_ptr<Listener>> m_listeners;
    std::size_t m_closedListeners = 0;
};

// An entry whose state is an S. Plain providers may hold an error instead (their create function
// threw): reading the state then throws it again.
template<typename S>
class ProviderElement : public ProviderElementBase
{
public:
    using State = S;

    using ProviderElementBase::ProviderElementBase;

    const S &state() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
        if (!m_state)
            throw std::logic_error("provider state read before it was built");
        return *m_state;
    }

    std::shared_ptr<Listener> addListener(std::function<void(const S &)> onChange, QObject *context)
    {
        return ProviderElementBase::addListener(
            [onChange = std::move(onChange)](const void *state) { onChange(*static_cast<const S *>(state)); }, context);
    }

protected:
    const std::optional<S> &currentState() const { return m_state; }

    void setState(S next)
    {
        m_state = std::move(next);
        m_error = nullptr;
        stateChanged();
    }

    void setError(std::exception_ptr error)
    {
        m_state.reset();
        m_error = std::move(error);
        stateChanged();
    }

    void notifyListeners() override
    {
        if (!m_state)
            return;
        const S current = *m_state;
        tellListeners(&current);
    }

private:
    std::optional<S> m_state;
    std::exception_ptr m_error;
};

} // namespace kelza
