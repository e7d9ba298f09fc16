#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QtGlobal>

#include <algorithm>
#include <random>
#include <vector>

// The sequences of a seeded randomized model test: a fixed set of seeds in CI, with the seeds of
// long runs that once found a fault, random seeds for a long run.
//
//   KELZA_MODEL_RUNS=n   n sequences with random seeds; the seed of a failure is printed
//   KELZA_MODEL_SEED=s   replays the sequence of seed s
//
// A run longer than QtTest's five minutes a test function needs QTEST_FUNCTION_TIMEOUT (in
// milliseconds), and -maxwarnings 0 to print its count of sequences passed.
namespace kelza::test {

inline std::vector<quint32> modelSeeds(int fixedCount, const std::vector<quint32> &faultsFound)
{
    std::vector<quint32> seeds;
    const QByteArray seed = qgetenv("KELZA_MODEL_SEED");
    const int runs = qEnvironmentVariableIntValue("KELZA_MODEL_RUNS");
    if (!seed.isEmpty()) {
        seeds.push_back(seed.toUInt());
    } else if (runs > 0) {
        for (int run = 0; run < runs; ++run)
            seeds.push_back(QRandomGenerator::global()->generate());
    } else {
        for (int run = 1; run <= fixedCount; ++run)
            seeds.push_back(quint32(run));
        seeds.insert(seeds.end(), faultsFound.begin(), faultsFound.end());
    }
    return seeds;
}

// Runs run(seed) for every seed, run returning the failure it found (empty when none); fails the
// test at the first failure with its seed, and tells how many sequences passed.
template<typename Run>
void runModelSequences(const char *engine, int fixedCount, Run run, const std::vector<quint32> &faultsFound = {})
{
    int passed = 0;
    for (const quint32 seed : modelSeeds(fixedCount, faultsFound)) {
        const QString failure = run(seed);
        if (!failure.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1 (KELZA_MODEL_SEED=%1 replays it), after %2 sequences passed: %3")
                                 .arg(seed)
                                 .arg(passed)
                                 .arg(failure)));
        ++passed;
    }
    qInfo("%d %s sequences passed", passed, engine);
}

// What every sequence has: its random choices, the log of its steps and the first discrepancy.
class ModelSequence
{
protected:
    explicit ModelSequence(quint32 seed)
        : m_random(seed)
    { }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }
    void log(const QString &step) { m_log << step; }
    bool failed() const { return !m_failure.isEmpty(); }

    // Only the first discrepancy counts: the later ones follow from it.
    void fail(const QString &what)
    {
        if (!m_failure.isEmpty())
            return;
        m_failure = what;
        m_stepsBeforeFailure = int(m_log.size());
    }

    // The discrepancy with the last steps that led to it (empty when none), `context` in between.
    QString report(const QStringList &context = {}) const
    {
        if (m_failure.isEmpty())
            return {};
        QString text = m_failure;
        if (!context.isEmpty())
            text += QStringLiteral("\n  ") + context.join(QStringLiteral("\n  "));
        // The steps up to the discrepancy: those after it only follow from it.
        const int first = std::max(0, m_stepsBeforeFailure - 25);
        const QStringList last = m_log.mid(first, m_stepsBeforeFailure - first);
        return text + QStringLiteral("\nlast steps:\n  ") + last.join(QStringLiteral("\n  "));
    }

private:
    std::mt19937 m_random;
    QStringList m_log;
    QString m_failure;
    int m_stepsBeforeFailure = 0;
};

} // namespace kelza::test
