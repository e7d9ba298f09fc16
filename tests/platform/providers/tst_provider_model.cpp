// Drives a container with seeded random sequences over a random graph of providers, checking it
// against a simple model after every step. Listeners and onDispose callbacks re-enter the container:
// a listener, when told, may set a source, invalidate, read, close a handle, or dispose or destroy
// the container; an onDispose callback may read its own entry or another; a source may have a
// listener of its own that throws; a fetch may end on another thread. Rarely, an onDispose disposes
// the container while an entry builds.
//
// A fixed set of seeds runs in CI. For a long run:
//   KELZA_MODEL_RUNS=100000 tst_provider_model      random seeds; the seed of a failure is printed
//   KELZA_MODEL_SEED=1234 tst_provider_model        replays one seed

#include "platform/providers/providers.h"
#include "support/model_runs.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace kelza;

namespace {

// Sums are reduced to 0..1008, so values stay small however long a chain of providers is, and -1
// remains free to mean a future without a value.
constexpr int modulus = 1009;
constexpr int fixedSequences = 300;
// Seeds with which long runs found faults of the container, kept as reminders.
const std::vector<quint32> faultsFound = {3550044904u, 2265678512u};
// A sequence may take fewer steps: run() stops at the first failure or as soon as something
// disposes the container.
constexpr int stepsPerSequence = 80;
constexpr int disposes = -2; // what an onDispose reads, when it disposes the container instead

// A fetch of a future provider: waits until the test opens its gate, then gives its input.
struct StepGate
{
    // Set before the waiter resumes. A fetch that reached its gate after the opening would find it
    // open in await_ready and go on without suspending.
    bool open = false;
    std::coroutine_handle<> waiter;

    struct Awaiter
    {
        StepGate *gate;
        bool await_ready() const noexcept { return gate->open; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { gate->waiter = waiter; }
        void await_resume() const noexcept { }
    };

    // On another thread: the fetch, and whatever awaits it, go on there.
    void openNow(bool elsewhere)
    {
        open = true;
        // Taken out before resuming, so a handle is resumed at most once. The coroutine may end
        // and destroy its frame inside resume(), and nothing of the gate is touched afterwards.
        const std::coroutine_handle<> resumed = std::exchange(waiter, {});
        if (!resumed)
            return;
        // The join makes the other thread run while this one waits. The two never touch the model
        // at the same time, but the container still sees an outcome arriving from a foreign
        // thread.
        if (elsewhere)
            std::thread([resumed] { resumed.resume(); }).join();
        else
            resumed.resume();
    }
};

// The gate is taken by value, so the coroutine frame shares ownership of it and the raw pointer in
// the awaiter stays valid while the fetch is suspended.
QCoro::Task<int> fetch(std::shared_ptr<StepGate> gate, int input)
{
    StepGate::Awaiter awaiter{gate.get()};
    co_await awaiter;
    co_return input;
}

// Futures count as -1 in sums until they have a value. No computed value is negative, so -1 cannot
// be mistaken for one.
int asInt(const AsyncValue<int> &value)
{
    return value.hasValue() ? value.value() : -1;
}

enum class Kind { source, plain, future };

struct Node
{
    Kind kind = Kind::plain;
    bool autoDispose = false;
    std::vector<int> deps;
    // When that source is odd, deps[0] is replaced by `alternative`: a dependency first watched
    // in a rebuild.
    int switchSource = -1;
    // Drawn below the node's own index like the dependencies, so the switch cannot make a cycle.
    // It may coincide with another dependency, which then counts twice in the sum.
    int alternative = -1;
    int offset = 0;
    std::shared_ptr<ProviderFamily<int, int>> family; // shared by the two members
    int key = 0;
    std::unique_ptr<StateProvider<int>> source;
    std::unique_ptr<Provider<int>> plain;
    std::unique_ptr<FutureProvider<int>> future;
};

// The state the model expects an AsyncValue to show. A first build starts from these defaults,
// while a rebuild keeps hasValue and value and turns loading on again, so the old value stays
// visible until the new fetch is answered.
struct FutureModel
{
    bool hasValue = false;
    int value = 0;
    bool loading = true;
    // Tells a current answer from a late one: after a rebuild, the fetch of the earlier build no
    // longer matches and must change nothing.
    int currentBuild = -1;
    bool error = false; // its build was refused a read
};

// A fetch the test has not answered yet. The input is the one its build computed, so a late answer
// carries an outdated value that must not appear anywhere.
struct Fetch
{
    int id;
    int node;
    int build;
    int input;
    std::shared_ptr<StepGate> gate;
};

// What a listener does when it is told, besides checking what it is told.
enum class Reaction { none, setSource, invalidate, read, close, dispose, destroy };

// Shared between m_listenings and whoever is using it at the moment. The callbacks given to the
// container hold a weak_ptr, so a Listening, which owns its subscription handle, is not kept alive
// by its own callback.
struct Listening
{
    int id = 0;
    int node = 0;
    bool open = true;
    Reaction reaction = Reaction::none;
    int target = 0; // the node, source or listening the reaction concerns
    int value = 0; // the value a setSource reaction gives
    bool reacted = false; // every reaction but read happens once
    // The last state told, starting from the state when it began to listen.
    int lastValue = 0;
    AsyncValue<int> lastAsync;
    ProviderSubscription<int> valueHandle;
    ProviderSubscription<AsyncValue<int>> asyncHandle;
};

// Keeps a model beside the container: source values, answered futures, living entries, and reasons
// for building again. Steps and reactions change the model first and then call the container,
// because builds, listeners and onDispose callbacks run inside that call and check against the
// model. Plain values are not stored but computed from the sources when needed. The provider
// callbacks keep the record of what was built, watched and disposed.
class ProviderModel : public test::ModelSequence
{
public:
    explicit ProviderModel(quint32 seed)
        : ModelSequence(seed)
    {
        makeGraph();
    }

    // Runs the sequence; returns the first discrepancy, or nothing.
    QString run()
    {
        m_container = std::make_unique<ProviderContainer>();
        try {
            // finish() runs even when the loop ends early, so the handles, the disposal counts and
            // the unanswered fetches are dealt with in those cases too.
            for (int step = 0; step < stepsPerSequence && !failed() && !m_tearingDown; ++step)
                randomStep();
            finish();
        } catch (const std::exception &error) {
            fail(QStringLiteral("a step threw: %1").arg(QString::fromUtf8(error.what())));
            // Set before the container goes, because its onDispose callbacks still reach
            // disposed(), which then treats each entry as gone and starts no further read.
            m_tearingDown = true;
            m_container.reset();
        }
        return failed() ? report(QStringList{QStringLiteral("graph:")} + describe()) : QString();
    }

private:
    // Builds the graph from the seed. Dependencies point to lower indices, so the graph has no
    // cycles and index order is a valid build order. The order of the random draws matters: adding
    // or moving one changes what a given seed produces, and the seeds in faultsFound would then no
    // longer replay the sequences they were kept for.
    void makeGraph()
    {
        const int sources = 3;
        for (int s = 0; s < sources; ++s) {
            Node node;
            node.kind = Kind::source;
            node.source = std::make_unique<StateProvider<int>>([this, s](Ref &ref) { return buildSource(ref, s); });
            m_nodes.push_back(std::move(node));
        }
        // Gives 5 to 9 positions after the three sources. A family takes two nodes, so a graph has
        // between 8 and 21 nodes.
        const int derived = 5 + pick(5);
        for (int d = 0; d < derived; ++d) {
            const int index = int(m_nodes.size());
            Node node;
            const int kind = pick(100);
            node.kind = kind < 30 ? Kind::future : Kind::plain;
            node.autoDispose = chance(50);
            const int depCount = 1 + pick(std::min(3, index));
            // Duplicates are drawn again. The loop ends because at least the three sources lie
            // below any derived node, and at most three dependencies are asked for.
            while (int(node.deps.size()) < depCount) {
                const int dep = pick(index);
                if (std::find(node.deps.begin(), node.deps.end(), dep) == node.deps.end())
                    node.deps.push_back(dep);
            }
            if (chance(35)) {
                node.switchSource = pick(sources);
                node.alternative = pick(index);
            }
            node.offset = pick(50);
            if (node.kind == Kind::future) {
                auto create = [this, index](Ref &ref) { return buildFuture(ref, index); };
                node.future = node.autoDispose ? std::make_unique<FutureProvider<int>>(autoDispose, create)
                                               : std::make_unique<FutureProvider<int>>(create);
                m_nodes.push_back(std::move(node));
            } else if (kind < 45) {
                // A family: two members sharing the graph position, told apart by their key.
                auto create = [this, index](Ref &ref, int key) { return buildPlain(ref, index + key); };
                // The family's callback finds its node as index + key, so the members with keys 0
                // and 1 must be pushed one right after the other, in that order.
                node.family = node.autoDispose ? std::make_shared<ProviderFamily<int, int>>(autoDispose, create)
                                               : std::make_shared<ProviderFamily<int, int>>(create);
                Node second;
                second.kind = Kind::plain;
                second.autoDispose = node.autoDispose;
                second.deps = node.deps;
                second.switchSource = node.switchSource;
                second.alternative = node.alternative;
                // Both members watch the same nodes, so without a different offset they would give
                // equal values, and a container that mixed up the keys would go unnoticed.
                second.offset = node.offset + 100;
                second.family = node.family;
                second.key = 1;
                m_nodes.push_back(std::move(node));
                m_nodes.push_back(std::move(second));
            } else {
                auto create = [this, index](Ref &ref) { return buildPlain(ref, index); };
                node.plain = node.autoDispose ? std::make_unique<Provider<int>>(autoDispose, create)
                                              : std::make_unique<Provider<int>>(create);
                m_nodes.push_back(std::move(node));
            }
        }
        const int count = int(m_nodes.size());
        // The tables are indexed by node, so they cover all nodes even where an entry means
        // something for one kind only.
        m_sourceValue.resize(count);
        for (int s = 0; s < sources; ++s)
            m_sourceValue[s] = initialOf(s);
        m_futures.resize(count);
        m_alive.assign(count, false);
        m_reason.assign(count, false);
        m_lastDeps.resize(count);
        m_listeners.assign(count, 0);
        m_entries.assign(count, 0);
        m_descendants.resize(count);
        m_watchedThisTurn.assign(count, false);
        // Goes from the last node down: everything that watches n has a higher index, so the set
        // of n is complete when it is copied to its parents. If 5 watches 4 and 4 watches 0, node
        // 4 first gets {5}, then node 0 gets {4, 5}.
        for (int n = count - 1; n >= 0; --n) {
            for (const int parent : parentsOf(n)) {
                m_descendants[parent].insert(n);
                m_descendants[parent].insert(m_descendants[n].begin(), m_descendants[n].end());
            }
        }
    }

    QStringList describe() const
    {
        QStringList lines;
        for (int n = 0; n < int(m_nodes.size()); ++n) {
            const Node &node = m_nodes[n];
            QStringList deps;
            for (const int dep : node.deps)
                deps << QString::number(dep);
            const char *kind = node.kind == Kind::source ? "source" : node.kind == Kind::future ? "future" : "plain";
            QString line = QStringLiteral("%1: %2%3%4 watches %5 + %6")
                               .arg(n)
                               .arg(kind)
                               .arg(node.autoDispose ? " auto-dispose" : "")
                               .arg(node.family ? QStringLiteral(" family member %1").arg(node.key) : QString())
                               .arg(deps.join(", "))
                               .arg(node.offset);
            if (node.switchSource >= 0)
                line += QStringLiteral(", %1 in place of %2 when source %3 is odd")
                            .arg(node.alternative)
                            .arg(node.deps[0])
                            .arg(node.switchSource);
            lines << line;
        }
        return lines;
    }

    static int initialOf(int source) { return source + 1; }

    // What a build of n might watch, with both sides of the switch. This makes m_descendants wider
    // than what is watched at a given moment.
    std::vector<int> parentsOf(int n) const
    {
        std::vector<int> parents = m_nodes[n].deps;
        if (m_nodes[n].switchSource >= 0) {
            parents.push_back(m_nodes[n].switchSource);
            parents.push_back(m_nodes[n].alternative);
        }
        return parents;
    }

    // Calls f with the provider of node n.
    template<typename F>
    void with(int n, F &&f)
    {
        // The provider types differ, so f is instantiated for each of them and callers pass
        // generic lambdas. Code that fits one kind only needs an if constexpr, as in listen().
        Node &node = m_nodes[n];
        switch (node.kind) {
        case Kind::source:
            f(*node.source);
            break;
        case Kind::future:
            f(*node.future);
            break;
        case Kind::plain:
            if (node.family)
                f((*node.family)(node.key));
            else
                f(*node.plain);
            break;
        }
    }

    bool contains(int n)
    {
        // A listener or an earlier teardown may already have destroyed the container. An entry
        // then counts as gone.
        if (!m_container)
            return false;
        bool found = false;
        with(n, [this, &found](const auto &provider) { found = m_container->contains(provider); });
        return found;
    }

    // ---- the model ----

    std::vector<int> currentDeps(int n) const
    {
        // The dependencies a build would use with the model's present source values. With deps {4,
        // 1}, alternative 0 and switch source 2 at value 3, the result is {0, 1}; at value 4 it
        // stays {4, 1}.
        std::vector<int> deps = m_nodes[n].deps;
        if (m_nodes[n].switchSource >= 0 && m_sourceValue[m_nodes[n].switchSource] % 2 != 0)
            deps[0] = m_nodes[n].alternative;
        return deps;
    }

    // Computes plain nodes down to the sources on each call, so no cached value can go stale. A
    // future stops the recursion with the value last recorded for it. It terminates because
    // dependencies have lower indices.
    int modelValue(int n) const
    {
        switch (m_nodes[n].kind) {
        case Kind::source:
            return m_sourceValue[n];
        case Kind::future:
            return m_futures[n].hasValue ? m_futures[n].value : -1;
        case Kind::plain:
            break;
        }
        return formula(n);
    }

    int formula(int n) const
    {
        const std::vector<int> deps = currentDeps(n);
        // The weights make the order of the dependencies count: offset 7 with inputs 4 and 9 gives
        // 7 + 4 + 18 = 29, and with the inputs swapped 7 + 9 + 8 = 24. The second addition of the
        // modulus handles negative sums: offset 0 and one future without a value gives -1, which
        // becomes 1008.
        long long sum = m_nodes[n].offset;
        for (std::size_t j = 0; j < deps.size(); ++j)
            sum += (long long)(j + 1) * modelValue(deps[j]);
        return int(((sum % modulus) + modulus) % modulus);
    }

    // Permits rebuilds, it does not demand them. The descendants include nodes that may not watch
    // n just now, so a flag may stay unused until a later build. A rebuild that should have
    // happened and did not is caught by the value checks instead.
    void flagFrom(int n, bool self)
    {
        if (self)
            m_reason[n] = true;
        for (const int d : m_descendants[n])
            m_reason[d] = true;
    }

    // Whether a build of `n` needs an entry the container is building (refused), as far as the
    // graph can tell.
    bool needsBuilding(int n) const
    {
        // Looks through the nested builds, not just the innermost: reading a node that depends on
        // an outer build would need that unfinished build too.
        for (const int building : m_building) {
            if (building == n || m_descendants[building].contains(n))
                return true;
        }
        return false;
    }

    // ---- what the providers do ----

    int watchValue(Ref &ref, int dep)
    {

        Node &node = m_nodes[dep];
        switch (node.kind) {
        case Kind::source:
            return ref.watch(*node.source);
        case Kind::future:
            return asInt(ref.watch(*node.future));
        case Kind::plain:
            break;
        }
        return node.family ? ref.watch((*node.family)(node.key)) : ref.watch(*node.plain);
    }

    // Marks `n` as building, the innermost last, while a build of it runs (or an onDispose of its
    // build being replaced); once a build ends, what it refused builds again. A rebuild that ends
    // tells what watches `n`: one built meanwhile, from an onDispose of the build replaced, read
    // what the old build gave.
    struct Building
    {
        Building(ProviderModel &model, int n, bool build)
            : model(model)
            , n(n)
            , build(build)
            , rebuild(build && model.m_alive[n])
            , exceptions(std::uncaught_exceptions())
        {
            // The guard must exist before startBuild() marks the node alive, since `rebuild` is
            // decided from m_alive as it was before this build.
            model.m_building.push_back(n);
        }
        ~Building()
        {
            model.m_building.pop_back();
            if (build)
                model.builtAfterRefusing(n);
            // A higher count of uncaught exceptions means this very build is being left by a
            // throw, and then its readers get no reason from here. Comparing counts rather than
            // testing for zero keeps this right when the build itself runs during the unwinding of
            // another exception.
            if (rebuild && std::uncaught_exceptions() == exceptions)
                model.flagFrom(n, false);
        }
        Building(const Building &) = delete;
        Building &operator=(const Building &) = delete;

        ProviderModel &model;
        int n;
        bool build;
        bool rebuild;
        int exceptions;
    };

    // The builds whose read of `n` was refused while it built are told its new build.
    void builtAfterRefusing(int n)
    {
        // The list is emptied as it is taken, so one refusal gives its reader one reason. The
        // reader itself is flagged as well as its descendants, because its own build was cut
        // short.
        for (const int reader : std::exchange(m_refusedReaders[n], {}))
            flagFrom(reader, true);
    }

    // Common to every build: a reason for building again, one onDispose per build, which may read
    // an entry when its build is replaced.
    int startBuild(Ref &ref, int n)
    {
        // A first build needs no reason; one of a living entry needs a flag from a changed source,
        // an invalidation, an answered fetch, a refusal or a rebuilt dependency.
        if (m_alive[n] && !m_reason[n])
            fail(QStringLiteral("node %1 built again without a reason").arg(n));
        const bool first = !m_alive[n];
        // A rebuild keeps the entry's number, while building after disposal gives a new one.
        // settle() relies on this to tell a lingering entry from a fresh one of the same node.
        // Numbers start at 1, leaving 0 free.
        if (first)
            m_entries[n] = ++m_entryIds;
        m_alive[n] = true;
        // Cleared before the build does its work, so a reason that arises while it runs survives
        // for the next build.
        m_reason[n] = false;
        const int build = ++m_builds;
        // Recorded as zero here so that finish() also finds the builds whose onDispose never ran.
        m_disposes[build] = 0;
        // What the onDispose does when the build is replaced: read an entry, or dispose the container.
        const int reads = chance(25) ? (chance(40) ? n : pick(int(m_nodes.size()))) : pick(1000) < 3 ? disposes : -1;
        // The choice is drawn when the build starts: in 10 of 100 builds the callback reads its
        // own node, in 15 a randomly drawn one, and in about 0.2 it disposes the container. In the
        // rest it only makes its checks.
        ref.onDispose([this, n, build, reads] { disposed(n, build, reads); });
        // Only a new entry starts without a value. On a rebuild the earlier value has to stay in
        // the model, as it stays visible while loading.
        if (first && m_nodes[n].kind == Kind::future)
            m_futures[n] = {};
        return build;
    }

    // Runs both when an entry goes and when a build is replaced by the next one. The two are told
    // apart by whether the container still has the entry.
    void disposed(int n, int build, int reads)
    {
        if (++m_disposes[build] > 1)
            fail(QStringLiteral("onDispose of build %1 (node %2) ran twice").arg(build).arg(n));
        // An entry must go before what it watches, so that its onDispose can still rely on its
        // dependencies. m_lastDeps still holds what the ending build watched.
        for (const int dep : m_lastDeps[n]) {
            if (!m_alive[dep])
                fail(QStringLiteral("node %1 disposed after its dependency %2").arg(n).arg(dep));
        }
        if (m_tearingDown || !contains(n)) {
            // Puts the node back to its state before any build, so the next build counts as a
            // first one. With m_alive off, fetches of the gone entry also count as late.
            m_alive[n] = false;
            m_lastDeps[n].clear();
            m_futures[n] = {};
            if (m_nodes[n].kind == Kind::source)
                m_sourceValue[n] = initialOf(n);
        } else if (reads == disposes) {
            log(QStringLiteral("the onDispose of a build of %1 disposes the container").arg(n));
            // Set first because dispose() runs the remaining onDispose callbacks, which come back
            // to disposed() while this one is still active.
            m_tearingDown = true;
            m_container->dispose();
        } else if (reads >= 0) {
            readWhileReplaced(n, reads);
        }
    }

    // From the onDispose of a build of `n` being replaced: the container refuses to build `n` now.
    void readWhileReplaced(int n, int target)
    {
        log(QStringLiteral("the onDispose of a build of %1 reads %2").arg(n).arg(target));
        // Marks n as building without counting as a build: when the guard goes, readers refused
        // because of n stay recorded, and are flagged when the replacing build ends.
        const Building building(*this, n, false);
        try {
            with(target, [this, target](const auto &provider) {
                check(target, m_container->read(provider), "a read from an onDispose");
            });
            // Reached when the read returned normally. For the node's own entry that is a failure,
            // since its new build has not taken place.
            if (target == n)
                fail(QStringLiteral("node %1 read from the onDispose of its own build being replaced").arg(n));
        } catch (const std::logic_error &) {
            // A refusal is accepted only where the graph explains it: the target is being built,
            // or might depend on something being built, or the container is going.
            if (!needsBuilding(target) && !m_tearingDown)
                fail(QStringLiteral("the read of node %1 from an onDispose of node %2 was refused").arg(target).arg(n));
        }
    }

    int buildSource(Ref &ref, int s)
    {
        const Building building(*this, s, true);
        startBuild(ref, s);
        m_lastDeps[s].clear();
        // A rebuilt source loses whatever was set on it and starts from its initial value, so the
        // model must follow.
        m_sourceValue[s] = initialOf(s);
        return initialOf(s);
    }

    // Watches the real providers and computes the result from what they return, then compares it
    // with formula(), which uses the model alone. A difference means that the build saw a stale or
    // mixed set of inputs.
    int inputOf(Ref &ref, int n)
    {
        // What this build has watched so far: the container forgot what the build it replaces
        // watched, and an entry disposed meanwhile goes before what it watches now.
        std::vector<int> &watched = m_lastDeps[n];
        watched.clear();
        const auto watchOne = [this, &ref, &watched, n](int dep) {
            try {
                // Recorded after the watch returns: watching may first build the dependency, and
                // until then this node does not hold it.
                const int value = watchValue(ref, dep);
                watched.push_back(dep);
                m_watchedThisTurn[dep] = true;
                return value;
            } catch (const std::logic_error &) {
                // Refused because `dep` builds, or `dep` holds the error of such a refusal (then it
                // is watched): this node builds again at its next read.
                if (std::find(m_building.begin(), m_building.end(), dep) == m_building.end()) {
                    watched.push_back(dep);
                    m_watchedThisTurn[dep] = true;
                } else {
                    m_refusedReaders[dep].push_back(n);
                }
                // A refused node is left without a proper result, so it and what depends on it may
                // build again even if no source changes.
                flagFrom(n, true);
                throw;
            }
        };
        std::vector<int> deps = m_nodes[n].deps;
        // The switch source is watched first and the real value decides which dependency is
        // watched, so a wrong value from the container leads to a visibly wrong result. The sum
        // below must use the same weights and modulus as formula().
        if (m_nodes[n].switchSource >= 0 && watchOne(m_nodes[n].switchSource) % 2 != 0)
            deps[0] = m_nodes[n].alternative;
        long long sum = m_nodes[n].offset;
        for (std::size_t j = 0; j < deps.size(); ++j)
            sum += (long long)(j + 1) * watchOne(deps[j]);
        const int value = int(((sum % modulus) + modulus) % modulus);
        if (value != formula(n) && !m_tearingDown)
            fail(QStringLiteral("node %1 built from inconsistent inputs: %2, the model says %3")
                     .arg(n)
                     .arg(value)
                     .arg(formula(n)));
        return value;
    }

    int buildPlain(Ref &ref, int n)
    {
        const Building building(*this, n, true);
        startBuild(ref, n);
        return inputOf(ref, n);
    }

    // Not a coroutine itself: it does its watching at once and returns the task of fetch(). The
    // Building guard therefore ends when the fetch has started, not when it is answered, and a
    // refused read leaves as an ordinary exception.
    QCoro::Task<int> buildFuture(Ref &ref, int n)
    {
        const Building building(*this, n, true);
        const int build = startBuild(ref, n);
        int input = 0;
        try {
            input = inputOf(ref, n);
        } catch (...) {
            // A failed build starts no fetch: the model expects an error, no loading, and no
            // earlier value.
            m_futures[n] = {false, 0, false, build, true};
            throw;
        }
        // hasValue and value are left alone on purpose, for the value of the previous build is
        // still shown while this fetch is pending.
        m_futures[n].loading = true;
        m_futures[n].error = false;
        m_futures[n].currentBuild = build;
        const int id = ++m_fetchIds;
        auto gate = std::make_shared<StepGate>();
        m_pending.push_back({id, n, build, input, gate});
        return fetch(gate, input);
    }

    // ---- checks ----

    void check(int n, int value, const char *how)
    {
        // Once the container is going, values no longer have to follow the model, so comparisons
        // stop.
        if (!m_tearingDown && value != modelValue(n))
            fail(QStringLiteral("%1 of node %2 gave %3, the model says %4")
                     .arg(how)
                     .arg(n)
                     .arg(value)
                     .arg(modelValue(n)));
    }

    void check(int n, const AsyncValue<int> &value, const char *how)
    {
        const FutureModel &model = m_futures[n];
        if (m_tearingDown)
            return;
        if (value.isLoading() != model.loading || value.hasValue() != model.hasValue ||
            (value.hasValue() && value.value() != model.value) || value.hasError() != model.error)
            fail(QStringLiteral("%1 of future node %2 gave loading %3 value %4 error %5, the model says loading %6 "
                                "value %7 error %8")
                     .arg(how)
                     .arg(n)
                     .arg(value.isLoading())
                     .arg(asInt(value))
                     .arg(value.hasError())
                     .arg(model.loading)
                     .arg(model.hasValue ? model.value : -1)
                     .arg(model.error));
    }

    // Looks at what the last builds really watched, not at the possible parents: a dependency
    // dropped by the switch is not held by this node any more.
    bool held(int n) const
    {
        if (m_listeners[n] > 0)
            return true;
        for (std::size_t m = 0; m < m_nodes.size(); ++m) {
            if (m_alive[m] && std::find(m_lastDeps[m].begin(), m_lastDeps[m].end(), n) != m_lastDeps[m].end())
                return true;
        }
        return false;
    }

    // Meant for just after settle(), because auto-dispose entries stay for a while after their
    // last holder has left.
    void checkPresence()
    {
        for (int n = 0; n < int(m_nodes.size()) && !m_tearingDown; ++n) {
            const bool present = contains(n);
            if (present != m_alive[n])
                fail(QStringLiteral("node %1 present %2 but built and not disposed %3")
                         .arg(n)
                         .arg(present)
                         .arg(m_alive[n]));
            if (m_listeners[n] > 0 && !present)
                fail(QStringLiteral("listened node %1 was disposed").arg(n));
            if (m_nodes[n].autoDispose && present && !held(n))
                fail(QStringLiteral("auto-dispose node %1 still there once the event loop has settled").arg(n));
        }
    }

    // Once everything is settled, the last state a listener was told is its entry's state.
    void checkListenersSawTheLastState()
    {
        // Works on a copy, since a read may build, and the listeners told meanwhile may close
        // others and change m_listenings.
        for (const auto &listening : std::vector(m_listenings)) {
            if (m_tearingDown)
                return;
            if (!listening->open)
                continue;
            const int n = listening->node;
            bool same = true;
            QString current;
            QString told;
            if (m_nodes[n].kind == Kind::future) {
                const AsyncValue<int> value = listening->asyncHandle.read();
                // A reference, taken after the read: if the read causes this listener to be told
                // something, the comparison sees the newly recorded state.
                const AsyncValue<int> &last = listening->lastAsync;
                same = value.isLoading() == last.isLoading() && asInt(value) == asInt(last) &&
                    value.hasError() == last.hasError();
                current = QString::number(asInt(value));
                told = QString::number(asInt(last));
            } else {
                const int value = listening->valueHandle.read();
                same = value == listening->lastValue;
                current = QString::number(value);
                told = QString::number(listening->lastValue);
            }
            if (!same && !m_tearingDown)
                fail(QStringLiteral("listener %1 of node %2 was last told %3, its state is %4")
                         .arg(listening->id)
                         .arg(n)
                         .arg(told, current));
        }
    }

    // Turns the event loop until every chain of auto-disposals has ended; after each turn, an
    // auto-dispose entry that was held by nobody before the turn must be gone.
    void settle()
    {
        const int count = int(m_nodes.size());
        // A chain of auto-dispose entries can need a turn per link, as each entry holds the next
        // until it goes. With 12 nodes this gives 15 turns, more than the longest chain.
        for (int turn = 0; turn < count + 3; ++turn) {
            // The entries nobody holds; one disposed and built again during the turn starts over.
            // One watched again during the turn, by a read from an onDispose, may go at the next.
            std::vector<int> unheld(count, 0);
            // Remembers the entry number of each candidate, with 0 for the others, so that a node
            // disposed and built anew during the turn is not mistaken for one that stayed.
            for (int n = 0; n < count; ++n)
                unheld[n] = m_nodes[n].autoDispose && m_alive[n] && !held(n) ? m_entries[n] : 0;
            m_watchedThisTurn.assign(count, false);
            QCoreApplication::processEvents();
            for (int n = 0; n < count && !m_tearingDown; ++n) {
                if (unheld[n] && m_entries[n] == unheld[n] && contains(n) && !held(n) && !m_watchedThisTurn[n])
                    fail(QStringLiteral("auto-dispose node %1 still there a turn after its last listener").arg(n));
            }
        }
    }

    // ---- what steps and listeners do ----

    void setSource(int s, int value)
    {
        // Must come before the model is changed: reading the notifier may build the source, and
        // buildSource() sets the model back to the initial value.
        const auto controller = m_container->read(m_nodes[s].source->notifier());
        m_sourceValue[s] = value;
        // Everything depending on the source may build again, but setting a state is no reason for
        // the source itself to do so. Both updates precede setState(), because listeners are told
        // from inside it.
        flagFrom(s, false);
        try {
            controller->setState(value);
        } catch (...) {
            fail(QStringLiteral("setting source %1 let a listener's exception out").arg(s));
        }
    }

    // As with a set, the model is ready before the container is called. Here the node itself gets
    // a reason too, and an invalidated source is expected back at its initial value.
    void invalidate(int n)
    {
        flagFrom(n, true);
        if (m_nodes[n].kind == Kind::source)
            m_sourceValue[n] = initialOf(n);
        with(n, [this](const auto &provider) { m_container->invalidate(provider); });
    }

    void read(int n, const char *how)
    {
        with(n, [this, n, how](const auto &provider) {
            try {
                check(n, m_container->read(provider), how);
            } catch (const std::exception &) {
                // An exception is accepted only when the container was disposed or destroyed,
                // which may happen during the read through a reaction or an onDispose.
                if (!m_tearingDown)
                    fail(QStringLiteral("%1 of node %2 threw").arg(how).arg(n));
            }
        });
    }

    void listen(int n)
    {
        auto listening = std::make_shared<Listening>();
        listening->id = ++m_listeningIds;
        listening->node = n;
        chooseReaction(*listening);
        std::weak_ptr<Listening> weak = listening;
        if (m_nodes[n].kind == Kind::future) {
            listening->asyncHandle =
                m_container->listen(*m_nodes[n].future, [this, weak](const AsyncValue<int> &value) {
                    // The lock keeps the Listening alive while it reacts, even if the reaction
                    // closes it and removes it from m_listenings.
                    if (const auto told = weak.lock())
                        tell(told, value);
                });
        } else {
            with(n, [this, weak, &listening](const auto &provider) {
                // The lambda is also instantiated for future providers, whose state is not an int,
                // though futures never come this way at run time. Without the if constexpr it
                // would not compile.
                if constexpr (std::is_same_v<typename std::decay_t<decltype(provider)>::State, int>)
                    listening->valueHandle = m_container->listen(provider, [this, weak](int value) {
                        if (const auto told = weak.lock())
                            tell(told, value);
                    });
            });
        }
        // Listening may build entries, and what that sets off may end the container. The new
        // Listening is then dropped without being recorded.
        if (m_tearingDown)
            return;
        ++m_listeners[n];
        m_listenings.push_back(listening);
        // Gives the final comparison a starting point, so a listener that is never told anything
        // can still be checked against its entry.
        if (m_nodes[n].kind == Kind::future)
            listening->lastAsync = listening->asyncHandle.read();
        else
            listening->lastValue = listening->valueHandle.read();
    }

    void chooseReaction(Listening &listening)
    {
        if (!chance(50))
            return;
        // Half of the listeners react. Of these, 30 in 100 set a source, 20 invalidate, 25 read,
        // 21 close, 2 dispose and 2 destroy, so ending the container stays rare enough for most
        // sequences to go on.
        const int kind = pick(100);
        if (kind < 30) {
            listening.reaction = Reaction::setSource;
            listening.target = pick(3);
            listening.value = pick(10);
        } else if (kind < 50) {
            listening.reaction = Reaction::invalidate;
            listening.target = pick(int(m_nodes.size()));
        } else if (kind < 75) {
            listening.reaction = Reaction::read;
            listening.target = chance(30) ? listening.node : pick(int(m_nodes.size()));
        } else if (kind < 96) {
            listening.reaction = Reaction::close;
        } else {
            listening.reaction = kind < 98 ? Reaction::dispose : Reaction::destroy;
        }
    }

    template<typename State>
    void tell(const std::shared_ptr<Listening> &listening, const State &state)
    {
        // A fetch may be resumed on another thread, but listeners must be told on the thread that
        // created the model.
        if (QThread::currentThread() != m_thread)
            fail(QStringLiteral("a listener of node %1 was told on another thread").arg(listening->node));
        check(listening->node, state, "a listener");
        // Recorded before reacting. The reaction can cause this same listener to be told again
        // from inside, and storing the outer state afterwards would overwrite the newer one.
        if constexpr (std::is_same_v<State, int>)
            listening->lastValue = state;
        else
            listening->lastAsync = state;
        react(*listening);
    }

    void react(Listening &listening)
    {
        if (m_tearingDown || listening.reaction == Reaction::none)
            return;
        // Marked before acting, so being told again during its own action does not repeat it.
        // Without the limit, a listener that invalidates the node it listens to could go on
        // forever.
        if (listening.reaction != Reaction::read && std::exchange(listening.reacted, true))
            return;
        const QString who = QStringLiteral("listener %1 of %2 ").arg(listening.id).arg(listening.node);
        switch (listening.reaction) {
        case Reaction::none:
            break;
        case Reaction::setSource:
            log(who + QStringLiteral("sets source %1 to %2").arg(listening.target).arg(listening.value));
            setSource(listening.target, listening.value);
            break;
        case Reaction::invalidate:
            log(who + QStringLiteral("invalidates %1").arg(listening.target));
            invalidate(listening.target);
            break;
        case Reaction::read:
            log(who + QStringLiteral("reads %1").arg(listening.target));
            read(listening.target, "a read from a listener");
            break;
        case Reaction::close:
            if (!m_listenings.empty()) {
                // Picks among all open listeners, itself included. The copy of the pointer
                // matters, because close() erases the element from the vector.
                const auto closed = m_listenings[pick(int(m_listenings.size()))];
                log(who + QStringLiteral("closes listener %1").arg(closed->id));
                close(closed);
            }
            break;
        case Reaction::dispose:
            log(who + QStringLiteral("disposes the container"));
            m_tearingDown = true;
            m_container->dispose();
            break;
        case Reaction::destroy:
            log(who + QStringLiteral("destroys the container"));
            m_tearingDown = true;
            // Destroys the container from within one of its own notifications, so nothing after
            // this point may use it. The flag set above stops the listeners told later from
            // reacting.
            m_container.reset();
            break;
        }
    }

    // The argument must not refer to an element of m_listenings, since the erase below would move
    // or destroy it while it is still in use; callers pass a copy.
    void close(const std::shared_ptr<Listening> &listening)
    {
        // Turned off first, so closing a second time, for instance at the end after a reaction did
        // it, changes no counts.
        if (!std::exchange(listening->open, false))
            return;
        std::erase(m_listenings, listening);
        const int node = listening->node;
        --m_listeners[node];
        listening->valueHandle.close();
        listening->asyncHandle.close();
        if (m_listeners[node] == 0 && m_alive[node] && !contains(node) && !m_tearingDown)
            fail(QStringLiteral("node %1 disposed in the same turn as its last listener left").arg(node));
    }

    void answer(const Fetch &done)
    {
        // An outcome from another thread reaches the container at its next turn: what is already
        // waiting there goes first, so that the outcome is what comes next.
        const bool elsewhere = chance(20);
        if (elsewhere)
            drainPostedEvents();
        // Decided after the drain above, because the events run there may replace the build or
        // dispose the entry. If build 12 started this fetch and build 17 has replaced it since,
        // the answer is late.
        const bool current = m_alive[done.node] && m_futures[done.node].currentBuild == done.build;
        log(QStringLiteral("answer fetch %1 of node %2 (%3)%4")
                .arg(done.id)
                .arg(done.node)
                .arg(current ? "current" : "late")
                .arg(elsewhere ? " on another thread" : ""));
        if (current && !m_tearingDown) {
            // Written before the gate opens, as listeners of the future may be told within
            // openNow() and are checked against this. A late answer leaves the model as it is.
            m_futures[done.node] = {true, done.input, false, done.build, false};
            flagFrom(done.node, false);
        }
        done.gate->openNow(elsewhere);
        // Delivers the outcome handed over by the other thread now, so that the container catches
        // up with the model before the next step.
        if (elsewhere)
            drainPostedEvents();
    }

    // Runs every posted event, those they post included.
    static void drainPostedEvents()
    {
        struct Counter : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                // Counts without swallowing: returning false lets each event go on to its
                // receiver.
                count += event->type() == QEvent::MetaCall;
                return false;
            }
        } counter;
        QCoreApplication::instance()->installEventFilter(&counter);
        do {
            // Only this one ran: nothing else was waiting.
            counter.count = 0;
            // A marker of its own in each round. If two other calls were waiting, the first round
            // counts 3 and another follows; a round that counts just the marker ends the loop.
            QMetaObject::invokeMethod(
                &counter, [] {}, Qt::QueuedConnection);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        } while (counter.count > 1);
        QCoreApplication::instance()->removeEventFilter(&counter);
    }

    void answerAll()
    {
        while (!m_pending.empty()) {
            // Copied and removed before answering, since an answer can start new fetches that are
            // appended to m_pending. The loop answers those as well.
            const Fetch done = m_pending.front();
            m_pending.erase(m_pending.begin());
            answer(done);
        }
    }

    // ---- the steps ----

    void randomStep()
    {
        const int n = pick(int(m_nodes.size()));
        // Chances in 100: set a source 20, listen 14, close 11, read 13, read through a handle 6,
        // invalidate 7, answer a fetch 11, add a throwing listener 4, settle and check 14. A step
        // with nothing to close or answer simply passes.
        const int what = pick(100);
        if (what < 20) {
            const int s = pick(3);
            const int value = pick(10);
            log(QStringLiteral("set source %1 to %2").arg(s).arg(value));
            setSource(s, value);
        } else if (what < 34) {
            log(QStringLiteral("listen to %1").arg(n));
            listen(n);
        } else if (what < 45) {
            if (m_listenings.empty())
                return;
            const auto closed = m_listenings[pick(int(m_listenings.size()))];
            log(QStringLiteral("close listener %1 of %2").arg(closed->id).arg(closed->node));
            close(closed);
        } else if (what < 58) {
            log(QStringLiteral("read %1").arg(n));
            read(n, "read");
        } else if (what < 64) {
            if (m_listenings.empty())
                return;
            const auto listening = m_listenings[pick(int(m_listenings.size()))];
            log(QStringLiteral("read %1 through its handle").arg(listening->node));
            try {
                if (m_nodes[listening->node].kind == Kind::future)
                    check(listening->node, listening->asyncHandle.read(), "handle read");
                else
                    check(listening->node, listening->valueHandle.read(), "handle read");
            } catch (const std::exception &) {
                if (!m_tearingDown)
                    fail(QStringLiteral("the handle read of node %1 threw").arg(listening->node));
            }
        } else if (what < 71) {
            log(QStringLiteral("invalidate %1").arg(n));
            invalidate(n);
        } else if (what < 82) {
            if (m_pending.empty())
                return;
            const int index = pick(int(m_pending.size()));
            const Fetch done = m_pending[index];
            m_pending.erase(m_pending.begin() + index);
            answer(done);
        } else if (what < 86) {
            const int s = pick(3);
            log(QStringLiteral("source %1 gets a listener of its own that throws").arg(s));
            const auto controller = m_container->read(m_nodes[s].source->notifier());
            // Kept until finish(), so each later change of this source throws there. setSource()
            // fails if such an exception gets out, and the checks show whether the other listeners
            // were still told.
            m_throwing.push_back(controller->changes().listen([](int) { throw std::runtime_error("a listener"); }));
        } else {
            log(QStringLiteral("let the event loop turn"));
            settle();
            checkPresence();
            checkListenersSawTheLastState();
        }
    }

    void finish()
    {
        if (!m_tearingDown) {
            // An answer may start the fetch of a future that watches the answered one.
            log(QStringLiteral("answer every fetch"));
            settle();
            // Each round can reach futures that watch those answered before, so the number of
            // nodes bounds the rounds. What a teardown leaves unanswered is dealt with further
            // down.
            for (int round = 0; round < int(m_nodes.size()) && !m_pending.empty() && !m_tearingDown; ++round) {
                answerAll();
                settle();
            }
            checkPresence();
            checkListenersSawTheLastState();
            for (const auto &listening : std::vector(m_listenings)) {
                if (listening->open && !m_tearingDown)
                    read(listening->node, "final read");
            }
        }
        // Handles are closed even when the container has already been disposed or destroyed, so
        // closing after the end is exercised too. The copy is needed because close() erases from
        // m_listenings.
        for (const auto &listening : std::vector(m_listenings))
            close(listening);
        m_throwing.clear();
        if (!m_tearingDown) {
            log(QStringLiteral("dispose the container"));
            m_tearingDown = true;
            m_container->dispose();
        }
        // Comes after the disposal, when each build, whether replaced or last, must have run its
        // onDispose exactly once.
        for (const auto &[build, count] : m_disposes) {
            if (count != 1)
                fail(QStringLiteral("onDispose of build %1 ran %2 times").arg(build).arg(count));
        }
        // What is still waiting ends now, late: its entry is gone.
        answerAll();
        m_container.reset();
        settle();
    }

    QThread *const m_thread = QThread::currentThread();
    std::vector<Node> m_nodes;
    std::vector<int> m_sourceValue;
    std::vector<FutureModel> m_futures;
    std::vector<bool> m_alive;
    // Set by flagFrom(), cleared when a build starts.
    std::vector<bool> m_reason;
    // What the latest build of each node has watched so far. Both held() and the check of the
    // disposal order depend on it.
    std::vector<std::vector<int>> m_lastDeps;
    std::vector<int> m_listeners;
    std::vector<int> m_entries; // which entry of each node was built last
    int m_entryIds = 0;
    std::vector<std::set<int>> m_descendants;
    std::vector<bool> m_watchedThisTurn;
    // The nested builds, outermost first. Building pushes and pops it, so it is empty between
    // steps.
    std::vector<int> m_building;
    // For each node being built, the nodes whose read of it was refused; emptied when that build
    // ends.
    std::map<int, std::vector<int>> m_refusedReaders;
    std::vector<std::shared_ptr<Listening>> m_listenings;
    int m_listeningIds = 0;
    std::vector<Subscription> m_throwing;
    std::vector<Fetch> m_pending;
    std::map<int, int> m_disposes;
    int m_builds = 0;
    int m_fetchIds = 0;
    // Set once the container is disposed or destroyed, by a listener or at the end.
    bool m_tearingDown = false;
    // Last: its entries call back into the model while it goes.
    std::unique_ptr<ProviderContainer> m_container;
};

constexpr int fanOutMembers = 16000;

// The state the model expects. This and the tables below are globals because the providers are
// globals too and their callbacks have no model to refer to, so one FanOutModel can run at a time.
int fanOutSource = 0;
std::vector<int> fanOutBuilds;
std::vector<int> fanOutDisposes;
std::vector<int> fanOutBuildOrder;

inline const StateProvider<int> fanOutSourceProvider{[](Ref &) { return 0; }};

// A member of a large family watching one state: counts its builds and disposals, in order.
inline const ProviderFamily<int, int> fanOutMember{autoDispose, [](Ref &ref, int key) {
                                                       ++fanOutBuilds[key];
                                                       fanOutBuildOrder.push_back(key);
                                                       ref.onDispose([key] { ++fanOutDisposes[key]; });
                                                       // Encodes state and key in one number that differs
                                                       // for each pair: state 2 and key 5 give 32005. A
                                                       // member showing an old state or another member's
                                                       // value is thus recognised.
                                                       return ref.watch(fanOutSourceProvider) * fanOutMembers + key;
                                                   }};

// Many members of one family watching one state, listened and dropped in bulk in a seeded random
// order, then told a change and invalidated as a family: each step checked against what every
// member should have seen.
class FanOutModel
{
public:
    // Members start as seen with -1, which no member can give.
    explicit FanOutModel(quint32 seed)
        : m_random(seed)
        , m_listening(fanOutMembers)
        , m_seen(fanOutMembers, -1)
    {
        fanOutBuilds.assign(fanOutMembers, 0);
        fanOutDisposes.assign(fanOutMembers, 0);
        fanOutBuildOrder.clear();
    }

    QString run()
    {
        for (int key = 0; key < fanOutMembers; ++key)
            listen(key);
        // Some members are listened again after the change and before the invalidation, so from
        // the second round on, the order of arrival mixes old and new listeners.
        for (int round = 0; round < 3 && m_failure.isEmpty(); ++round) {
            dropAtRandom();
            changeSource();
            relistenSome();
            invalidateFamily();
        }
        m_listening.clear();
        // Lets the disposals of the dropped members run while the container still exists;
        // destroying it afterwards must not dispose them a second time.
        QCoreApplication::sendPostedEvents();
        m_container.reset();
        for (int key = 0; key < fanOutMembers && m_failure.isEmpty(); ++key) {
            if (fanOutDisposes[key] != fanOutBuilds[key])
                fail(QStringLiteral("member %1 built %2 times, disposed %3 times")
                         .arg(key)
                         .arg(fanOutBuilds[key])
                         .arg(fanOutDisposes[key]));
        }
        return m_failure;
    }

private:
    void listen(int key)
    {
        m_listening[key] = m_container->listen(fanOutMember(key), [this, key](int value) { m_seen[key] = value; });
        // The model does not wait to be told the first value but reads it, so m_seen is right
        // before any change.
        m_seen[key] = m_container->read(fanOutMember(key));
        m_arrival.push_back(key);
    }

    // Closes about half of the listeners at once, in a random order; their members go one turn later.
    void dropAtRandom()
    {
        std::vector<int> keys;
        for (int key = 0; key < fanOutMembers; ++key) {
            if (m_listening[key].isActive() && m_random() % 2 == 0)
                keys.push_back(key);
        }
        // The order of closing differs from the order of listening, so removals hit the
        // container's bookkeeping at random places. The standard leaves the algorithm of shuffle
        // open, so the same seed may give another order with another library.
        std::shuffle(keys.begin(), keys.end(), m_random);
        for (const int key : keys)
            m_listening[key] = {};
        QCoreApplication::sendPostedEvents();
        // Removes the dropped members and keeps the others in their relative order, which is the
        // order expected at the next change.
        std::erase_if(m_arrival, [this](int key) { return !m_listening[key].isActive(); });
        for (int key = 0; key < fanOutMembers && m_failure.isEmpty(); ++key) {
            const bool kept = m_listening[key].isActive();
            if (m_container->contains(fanOutMember(key)) != kept)
                fail(QStringLiteral("member %1 %2 after the drop").arg(key).arg(kept ? "gone" : "kept"));
        }
    }

    void relistenSome()
    {
        for (int key = 0; key < fanOutMembers; ++key) {
            if (!m_listening[key].isActive() && m_random() % 4 == 0)
                listen(key);
        }
        checkValues("a listen");
    }

    // The listened members each build once, in the order they started watching the state.
    void changeSource()
    {
        // Increases each time, so the new state always differs from the old one and counts as a
        // change.
        ++fanOutSource;
        // Emptied first so that it holds just the builds caused by this change.
        fanOutBuildOrder.clear();
        m_container->read(fanOutSourceProvider.notifier())->setState(fanOutSource);
        QCoreApplication::sendPostedEvents();
        checkValues("a change");
        checkBuiltOnceEach("a change");
        if (m_failure.isEmpty() && fanOutBuildOrder != m_arrival)
            fail(QStringLiteral("the members built out of the order they started watching"));
        // Building again means watching again, so the order of these builds is the order of
        // arrival for what follows.
        m_arrival = fanOutBuildOrder;
    }

    void invalidateFamily()
    {
        fanOutBuildOrder.clear();
        m_container->invalidate(fanOutMember);
        QCoreApplication::sendPostedEvents();
        checkValues("an invalidation");
        checkBuiltOnceEach("an invalidation");
        // The order of builds after an invalidation is not checked, but it is taken over, because
        // the next change must follow it.
        m_arrival = fanOutBuildOrder;
    }

    void checkValues(const char *after)
    {
        for (int key = 0; key < fanOutMembers && m_failure.isEmpty(); ++key) {
            if (m_listening[key].isActive() && m_seen[key] != fanOutSource * fanOutMembers + key)
                fail(QStringLiteral("member %1 shows %2 after %3").arg(key).arg(m_seen[key]).arg(after));
        }
    }

    void checkBuiltOnceEach(const char *after)
    {
        std::vector<int> builds(fanOutMembers, 0);
        for (const int key : fanOutBuildOrder)
            ++builds[key];
        for (int key = 0; key < fanOutMembers && m_failure.isEmpty(); ++key) {
            // Dropped members must not build at all, and a listened one must not build twice for a
            // single event.
            const int expected = m_listening[key].isActive() ? 1 : 0;
            if (builds[key] != expected)
                fail(QStringLiteral("member %1 built %2 times after %3").arg(key).arg(builds[key]).arg(after));
        }
    }

    void fail(const QString &what)
    {
        // Keeps the first failure, as later ones often just follow from it. The loops also stop on
        // it.
        if (m_failure.isEmpty())
            m_failure = what;
    }

    std::mt19937 m_random;
    // Declared before the subscriptions, so these are destroyed first if run() did not already
    // clear them.
    std::unique_ptr<ProviderContainer> m_container = std::make_unique<ProviderContainer>();
    std::vector<ProviderSubscription<int>> m_listening;
    std::vector<int> m_seen;
    // The listened members in the order they last started watching the state.
    std::vector<int> m_arrival;
    QString m_failure;
};

} // namespace

QtMessageHandler defaultHandler = nullptr;

// The re-entry moves make the container log listeners and callbacks that threw: expected here.
void quietAboutThrowingCallbacks(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // All three conditions must hold: a warning, the container's prefix, and the word for a throw.
    // Anything else goes on to the handler that was installed before.
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("kelza: a")) &&
        message.contains(QStringLiteral(" threw ")))
        return;
    defaultHandler(type, context, message);
}

class TestProviderModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { defaultHandler = qInstallMessageHandler(quietAboutThrowingCallbacks); }

    void randomSequencesMatchTheModel()
    {
        test::runModelSequences(
            "provider", fixedSequences, [](quint32 seed) { return ProviderModel(seed).run(); }, faultsFound);
    }

    void bulkDropsAndFanOutsMatchTheModel()
    {
        // The global keeps its value between runs, while a new container starts the state at 0, so
        // the two have to be brought together here.
        fanOutSource = 0;
        const QString failure = FanOutModel(20261217u).run();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

KELZA_TEST_GUILESS_MAIN(TestProviderModel)
#include "tst_provider_model.moc"
