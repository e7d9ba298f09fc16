#include "features/admin/presentation/widgets/user_privileges.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/toggle_switch.h"
#include "shared/widgets/surface_card.h"

#include <QFrame>
#include <QVBoxLayout>

namespace kelza {

namespace {

// A switch row that asks for the change and goes back at once: the record decides.
ui::Switch *privilegeSwitch(const QString &title, const QString &subtitle, const QString &name, const QString &icon,
                            ui::ColorRole color)
{
    auto *row = new ui::Switch(title);
    row->setSubtitle(subtitle);
    row->setObjectName(name);
    row->setLeadingIcon(icon, std::move(color));
    return row;
}

// The navy of the administrator's shield, or the nearest shade of it that reads on the card.
QColor privilegeNavy(const ui::ThemeData &theme)
{
    return ui::readableOn(theme.status.ink, theme.card.color, theme.colorScheme.onSurface);
}

} // namespace

UserPrivileges::UserPrivileges(QWidget *parent)
    : QWidget(parent)
    , m_blocked(privilegeSwitch(
          QStringLiteral("Compte bloqué"), QStringLiteral("L'utilisateur ne peut plus se connecter."),
          QStringLiteral("blockedSwitch"), QStringLiteral("block"), ui::ColorRole::status(&ui::StatusColors::danger)))
    , m_admin(privilegeSwitch(QStringLiteral("Administrateur du site"),
                              QStringLiteral("Accorde l'accès au back-office."), QStringLiteral("adminSwitch"),
                              QStringLiteral("shield_outlined"), privilegeNavy))
{
    setObjectName(QStringLiteral("userPrivileges"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(m_blocked);
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setObjectName(QStringLiteral("divider"));
    column->addWidget(rule);
    column->addWidget(m_admin);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(new SurfaceCard(body));
    connect(m_blocked, &QAbstractButton::clicked, this, [this](bool checked) {
        m_blocked->setChecked(!checked);
        Q_EMIT blockRequested(checked);
    });
    connect(m_admin, &QAbstractButton::clicked, this, [this](bool checked) {
        m_admin->setChecked(!checked);
        Q_EMIT adminRequested(checked);
    });
}

void UserPrivileges::showValues(bool blocked, bool admin)
{
    m_blocked->setChecked(blocked);
    m_admin->setChecked(admin);
}

void UserPrivileges::setBusy(bool busy)
{
    m_blocked->setEnabled(!busy);
    m_admin->setEnabled(!busy);
}

} // namespace kelza
