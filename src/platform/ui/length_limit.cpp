#include "platform/ui/length_limit.h"

namespace kelza::ui {

namespace {

// A count written the French way: digits grouped by three with a narrow no-break space.
QString countText(qsizetype count)
{
    QString digits = QString::number(count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x202F));
    return digits;
}

} // namespace

LengthLimit::LengthLimit(qsizetype most, LengthOf lengthOf)
    : m_most(qMax<qsizetype>(0, most))
    , m_lengthOf(std::move(lengthOf))
{ }

qsizetype LengthLimit::lengthOf(const QString &text) const
{
    return m_lengthOf ? m_lengthOf(text) : text.size();
}

QString LengthLimit::counterText(qsizetype length) const
{
    if (!isSet() || length > m_most)
        return {};
    const qsizetype left = m_most - length;
    if (left * 10 > m_most)
        return {};
    return left > 1 ? countText(left) + QStringLiteral(" caractères restants")
                    : countText(left) + QStringLiteral(" caractère restant");
}

QString LengthLimit::excessText(qsizetype length) const
{
    if (!isSet() || length <= m_most)
        return {};
    return QStringLiteral("%1 caractères maximum : %2 de trop").arg(countText(m_most), countText(length - m_most));
}

} // namespace kelza::ui
