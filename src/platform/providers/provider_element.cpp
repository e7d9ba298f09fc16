#include "platform/providers/provider_element.h"

#include "platform/async/exception_description.h"
#include "platform/providers/provider_container.h"
#include "platform/providers/ref.h"

#include <algorithm>
#include <unordered_set>

namespace kelza {

ProviderElementBase::ProviderElementBase(ProviderContainer &container, ProviderKey key, bool autoDispose)
    : m_container(container)
    , m_containerAlive(container.m_lifetime)
    , m_key(std::move(key))
    , m_autoDispose(autoDispose)
{ }

ProviderElementBase::~ProviderElementBase()
{
    for (const auto &listener : m_listeners)
        QObject::disconnect(listener->contextConnection);
}

std::shared_ptr<ProviderElementBase::Listener>
ProviderElementBase::addListener(std::function<void(const void *state)> onChange, QObject *context)
{
    auto listener = std::make_shared<Listener>();
    listener->onChange = std::move(onChange);
    listener->context = context;
    listener->hasContext = context != nullptr;
    if (context) {
        std::weak_ptr<ProviderElementBase> weakSelf = shared_from_this();
        std::weak_ptr<Listener> weakListener = listener;
        listener->contextConnection = QObject::connect(context, &QObject::destroyed, [weakSelf, weakListener] {
            const auto self = weakSelf.lock();
            const auto closing = weakListener.lock();
            if (self && closing)
                self->removeListener(closing);
        });
    }
    m_listeners.push_back(listener);
    listenerAdded();
    return listener;
}

void ProviderElementBase::removeListener(const std::shared_ptr<Listener> &listener)
{
    if (!listener->active)
        return;
    listener->active = false;
    QObject::disconnect(listener->contextConnection);
    if (++m_closedListeners * 2 > m_listeners.size()) {
        std::erase_if(m_listeners, [](const auto &each) { return !each->active; });
        m_closedListeners = 0;
    }
    listenerRemoved();
}

void ProviderElementBase::tellListeners(const void *state)
{
    const auto keep = shared_from_this();
    const auto listeners = m_listeners;
    for (const auto &listener : listeners) {
        if (hasNewerStateToTell())
            return;
        if (!listener->active || (listener->hasContext && !listener->context))
            continue;
        try {
            listener->onChange(state);
        } catch (...) {
            qWarning("kelza: a provider listener threw %s", qPrintable(describeCurrentException()));
        }
    }
}

ProviderElementBase::ReadPin::ReadPin(ProviderElementBase &element)
    : m_element(element.shared_from_this())
{
    ++m_element->m_readers;
}

ProviderElementBase::ReadPin::~ReadPin()
{
    --m_element->m_readers;
    m_element->scheduleAutoDisposeCheck();
}

void ProviderElementBase::mount()
{
    m_startedAt = m_container.nextSequence();
    runBuild();
    if (m_disposed)
        return;
    m_createdAt = m_container.nextSequence();
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::markDirty()
{
    if (m_disposed || m_dirty)
        return;
    m_dirty = true;
    m_container.scheduleFlush(*this);
    // A rebuild tells every dependent, so whatever watches this entry, directly or not, is out of
    // date too: a read of it must not return what was built from the old value.
    for (const Edge &edge : m_dependents.snapshot())
        edge.element->markDirty();
}

void ProviderElementBase::flush()
{
    if (m_dirty && !m_disposed)
        runBuild();
}

void ProviderElementBase::flushForRead()
{
    if (m_disposed)
        return;
    // Building again now would build it inside its own build or teardown.
    if (m_building) {
        m_container.refuseRead(*this);
        throw std::logic_error("provider depends on itself");
    }
    if (!m_dirty && !m_retry)
        return;
    const auto keep = shared_from_this();
    // Built again while the listeners told at the end of its build change what it watches; a build
    // that leaves it dirty itself waits for the next flush.
    while (runBuild() && m_dirty && !m_disposed) { }
}

std::size_t ProviderElementBase::depth(std::unordered_map<const ProviderElementBase *, std::size_t> &known) const
{
    if (const auto it = known.find(this); it != known.end())
        return it->second;
    // Ends a cycle of watches, should one have formed.
    known.emplace(this, 0);
    std::size_t deepest = 0;
    for (const Edge &edge : m_dependencies)
        deepest = std::max(deepest, edge.element->depth(known) + 1);
    known[this] = deepest;
    return deepest;
}

std::vector<std::shared_ptr<ProviderElementBase>> ProviderElementBase::dependencies() const
{
    std::vector<std::shared_ptr<ProviderElementBase>> elements;
    elements.reserve(m_dependencies.size());
    for (const Edge &edge : m_dependencies)
        elements.push_back(edge.element->shared_from_this());
    return elements;
}

void ProviderElementBase::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    m_refusedReaders.clear();
    tearDownBuild();
    for (const Edge &edge : m_dependents.takeAll())
        std::erase_if(edge.element->m_dependencies,
                      [this](const Edge &dependency) { return dependency.element == this; });
}

void ProviderElementBase::addDependency(ProviderElementBase &dependency, bool notifierOnly)
{
    if (m_disposed || dependency.m_disposed)
        return;
    for (Edge &edge : m_dependencies) {
        if (edge.element == &dependency) {
            if (!notifierOnly) {
                edge.notifierOnly = false;
                if (Edge *back = dependency.m_dependents.find(this))
                    back->notifierOnly = false;
            }
            return;
        }
    }
    m_dependencies.push_back({&dependency, notifierOnly});
    dependency.m_dependents.add(this, notifierOnly);
    // A dependency still dirty once obtained was made out of date during its own build, and a read
    // does not build it twice: what it gave is out of date, and so is this entry. Whatever watches
    // a dirty entry is dirty too, which lets markDirty stop at an entry already dirty.
    if (dependency.m_dirty)
        markDirty();
}

std::shared_ptr<ContainerThread> ProviderElementBase::containerThread() const
{
    return m_container.thread();
}

void ProviderElementBase::addDisposer(std::function<void()> callback)
{
    m_disposers.push_back(std::move(callback));
}

void ProviderElementBase::refusedTo(ProviderElementBase &reader)
{
    reader.m_retry = true;
    const bool known = std::any_of(m_refusedReaders.begin(), m_refusedReaders.end(),
                                   [&reader](const auto &weakReader) { return weakReader.lock().get() == &reader; });
    if (!known)
        m_refusedReaders.push_back(reader.weak_from_this());
}

void ProviderElementBase::stateChanged()
{
    if (m_building || m_disposed)
        return;
    notifyDependents(false);
    m_container.tell(*this);
}

void ProviderElementBase::listenerAdded()
{
    ++m_listenerCount;
}

void ProviderElementBase::listenerRemoved()
{
    --m_listenerCount;
    scheduleAutoDisposeCheck();
}

bool ProviderElementBase::runBuild()
{
    if (m_disposed)
        return false;
    const auto keep = shared_from_this();
    const bool rebuilding = m_built;
    // Declared first: the listeners are told once everything below is over.
    const ProviderContainer::Batch batch(m_container);
    // Reading this entry is refused from here on, its teardown included: a read from an onDispose
    // callback would otherwise build it inside its own teardown.
    m_building = true;
    m_container.m_building.push_back(this);
    const auto endBuild = [this] {
        m_building = false;
        if (m_containerAlive.expired())
            return;
        auto &building = m_container.m_building;
        if (const auto it = std::find(building.rbegin(), building.rend(), this); it != building.rend())
            building.erase(it.base() - 1);
    };
    m_replacing = true;
    tearDownBuild();
    m_replacing = false;
    m_dirty = false;
    m_retry = false;
    if (m_disposed) {
        // An onDispose callback disposed the entry or the container.
        endBuild();
        return false;
    }
    // A local owner: the build keeps its Ref even when the entry is disposed while it runs.
    const auto ref = std::make_shared<Ref>(m_container, *this);
    m_ref = ref;
    try {
        build(ref);
    } catch (...) {
        endBuild();
        throw;
    }
    endBuild();
    if (m_disposed)
        return false;
    m_built = true;
    markRefusedReadersDirty();
    if (rebuilding) {
        notifyDependents(true);
        m_container.tell(*this);
    }
    return !m_dirty;
}

void ProviderElementBase::tearDownBuild()
{
    ++m_generation;
    // The Ref outlives the onDispose callbacks: one that still uses it gets the Ref's error.
    const std::shared_ptr<Ref> ref = std::exchange(m_ref, {});
    if (ref)
        ref->detach();
    releaseBuild();
    for (const auto &callback : std::exchange(m_disposers, {})) {
        try {
            callback();
        } catch (...) {
            qWarning("kelza: an onDispose callback threw %s", qPrintable(describeCurrentException()));
        }
    }
    for (const Edge &edge : std::exchange(m_dependencies, {}))
        edge.element->removeDependent(this);
}

void ProviderElementBase::notifyDependents(bool rebuilt)
{
    for (const Edge &edge : m_dependents.snapshot()) {
        if (rebuilt || !edge.notifierOnly)
            edge.element->markDirty();
    }
    markRefusedReadersDirty();
}

void ProviderElementBase::markRefusedReadersDirty()
{
    // A reader this entry watches itself stays as it is: building them both again would only
    // repeat the refusal.
    for (const auto &weakReader : std::exchange(m_refusedReaders, {})) {
        const auto reader = weakReader.lock();
        if (reader && !watches(*reader))
            reader->markDirty();
    }
}

bool ProviderElementBase::watches(const ProviderElementBase &other) const
{
    std::vector<const ProviderElementBase *> next{this};
    std::unordered_set<const ProviderElementBase *> seen;
    while (!next.empty()) {
        const ProviderElementBase *element = next.back();
        next.pop_back();
        for (const Edge &edge : element->m_dependencies) {
            if (edge.element == &other)
                return true;
            if (seen.insert(edge.element).second)
                next.push_back(edge.element);
        }
    }
    return false;
}

void ProviderElementBase::removeDependent(ProviderElementBase *dependent)
{
    m_dependents.remove(dependent);
    scheduleAutoDisposeCheck();
}

void ProviderElementBase::scheduleAutoDisposeCheck()
{
    if (!m_autoDispose || m_disposed || hasListeners() || m_autoDisposeCheckPending || m_container.m_disposing)
        return;
    m_autoDisposeCheckPending = true;
    std::weak_ptr<ProviderElementBase> weakSelf = weak_from_this();
    m_container.post([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->checkAutoDispose();
    });
}

void ProviderElementBase::checkAutoDispose()
{
    m_autoDisposeCheckPending = false;
    if (!m_disposed && !hasListeners())
        m_container.drop(*this);
}

} // namespace kelza
