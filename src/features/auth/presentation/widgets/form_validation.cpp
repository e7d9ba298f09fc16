#include "features/auth/presentation/widgets/form_validation.h"

#include "platform/ui/text_field.h"

namespace kelza {

bool validateFields(const QList<FieldRule> &rules)
{
    bool valid = true;
    for (const FieldRule &rule : rules) {
        const QString message = rule.check(rule.field->text());
        rule.field->setErrorText(message);
        valid = valid && message.isEmpty();
    }
    return valid;
}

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
    return text.size() < kMinimumPassword ? QStringLiteral("6 caractères minimum") : QString();
}

} // namespace field_checks

} // namespace kelza
