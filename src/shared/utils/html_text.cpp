#include "shared/utils/html_text.h"

#include <QRegularExpression>
#include <QStringList>

namespace kelza {

QString stripHtml(const QString &html)
{
    static const QRegularExpression blockEnd(QStringLiteral("</(p|h[1-6]|div|li)>"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QString text = html;
    text.replace(blockEnd, QStringLiteral(" "));
    text.replace(tag, QString());
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(whiteSpace, QStringLiteral(" "));
    return text.trimmed();
}

QString truncateWords(const QString &text, int count)
{
    const QStringList words = text.split(u' ');
    if (words.size() <= count)
        return text;
    return words.first(qMax(count, 0)).join(u' ') + QChar(0x2026);
}

std::optional<QString> firstImageFromHtml(const QString &html)
{
    static const QRegularExpression image(QStringLiteral(R"(<img[^>]+src=["']([^"']+)["'])"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = image.match(html);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace kelza
