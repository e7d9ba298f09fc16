#pragma once

#include <QString>

namespace kelza {

// An amount of money in francs CFA: rounded to the nearest whole number (halves away from
// zero), digits grouped by three from the right with a narrow no-break space (U+202F),
// then " F CFA": 1234567.5 gives "1 234 568 F CFA", -1500 gives "-1 500 F CFA". A
// value that is not finite counts as 0.
QString amountText(double amount);

// The same rounding in plain digits, without grouping or currency: 2500.5 gives "2501".
QString roundedAmountDigits(double amount);

} // namespace kelza
