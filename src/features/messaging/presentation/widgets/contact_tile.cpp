#include "features/messaging/presentation/widgets/contact_tile.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/pill_text.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace kelza {

namespace {

constexpr int kContactAvatarSize = 48; // kit: allow the rows of the messaging home use a 48 px picture
constexpr int kSelectedTintAlpha = 20;
constexpr int kUnreadTitleWeight = 800;
constexpr int kReadTitleWeight = 600;
constexpr qreal kTimeTextSize = 11; // kit: allow the time of a row is this small

} // namespace

ContactTile::ContactTile(media::NetworkImageLoader *loader, const ContactTileContent &content, QWidget *parent)
    : ui::PressableRow(parent)
    , m_unread(content.unread)
    , m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("contactTile"));
    setAccessibleName(content.title);
    const bool unread = content.unread > 0;

    auto *row = new QHBoxLayout;
    row->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::xs);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(
        new AppAvatar(loader, content.avatar, content.avatarName, kContactAvatarSize, content.roundedAvatar));

    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(AppSpacing::xxs);
    auto *first = new QHBoxLayout;
    first->setSpacing(AppSpacing::xs);
    m_title = new ElidedLabel(content.title, [unread](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withWeight(unread ? kUnreadTitleWeight : kReadTitleWeight)
            .withColor(t.colorScheme.onSurface);
    });
    m_title->setObjectName(QStringLiteral("contactTitle"));
    first->addWidget(m_title, 1);
    m_time = new ui::Label(content.time, [unread](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withSize(kTimeTextSize)
            .withColor(unread ? t.colorScheme.primary : t.colorScheme.onSurfaceVariant);
    });
    m_time->setObjectName(QStringLiteral("contactTime"));
    first->addWidget(m_time);
    lines->addLayout(first);

    auto *second = new QHBoxLayout;
    second->setSpacing(AppSpacing::xs);
    m_subtitle = new ElidedLabel(content.subtitle, [unread](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(unread ? t.colorScheme.onSurface : t.colorScheme.onSurfaceVariant);
    });
    m_subtitle->setObjectName(QStringLiteral("contactSubtitle"));
    second->addWidget(m_subtitle, 1);
    if (unread) {
        m_pill = new PillText(
            QString::number(content.unread),
            ui::ColorRole([](const ui::ThemeData &t) { return t.colorScheme.primary; }),
            [](const ui::ThemeData &t) {
                return t.textTheme.labelSmall.withWeight(700).withColor(t.colorScheme.onPrimary);
            },
            AppRadius::sm);
        m_pill->setObjectName(QStringLiteral("contactUnread"));
        second->addWidget(m_pill);
    }
    lines->addLayout(second);
    row->addLayout(lines, 1);
    setRowLayout(row);

    m_fade->setDuration(int(AppDurations::themeChange.count()));
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_tint = value.toReal();
        update();
    });
}

void ContactTile::setSelected(bool selected, bool animated)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    m_fade->stop();
    const qreal target = selected ? 1.0 : 0.0;
    if (!animated) {
        m_tint = target;
        update();
        return;
    }
    m_fade->setStartValue(m_tint);
    m_fade->setEndValue(target);
    m_fade->start();
}

QString ContactTile::timeText() const
{
    return m_time->text();
}

qint64 ContactTile::unreadShown() const
{
    return m_pill ? m_unread : 0;
}

void ContactTile::paintEvent(QPaintEvent *event)
{
    if (m_tint > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(ui::currentTheme().colorScheme.primary, qRound(kSelectedTintAlpha * m_tint)));
        painter.drawRoundedRect(QRectF(rect()), AppRadius::md, AppRadius::md);
    }
    ui::PressableRow::paintEvent(event);
}

} // namespace kelza
