/*
 * Pure text checks: each returns a French message when the text fails and a default-built QString
 * when it passes.
 */
#include "features/auth/presentation/widgets/form_validation.h"

namespace kelza {

namespace field_checks {

namespace {

constexpr qsizetype kMinimumPassword = 6;

QString requiredText()
{
    return QStringLiteral("Champ requis");
}

} // namespace

QString requiredTrimmed(const QString &text)
{
    return text.trimmed().isEmpty() ? requiredText() : QString();
}

QString required(const QString &text)
{
    return text.isEmpty() ? requiredText() : QString();
}

QString minimumSix(const QString &text)
{
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    return text.size() < kMinimumPassword ? QStringLiteral("6 caractères minimum") : QString();
}

} // namespace field_checks

} // namespace kelza
