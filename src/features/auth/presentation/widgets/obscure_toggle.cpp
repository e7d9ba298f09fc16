/*
 * Keeps the echo mode of a group of password fields and the look of one eye button in step with a
 * single flag. A click on the eye flips the flag through setObscured(), which updates all the
 * fields and the button.
 */
#include "features/auth/presentation/widgets/obscure_toggle.h"

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/tokens.h"

#include <QLineEdit>

namespace kelza {

ObscureToggle::ObscureToggle(QList<ui::TextField *> fields, QObject *parent)
    : QObject(parent)
    , m_fields(std::move(fields))
    , m_eye(ui::Button::icon(QStringLiteral("visibility_off"), QStringLiteral("Afficher le mot de passe")))
{
    m_eye->setFocusPolicy(Qt::NoFocus);
    m_eye->setIconSize(QSize(AppIconSize::field, AppIconSize::field));
    // The list must hold at least one field: constFirst() has no valid result on an empty one.
    m_fields.constFirst()->setSuffixWidget(m_eye);
    connect(m_eye, &QPushButton::clicked, this, [this] { setObscured(!m_obscured); });
    // The flag is already true, but the echo modes are only set by this call.
    setObscured(true);
}

void ObscureToggle::setObscured(bool obscured)
{
    m_obscured = obscured;
    for (ui::TextField *field : std::as_const(m_fields))
        field->lineEdit()->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIconName(obscured ? QStringLiteral("visibility_off") : QStringLiteral("visibility"));
    // The tip names what a click will do, not the current state.
    const QString tip =
        obscured ? QStringLiteral("Afficher le mot de passe") : QStringLiteral("Masquer le mot de passe");
    m_eye->setToolTip(tip);
    m_eye->setAccessibleName(tip);
}

} // namespace kelza
