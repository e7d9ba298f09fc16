#include "features/matches/presentation/list/matches_list_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/matches/application/matches_providers.h"
#include "features/matches/data/match_extras_repository.h"
#include "features/matches/presentation/list/match_list_order.h"
#include "features/matches/presentation/widgets/match_scoreboard_card.h"
#include "features/teams/application/teams_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/record_list.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/competitions_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/paths/propositions_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMatchSkeletonCount = 4;
constexpr int kMatchSkeletonHeight = 200; // kit: allow the placeholder of a match card
// An answer past this many matches (a server that sends every match in place of a page) is
// indexed and ordered on a worker, so that the window keeps answering meanwhile.
constexpr qsizetype kOrderedOnWorkerFrom = 1000;

// The list of one query: the server's first page of at most 100 matches. Dropped once no
// page watches it, so that coming back to a query asks the server again; asked again after a
// match changed through this client.
const FutureProviderFamily<QList<MatchGame>, MatchQuery> matchesQueryProvider{
    autoDispose, [](Ref &ref, MatchQuery query) -> QCoro::Task<QList<MatchGame>> {
        ref.watch(matchChangesProvider);
        const std::shared_ptr<MatchExtrasRepository> repository = ref.watch(matchExtrasRepositoryProvider);
        co_return co_await repository->list(query.status, query.competitionId, query.categorie, query.genre, query.mine,
                                            query.nom);
    }};

FilterDropdown<QString>::Items sameTexts(const QStringList &texts)
{
    FilterDropdown<QString>::Items items;
    for (const QString &text : texts)
        items.append({text, text});
    return items;
}

ui::Button *iconAction(const QString &name, const QString &icon, const QString &tooltip, std::function<void()> open)
{
    auto *button = ui::Button::icon(icon, tooltip);
    button->setObjectName(name);
    QObject::connect(button, &QPushButton::clicked, button, std::move(open));
    return button;
}

} // namespace

template<typename Change>
void MatchesListScreen::change(Change apply)
{
    apply();
    m_list->requery();
}

MatchesListScreen::MatchesListScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_schedule(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Programmer")))
    , m_list(new ui::RecordList<MatchGame>([](const MatchGame &match) { return match.id; }))
{
    setTitle(QStringLiteral("Matchs"));
    addAction(iconAction(QStringLiteral("rankingsAction"), QStringLiteral("leaderboard"), QStringLiteral("Classements"),
                         [this] { Navigation(m_container).open(competitions_paths::rankings()); }));
    addAction(iconAction(QStringLiteral("propositionsAction"), QStringLiteral("mark_email_unread"),
                         QStringLiteral("Propositions de matchs"),
                         [this] { Navigation(m_container).open(propositions_paths::list()); }));
    m_schedule->setObjectName(QStringLiteral("scheduleMatch"));
    m_schedule->setIconName(QStringLiteral("add"));
    connect(m_schedule, &QPushButton::clicked, this, [this] { Navigation(m_container).open(matches_paths::create()); });
    addAction(m_schedule);

    m_list->setObjectName(QStringLiteral("matchesList"));
    m_list->addHeader(new SurfaceCard(filters()), AppSpacing::sm);
    m_list->addHeader(ownRow(), AppSpacing::sm);
    m_list->setSkeleton(kMatchSkeletonCount, kMatchSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("sports_soccer"), QStringLiteral("Aucun match"),
                          QStringLiteral("Aucun match ne correspond à ces filtres."));
    m_list->setSortKey(&match_list_order::key);
    m_list->setOrderedOnWorkerFrom(kOrderedOnWorkerFrom);
    m_list->showCards(
        [this](const MatchGame &match) {
            return new MatchScoreboardCard(m_imageLoader.get(), match, [this, id = match.id] {
                Navigation(m_container).open(matches_paths::match(id));
            });
        },
        ui::twoPaneColumns());
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { showRights(); });
    m_teams = container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &) { showRights(); });
    showRights();
    m_competitions = container.listen(this, cachedCompetitionChoicesProvider,
                                      [this](const QList<NamedChoice> &) { showCompetitions(); });
    showCompetitions();
    m_list->watchQuery(container, [this] { return matchesQueryProvider(m_query); });
}

QWidget *MatchesListScreen::filters()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);

    m_search =
        new ui::SearchField({.mode = ui::SearchField::Mode::OnEnter, .hint = QStringLiteral("Rechercher une équipe")});
    m_search->setObjectName(QStringLiteral("matchSearch"));
    connect(m_search, &ui::SearchField::searched, this,
            [this](const QString &search) { change([this, search] { m_query.nom = search; }); });
    column->addWidget(m_search);

    auto *choices = new QWidget;
    auto *row = new ui::WrapLayout(AppSpacing::sm, AppSpacing::xs, choices);
    row->setContentsMargins(0, 0, 0, 0);
    m_competition =
        new FilterDropdown<qint64>(QStringLiteral("Toutes les compétitions"), [this](std::optional<qint64> id) {
            change([this, id] { m_query.competitionId = id; });
        });
    m_competition->setObjectName(QStringLiteral("competitionFilter"));
    row->addWidget(m_competition);
    m_category =
        new FilterDropdown<QString>(QStringLiteral("Toutes les catégories"), [this](std::optional<QString> text) {
            change([this, text] { m_query.categorie = text; });
        });
    m_category->setObjectName(QStringLiteral("categoryFilter"));
    m_category->show(sameTexts(football_constants::ageCategories()), std::nullopt);
    row->addWidget(m_category);
    m_gender = new FilterDropdown<QString>(QStringLiteral("Tous les genres"), [this](std::optional<QString> text) {
        change([this, text] { m_query.genre = text; });
    });
    m_gender->setObjectName(QStringLiteral("genderFilter"));
    m_gender->show(sameTexts({QStringLiteral("Masculin"), QStringLiteral("Féminin")}), std::nullopt);
    row->addWidget(m_gender);
    column->addWidget(choices);

    m_status = new FilterChips<std::optional<qint64>>({{QStringLiteral("Tous"), std::nullopt},
                                                       {QStringLiteral("En cours"), 1},
                                                       {QStringLiteral("Futurs"), 0},
                                                       {QStringLiteral("Terminés"), 3},
                                                       {QStringLiteral("Annulés"), 2}},
                                                      std::nullopt, [this](const std::optional<qint64> &status) {
                                                          change([this, status] { m_query.status = status; });
                                                          m_status->setSelected(status);
                                                      });
    m_status->setObjectName(QStringLiteral("statusFilter"));
    column->addWidget(m_status);
    return box;
}

QWidget *MatchesListScreen::ownRow()
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    m_mine = new ui::Chip(QStringLiteral("Mes matchs"), ui::Chip::Variant::Filter);
    m_mine->setObjectName(QStringLiteral("mineFilter"));
    m_mine->setIconName(QStringLiteral("person"));
    connect(m_mine, &QAbstractButton::toggled, this,
            [this](bool mine) { change([this, mine] { m_query.mine = mine; }); });
    row->addWidget(m_mine);
    row->addStretch();
    m_propose = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Proposer un match amical"));
    m_propose->setObjectName(QStringLiteral("proposeFriendly"));
    m_propose->setIconName(QStringLiteral("handshake"));
    connect(m_propose, &QPushButton::clicked, this,
            [this] { Navigation(m_container).open(matches_paths::friendly()); });
    row->addWidget(m_propose);
    return box;
}

void MatchesListScreen::showRights()
{
    const AuthStatePtr auth = m_auth.read();
    const qint64 userId = currentUserId(auth);
    bool ownsTeam = false;
    if (const QList<Team> *teams = m_teams.read().valueOrNull(); teams && signedInUser(auth)) {
        ownsTeam = std::any_of(teams->cbegin(), teams->cend(),
                               [userId](const Team &team) { return team.idUtilisateur == userId; });
    }
    m_mine->setVisible(signedInUser(auth) != nullptr);
    m_propose->setVisible(ownsTeam);
    m_schedule->setVisible(isManager(auth) || ownsTeam);
}

void MatchesListScreen::showCompetitions()
{
    FilterDropdown<qint64>::Items items;
    for (const NamedChoice &competition : m_competitions.read())
        items.append({competition.id, competition.name});
    m_competition->show(items, m_query.competitionId);
}

} // namespace kelza
