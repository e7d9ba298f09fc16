#include "features/admin/presentation/dashboard/dashboard_lists.h"

#include "features/admin/application/admin_dashboard_figures.h"
#include "features/admin/presentation/dashboard/dashboard_card.h"
#include "features/admin/presentation/dashboard/dashboard_tones.h"
#include "features/admin/presentation/widgets/time_elapsed.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/pressable_row.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/activities_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/utils/media_url.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kDashboardIconGap = 6; // kit: allow the gap after a row's small icon
constexpr int kDashboardDateIcon = 14; // kit: allow the calendar glyph of an event
constexpr int kDashboardArrowIcon = 18; // kit: allow the arrow of a "see all" button
constexpr int kDashboardTaskIcon = 20; // kit: allow the status glyph of a task
constexpr int kActivityBarWidth = 4; // kit: allow the accent bar of an activity
constexpr int kActivityBarHeight = 58; // kit: allow the accent bar of an activity
constexpr int kRankColumnWidth = 22; // kit: allow the rank column of the best players
constexpr int kPerformerAvatar = 42; // kit: allow the avatar of a best player
constexpr int kActivityPlaceLines = 2;

ui::TextStylePicker dashboardStyle(ui::TextStyle ui::TextTheme::*style)
{
    return [style](const ui::ThemeData &t) { return t.textTheme.*style; };
}

QVBoxLayout *dashboardColumn(QWidget *owner, int spacing = 0)
{
    auto *layout = owner ? new QVBoxLayout(owner) : new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The text of an empty list, `padding` round it.
QWidget *dashboardEmptyText(const QString &text, int padding)
{
    auto *box = new QWidget;
    auto *layout = dashboardColumn(box);
    layout->setContentsMargins(padding, padding, padding, padding);
    auto *label = new ui::Label(text, dashboardStyle(&ui::TextTheme::bodyMedium), box);
    label->setObjectName(QStringLiteral("emptyText"));
    layout->addWidget(label);
    return box;
}

// A text button with a forward arrow after its label, at the left.
QWidget *seeAllButton(const QString &text, const QString &path, const DashboardOpen &open)
{
    auto *button = new ui::PressableRow;
    button->setObjectName(QStringLiteral("seeAll"));
    button->setText(text);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(AppSpacing::xs, AppSpacing::xxs, AppSpacing::xs, AppSpacing::xxs);
    row->setSpacing(AppSpacing::xxs);
    row->addWidget(new ui::Label(
        text, [](const ui::ThemeData &t) { return t.textTheme.labelLarge.withColor(t.textButton.foreground); }));
    row->addWidget(
        new ui::GlyphIcon(QStringLiteral("arrow_forward"), kDashboardArrowIcon,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textButton.foreground; }));
    button->setRowLayout(row);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QObject::connect(button, &QAbstractButton::clicked, button, [open, path] { open(path); });
    return button;
}

// A row pressed as one, opening `path`.
ui::PressableRow *openingRow(const QString &path, const QString &name, const DashboardOpen &open)
{
    auto *row = new ui::PressableRow;
    row->setText(name);
    QObject::connect(row, &QAbstractButton::clicked, row, [open, path] { open(path); });
    return row;
}

class ActivityBar : public QWidget
{
public:
    ActivityBar() { setFixedSize(kActivityBarWidth, kActivityBarHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        paintRoundedFill(this, admin_dashboard::toneRole(admin_dashboard::Tone::Green).resolve(), AppSpacing::xxs);
    }
};

QWidget *eventRow(const DashboardEvent &event, const DashboardOpen &open)
{
    const QString home = admin_dashboard::orDash(event.home);
    const QString away = admin_dashboard::orDash(event.away);
    ui::PressableRow *row = openingRow(matches_paths::match(event.id), home + QStringLiteral(" contre ") + away, open);
    row->setObjectName(QStringLiteral("eventRow"));
    auto *column = dashboardColumn(nullptr, AppSpacing::xxs);
    column->setContentsMargins(0, AppSpacing::grid, 0, AppSpacing::grid);
    auto *teams = new QWidget;
    auto *line = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xxs, teams);
    line->setContentsMargins(0, 0, 0, 0);
    line->setCentresLines(true);
    line->addWidget(new ui::Label(home, dashboardStyle(&ui::TextTheme::titleSmall), teams));
    line->addWidget(new StatusBadge(QStringLiteral("VS"), admin_dashboard::toneRole(admin_dashboard::Tone::Green), {},
                                    true, teams));
    line->addWidget(new ui::Label(away, dashboardStyle(&ui::TextTheme::titleSmall), teams));
    column->addWidget(teams);
    auto *when = new QHBoxLayout;
    when->setSpacing(kDashboardIconGap);
    when->addWidget(
        new ui::GlyphIcon(QStringLiteral("calendar_today"), kDashboardDateIcon,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.status.neutral; }));
    auto *date = new ElidedLabel(admin_dashboard::longDate(event.date), dashboardStyle(&ui::TextTheme::bodySmall));
    date->setObjectName(QStringLiteral("eventDate"));
    when->addWidget(date, 1);
    column->addLayout(when);
    row->setRowLayout(column);
    return row;
}

QWidget *activityRow(const admin_models::DashboardActivity &activity, const DashboardOpen &open)
{
    ui::PressableRow *row = openingRow(activities_paths::activity(activity.id), activity.titre, open);
    row->setObjectName(QStringLiteral("activityRow"));
    auto *layout = new QHBoxLayout;
    layout->setContentsMargins(0, AppSpacing::xs, 0, AppSpacing::xs);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(new ActivityBar, 0, Qt::AlignTop);
    auto *texts = dashboardColumn(nullptr);
    auto *title = new ui::Label(activity.titre, dashboardStyle(&ui::TextTheme::titleSmall));
    title->setMaxLines(2);
    texts->addWidget(title);
    if (activity.lieu && !activity.lieu->isEmpty()) {
        auto *place = new ui::Label(QStringLiteral("Lieu : ") + *activity.lieu, [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.status.success);
        });
        place->setObjectName(QStringLiteral("activityPlace"));
        // A long place wraps, then ends in an ellipsis: it never widens the card.
        place->setMaxLines(kActivityPlaceLines);
        texts->addWidget(place);
    }
    auto *when = new ui::Label(admin_dashboard::activityWhen(activity.date, activity.heure),
                               dashboardStyle(&ui::TextTheme::bodySmall));
    when->setObjectName(QStringLiteral("activityWhen"));
    when->setWordWrap(true);
    texts->addWidget(when);
    layout->addLayout(texts, 1);
    row->setRowLayout(layout);
    return row;
}

QWidget *taskRow(const admin_models::DashboardTask &task, const Clock &clock)
{
    const admin_dashboard::TaskStatus status = admin_dashboard::taskStatus(task.statut);
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("taskRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpacing::xs, 0, AppSpacing::xs);
    layout->setSpacing(AppSpacing::grid);
    const ui::ColorRole color = admin_dashboard::toneRole(status.tone);
    auto *icon = new ui::GlyphIcon(
        status.done ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"), kDashboardTaskIcon,
        [color](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return color(t); }, row);
    icon->setObjectName(QStringLiteral("taskIcon"));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = dashboardColumn(nullptr, AppSpacing::xxs);
    const bool done = status.done;
    auto *wording = new ui::Label(
        task.tache, [done](const ui::ThemeData &t) { return t.textTheme.bodyLarge.withStrikeOut(done); }, row);
    wording->setObjectName(QStringLiteral("taskText"));
    wording->setWordWrap(true);
    texts->addWidget(wording);
    auto *details = new QWidget(row);
    auto *line = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xxs, details);
    line->setContentsMargins(0, 0, 0, 0);
    line->setCentresLines(true);
    line->addWidget(
        new ui::Label(timeElapsed(task.createdAt, clock), dashboardStyle(&ui::TextTheme::bodySmall), details));
    if (const std::optional<QString> recipient = admin_dashboard::recipientBadge(task)) {
        auto *badge =
            new StatusBadge(*recipient, admin_dashboard::toneRole(admin_dashboard::Tone::Amber), {}, false, details);
        badge->setObjectName(QStringLiteral("recipientBadge"));
        line->addWidget(badge);
    }
    auto *badge = new StatusBadge(status.label, color, {}, false, details);
    badge->setObjectName(QStringLiteral("statusBadge"));
    line->addWidget(badge);
    texts->addWidget(details);
    layout->addLayout(texts, 1);
    return row;
}

QWidget *performerRow(const admin_models::TopPerformer &performer, qsizetype rank, media::NetworkImageLoader *images)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("performerRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpacing::xs, 0, AppSpacing::xs);
    layout->setSpacing(0);
    auto *rankLabel = new ui::Label(QString::number(rank), [](const ui::ThemeData &t) {
        return t.textTheme.titleSmall.withColor(t.status.neutral);
    });
    rankLabel->setObjectName(QStringLiteral("performerRank"));
    rankLabel->setFixedWidth(kRankColumnWidth);
    layout->addWidget(rankLabel);
    const QString name = performer.fullName();
    layout->addWidget(new AppAvatar(images, mediaUrl(performer.avatar), name, kPerformerAvatar));
    layout->addSpacing(AppSpacing::sm);
    auto *texts = dashboardColumn(nullptr);
    texts->addWidget(new ElidedLabel(name, dashboardStyle(&ui::TextTheme::titleSmall)));
    auto *score =
        new ui::Label(admin_dashboard::performerScore(performer.moyenne), dashboardStyle(&ui::TextTheme::bodySmall));
    score->setObjectName(QStringLiteral("performerScore"));
    texts->addWidget(score);
    layout->addLayout(texts, 1);
    if (const std::optional<QString> age = admin_dashboard::performerAge(performer.age)) {
        auto *ageLabel = new ui::Label(*age, dashboardStyle(&ui::TextTheme::bodySmall));
        ageLabel->setObjectName(QStringLiteral("performerAge"));
        layout->addWidget(ageLabel);
    }
    return row;
}

DashboardCard *namedCard(DashboardCard *card, const QString &name)
{
    card->setObjectName(name);
    return card;
}

} // namespace

DashboardCard *eventsCard(const QList<DashboardEvent> &events, const DashboardOpen &open)
{
    auto *body = new QWidget;
    auto *column = dashboardColumn(body);
    if (events.isEmpty())
        column->addWidget(dashboardEmptyText(QStringLiteral("Aucun événement."), AppSpacing::xs));
    for (const DashboardEvent &event : events) {
        column->addWidget(eventRow(event, open));
        column->addWidget(new CardDivider(0));
    }
    column->addSpacing(AppSpacing::grid);
    column->addWidget(seeAllButton(QStringLiteral("Voir tout"), activities_paths::calendar(), open), 0, Qt::AlignLeft);
    return namedCard(new DashboardCard({.title = QStringLiteral("Événements récents"), .body = body}),
                     QStringLiteral("eventsCard"));
}

DashboardCard *activitiesCard(const DashboardActivities &activities, const DashboardOpen &open)
{
    auto *body = new QWidget;
    auto *column = dashboardColumn(body);
    if (activities.items.isEmpty())
        column->addWidget(dashboardEmptyText(QStringLiteral("Aucune activité."), AppSpacing::xs));
    for (const admin_models::DashboardActivity &activity : activities.items)
        column->addWidget(activityRow(activity, open));
    column->addSpacing(kDashboardIconGap);
    column->addWidget(seeAllButton(QStringLiteral("Afficher tout"), activities_paths::list(), open), 0, Qt::AlignLeft);

    auto *summary = new QWidget;
    auto *summaryLayout = dashboardColumn(summary);
    summaryLayout->setContentsMargins(0, AppSpacing::xxs, 0, 0);
    auto *counts = new ui::Label(admin_dashboard::activitiesSummary(activities.finished, activities.inProgress),
                                 dashboardStyle(&ui::TextTheme::bodySmall), summary);
    counts->setObjectName(QStringLiteral("activitiesSummary"));
    summaryLayout->addWidget(counts);
    return namedCard(new DashboardCard({.title = QStringLiteral("Activités"), .trailing = summary, .body = body}),
                     QStringLiteral("activitiesCard"));
}

DashboardCard *tasksCard(const QList<admin_models::DashboardTask> &tasks, const Clock &clock)
{
    auto *body = new QWidget;
    auto *column = dashboardColumn(body);
    if (tasks.isEmpty())
        column->addWidget(dashboardEmptyText(QStringLiteral("Aucune tâche."), 0));
    for (const admin_models::DashboardTask &task : tasks)
        column->addWidget(taskRow(task, clock));
    return namedCard(new DashboardCard({.title = QStringLiteral("Liste des tâches"), .body = body}),
                     QStringLiteral("tasksCard"));
}

DashboardCard *topPerformersCard(const QList<admin_models::TopPerformer> &performers, media::NetworkImageLoader *images)
{
    auto *body = new QWidget;
    auto *column = dashboardColumn(body);
    if (performers.isEmpty())
        column->addWidget(dashboardEmptyText(QStringLiteral("Aucune donnée."), 0));
    for (qsizetype i = 0; i < performers.size(); ++i) {
        if (i > 0)
            column->addWidget(new CardDivider(0));
        column->addWidget(performerRow(performers.at(i), i + 1, images));
    }
    return namedCard(new DashboardCard({.title = QStringLiteral("Meilleur Performeur"), .body = body}),
                     QStringLiteral("topPerformersCard"));
}

} // namespace kelza
