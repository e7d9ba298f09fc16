#pragma once

// A page against its bare view, measured in rounds that alternate which side goes first (so
// that neither always finds the caches the other warmed, nor always pays for the other's
// leftovers), and printed with the spread of the rounds beside their median: the median and
// the lowest and highest value of each side and of the rounds' ratios (page / bare view).

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kelza::bench {

struct Spread
{
    double median = 0;
    double min = 0;
    double max = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.at(values.size() / 2), values.front(), values.back()};
}

class Rounds
{
public:
    // Runs `count` rounds of `mine` and `bare` (each gives its milliseconds).
    template<typename Mine, typename Bare>
    void run(int count, Mine mine, Bare bare)
    {
        for (int i = 0; i < count; ++i)
            round(mine, bare);
    }

    // Runs one round: `mine` first in the even rounds, `bare` first in the odd ones.
    template<typename Mine, typename Bare>
    void round(Mine mine, Bare bare)
    {
        double mineMs = 0;
        double bareMs = 0;
        if (m_ratios.size() % 2 == 0) {
            mineMs = mine();
            bareMs = bare();
        } else {
            bareMs = bare();
            mineMs = mine();
        }
        add(mineMs, bareMs);
    }

    void add(double mine, double bare)
    {
        m_mine.push_back(mine);
        m_bare.push_back(bare);
        m_ratios.push_back(mine / std::max(bare, 1e-3));
    }

    Spread mine() const { return spreadOf(m_mine); }
    Spread bare() const { return spreadOf(m_bare); }
    Spread ratio() const { return spreadOf(m_ratios); }
    const std::vector<double> &mineTimes() const { return m_mine; }
    const std::vector<double> &bareTimes() const { return m_bare; }

    // One line: "<what>  page 12.30 ms (11.90-13.10)  bare 4.10 ms (3.90-4.60)  ratio 3.00 (2.70-3.30)".
    void print(const char *what, const char *mineName = "page", const char *bareName = "bare") const
    {
        const Spread m = mine();
        const Spread b = bare();
        const Spread r = ratio();
        std::printf("%-30s %s %8.2f ms (%.2f-%.2f)   %s %8.2f ms (%.2f-%.2f)   ratio %5.2f (%.2f-%.2f), %zu rounds\n",
                    what, mineName, m.median, m.min, m.max, bareName, b.median, b.min, b.max, r.median, r.min, r.max,
                    m_ratios.size());
    }

private:
    std::vector<double> m_mine;
    std::vector<double> m_bare;
    std::vector<double> m_ratios;
};

} // namespace kelza::bench
