#include "shared/utils/amount_text.h"

#include <cmath>
#include <cstdio>

namespace kelza {

namespace {

constexpr QChar narrowNoBreakSpace(0x202F);

} // namespace

QString roundedAmountDigits(double amount)
{
    // Written from the rounded real, never cast: a huge amount has no integer type.
    const double rounded = std::isfinite(amount) ? std::round(amount) : 0.0;
    if (rounded == 0.0)
        return QStringLiteral("0");
    // Every digit of the real, also beyond the 17 significant ones (1e300 has 301).
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", rounded);
    return QString::fromLatin1(digits);
}

QString amountText(double amount)
{
    const QString digits = roundedAmountDigits(amount);
    const qsizetype first = digits.startsWith(u'-') ? 1 : 0;
    QString grouped = digits.left(first);
    for (qsizetype i = first; i < digits.size(); ++i) {
        const qsizetype after = digits.size() - i;
        if (i > first && after % 3 == 0)
            grouped += narrowNoBreakSpace;
        grouped += digits.at(i);
    }
    return grouped + QStringLiteral(" F CFA");
}

} // namespace kelza
