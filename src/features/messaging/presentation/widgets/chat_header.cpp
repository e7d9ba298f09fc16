#include "features/messaging/presentation/widgets/chat_header.h"

#include "core/constants/app_theme.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kChatHeaderAvatarSize = 42; // kit: allow the picture of a chat's bar

} // namespace

ChatHeader::ChatHeader(ProviderContainer &container, bool embedded, bool isGroup, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_isGroup(isGroup)
    , m_avatarSlot(new QHBoxLayout)
    , m_title(new ui::Label(QString(), [](const ui::ThemeData &t) { return t.textTheme.titleMedium; }))
    , m_subtitle(new ui::Label(QString(), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }))
{
    setObjectName(QStringLiteral("chatHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(embedded ? AppSpacing::md : AppSpacing::xxs, AppSpacing::xs, AppSpacing::xs,
                            AppSpacing::xs);
    row->setSpacing(0);
    if (!embedded) {
        auto *back = ui::Button::icon(QStringLiteral("arrow_back"), QStringLiteral("Retour"));
        back->setObjectName(QStringLiteral("chatBack"));
        back->setToolTip(QStringLiteral("Retour"));
        connect(back, &QPushButton::clicked, this, [this] { Navigation(m_container).back(); });
        row->addWidget(back);
    }
    m_avatarSlot->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_avatarSlot);
    row->addSpacing(AppSpacing::sm);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title->setObjectName(QStringLiteral("chatTitle"));
    m_title->setElided(true);
    m_subtitle->setObjectName(QStringLiteral("chatSubtitle"));
    m_subtitle->setElided(true);
    m_subtitle->hide();
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);

    if (isGroup) {
        auto *info = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Infos du groupe"));
        info->setObjectName(QStringLiteral("chatGroupInfo"));
        connect(info, &QPushButton::clicked, this, &ChatHeader::groupInfoRequested);
        row->addWidget(info);
    }
    auto *refresh = ui::Button::icon(QStringLiteral("refresh"), QStringLiteral("Actualiser"));
    refresh->setObjectName(QStringLiteral("chatRefresh"));
    refresh->setToolTip(QStringLiteral("Actualiser"));
    connect(refresh, &QPushButton::clicked, this, &ChatHeader::refreshRequested);
    row->addWidget(refresh);
}

void ChatHeader::setContent(const QString &title, const std::optional<QString> &subtitle,
                            const std::optional<QString> &picture)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle.value_or(QString()));
    m_subtitle->setVisible(subtitle.has_value());
    // The picture is made again only when what it shows changed.
    if (m_avatarShown && m_avatarShown->first == picture && m_avatarShown->second == title)
        return;
    m_avatarShown = std::pair(picture, title);
    delete m_avatar;
    m_avatar = new AppAvatar(m_container.read(networkImageLoaderProvider).get(), picture, title, kChatHeaderAvatarSize,
                             m_isGroup);
    m_avatar->setObjectName(QStringLiteral("chatHeaderAvatar"));
    m_avatarSlot->addWidget(m_avatar);
}

QString ChatHeader::title() const
{
    return m_title->text();
}

std::optional<QString> ChatHeader::subtitle() const
{
    return m_subtitle->isVisibleTo(this) ? std::optional(m_subtitle->text()) : std::nullopt;
}

void ChatHeader::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.fillRect(rect(), theme.colorScheme.surface);
    painter.fillRect(QRect(0, height() - 1, width(), 1), theme.divider.color);
}

} // namespace kelza
