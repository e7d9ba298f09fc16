/*
 * Builds the cards of the team dashboard as plain widget trees. A card function creates a
 * parentless content widget, fills it with rows or figures, or with a short text when there is
 * nothing to list, and passes it to titledCard(), which adds the headings and the frame. The
 * widgets are filled once from the data and keep no link to it, so new data needs new cards.
 * Clickable rows and the forward buttons hold their own copy of the `Open` callback and of the id,
 * because they run long after the function has returned. Wording and sums come from
 * dashboard_figures.
 */
#include "features/teams/presentation/dashboard/dashboard_cards.h"

#include "features/teams/presentation/dashboard/dashboard_figures.h"
#include "features/teams/presentation/dashboard/team_charts.h"
#include "features/teams/presentation/dashboard/two_line_text.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/paths/activities_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/paths/players_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelza::dashboard_cards {

namespace {

constexpr int kAccentBarWidth = AppSpacing::xxs;
constexpr int kAccentBarHeight = 36; // kit: allow the accent bar beside a figure and its label
constexpr int kTeamDashboardCardPadding = 18; // kit: allow the padding of a dashboard card

// Stands in for a missing team name, post, gender or membership age.
const QString kNoCardText = QStringLiteral("—");

// The style pickers here return a function of the theme and not a finished style, so no colour or
// font is fixed at the time a card is built.
ui::TextStylePicker cardBodyStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; };
}

ui::TextStylePicker smallStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodySmall; };
}

ui::TextStylePicker strongStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); };
}

ui::TextStylePicker successStyle(int weight)
{
    return [weight](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withWeight(weight).withColor(t.status.success);
    };
}

// The parent may be null when the label itself is the content of a card, since titledCard() then
// adopts it.
ui::Label *emptyText(const QString &text, QWidget *parent)
{
    auto *label = new ui::Label(text, cardBodyStyle(), parent);
    label->setObjectName(QStringLiteral("emptyText"));
    return label;
}

// A row that runs `onTap` when clicked.
class TapRow : public QWidget
{
public:
    // The object name is a default that the cards replace with one for their kind of row, such as
    // "memberRow".
    TapRow(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(QStringLiteral("tapRow"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release and only inside the row, so dragging off before letting go
        // cancels it. A child label that ignores the release passes it up to here with the
        // position mapped to this row.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
        // Runs after the callback, so `m_onTap` must not delete this row on the spot.
        QWidget::mouseReleaseEvent(event);
    }

private:
    // May be empty, in which case a click does nothing.
    std::function<void()> m_onTap;
};

// A short vertical bar in the accent colour.
class AccentBar : public QWidget
{
public:
    explicit AccentBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(kAccentBarWidth, kAccentBarHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Read at each paint, so a repaint after a theme change picks up the new accent.
        painter.setBrush(ui::currentTheme().colorScheme.primary);
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};

// With an owner the layout is installed on it. Without one it is loose and must be added to
// another layout, which then owns it; its widgets need their parent given explicitly.
QVBoxLayout *column(QWidget *owner = nullptr, int spacing = 2)
{
    auto *layout = owner ? new QVBoxLayout(owner) : new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// A text button with a forward arrow.
QWidget *forwardButton(const QString &text, std::function<void()> onClick, QWidget *parent)
{
    auto *button = new ui::Button(ui::Button::Kind::Text, text, parent);
    button->setIconName(QStringLiteral("arrow_forward"));
    // Right-to-left puts the icon after the text, where a forward arrow belongs.
    button->setLayoutDirection(Qt::RightToLeft);
    // The button is also the context object, so the connection and the captured callback go away
    // with it.
    QObject::connect(button, &QPushButton::clicked, button, std::move(onClick));
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpacing::xxs, 0, 0);
    layout->addWidget(button);
    // The stretch takes the spare width, which keeps the button at its natural size on the left.
    layout->addStretch();
    return row;
}

// A figure in a large extra-bold style above its label.
QWidget *mini(const QString &label, qint64 value, QWidget *parent)
{
    // Number and label are both centred in the box, so they stay lined up whatever width the row
    // gives it.
    auto *box = new QWidget(parent);
    auto *layout = column(box);
    auto *number = new ui::Label(
        QString::number(value), [](const ui::ThemeData &t) { return t.textTheme.titleLarge.withWeight(800); }, box);
    number->setAlignment(Qt::AlignHCenter);
    layout->addWidget(number);
    auto *text = new ui::Label(label, smallStyle(), box);
    text->setAlignment(Qt::AlignHCenter);
    layout->addWidget(text);
    return box;
}

// A label of the categories table.
QLabel *tableCell(const QString &text, int weight, bool numeric, QWidget *parent)
{
    auto *label = new ui::Label(
        text,
        [weight](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withWeight(weight).withColor(t.colorScheme.onSurface);
        },
        parent);
    // Figures align right so that their digits line up in a column; names align left.
    label->setAlignment((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return label;
}

// Lays the table out as a grid with a heading row, one row per gender and a closing row of totals.
// The genders' names take column 0, so category c sits in column c + 1. The height is fixed at the
// end from the filled grid, so rows must not be added afterwards.
QWidget *categoriesTable(const dashboard_figures::CategoryTable &table, QWidget *parent)
{
    constexpr int kRegular = 400;
    constexpr int kSemiBold = 600;
    constexpr int kExtraBold = 800;
    // Created without a parent because the scroll area takes ownership of it in setWidget().
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("categoryTable"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(AppSpacing::lg);
    layout->setVerticalSpacing(AppSpacing::grid);
    // One past the last category: with 5 categories these take columns 1 to 5 and the totals
    // column 6.
    const int totalColumn = int(table.columns.size()) + 1;
    layout->addWidget(tableCell(QStringLiteral("Genre"), kExtraBold, false, grid), 0, 0);
    for (int c = 0; c < table.columns.size(); ++c)
        layout->addWidget(tableCell(table.columns.at(c), kExtraBold, true, grid), 0, c + 1);
    layout->addWidget(tableCell(QStringLiteral("Total genre"), kExtraBold, true, grid), 0, totalColumn);
    int r = 1;
    for (const dashboard_figures::CategoryTable::Row &row : table.rows) {
        layout->addWidget(tableCell(row.gender, kSemiBold, false, grid), r, 0);
        for (int c = 0; c < row.counts.size(); ++c)
            layout->addWidget(tableCell(QString::number(row.counts.at(c)), kRegular, true, grid), r, c + 1);
        layout->addWidget(tableCell(QString::number(row.total), kExtraBold, true, grid), r, totalColumn);
        ++r;
    }
    // After the loop `r` is the first free row: with 2 genders the heading is row 0, the genders
    // rows 1 and 2, and the totals row 3. Without any gender the totals follow the heading
    // directly.
    layout->addWidget(tableCell(QStringLiteral("Total catégorie"), kExtraBold, false, grid), r, 0);
    for (int c = 0; c < table.columnTotals.size(); ++c)
        layout->addWidget(tableCell(QString::number(table.columnTotals.at(c)), kExtraBold, true, grid), r, c + 1);
    // The bottom right corner, where the row of totals meets the column of totals.
    layout->addWidget(tableCell(QString::number(table.grandTotal), kExtraBold, true, grid), r, totalColumn);

    // The table scrolls sideways when the card is narrower.
    auto *scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the grid widen with the card; once the card is narrower than the grid's minimum, the
    // horizontal bar appears.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(grid);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns the background filling on. Otherwise the grid would
    // paint over the card's surface.
    grid->setAutoFillBackground(false);
    // The vertical bar is off, so the whole grid must fit. Room for the horizontal bar is kept in
    // advance, or it would cover the totals when it appears.
    scroll->setFixedHeight(grid->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    return scroll;
}

// The membership held in this team, or one that names no team.
std::optional<PlayerPosition> membershipIn(const TeamMember &member, qint64 teamId)
{
    // A membership without a team id is accepted as it stands, while one that names another team
    // is refused: for team 12, an id of 7 gives nothing. The row then shows neither the post nor
    // the age of that other membership.
    if (member.position && (!member.position->idEquipe || *member.position->idEquipe == teamId))
        return member.position;
    return std::nullopt;
}

QString textOr(const std::optional<QString> &text, const QString &fallback)
{
    // An empty string counts as missing, so the fallback shows in place of a blank.
    return text && !text->isEmpty() ? *text : fallback;
}

// A column of a member row, sharing the row's width equally with the others.
QWidget *stack(QWidget *top, QWidget *bottom, QWidget *parent)
{
    auto *box = new QWidget(parent);
    // Ignoring the width hint lets the equal stretch factors alone decide the width. A long name
    // is then elided and does not push the other columns out of line from row to row.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = column(box);
    layout->addWidget(top);
    // `bottom` may be null for a column of one line. Both widgets become children of the box when
    // they are added.
    if (bottom)
        layout->addWidget(bottom);
    return box;
}

} // namespace

// Takes over `content`, which must not be null, by moving it below the headings. Callers can
// therefore build it without a parent, and should give it its children before or after without
// regard to the frame.
QWidget *titledCard(const QString &title, const std::optional<QString> &subtitle, QWidget *content)
{
    auto *inner = new QWidget;
    auto *layout = column(inner, 0);
    auto *titleLabel = new ui::Label(
        title, [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(800); }, inner);
    titleLabel->setObjectName(QStringLiteral("cardTitle"));
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel);
    // Without a subtitle neither its label nor the small gap above it is added, so no blank line
    // remains.
    if (subtitle) {
        auto *subtitleLabel = new ui::Label(*subtitle, smallStyle(), inner);
        subtitleLabel->setObjectName(QStringLiteral("cardSubtitle"));
        subtitleLabel->setWordWrap(true);
        layout->addSpacing(AppSpacing::hair);
        layout->addWidget(subtitleLabel);
    }
    layout->addSpacing(AppSpacing::form);
    content->setParent(inner);
    layout->addWidget(content);
    auto *card = new SurfaceCard(inner,
                                 QMargins(kTeamDashboardCardPadding, kTeamDashboardCardPadding,
                                          kTeamDashboardCardPadding, kTeamDashboardCardPadding));
    // The card takes the width its container gives, whatever its texts would like, and grows no
    // taller than its content needs.
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    return card;
}

QWidget *summaryCard(const DashboardStats &statistics)
{
    auto *content = new QWidget;
    auto *layout = column(content, 12);
    layout->addWidget(new ResultsDonut(statistics.wins, statistics.draws, statistics.defeats, content));
    layout->addWidget(new CardDivider(0, content));
    auto *figures = new QHBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    // The equal stretch factors give the figures the same width however long their labels are.
    figures->addWidget(mini(QStringLiteral("Points"), statistics.points, content), 1);
    figures->addWidget(mini(QStringLiteral("Buts encaissés"), statistics.goalsConceded, content), 1);
    figures->addWidget(mini(QStringLiteral("Corners"), statistics.corners, content), 1);
    figures->addWidget(mini(QStringLiteral("Cartons J."), statistics.yellowCards, content), 1);
    layout->addLayout(figures);
    return titledCard(QStringLiteral("Résumé de l'état"), QStringLiteral("Répartition des résultats"), content);
}

QWidget *categoriesCard(const CategoryMatrix &matrix)
{
    // An empty matrix returns early with a shorter title and no subtitle, so neither a chart nor a
    // table is built from no data.
    if (matrix.isEmpty()) {
        return titledCard(QStringLiteral("Statistiques des catégories"), std::nullopt,
                          emptyText(QStringLiteral("Aucun membre dans l'équipe."), nullptr));
    }
    const dashboard_figures::CategoryTable table = dashboard_figures::categoryTable(matrix);
    auto *content = new QWidget;
    auto *layout = column(content, 16);
    // The chart gets the table's own columns, so both show the same categories in the same order,
    // including the one for members without a category when it is present.
    layout->addWidget(new CategoryGenderChart(matrix, table.columns, content));
    layout->addWidget(categoriesTable(table, content));
    return titledCard(QStringLiteral("Statistiques des catégories et genres"),
                      QStringLiteral("Répartition des membres"), content);
}

// Each row is a tap target that opens the member's profile. Its three text columns share the width
// equally between the avatar and the badge, and a missing value leaves a dash or an empty label,
// so the columns stay aligned from one member to the next.
QWidget *membersCard(const QList<TeamMember> &members, qint64 teamId, media::NetworkImageLoader *images,
                     const Open &open)
{
    auto *content = new QWidget;
    auto *layout = column(content, 4);
    if (members.isEmpty())
        layout->addWidget(emptyText(QStringLiteral("Aucun membre."), content));
    for (const TeamMember &member : members) {
        // Copied out because the click comes after the loop, when the reference to `member` may no
        // longer be valid.
        const qint64 userId = member.user.id;
        const std::optional<PlayerPosition> membership = membershipIn(member, teamId);
        auto *row = new TapRow([open, userId] { open(players_paths::profile(userId)); }, content);
        row->setObjectName(QStringLiteral("memberRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, AppSpacing::chip, 0, AppSpacing::chip);
        line->setSpacing(AppSpacing::sm);
        line->addWidget(new AppAvatar(images, member.user.avatar, member.fullName(), 40, false, {}, row));
        auto *name = new ElidedLabel(member.fullName(), strongStyle(), row);
        auto *post =
            new ElidedLabel(textOr(membership ? membership->poste : std::nullopt, kNoCardText), smallStyle(), row);
        line->addWidget(stack(name, post, row), 1);
        auto *genre = new ElidedLabel(textOr(member.user.genre, kNoCardText), cardBodyStyle(), row);
        // A missing birth date gives an empty second line; the label is still created.
        const QString birth =
            member.user.dateDeNaissance ? football_constants::formatDateFr(member.user.dateDeNaissance) : QString();
        line->addWidget(stack(genre, new ElidedLabel(birth, smallStyle(), row), row), 1);
        auto *phone = new ElidedLabel(member.user.telephone.value_or(QString()), successStyle(600), row);
        // The column is added even without a telephone, since leaving it out would widen the other
        // two in that row.
        QWidget *phoneColumn = stack(phone, nullptr, row);
        phoneColumn->setObjectName(QStringLiteral("memberPhone"));
        line->addWidget(phoneColumn, 1);
        // Worded once, when the card is built; it does not advance while the card stays open.
        // Without a membership in this team the text is expected to be empty and the badge shows a
        // dash.
        const QString since = football_constants::timeAgo(membership ? membership->createdAt : std::nullopt);
        line->addWidget(new StatusBadge(
            since.isEmpty() ? kNoCardText : since, [](const ui::ThemeData &t) { return t.colorScheme.primary; }, {},
            false, row));
        layout->addWidget(row);
    }
    return titledCard(QStringLiteral("Liste des responsables"), QStringLiteral("Membres de l'équipe"), content);
}

QWidget *eventsCard(const QList<RecentMatch> &matches, const Open &open)
{
    auto *content = new QWidget;
    auto *layout = column(content, 0);
    if (matches.isEmpty())
        layout->addWidget(emptyText(QStringLiteral("Aucun match."), content));
    for (const RecentMatch &match : matches) {
        const qint64 id = match.id;
        auto *row = new TapRow([open, id] { open(matches_paths::match(id)); }, content);
        row->setObjectName(QStringLiteral("matchRow"));
        auto *rowLayout = column(row, 6);
        // Replaces the zero margins that column() has just set.
        rowLayout->setContentsMargins(0, AppSpacing::xs, 0, AppSpacing::xs);
        auto *teams = new QHBoxLayout;
        teams->setSpacing(AppSpacing::xs);
        auto *home = new ElidedLabel(match.home ? match.home->nom : kNoCardText, strongStyle(), row);
        // Both names ignore their width hints and have the same stretch, which keeps the score in
        // the middle even when one name is much longer.
        home->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        teams->addWidget(home, 1);
        auto *score = new StatusBadge(
            dashboard_figures::scoreText(match), [](const ui::ThemeData &t) { return t.colorScheme.primary; }, {}, true,
            row);
        score->setObjectName(QStringLiteral("scorePill"));
        teams->addWidget(score);
        auto *away = new ElidedLabel(match.away ? match.away->nom : kNoCardText, strongStyle(), row);
        away->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The away name is pushed to the far edge, mirroring the home name.
        away->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        teams->addWidget(away, 1);
        rowLayout->addLayout(teams);
        auto *when = new QHBoxLayout;
        when->setSpacing(AppSpacing::chip);
        when->addWidget(new ui::GlyphIcon(
            QStringLiteral("calendar_today"), 14,
            [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; }, row));
        auto *whenText =
            new ElidedLabel(dashboard_figures::whenText(match.dateDebut, match.heureDebut), smallStyle(), row);
        whenText->setObjectName(QStringLiteral("matchWhen"));
        when->addWidget(whenText, 1);
        rowLayout->addLayout(when);
        layout->addWidget(row);
        // Follows the last match as well, which separates the list from the button below. An empty
        // list has no divider.
        layout->addWidget(new CardDivider(0, content));
    }
    layout->addWidget(forwardButton(
        QStringLiteral("Voir tout"), [open] { open(matches_paths::list()); }, content));
    return titledCard(QStringLiteral("Événements récents"), std::nullopt, content);
}

QWidget *activitiesCard(const TeamDashboard &dashboard, const Open &open)
{
    auto *content = new QWidget;
    auto *layout = column(content, 10);
    if (dashboard.activities.isEmpty())
        layout->addWidget(emptyText(QStringLiteral("Aucune activité."), content));
    for (const team_dashboard::DashboardActivity &activity : dashboard.activities) {
        const qint64 id = activity.id;
        auto *row = new TapRow([open, id] { open(activities_paths::activity(id)); }, content);
        row->setObjectName(QStringLiteral("activityRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(AppSpacing::grid);
        line->addWidget(new AccentBar(row), 0, Qt::AlignTop);
        // A loose layout: the labels are given `row` as parent, and `line` takes ownership of it
        // when it is added.
        auto *texts = column();
        texts->addWidget(new ElidedLabel(activity.titre, strongStyle(), row));
        // The line for the place is left out altogether when there is none, so such a row is
        // shorter.
        if (activity.lieu)
            texts->addWidget(new ElidedLabel(QStringLiteral("Lieu : ") + *activity.lieu, successStyle(400), row));
        texts->addWidget(new ElidedLabel(
            QStringLiteral("Le ") + dashboard_figures::whenText(activity.date, activity.heure), smallStyle(), row));
        line->addLayout(texts, 1);
        layout->addWidget(row);
    }
    layout->addWidget(forwardButton(
        QStringLiteral("Afficher tout"), [open] { open(activities_paths::list()); }, content));
    // The counts in the subtitle come from the dashboard's own totals and not from the rows, so
    // they need not match the number of activities listed.
    return titledCard(QStringLiteral("Activités"),
                      dashboard_figures::activitiesSubtitle(dashboard.finished, dashboard.ongoing), content);
}

QWidget *tasksCard(const QList<team_dashboard::DashboardTask> &tasks)
{
    auto *content = new QWidget;
    auto *layout = column(content, 10);
    if (tasks.isEmpty())
        layout->addWidget(emptyText(QStringLiteral("Aucune tâche."), content));
    for (const team_dashboard::DashboardTask &task : tasks) {
        // A plain widget and not a TapRow: tasks open nothing, which is why this card takes no
        // `Open` callback.
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("taskRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(AppSpacing::grid);
        // Only status 2 counts as done and gets the filled icon in the success colour. Any other
        // value shows the empty circle.
        const bool done = task.statut == 2;
        auto *icon = new ui::GlyphIcon(
            done ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"), 20,
            [done](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
                return done ? t.status.success : t.textTheme.bodySmall.color;
            },
            row);
        icon->setObjectName(QStringLiteral("taskIcon"));
        // Aligned to the top so that the icon stays beside the first line when the task's text
        // wraps onto a second.
        line->addWidget(icon, 0, Qt::AlignTop);
        auto *texts = column();
        auto *text = new TwoLineText(
            task.tache,
            [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurface); }, row);
        text->setObjectName(QStringLiteral("taskText"));
        texts->addWidget(text);
        auto *detail = new ElidedLabel(dashboard_figures::taskDetail(task), smallStyle(), row);
        detail->setObjectName(QStringLiteral("taskDetail"));
        texts->addWidget(detail);
        line->addLayout(texts, 1);
        layout->addWidget(row);
    }
    return titledCard(QStringLiteral("Liste des tâches"), std::nullopt, content);
}

QWidget *performersCard(const QList<team_dashboard::TopPerformer> &performers, media::NetworkImageLoader *images,
                        const Open &open)
{
    auto *content = new QWidget;
    auto *layout = column(content, 8);
    if (performers.isEmpty())
        layout->addWidget(emptyText(QStringLiteral("Aucune évaluation."), content));
    for (const team_dashboard::TopPerformer &performer : performers) {
        // Used as a user id: it goes into the same profile location as the members' rows.
        const qint64 id = performer.id;
        auto *row = new TapRow([open, id] { open(players_paths::profile(id)); }, content);
        row->setObjectName(QStringLiteral("performerRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(AppSpacing::sm);
        line->addWidget(new AppAvatar(images, performer.avatar, performer.name, 44, false, {}, row));
        auto *texts = column();
        texts->addWidget(new ElidedLabel(performer.name, strongStyle(), row));
        // An unknown age leaves the second line empty, so the rows keep the same structure.
        texts->addWidget(new ElidedLabel(
            performer.age ? QString::number(*performer.age) + QStringLiteral(" ans") : QString(), smallStyle(), row));
        line->addLayout(texts, 1);
        // Added without a stretch factor, so the name's column takes the spare width and the score
        // stays at the right edge.
        auto *score = new ui::Label(
            dashboard_figures::performerScore(performer.moyenne),
            [](const ui::ThemeData &t) {
                return t.textTheme.titleSmall.withWeight(800).withColor(t.colorScheme.primary);
            },
            row);
        score->setObjectName(QStringLiteral("performerScore"));
        line->addWidget(score);
        layout->addWidget(row);
    }
    return titledCard(QStringLiteral("Meilleurs performeurs"), QStringLiteral("Moyenne des compétences évaluées"),
                      content);
}

} // namespace kelza::dashboard_cards
