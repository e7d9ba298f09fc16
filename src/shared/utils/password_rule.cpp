#include "shared/utils/password_rule.h"

#include <QRegularExpression>

namespace kelza {

const QRegularExpression &legacyPasswordRule()
{
    // Anchored to the very end of the text: a bare "$" would also accept a trailing "\n".
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(
        QStringLiteral(R"((?=.*[A-Z])(?=.*[0-9])(?=.*[!@#$%^&*()_+~`|{}\[\]:;'<>?,./])[^\r\n\x{2028}\x{2029}]{8,})")));
    return rule;
}

} // namespace kelza
