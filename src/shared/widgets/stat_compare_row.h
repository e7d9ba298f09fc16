#pragma once

#include <QString>
#include <QWidget>

namespace kelza {

// The stretch factors of the two parts of a split bar, 1..999 each.
struct SplitFlex
{
    int home = 500;
    int away = 500;

    friend bool operator==(const SplitFlex &, const SplitFlex &) = default;
};

// One statistic of both teams: the home value, the centred label and the away value on a
// line, over a bar split between a green home part and a navy away part in the ratio of
// their values (halves when both are 0; a side at 0 keeps a sliver).
class StatCompareRow : public QWidget
{
    Q_OBJECT

public:
    StatCompareRow(const QString &label, double home, double away, bool percent = false, QWidget *parent = nullptr);

    // round(share × 1000) for home and round((1 − share) × 1000) for away, each clamped to
    // 1..999, where share is home / (home + away), or 0.5 when that total is 0.
    static SplitFlex flexOf(double home, double away);
    // The whole-number part of `value`; with `percent`, the value with no decimal when it is
    // whole and one otherwise, then "%" ("55%", "47.5%").
    static QString valueText(double value, bool percent);

    SplitFlex flex() const { return m_flex; }

private:
    SplitFlex m_flex;
};

} // namespace kelza
