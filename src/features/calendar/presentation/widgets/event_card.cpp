#include "features/calendar/presentation/widgets/event_card.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/event_look.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/wrap_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kLogoSize = 36;
constexpr int kStripeWidth = 4;

// A full-height bar in one colour.
class Stripe : public QWidget
{
public:
    explicit Stripe(const QColor &color)
        : m_color(color)
    {
        setFixedWidth(kStripeWidth);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawRoundedRect(rect(), kStripeWidth / 2.0, kStripeWidth / 2.0);
    }

private:
    QColor m_color;
};

QWidget *badges(const CalEvent &event)
{
    auto *box = new QWidget;
    auto *row = new WrapLayout(AppSpacing::xs, AppSpacing::xxs, box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        event.isMatch ? new StatusBadge(QStringLiteral("Match"), kindColor(true), QStringLiteral("sports_soccer"))
                      : new StatusBadge(QStringLiteral("Activité"), kindColor(false), QStringLiteral("sticky_note_2")));
    const StatusLook status = statusLook(event.isMatch, event.status);
    row->addWidget(new StatusBadge(status.label, status.color));
    if (!event.time.isEmpty()) {
        row->addWidget(new StatusBadge(
            QStringLiteral("à ") + event.time, [](const ui::ThemeData &t) { return t.colorScheme.onSurfaceVariant; },
            QStringLiteral("schedule")));
    }
    return box;
}

QWidget *content(media::NetworkImageLoader *loader, const CalEvent &event)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new Stripe(kindColor(event.isMatch)));

    auto *column = new QVBoxLayout;
    column->setSpacing(AppSpacing::xs);
    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpacing::sm);
    head->addWidget(new AppAvatar(loader, event.imageUrl, event.title, kLogoSize, true), 0, Qt::AlignTop);
    auto *title = new ui::Label(event.title, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; });
    title->setObjectName(QStringLiteral("eventTitle"));
    title->setMaxLines(2);
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addWidget(badges(event));
    auto *subtitle = new ui::Label(event.subtitle, [](const ui::ThemeData &t) {
        return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
    });
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    if (!event.detail.isEmpty()) {
        auto *detail = new ui::Label(event.detail, [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
        });
        detail->setWordWrap(true);
        column->addWidget(detail);
    }
    column->addWidget(new ui::Label(QStringLiteral("En savoir plus"), [](const ui::ThemeData &t) {
        return t.textTheme.labelLarge.withColor(kindColor(true)).withWeight(600);
    }));
    row->addLayout(column, 1);
    return box;
}

} // namespace

EventCard::EventCard(media::NetworkImageLoader *loader, const CalEvent &event, std::function<void()> onOpen,
                     QWidget *parent)
    : SurfaceCard(content(loader, event), {AppSpacing::sm, AppSpacing::sm, AppSpacing::md, AppSpacing::sm},
                  std::move(onOpen), parent)
{
    setAccessibleName(event.title);
}

} // namespace kelza::calendar
