#include "shared/utils/real_text.h"

#include <QLocale>

#include <cmath>

namespace kelza {

QString shortestRealText(double number)
{
    if (std::isnan(number))
        return QStringLiteral("NaN");
    if (std::isinf(number))
        return number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (number == 0.0)
        return std::signbit(number) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    const double magnitude = std::abs(number);
    if (magnitude >= 1e21 || magnitude < 1e-6)
        return QString::number(number, 'e', QLocale::FloatingPointShortest);
    QString text = QString::number(number, 'f', QLocale::FloatingPointShortest);
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace kelza
