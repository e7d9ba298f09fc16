// Disposal of a provider container holding 1,000, 4,000 and 16,000 members of one family, each
// watching one shared provider and with an onDispose callback, as a long session of screens
// leaves it. Baseline measured in the same rounds: the same number of objects, each holding an
// std::function callback and a link to a shared object, kept in a hash map and a vector and
// released in reverse order.
//
// Prints the median CPU time of each size, its ratio to the baseline of the same size, and the
// growth from 1,000 to 16,000 members (16 for a linear cost, 256 for a quadratic one), beside the
// baseline's own growth: what caches and memory add to a linear cost on this machine.
//
// Then the fan-outs of one entry to many, at 1,000, 4,000, 16,000 and 64,000: auto-dispose members
// dropped at once when their listeners close, listeners of one entry closed one by one, the context
// objects of listeners destroyed one by one, one change of a state watched by every member, and a
// whole family invalidated. Each is printed as a ratio to a linear cost: the size times the cost of
// one item at 1,000 (1 is linear; a quadratic cost gives the size over 1,000).

#include "platform/providers/providers.h"

#include <QCoreApplication>
#include <QObject>

#include <ctime>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

using namespace kelza;

namespace {

constexpr int rounds = 7;
constexpr int sizes[] = {1000, 4000, 16000};
constexpr int fanOutSizes[] = {1000, 4000, 16000, 64000};
constexpr int fanOutRounds = 3;

qint64 cpuNow()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

int disposed = 0;

inline const Provider<int> sharedProvider{[](Ref &ref) {
    ref.onDispose([] { ++disposed; });
    return 1;
}};

inline const ProviderFamily<int, int> memberProvider{[](Ref &ref, int key) {
    ref.onDispose([] { ++disposed; });
    return ref.watch(sharedProvider) + key;
}};

// Nanoseconds of CPU to dispose a container of `count` members.
double containerDisposal(int count)
{
    disposed = 0;
    auto container = std::make_unique<ProviderContainer>();
    for (int key = 0; key < count; ++key)
        container->read(memberProvider(key));
    const qint64 start = cpuNow();
    container.reset();
    const qint64 spent = cpuNow() - start;
    if (disposed != count + 1)
        std::fprintf(stderr, "disposed %d entries of %d\n", disposed, count + 1);
    return double(spent);
}

struct Plain
{
    std::function<void()> onDispose;
    std::shared_ptr<Plain> watched;
    std::vector<Plain *> dependents;
};

// The same number of objects released in reverse order, each running its callback.
double baselineDisposal(int count)
{
    disposed = 0;
    auto shared = std::make_shared<Plain>();
    shared->onDispose = [] { ++disposed; };
    auto entries = std::make_unique<std::unordered_map<int, std::shared_ptr<Plain>>>();
    std::vector<Plain *> order;
    for (int key = 0; key < count; ++key) {
        auto entry = std::make_shared<Plain>();
        entry->onDispose = [] { ++disposed; };
        entry->watched = shared;
        shared->dependents.push_back(entry.get());
        order.push_back(entry.get());
        entries->emplace(key, std::move(entry));
    }
    order.push_back(shared.get());
    const qint64 start = cpuNow();
    for (auto entry = order.rbegin(); entry != order.rend(); ++entry) {
        (*entry)->onDispose();
        if ((*entry)->watched)
            (*entry)->watched->dependents.pop_back();
    }
    entries.reset();
    shared.reset();
    return double(cpuNow() - start);
}

inline const StateProvider<int> sourceProvider{[](Ref &) { return 0; }};

inline const ProviderFamily<int, int> keptMember{[](Ref &ref, int key) { return ref.watch(sharedProvider) + key; }};

inline const ProviderFamily<int, int> droppedMember{autoDispose,
                                                    [](Ref &ref, int key) { return ref.watch(sharedProvider) + key; }};

inline const ProviderFamily<int, int> sourceMember{[](Ref &ref, int key) { return ref.watch(sourceProvider) + key; }};

void settle()
{
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::sendPostedEvents();
}

// Nanoseconds of CPU for the members' listeners to close at once and the members to go.
double membersDropped(int count)
{
    ProviderContainer container;
    std::vector<ProviderSubscription<int>> listening;
    listening.reserve(count);
    for (int key = 0; key < count; ++key)
        listening.push_back(container.listen(droppedMember(key), [](int) {}));
    const qint64 start = cpuNow();
    listening.clear();
    settle();
    const qint64 spent = cpuNow() - start;
    if (container.contains(droppedMember))
        std::fprintf(stderr, "members left after their listeners closed\n");
    return double(spent);
}

// Listeners of one entry closed one by one, the first opened first.
double listenersClosed(int count)
{
    ProviderContainer container;
    std::vector<ProviderSubscription<int>> listening;
    listening.reserve(count);
    for (int key = 0; key < count; ++key)
        listening.push_back(container.listen(sharedProvider, [](int) {}));
    const qint64 start = cpuNow();
    for (auto &subscription : listening)
        subscription = {};
    return double(cpuNow() - start);
}

// The context objects of the listeners of one entry destroyed one by one, the first made first.
double contextsDestroyed(int count)
{
    ProviderContainer container;
    std::vector<std::unique_ptr<QObject>> contexts;
    std::vector<ProviderSubscription<int>> listening;
    contexts.reserve(count);
    listening.reserve(count);
    for (int key = 0; key < count; ++key) {
        contexts.push_back(std::make_unique<QObject>());
        listening.push_back(container.listen(contexts.back().get(), sharedProvider, [](int) {}));
    }
    const qint64 start = cpuNow();
    for (auto &context : contexts)
        context.reset();
    return double(cpuNow() - start);
}

// One change of a state that every listened member watches, until every member built again.
double oneChange(int count)
{
    ProviderContainer container;
    std::vector<ProviderSubscription<int>> listening;
    listening.reserve(count);
    for (int key = 0; key < count; ++key)
        listening.push_back(container.listen(sourceMember(key), [](int) {}));
    const qint64 start = cpuNow();
    container.read(sourceProvider.notifier())->setState(1);
    settle();
    const qint64 spent = cpuNow() - start;
    if (container.read(sourceMember(count - 1)) != count)
        std::fprintf(stderr, "a member missed the change\n");
    return double(spent);
}

// A family whose members are all listened, invalidated, until every member built again.
double familyInvalidated(int count)
{
    ProviderContainer container;
    std::vector<ProviderSubscription<int>> listening;
    listening.reserve(count);
    for (int key = 0; key < count; ++key)
        listening.push_back(container.listen(keptMember(key), [](int) {}));
    const qint64 start = cpuNow();
    container.invalidate(keptMember);
    settle();
    return double(cpuNow() - start);
}

void printFanOuts()
{
    struct FanOut
    {
        const char *name;
        double (*measure)(int);
    };
    const FanOut fanOuts[] = {{"members dropped at once", membersDropped},
                              {"listeners closed one by one", listenersClosed},
                              {"context objects destroyed", contextsDestroyed},
                              {"one change through the members", oneChange},
                              {"family invalidated", familyInvalidated}};
    std::printf("\nfan-outs of one entry (median CPU time of %d rounds; ratio to the size times the cost of "
                "one item at %d)\n",
                fanOutRounds, fanOutSizes[0]);
    for (const FanOut &fanOut : fanOuts) {
        double perItem = 0;
        std::printf("%-32s", fanOut.name);
        for (const int size : fanOutSizes) {
            std::vector<double> times;
            for (int round = 0; round < fanOutRounds; ++round)
                times.push_back(fanOut.measure(size));
            const double spent = median(times);
            if (perItem == 0)
                perItem = spent / size;
            std::printf("  %5dk %8.2f ms x%.1f", size / 1000, spent / 1e6, spent / (perItem * size));
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("disposal of a container of one family's members, each watching one provider "
                "(median CPU time of %d rounds)\n",
                rounds);
    std::vector<double> container(std::size(sizes));
    std::vector<double> plain(std::size(sizes));
    for (std::size_t size = 0; size < std::size(sizes); ++size) {
        std::vector<double> times;
        std::vector<double> baseline;
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            times.push_back(containerDisposal(sizes[size]));
            baseline.push_back(baselineDisposal(sizes[size]));
            ratios.push_back(times.back() / baseline.back());
        }
        container[size] = median(times);
        plain[size] = median(baseline);
        std::printf("%6d members: container %9.2f ms (%6.0f ns a member)   baseline %7.2f ms   ratio %.1f\n",
                    sizes[size], container[size] / 1e6, container[size] / sizes[size], plain[size] / 1e6,
                    median(ratios));
    }
    std::printf("growth from %d to %d members: container %.1f, baseline %.1f (linear: %d, quadratic: %d)\n", sizes[0],
                sizes[std::size(sizes) - 1], container.back() / container.front(), plain.back() / plain.front(),
                sizes[std::size(sizes) - 1] / sizes[0],
                (sizes[std::size(sizes) - 1] / sizes[0]) * (sizes[std::size(sizes) - 1] / sizes[0]));
    printFanOuts();
    return 0;
}
