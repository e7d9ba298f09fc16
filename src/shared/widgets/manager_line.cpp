#include "shared/widgets/manager_line.h"

#include "core/constants/app_theme.h"
#include "platform/ui/label.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kManagerAvatarSize = AppAvatarSize::lg;

} // namespace

ManagerLine::ManagerLine(media::NetworkImageLoader *loader, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_row(new QHBoxLayout)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(new ui::Label(QStringLiteral("Manager"), [](const ui::ThemeData &t) {
        return t.textTheme.labelLarge.withColor(t.colorScheme.onSurfaceVariant);
    }));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(AppSpacing::sm);
    column->addLayout(m_row);
}

void ManagerLine::showUser(const std::optional<QString> &avatar, const QString &name)
{
    // Built again only for somebody else (the auth state also changes for the same user).
    if (m_shown == std::pair(avatar, name))
        return;
    m_shown = std::pair(avatar, name);
    clearLayout(m_row);
    m_row->addWidget(new AppAvatar(m_loader, avatar, name.isEmpty() ? QStringLiteral("?") : name, kManagerAvatarSize));
    auto *label = new ElidedLabel(name, [](const ui::ThemeData &t) {
        return t.textTheme.bodyLarge.withWeight(600).withColor(t.colorScheme.onSurface);
    });
    label->setObjectName(QStringLiteral("managerName"));
    m_row->addWidget(label, 1);
}

} // namespace kelza
