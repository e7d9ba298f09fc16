#include "features/messaging/presentation/widgets/chat_bubble_row.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/app_avatar.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kChatAvatarColumnWidth = 34; // kit: allow the column of the authors' pictures
constexpr int kChatAvatarGap = 6; // kit: allow the gap between a picture and its bubble
constexpr int kChatBubbleRadius = AppRadius::fab;
constexpr int kChatBubbleTailRadius = 4; // kit: allow the corner on the author's side
constexpr int kChatReadMarkSize = 14; // kit: allow a mark the height of the time
constexpr int kChatTimeAlpha = 200;

// The bubble's surface: the green gradient of the user's own messages, the card surface and
// its border for the others'; rounded but for the lower corner on the author's side.
class ChatBubbleBox : public QWidget
{
public:
    explicit ChatBubbleBox(bool mine)
        : m_mine(mine)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ui::ThemeData &theme = ui::currentTheme();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path = shape(box);
        if (m_mine) {
            QLinearGradient gradient(box.topLeft(), box.bottomRight());
            gradient.setColorAt(0, AppColors::primaryLight);
            gradient.setColorAt(0.5, AppColors::primary);
            gradient.setColorAt(1, AppExtraColors::greenDeep);
            painter.fillPath(path, gradient);
        } else {
            painter.fillPath(path, theme.card.color);
            painter.setPen(QPen(theme.card.border.color, 1));
            painter.drawPath(path);
        }
        if (hasFocus()) {
            painter.setPen(QPen(theme.colorScheme.primary, 2));
            painter.drawPath(shape(box.adjusted(1, 1, -1, -1)));
        }
    }

private:
    QPainterPath shape(const QRectF &box) const
    {
        const qreal r = kChatBubbleRadius;
        const qreal tail = kChatBubbleTailRadius;
        const qreal bottomLeft = m_mine ? r : tail;
        const qreal bottomRight = m_mine ? tail : r;
        QPainterPath path;
        path.moveTo(box.left() + r, box.top());
        path.lineTo(box.right() - r, box.top());
        path.quadTo(box.topRight(), {box.right(), box.top() + r});
        path.lineTo(box.right(), box.bottom() - bottomRight);
        path.quadTo(box.bottomRight(), {box.right() - bottomRight, box.bottom()});
        path.lineTo(box.left() + bottomLeft, box.bottom());
        path.quadTo(box.bottomLeft(), {box.left(), box.bottom() - bottomLeft});
        path.lineTo(box.left(), box.top() + r);
        path.quadTo(box.topLeft(), {box.left() + r, box.top()});
        path.closeSubpath();
        return path;
    }

    bool m_mine;
};

ui::TextStylePicker chatTextStyle(bool mine)
{
    return [mine](const ui::ThemeData &t) {
        return t.textTheme.bodyMedium.withColor(mine ? t.brand.onGradient : t.colorScheme.onSurface);
    };
}

ui::TextStylePicker chatTimeStyle(bool mine)
{
    return [mine](const ui::ThemeData &t) {
        return t.textTheme.labelSmall.withWeight(500).withColor(mine ? ui::withAlpha(t.brand.onGradient, kChatTimeAlpha)
                                                                     : t.textTheme.bodySmall.color);
    };
}

// The widest line of `label`'s text when wrapped within `width`.
int wrappedWidth(const ui::Label *label, int width)
{
    const QFontMetrics metrics(label->font());
    return metrics.boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, label->text()).width();
}

} // namespace

ChatBubbleRow::ChatBubbleRow(const ChatBubble &bubble, bool isGroup, int maxWidth, media::NetworkImageLoader *loader,
                             QWidget *parent)
    : QWidget(parent)
    , m_bubble(new ChatBubbleBox(bubble.mine))
{
    setObjectName(QStringLiteral("chatBubbleRow"));
    setProperty("messageId", bubble.id);
    m_bubble->setObjectName(QStringLiteral("chatBubble"));
    auto *content = new QVBoxLayout(m_bubble);
    content->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::xs);
    content->setSpacing(AppSpacing::hair);
    const int sides = content->contentsMargins().left() + content->contentsMargins().right();
    const int textWidth = maxWidth - sides;
    int widest = 0;

    const bool showsName = isGroup && !bubble.mine && !bubble.senderName.value_or(QString()).isEmpty();
    if (showsName) {
        auto *name = new ui::Label(*bubble.senderName, [](const ui::ThemeData &t) {
            return t.textTheme.labelMedium.withWeight(700).withColor(t.colorScheme.primary);
        });
        name->setObjectName(QStringLiteral("chatSender"));
        name->setElided(true);
        widest = std::max(widest, wrappedWidth(name, textWidth));
        content->addWidget(name);
    }

    auto *text = new ui::Label(bubble.text, chatTextStyle(bubble.mine));
    text->setObjectName(QStringLiteral("chatText"));
    text->setWordWrap(true);
    widest = std::max(widest, wrappedWidth(text, textWidth));
    content->addWidget(text);

    auto *meta = new QHBoxLayout;
    meta->setSpacing(AppSpacing::xxs);
    meta->addStretch();
    auto *time = new ui::Label(bubble.time ? formatHour(*bubble.time) : QString(), chatTimeStyle(bubble.mine));
    time->setObjectName(QStringLiteral("chatTime"));
    meta->addWidget(time);
    int metaWidth = wrappedWidth(time, textWidth);
    if (!isGroup && bubble.mine) {
        auto *mark = new ui::GlyphIcon(
            bubble.read ? QStringLiteral("done_all") : QStringLiteral("done"), kChatReadMarkSize,
            [read = bubble.read](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
                return read ? t.brand.onGradient : ui::withAlpha(t.brand.onGradient, kChatTimeAlpha / 2);
            });
        mark->setObjectName(bubble.read ? QStringLiteral("chatReadMark") : QStringLiteral("chatUnreadMark"));
        meta->addWidget(mark);
        metaWidth += AppSpacing::xxs + kChatReadMarkSize;
    }
    widest = std::max(widest, metaWidth);
    content->addLayout(meta);
    m_bubble->setFixedWidth(std::min(widest, textWidth) + sides);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (bubble.mine) {
        row->addStretch();
        row->addWidget(m_bubble, 0, Qt::AlignBottom);
        return;
    }
    if (isGroup) {
        auto *column = new QWidget;
        column->setFixedWidth(kChatAvatarColumnWidth);
        auto *columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        columnLayout->addStretch();
        if (bubble.showAvatar) {
            const QString name = bubble.senderName.value_or(QString());
            auto *avatar = new AppAvatar(loader, bubble.senderAvatar, name.isEmpty() ? QStringLiteral("?") : name,
                                         AppAvatarSize::sm);
            avatar->setObjectName(QStringLiteral("chatAvatar"));
            columnLayout->addWidget(avatar, 0, Qt::AlignLeft);
        }
        row->addWidget(column);
        row->addSpacing(kChatAvatarGap);
    }
    row->addWidget(m_bubble, 0, Qt::AlignBottom);
    row->addStretch();
}

} // namespace kelza
