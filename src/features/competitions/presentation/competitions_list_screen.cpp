/*
 * Shows competitions as cards for the filters held in m_query. The filter controls edit m_query
 * through change(), which then makes the list ask again; the list gets its provider from the
 * callback given to watchQuery(), so no control has to pass a query along. The session state
 * decides which creation and ownership controls are visible, applied once at construction and
 * again when it changes. Opening a competition or the form goes through Navigation, and only the
 * form is waited for.
 */
#include "features/competitions/presentation/competitions_list_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/presentation/widgets/competition_card.h"
#include "features/competitions/presentation/widgets/text_filter.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/text_field.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/competitions_paths.h"
#include "shared/utils/football_constants.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/surface_card.h"

#include <QButtonGroup>
#include <QPointer>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCompetitionSkeletonCount = 4;
constexpr int kCompetitionSkeletonHeight = 320; // kit: allow a competition card placeholder's fixed height
// From this width of the list the cards sit in two columns.
constexpr int kCompetitionTwoColumnsFrom = 900;
// Shared by the top bar's button and the one of the empty list, so their labels cannot drift
// apart.
const QString kCreateText = QStringLiteral("Créer une compétition");

// The list of one query: the server's first page of at most 100 competitions.
const FutureProviderFamily<QList<Competition>, CompQuery> competitionsQueryProvider{
    autoDispose, [](Ref &ref, CompQuery query) -> QCoro::Task<QList<Competition>> {
        // The query is taken by value and the repository held in a local, so both live in the
        // coroutine's frame while it is suspended.
        const std::shared_ptr<CompetitionExtrasRepository> repository = ref.watch(competitionExtrasRepositoryProvider);
        co_return co_await repository->list(query.filter());
    }};

// Opens the form and waits until it closes; then fetches the list again when the page is
// still there and `reload` holds.
QCoro::Task<> openFormThenReload(QPointer<ui::ListTemplate> list, ProviderContainer *container, bool reload)
{
    // The page may be destroyed during this wait. The QPointer then turns null, which is why it is
    // tested after the wait and not before.
    co_await Navigation(*container).push(competitions_paths::create());
    if (list && reload)
        list->refresh();
}

} // namespace

// The change must be applied before requery(), which works from m_query. In the reverse order,
// choosing status 2 while m_query holds 0 would ask for status 0 again.
template<typename Change>
void CompetitionsListScreen::change(Change apply)
{
    apply();
    m_list->requery();
}

CompetitionsListScreen::CompetitionsListScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_createAction(new ui::Button(ui::Button::Kind::Filled, kCreateText))
    , m_emptyCreate(new ui::Button(ui::Button::Kind::Filled, kCreateText))
    , m_list(new ui::RecordList<Competition>([](const Competition &competition) { return competition.id; }))
{
    setTitle(QStringLiteral("Compétitions"));
    auto *rankings = ui::Button::icon(QStringLiteral("leaderboard"), QStringLiteral("Classements"));
    rankings->setObjectName(QStringLiteral("rankingsAction"));
    connect(rankings, &QPushButton::clicked, this,
            [this] { Navigation(m_container).open(competitions_paths::rankings()); });
    addAction(rankings);
    m_createAction->setObjectName(QStringLiteral("createCompetition"));
    m_createAction->setIconName(QStringLiteral("add"));
    connect(m_createAction, &QPushButton::clicked, this, [this] { openForm(true); });
    addAction(m_createAction);
    m_emptyCreate->setObjectName(QStringLiteral("emptyCreateCompetition"));
    connect(m_emptyCreate, &QPushButton::clicked, this, [this] { openForm(false); });

    m_list->setObjectName(QStringLiteral("competitionsList"));
    // filters() creates m_mine, which authChanged() dereferences below, so this line has to stay
    // ahead of that call.
    m_list->addHeader(new SurfaceCard(filters()), AppSpacing::sm);
    m_list->setSkeleton(kCompetitionSkeletonCount, kCompetitionSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("emoji_events"), QStringLiteral("Aucune compétition"),
                          QStringLiteral("Aucune compétition ne correspond à ces filtres."), m_emptyCreate);
    // The card's callback copies the id, because the competition reference is only certain to be
    // valid during this call. For the columns, a width of 899 gives one and 900 gives two.
    m_list->showCards(
        [this](const Competition &competition) {
            return new CompetitionCard(m_imageLoader.get(), competition,
                                       [this, id = competition.id] { openCompetition(id); });
        },
        [](int width) { return width >= kCompetitionTwoColumnsFrom ? 2 : 1; });
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });

    // The subscription is kept in a member because authChanged() reads the current state through
    // it.
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { authChanged(); });
    // Sets the visibility for the state at opening, without waiting for a change. It needs m_auth
    // assigned and the buttons already placed: setVisible(true) on a widget without a parent would
    // open it as a window of its own.
    authChanged();
    // A callback is handed over, not a provider: one built here would tie the list to the filters
    // of this moment.
    m_list->watchQuery(container, [this] { return competitionsQueryProvider(m_query); });
}

QWidget *CompetitionsListScreen::filters()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);

    m_search = new ui::SearchField({.mode = ui::SearchField::Mode::OnEnter, .hint = QStringLiteral("Rechercher ici")});
    m_search->setObjectName(QStringLiteral("competitionSearch"));
    // The text is copied into the inner lambda, which change() runs at once, before the list asks
    // again.
    connect(m_search, &ui::SearchField::searched, this,
            [this](const QString &search) { change([this, search] { m_query.nom = search; }); });
    column->addWidget(m_search);

    auto *choices = new QWidget;
    auto *row = new ui::WrapLayout(AppSpacing::sm, AppSpacing::xs, choices);
    row->setContentsMargins(0, 0, 0, 0);
    // The chip, lower than the drop-downs, on their middle line.
    row->setCentresLines(true);
    m_category = textFilter(QStringLiteral("Toutes les catégories"), football_constants::ageCategories());
    m_category->setObjectName(QStringLiteral("categoryFilter"));
    // Connected after the drop-down has been filled, so filling it triggers no query.
    connect(m_category, &ui::DropDown::currentIndexChanged, this,
            [this] { change([this] { m_query.categorie = chosenText(m_category); }); });
    row->addWidget(m_category);
    m_gender = textFilter(QStringLiteral("Tous les genres"), {QStringLiteral("Masculin"), QStringLiteral("Féminin")});
    m_gender->setObjectName(QStringLiteral("genderFilter"));
    connect(m_gender, &ui::DropDown::currentIndexChanged, this,
            [this] { change([this] { m_query.genre = chosenText(m_gender); }); });
    row->addWidget(m_gender);
    m_mine = new ui::Chip(QStringLiteral("Mes compétitions"), ui::Chip::Variant::Filter);
    m_mine->setObjectName(QStringLiteral("mineFilter"));
    m_mine->setIconName(QStringLiteral("person"));
    // Listening to toggled rather than clicked also covers a change made by code, so the query and
    // the page title follow the chip in both cases.
    connect(m_mine, &QAbstractButton::toggled, this, [this](bool mine) {
        change([this, mine] { m_query.mine = mine; });
        setTitle(mine ? QStringLiteral("Mes compétitions") : QStringLiteral("Compétitions"));
    });
    row->addWidget(m_mine);
    column->addWidget(choices);
    column->addWidget(statusBar());
    return box;
}

QWidget *CompetitionsListScreen::statusBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("statusFilter"));
    auto *row = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, bar);
    row->setContentsMargins(0, 0, 0, 0);
    // A button group is exclusive by default, so checking one status chip unchecks the previous
    // one. The bar owns the group and deletes it.
    m_statusGroup = new QButtonGroup(bar);
    const auto addChip = [this, row](const QString &label, std::optional<qint64> statut) {
        auto *chip = new ui::Chip(label);
        chip->setColors(chipColors(ChipLook::filter));
        chip->setCheckable(true);
        // Two empty optionals compare equal, so a query without a status checks the chip added
        // with std::nullopt.
        chip->setChecked(statut == m_query.statut);
        m_statusGroup->addButton(chip);
        // The chip already chosen asks again, as any other.
        connect(chip, &QAbstractButton::clicked, this,
                [this, statut] { change([this, statut] { m_query.statut = statut; }); });
        m_statusChips.append(chip);
        row->addWidget(chip);
    };
    // No status is std::nullopt and not 0, because 0 is a status of its own.
    addChip(QStringLiteral("Toutes"), std::nullopt);
    // Since "Toutes" comes first, a status sits one place further in m_statusChips: status 2 is at
    // index 3.
    for (qint64 statut = 0; statut <= 3; ++statut)
        addChip(CompetitionStatus::label(statut), statut);
    return bar;
}

void CompetitionsListScreen::authChanged()
{
    // Read from the subscription rather than taken from the notification, so the constructor can
    // call this method too.
    const AuthStatePtr auth = m_auth.read();
    const bool manager = isManager(auth);
    m_createAction->setVisible(manager);
    m_emptyCreate->setVisible(manager);
    // Being signed in is enough for this filter, while both creation buttons need a manager.
    m_mine->setVisible(signedInUser(auth) != nullptr);
}

void CompetitionsListScreen::openForm(bool reload)
{
    // The task goes on after this call returns. The list is passed as a QPointer, so the task can
    // tell whether it still exists once the form closes.
    ui::ScreenAction::detached(this, openFormThenReload(m_list, &m_container, reload));
}

void CompetitionsListScreen::openCompetition(qint64 id)
{
    // Nothing is awaited here, so coming back from a competition starts no fetch from this method.
    Navigation(m_container).open(competitions_paths::competition(id));
}

} // namespace kelza
