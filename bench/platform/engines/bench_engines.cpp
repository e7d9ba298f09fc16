// Disposal of a provider container holding 1,000, 4,000 and 16,000 members of one family, each
// watching one shared provider and with an onDispose callback, as a long session of screens
// leaves it. Baseline measured in the same rounds: the same number of objects, each holding an
// std::function callback and a link to a shared object, kept in a hash map and a vector and
// released in reverse order.
//
// Prints the median CPU time of each size, its ratio to the baseline of the same size, and the
// growth from 1,000 to 16,000 members (16 for a linear cost, 256 for a quadratic one), beside the
// baseline's own growth: what caches and memory add to a linear cost on this machine.

#include "platform/providers/providers.h"

#include <QCoreApplication>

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
    return 0;
}
