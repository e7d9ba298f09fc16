// Drives a container with seeded random sequences over a random graph of providers, checking it
// against a simple model after every step.
//
// A fixed set of seeds runs in CI. For a long run:
//   KELZA_MODEL_RUNS=100000 tst_provider_model      random seeds; the seed of a failure is printed
//   KELZA_MODEL_SEED=1234 tst_provider_model        replays one seed

#include "platform/providers/providers.h"
#include "support/model_runs.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <coroutine>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace kelza;

namespace {

constexpr int modulus = 1009;
constexpr int fixedSequences = 300;
constexpr int stepsPerSequence = 80;

// A fetch of a future provider: waits until the test opens its gate, then gives its input.
struct Gate
{
    bool open = false;
    std::coroutine_handle<> waiter;

    struct Awaiter
    {
        Gate *gate;
        bool await_ready() const noexcept { return gate->open; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { gate->waiter = waiter; }
        void await_resume() const noexcept { }
    };

    void openNow()
    {
        open = true;
        if (const std::coroutine_handle<> resumed = std::exchange(waiter, {}))
            resumed.resume();
    }
};

QCoro::Task<int> fetch(std::shared_ptr<Gate> gate, int input)
{
    Gate::Awaiter awaiter{gate.get()};
    co_await awaiter;
    co_return input;
}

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
    int alternative = -1;
    int offset = 0;
    std::shared_ptr<ProviderFamily<int, int>> family; // shared by the two members
    int key = 0;
    std::unique_ptr<StateProvider<int>> source;
    std::unique_ptr<Provider<int>> plain;
    std::unique_ptr<FutureProvider<int>> future;
};

struct FutureModel
{
    bool hasValue = false;
    int value = 0;
    bool loading = true;
    int currentBuild = -1;
};

struct Fetch
{
    int id;
    int node;
    int build;
    int input;
    std::shared_ptr<Gate> gate;
};

struct Listening
{
    int node;
    ProviderSubscription<int> value;
    ProviderSubscription<AsyncValue<int>> async;
};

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
        for (int step = 0; step < stepsPerSequence && !failed(); ++step)
            randomStep();
        finish();
        return failed() ? report(QStringList{QStringLiteral("graph:")} + describe()) : QString();
    }

private:
    void makeGraph()
    {
        const int sources = 3;
        for (int s = 0; s < sources; ++s) {
            Node node;
            node.kind = Kind::source;
            node.source = std::make_unique<StateProvider<int>>([this, s](Ref &ref) { return buildSource(ref, s); });
            m_nodes.push_back(std::move(node));
        }
        const int derived = 5 + pick(5);
        for (int d = 0; d < derived; ++d) {
            const int index = int(m_nodes.size());
            Node node;
            const int kind = pick(100);
            node.kind = kind < 30 ? Kind::future : Kind::plain;
            node.autoDispose = chance(50);
            const int depCount = 1 + pick(std::min(3, index));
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
                node.family = node.autoDispose ? std::make_shared<ProviderFamily<int, int>>(autoDispose, create)
                                               : std::make_shared<ProviderFamily<int, int>>(create);
                Node second;
                second.kind = Kind::plain;
                second.autoDispose = node.autoDispose;
                second.deps = node.deps;
                second.switchSource = node.switchSource;
                second.alternative = node.alternative;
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
        bool found = false;
        with(n, [this, &found](const auto &provider) { found = m_container->contains(provider); });
        return found;
    }

    // ---- the model ----

    std::vector<int> currentDeps(int n) const
    {
        std::vector<int> deps = m_nodes[n].deps;
        if (m_nodes[n].switchSource >= 0 && m_sourceValue[m_nodes[n].switchSource] % 2 != 0)
            deps[0] = m_nodes[n].alternative;
        return deps;
    }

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
        long long sum = m_nodes[n].offset;
        for (std::size_t j = 0; j < deps.size(); ++j)
            sum += (long long)(j + 1) * modelValue(deps[j]);
        return int(((sum % modulus) + modulus) % modulus);
    }

    void flagFrom(int n, bool self)
    {
        if (self)
            m_reason[n] = true;
        for (const int d : m_descendants[n])
            m_reason[d] = true;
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

    // Common to every build: a reason for building again, one onDispose per build.
    int startBuild(Ref &ref, int n)
    {
        if (m_alive[n] && !m_reason[n])
            fail(QStringLiteral("node %1 built again without a reason").arg(n));
        const bool first = !m_alive[n];
        if (first)
            m_entries[n] = ++m_entryIds;
        m_alive[n] = true;
        m_reason[n] = false;
        const int build = ++m_builds;
        m_disposes[build] = 0;
        ref.onDispose([this, n, build] { disposed(n, build); });
        if (first && m_nodes[n].kind == Kind::future)
            m_futures[n] = {};
        return build;
    }

    void disposed(int n, int build)
    {
        if (++m_disposes[build] > 1)
            fail(QStringLiteral("onDispose of build %1 (node %2) ran twice").arg(build).arg(n));
        for (const int dep : m_lastDeps[n]) {
            if (!m_alive[dep])
                fail(QStringLiteral("node %1 disposed after its dependency %2").arg(n).arg(dep));
        }
        if (m_tearingDown || !contains(n)) {
            m_alive[n] = false;
            m_lastDeps[n].clear();
            m_futures[n] = {};
            if (m_nodes[n].kind == Kind::source)
                m_sourceValue[n] = initialOf(n);
        }
    }

    int buildSource(Ref &ref, int s)
    {
        startBuild(ref, s);
        m_lastDeps[s].clear();
        m_sourceValue[s] = initialOf(s);
        return initialOf(s);
    }

    int inputOf(Ref &ref, int n)
    {
        std::vector<int> watched;
        std::vector<int> deps = m_nodes[n].deps;
        if (m_nodes[n].switchSource >= 0) {
            watched.push_back(m_nodes[n].switchSource);
            if (watchValue(ref, m_nodes[n].switchSource) % 2 != 0)
                deps[0] = m_nodes[n].alternative;
        }
        long long sum = m_nodes[n].offset;
        for (std::size_t j = 0; j < deps.size(); ++j) {
            sum += (long long)(j + 1) * watchValue(ref, deps[j]);
            watched.push_back(deps[j]);
        }
        m_lastDeps[n] = watched;
        const int value = int(((sum % modulus) + modulus) % modulus);
        if (value != formula(n))
            fail(QStringLiteral("node %1 built from inconsistent inputs: %2, the model says %3")
                     .arg(n)
                     .arg(value)
                     .arg(formula(n)));
        return value;
    }

    int buildPlain(Ref &ref, int n)
    {
        startBuild(ref, n);
        return inputOf(ref, n);
    }

    QCoro::Task<int> buildFuture(Ref &ref, int n)
    {
        const int build = startBuild(ref, n);
        const int input = inputOf(ref, n);
        m_futures[n].loading = true;
        m_futures[n].currentBuild = build;
        const int id = ++m_fetchIds;
        auto gate = std::make_shared<Gate>();
        m_pending.push_back({id, n, build, input, gate});
        return fetch(gate, input);
    }

    // ---- checks ----

    void check(int n, int value, const char *how)
    {
        if (value != modelValue(n))
            fail(QStringLiteral("%1 of node %2 gave %3, the model says %4")
                     .arg(how)
                     .arg(n)
                     .arg(value)
                     .arg(modelValue(n)));
    }

    void check(int n, const AsyncValue<int> &value, const char *how)
    {
        const FutureModel &model = m_futures[n];
        if (value.isLoading() != model.loading || value.hasValue() != model.hasValue ||
            (value.hasValue() && value.value() != model.value) || value.hasError())
            fail(QStringLiteral("%1 of future node %2 gave loading %3 value %4, the model says loading %5 value %6")
                     .arg(how)
                     .arg(n)
                     .arg(value.isLoading())
                     .arg(asInt(value))
                     .arg(model.loading)
                     .arg(model.hasValue ? model.value : -1));
    }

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

    void checkPresence()
    {
        for (int n = 0; n < int(m_nodes.size()); ++n) {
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

    // Turns the event loop until every chain of auto-disposals has ended; after each turn, an
    // auto-dispose entry that was held by nobody before the turn must be gone.
    void settle()
    {
        const int count = int(m_nodes.size());
        for (int turn = 0; turn < count + 3; ++turn) {
            // The entries nobody holds; one disposed and built again during the turn starts over.
            std::vector<int> unheld(count, 0);
            for (int n = 0; n < count; ++n)
                unheld[n] = m_nodes[n].autoDispose && m_alive[n] && !held(n) ? m_entries[n] : 0;
            QCoreApplication::processEvents();
            for (int n = 0; n < count; ++n) {
                if (unheld[n] && m_entries[n] == unheld[n] && contains(n) && !held(n))
                    fail(QStringLiteral("auto-dispose node %1 still there a turn after its last listener").arg(n));
            }
        }
    }

    // ---- the steps ----

    void randomStep()
    {
        const int n = pick(int(m_nodes.size()));
        const int what = pick(100);
        if (what < 22) {
            const int s = pick(3);
            const int value = pick(10);
            log(QStringLiteral("set source %1 to %2").arg(s).arg(value));
            const auto controller = m_container->read(m_nodes[s].source->notifier());
            m_sourceValue[s] = value;
            flagFrom(s, false);
            controller->setState(value);
        } else if (what < 37) {
            log(QStringLiteral("listen to %1").arg(n));
            listen(n);
        } else if (what < 49) {
            if (m_listenings.empty())
                return;
            const int index = pick(int(m_listenings.size()));
            const int node = m_listenings[index]->node;
            log(QStringLiteral("close a listener of %1").arg(node));
            m_listenings.erase(m_listenings.begin() + index);
            --m_listeners[node];
            if (m_listeners[node] == 0 && m_alive[node] && !contains(node))
                fail(QStringLiteral("node %1 disposed in the same turn as its last listener left").arg(node));
        } else if (what < 64) {
            log(QStringLiteral("read %1").arg(n));
            with(n, [this, n](const auto &provider) {
                const auto value = m_container->read(provider);
                check(n, value, "read");
            });
        } else if (what < 71) {
            if (m_listenings.empty())
                return;
            Listening &listening = *m_listenings[pick(int(m_listenings.size()))];
            log(QStringLiteral("read %1 through its handle").arg(listening.node));
            if (m_nodes[listening.node].kind == Kind::future)
                check(listening.node, listening.async.read(), "handle read");
            else
                check(listening.node, listening.value.read(), "handle read");
        } else if (what < 79) {
            log(QStringLiteral("invalidate %1").arg(n));
            flagFrom(n, true);
            if (m_nodes[n].kind == Kind::source)
                m_sourceValue[n] = initialOf(n);
            with(n, [this](const auto &provider) { m_container->invalidate(provider); });
        } else if (what < 90) {
            if (m_pending.empty())
                return;
            const int index = pick(int(m_pending.size()));
            const Fetch done = m_pending[index];
            m_pending.erase(m_pending.begin() + index);
            answer(done);
        } else {
            log(QStringLiteral("let the event loop turn"));
            settle();
            checkPresence();
        }
    }

    void answer(const Fetch &done)
    {
        const bool current = m_alive[done.node] && m_futures[done.node].currentBuild == done.build;
        log(QStringLiteral("answer fetch %1 of node %2 (%3)")
                .arg(done.id)
                .arg(done.node)
                .arg(current ? "current" : "late"));
        if (current) {
            m_futures[done.node] = {true, done.input, false, done.build};
            flagFrom(done.node, false);
        }
        done.gate->openNow();
    }

    void listen(int n)
    {
        auto listening = std::make_unique<Listening>();
        listening->node = n;
        if (m_nodes[n].kind == Kind::future) {
            listening->async = m_container->listen(
                *m_nodes[n].future, [this, n](const AsyncValue<int> &value) { check(n, value, "a listener"); });
        } else {
            with(n, [this, n, &listening](const auto &provider) {
                if constexpr (std::is_same_v<typename std::decay_t<decltype(provider)>::State, int>)
                    listening->value =
                        m_container->listen(provider, [this, n](int value) { check(n, value, "a listener"); });
            });
        }
        ++m_listeners[n];
        m_listenings.push_back(std::move(listening));
    }

    void answerAll()
    {
        while (!m_pending.empty()) {
            const Fetch done = m_pending.front();
            m_pending.erase(m_pending.begin());
            answer(done);
        }
    }

    void finish()
    {
        // An answer may start the fetch of a future that watches the answered one.
        log(QStringLiteral("answer every fetch"));
        settle();
        for (int round = 0; round < int(m_nodes.size()) && !m_pending.empty(); ++round) {
            answerAll();
            settle();
        }
        checkPresence();
        for (const auto &listening : m_listenings) {
            with(listening->node, [this, &listening](const auto &provider) {
                check(listening->node, m_container->read(provider), "final read");
            });
        }
        m_listenings.clear();
        log(QStringLiteral("dispose the container"));
        m_tearingDown = true;
        m_container->dispose();
        for (const auto &[build, count] : m_disposes) {
            if (count != 1)
                fail(QStringLiteral("onDispose of build %1 ran %2 times").arg(build).arg(count));
        }
        // What is still waiting ends now, late: its entry is gone.
        answerAll();
        m_container.reset();
        settle();
    }

    std::vector<Node> m_nodes;
    std::unique_ptr<ProviderContainer> m_container;
    std::vector<int> m_sourceValue;
    std::vector<FutureModel> m_futures;
    std::vector<bool> m_alive;
    std::vector<bool> m_reason;
    std::vector<std::vector<int>> m_lastDeps;
    std::vector<int> m_listeners;
    std::vector<int> m_entries; // which entry of each node was built last
    int m_entryIds = 0;
    std::vector<std::set<int>> m_descendants;
    std::vector<std::unique_ptr<Listening>> m_listenings;
    std::vector<Fetch> m_pending;
    std::map<int, int> m_disposes;
    int m_builds = 0;
    int m_fetchIds = 0;
    bool m_tearingDown = false;
};

} // namespace

class TestProviderModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomSequencesMatchTheModel()
    {
        test::runModelSequences("provider", fixedSequences, [](quint32 seed) { return ProviderModel(seed).run(); });
    }
};

QTEST_GUILESS_MAIN(TestProviderModel)
#include "tst_provider_model.moc"
