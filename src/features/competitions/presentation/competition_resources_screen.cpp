/*
 * Builds a filterable card list of the resources of one type and lets a row be linked to or
 * unlinked from a competition. The filter controls write into m_filter and call load(), which
 * fetches the rows, while the button of a card calls toggle(), which changes one row. Both leave
 * their outcome in members, and render() turns the loading flag, the failure and the rows into the
 * one value the list shows. Cards read m_inFlight only while they are built, so a change of it
 * needs rebuildCards() to become visible.
 */
#include "features/competitions/presentation/competition_resources_screen.h"

#include "core/constants/app_theme.h"
#include "core/network/failure.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/presentation/widgets/text_filter.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/search_field.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/spinner.h"
#include "shared/widgets/person_tile.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kResourceSkeletonCount = 6;
constexpr int kResourceSkeletonHeight = 64; // kit: allow a resource placeholder's fixed height
constexpr int kResourceSpinnerSize = 20; // kit: allow the spinner in a resource row
// Green 0xFF16A34A at 7 %.
constexpr int kLinkedAlpha = 18;

// The server's answer to a link change. However the change ends, and even once the page is
// left, the competition's overview is read again.
QCoro::Task<bool> toggleThenRefreshOverview(ProviderContainer *container,
                                            const std::shared_ptr<CompetitionExtrasRepository> &repository,
                                            qint64 competitionId, const QString &type, qint64 rowId)
{
    // This plain function returns the task without awaiting it, so its reference parameters are
    // read before it returns. The callback captures the container and the id, not the page, and
    // ignores the bool because linking and unlinking both make the overview stale.
    return ui::thenRegardless(repository->toggleResource(competitionId, type, rowId), [container, competitionId](bool) {
        container->invalidate(competitionOverviewProvider(competitionId));
    });
}

// The green of a linked row over the card's surface, so that it reads in both themes.
QColor linkedTint(const ui::ThemeData &theme)
{
    // An alpha of 18 out of 255 is about 0.07: a channel at 255 in the surface and 22 in the
    // accent ends near 239.
    return ui::blend(theme.colorScheme.surface, ui::withAlpha(theme.status.accent, kLinkedAlpha));
}

} // namespace

const QStringList &CompetitionResourcesScreen::posts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QStringList all{QStringLiteral("Arbitre"),
                                 QStringLiteral("Commentateur"),
                                 QStringLiteral("Chronométreur"),
                                 QStringLiteral("Annonceur Public"),
                                 QStringLiteral("Opérateur de Caméra"),
                                 QStringLiteral("Coordinateur des Médias")};
    return all;
}

QString CompetitionResourcesScreen::titleFor(const QString &type)
{
    if (type == CompetitionExtrasRepository::usersType)
        return QStringLiteral("Ajouter un participant");
    if (type == CompetitionExtrasRepository::teamsType)
        return QStringLiteral("Ajouter une équipe");
    return QStringLiteral("Ajouter un stade");
}

CompetitionResourcesScreen::CompetitionResourcesScreen(ProviderContainer &container, qint64 competitionId,
                                                       const QString &type, QWidget *parent)
    : ui::Page(container, parent)
    , m_competitionId(competitionId)
    , m_type(type)
    , m_repository(container.read(competitionExtrasRepositoryProvider))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new ui::RecordList<CompetitionResource>([](const CompetitionResource &row) { return row.id; }))
{
    setTitle(titleFor(type));
    m_list->setObjectName(QStringLiteral("resourcesList"));
    // filters() reads m_type to choose its controls, so it relies on the initialiser list having
    // set it.
    m_list->addHeader(new SurfaceCard(filters()), AppSpacing::sm);
    m_list->setSkeleton(kResourceSkeletonCount, kResourceSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("search_off"), QStringLiteral("Aucun résultat"),
                          QStringLiteral("Essayez une autre recherche."));
    // The builder runs again when the cards are rebuilt, so a card reflects row.linked and
    // m_inFlight as they are at that moment.
    m_list->showCards([this](const CompetitionResource &row) { return resourceCard(row); }, ui::twoPaneColumns());
    m_list->setRefresh([this] { load(); });
    m_list->followServerReturns(container);
    addSection(m_list);
    setRefresh([this] { load(); });
    // Comes last because load() renders at once into the list set up above.
    load();
}

QWidget *CompetitionResourcesScreen::filters()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    m_search = new ui::SearchField({.mode = ui::SearchField::Mode::OnEnter,
                                    .hint = QStringLiteral("Rechercher…"),
                                    .clearButton = false,
                                    .applyButton = true});
    m_search->setObjectName(QStringLiteral("resourceSearch"));
    // Only the name is replaced; a post and a gender chosen earlier stay in m_filter and go along
    // with the new search.
    connect(m_search, &ui::SearchField::searched, this, [this](const QString &search) {
        m_filter.nom = search;
        load();
    });
    column->addWidget(m_search);
    // For teams and venues m_post and m_gender stay null, and m_filter keeps its initial poste and
    // genre.
    if (m_type != CompetitionExtrasRepository::usersType)
        return box;

    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::sm);
    m_post = textFilter(QStringLiteral("Tous les postes"), posts(), QStringLiteral("Poste"));
    m_post->setObjectName(QStringLiteral("postFilter"));
    // Connected once textFilter() has returned, so index changes made while the drop-down is being
    // filled start no load.
    connect(m_post, &ui::DropDown::currentIndexChanged, this, [this] {
        m_filter.poste = chosenText(m_post);
        load();
    });
    row->addWidget(m_post, 1);
    m_gender = textFilter(QStringLiteral("Tous"), {QStringLiteral("Masculin"), QStringLiteral("Féminin")},
                          QStringLiteral("Genre"));
    m_gender->setObjectName(QStringLiteral("genderFilter"));
    connect(m_gender, &ui::DropDown::currentIndexChanged, this, [this] {
        m_filter.genre = chosenText(m_gender);
        load();
    });
    row->addWidget(m_gender, 1);
    column->addLayout(row);
    return box;
}

QWidget *CompetitionResourcesScreen::resourceCard(const CompetitionResource &row)
{
    // The tint is handed over as a function of the theme, not as a finished colour, so surface and
    // accent come from the theme it is evaluated with.
    const ui::ColorRole background = row.linked ? ui::ColorRole(&linkedTint) : ui::ColorRole();
    auto *tile = new PersonTile(m_imageLoader.get(), row.title, row.image, row.subtitle, trailingFor(row), background);
    tile->setObjectName(row.linked ? QStringLiteral("linkedResource") : QStringLiteral("resource"));
    return tile;
}

QWidget *CompetitionResourcesScreen::trailingFor(const CompetitionResource &row)
{
    // An empty optional never equals an id, so with no change pending even a row with id 0 gets
    // its button.
    if (m_inFlight == row.id) {
        auto *spinner = new ui::Spinner(kResourceSpinnerSize);
        spinner->setObjectName(QStringLiteral("resourceSpinner"));
        return spinner;
    }
    // Both variants share the click handler below. toggle() is told no direction: the server flips
    // the link and its answer gives the new state. The handler holds its own copy of row, since
    // the rows may be replaced before the queued call runs.
    ui::Button *button = nullptr;
    if (row.linked) {
        button = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Retirer"));
        button->setDanger(true);
        button->setObjectName(QStringLiteral("unlinkResource"));
    } else {
        button = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Ajouter"));
        button->setObjectName(QStringLiteral("linkResource"));
    }
    // Queued: the change rebuilds the cards, this button with them.
    connect(
        button, &QPushButton::clicked, this, [this, row] { toggle(row); }, Qt::QueuedConnection);
    return button;
}

void CompetitionResourcesScreen::load()
{
    m_loading = true;
    // render() looks at the failure before the rows, so one left from an earlier load would hide
    // the rows of this one.
    m_failure.reset();
    render();
    // One action per load: loads overlap, and the answer that arrives last is shown.
    ui::ScreenAction loading(this,
                             {.setBusy =
                                  [this](bool busy) {
                                      // The start of the load is already shown by the lines above;
                                      // only its end matters here.
                                      if (busy)
                                          return;
                                      // Must precede render(), which stops at the loading state
                                      // while the flag is set.
                                      m_loading = false;
                                      render();
                                  },
                              .showError =
                                  [this](const QString &message) {
                                      // render() tests only whether m_failure is set, so storing
                                      // an empty message would show an error without text.
                                      if (message.isEmpty())
                                          return;
                                      m_failure = message;
                                      render();
                                  },
                              .showUnexpected = false});
    // A failed load leaves the earlier rows in m_rows, hidden behind m_failure. Each of the three
    // callbacks ends in render(), so whichever of them runs last finds the members up to date.
    loading.run(m_repository->resources(m_competitionId, m_type, m_filter), [this](QList<CompetitionResource> rows) {
        m_rows = std::move(rows);
        render();
    });
}

void CompetitionResourcesScreen::toggle(const CompetitionResource &row)
{
    // Set before the rebuild, because trailingFor() reads it to put the spinner in place of this
    // row's button.
    m_inFlight = row.id;
    m_list->rebuildCards();
    ui::ScreenAction toggling(this,
                              {.setBusy =
                                   [this](bool busy) {
                                       if (busy)
                                           return;
                                       m_inFlight.reset();
                                       m_list->rebuildCards();
                                   },
                               .showError =
                                   [this](const QString &message) {
                                       // A failed change goes to a snack bar and not to m_failure,
                                       // which would replace the whole list with an error.
                                       if (!message.isEmpty())
                                           ui::showSnack(this, message, true);
                                   },
                               .showUnexpected = false});
    toggling.run(toggleThenRefreshOverview(&container(), m_repository, m_competitionId, m_type, row.id),
                 [this, id = row.id](bool linked) {
                     if (!m_rows)
                         return;
                     // Rows are matched by id, not by position, since a load may have replaced
                     // them meanwhile; if the row is gone, nothing changes. With ids 4, 7 and 9
                     // and the answer false for 7, only the row 7 becomes unlinked.
                     for (CompetitionResource &shown : *m_rows) {
                         if (shown.id == id)
                             shown.linked = linked;
                     }
                     render();
                 });
}

void CompetitionResourcesScreen::render()
{
    // The order of the tests is the priority: loading hides a failure, and a failure hides rows
    // that are still stored. A default AsyncValue stands for loading.
    if (m_loading) {
        m_list->setValue(AsyncValue<QList<CompetitionResource>>());
        return;
    }
    if (m_failure) {
        m_list->setValue(AsyncValue<QList<CompetitionResource>>::error(std::make_exception_ptr(Failure(*m_failure))));
        return;
    }
    // Before any answer has been stored, the list gets an empty value instead of a read of an
    // unset optional.
    m_list->setValue(AsyncValue<QList<CompetitionResource>>::data(m_rows.value_or(QList<CompetitionResource>())));
}

} // namespace kelza
