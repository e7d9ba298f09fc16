/*
 * Converts a plan price from typed text to a number and back to editable text.
 */
#include "features/admin/application/plan_price.h"

#include "shared/utils/real_text.h"

#include <QLocale>

#include <cmath>

namespace kelza {

std::optional<double> planPriceFromText(const QString &text)
{
    QString number = text.trimmed();
    // "1 234,5" ends up as 1234.5, but "1,234.5" becomes "1.234.5", which does not parse and gives
    // none.
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    number.removeIf([](QChar character) { return character.isSpace(); });
    bool parsed = false;
    const double price = QLocale::c().toDouble(number, &parsed);
    if (!parsed || !std::isfinite(price) || price < 0)
        return std::nullopt;
    return price;
}

QString planPriceText(double price)
{
    // Infinity equals its own truncation, hence the separate finite test.
    if (std::isfinite(price) && price == std::trunc(price))
        return QString::number(price, 'f', 0);
    return shortestRealText(price);
}

} // namespace kelza
