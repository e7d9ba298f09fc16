/*
 * Lists the users under a header with their total and a card of filters, as a table or as cards
 * depending on the width. The filter callbacks store their value in a member and make the list ask
 * again; each request is then built from those members plus a page number. When the list reports
 * that it has shown something, the header is rendered again from the total of the server page.
 * Table rows, the "Infos" button and the cards all end in openUser, which turns the user's id into
 * a profile location and passes it to the injected callback or to the navigation.
 */
#include "features/players/presentation/users_directory_screen.h"

#include "core/constants/app_theme.h"
#include "features/players/application/players_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/record_list.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/players_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/people_filters.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"
#include "shared/widgets/table_cells.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kInfoColumnWidth = 110; // kit: allow the "Infos" button and the cell's padding
constexpr int kAgeColumnWidth = 90; // kit: allow "100 ans" in its badge
constexpr int kUserSkeletonCount = 5;
constexpr int kUserSkeletonHeight = 84; // kit: allow the height of a row's placeholder
constexpr int kTableRowHeight = 68; // kit: allow the avatar and its two lines in a row
constexpr int kTableAvatarSize = AppAvatarSize::xxl;
constexpr int kTeamLogoSize = 30; // kit: allow the team's logo in its cell
constexpr int kCardAvatarSize = 52; // kit: allow the avatar of a narrow row
// Column shares of the table: Utilisateur, Catégorie, Genre, Poste, Équipe (Âge is fixed).
constexpr int kShares[] = {4, 2, 2, 3, 3};

QString ageText(int age)
{
    return QString::number(age) + QStringLiteral(" ans");
}

// Hands out a function of the theme instead of a fixed style, so the label can ask it again with
// another theme.
ui::TextStylePicker mutedUserStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodySmall; };
}

// The avatar followed by the name and, below it, the e-mail (an empty line without one).
QWidget *identity(const PlayerUser &user, int avatarSize, media::NetworkImageLoader *loader, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new AppAvatar(loader, user.avatar, user.fullName(), avatarSize, false, {}, box));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *name = new ElidedLabel(
        user.fullName(), [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); }, box);
    name->setObjectName(QStringLiteral("userName"));
    texts->addWidget(name);
    auto *email = new ElidedLabel(user.email.value_or(QString()), mutedUserStyle(), box);
    email->setObjectName(QStringLiteral("userEmail"));
    // Reserves one line in the label's own font, so that a user without an e-mail takes as much
    // height as the others.
    email->setMinimumHeight(email->fontMetrics().height());
    texts->addWidget(email);
    // The stretch gives the texts all the width the avatar leaves, which the labels need in order
    // to elide only when it runs out.
    row->addLayout(texts, 1);
    return box;
}

// The team's logo and name.
QWidget *teamCell(const PlayerPosition &position, media::NetworkImageLoader *loader, QWidget *parent)
{
    // Reads the team name without testing it, so a caller may only pass a position whose teamName
    // is set.
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("teamCell"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(new AppAvatar(loader, position.teamLogo, *position.teamName, kTeamLogoSize, true, {}, box));
    row->addWidget(new ElidedLabel(
                       *position.teamName,
                       [](const ui::ThemeData &t) {
                           return t.textTheme.bodyMedium.withWeight(600).withColor(t.colorScheme.onSurface);
                       },
                       box),
                   1);
    return box;
}

// Follows the brightness of the theme. It is a plain function so that its address can serve as a
// badge's colour picker.
QColor categoryColor(const ui::ThemeData &theme)
{
    return theme.brightness == ui::Brightness::Light ? theme.colorScheme.secondary : theme.colorScheme.onSurfaceVariant;
}

} // namespace

// m_header has to stay declared before m_headerSlot in the class, because members are initialised
// in declaration order and the slot is built on the header widget. The list receives the id as the
// key of each user.
UsersDirectoryScreen::UsersDirectoryScreen(ProviderContainer &container, std::function<void(const QString &)> open,
                                           QWidget *parent)
    : ui::Page(container, parent)
    , m_open(std::move(open))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_header(new QWidget)
    , m_headerSlot(new QVBoxLayout(m_header))
    , m_list(new ui::RecordList<PlayerUser>([](const PlayerUser &user) { return user.id; }))
{
    setTitle(QStringLiteral("Utilisateurs"));
    m_headerSlot->setContentsMargins(0, 0, 0, 0);

    PeopleFiltersOptions options;
    options.showCategorie = true;
    options.showPoste = true;
    // Each callback wraps its assignment in a function and leaves the running of it to setFilter,
    // so no filter can change without a new request. The value is captured by copy, since the
    // argument is only a reference.
    options.onSearch = [this](const QString &text) { setFilter([this, text] { m_search = text; }); };
    options.onGenre = [this](const std::optional<QString> &v) { setFilter([this, v] { m_genre = v; }); };
    options.onCategorie = [this](const std::optional<QString> &v) { setFilter([this, v] { m_categorie = v; }); };
    options.onPoste = [this](const std::optional<QString> &v) { setFilter([this, v] { m_poste = v; }); };
    m_filters = new PeopleFilters(options, container.read(sleeperProvider));

    m_list->setObjectName(QStringLiteral("usersList"));
    m_list->addHeader(m_header, AppSpacing::md);
    m_list->addHeader(
        new SurfaceCard(m_filters, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md)),
        AppSpacing::sm);
    // The placeholders are set apart by the same gap as the cards below, which keeps the rhythm of
    // the list when the users replace them.
    m_list->setSkeleton(kUserSkeletonCount, kUserSkeletonHeight, AppSpacing::grid);
    m_list->setEmptyState(QStringLiteral("person_search"), QStringLiteral("Aucun utilisateur trouvé"),
                          QStringLiteral("Modifiez vos filtres de recherche."));
    showTable();
    ui::CardView *cards =
        m_list->showCards([this](const PlayerUser &user) { return userCard(user); }, ui::singleColumn());
    cards->setSpacing(AppSpacing::grid);
    // Both layouts are set up beforehand and the list's width chooses between them: 859 pixels
    // show the cards, 860 the table.
    m_list->setTableFrom(kWideFrom);
    m_list->pageBar()->setShowsPageLine(true);
    // Connected before watchPages, so that a result shown during that call would reach the header
    // too.
    connect(m_list, &ui::ListTemplate::shown, this, [this] { renderHeader(); });
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });

    // The provider is chosen by the whole query, so another page or another filter value means
    // another key. The lambda reads the filter members when it is called and not when it is set
    // up, which is why changing a member and asking again is enough.
    m_list->watchPages(
        container, [this](qint64 page) { return usersPageProvider(query(page)); },
        [](const UserPage &page) {
            // Translates the page model into the form the list works with. The total passed on
            // here is the one renderHeader reads back through serverPage().
            return ui::ServerPage<PlayerUser>{page.data, page.currentPage, page.lastPage, page.total};
        });
    // Makes sure the page has a header from the start, even while no total is known.
    renderHeader();
}

// Uses the list's current page with the same overload that watchPages uses, so both give the same
// key for the same page.
UserQuery UsersDirectoryScreen::query() const
{
    return query(m_list->page());
}

UserQuery UsersDirectoryScreen::query(qint64 page) const
{
    // The post comes before the category here. Genre, post and category are all optional strings,
    // so swapping two of them would compile and silently filter on the wrong field.
    return UserQuery{m_search, m_genre, m_poste, m_categorie, page};
}

bool UsersDirectoryScreen::isWideLayout() const
{
    return m_list->isWide();
}

int UsersDirectoryScreen::listWidth() const
{
    return m_list->width();
}

QColor UsersDirectoryScreen::genreColor(const std::optional<QString> &genre, const ui::ThemeData &theme)
{
    if (!genre)
        return theme.textTheme.bodySmall.color;
    // An exact, case-sensitive comparison: every other text that is present, even an empty one,
    // takes the last colour.
    if (*genre == QLatin1String("Masculin"))
        return theme.status.info;
    return theme.colorScheme.error;
}

// The wide layout: Utilisateur, Catégorie, Genre, Âge, Poste, Équipe and the "Infos" button.
void UsersDirectoryScreen::showTable()
{
    using Column = ui::TableColumn<PlayerUser>;
    // Turns a pointer to a field of PlayerPosition into a column's text getter. For
    // &PlayerPosition::poste the getter looks up the user's main position and reads its post; a
    // missing position or a missing field both give an empty text. The category, post and team
    // columns share it.
    const auto mainField = [](std::optional<QString> PlayerPosition::*field) {
        // The field is captured by value because the getter lives on in the column after this
        // method has returned.
        return [field](const PlayerUser &user) {
            const std::optional<PlayerPosition> main = user.mainPosition();
            return main ? (*main.*field).value_or(QString()) : QString();
        };
    };
    // This local column hides the free function of the same name for the rest of the method.
    Column identity = avatarColumn<PlayerUser>(
        QStringLiteral("Utilisateur"), [](const PlayerUser &user) { return user.fullName(); },
        [](const PlayerUser &user) { return user.avatar; },
        [](const PlayerUser &user) { return user.email.value_or(QString()); });
    // The shares add up to 14. With 90 and 110 pixels fixed for the age and the button, a table
    // 1040 wide leaves 840, of which this column gets 4/14, about 240.
    identity.stretch = kShares[0];
    identity.avatarSize = kTableAvatarSize;
    identity.bold = true;
    Column categorie{
        .title = QStringLiteral("Catégorie"), .stretch = kShares[1], .text = mainField(&PlayerPosition::categorie)};
    Column genre{.title = QStringLiteral("Genre"),
                 .stretch = kShares[2],
                 .text = [](const PlayerUser &user) { return user.genre.value_or(QString()); },
                 .color = [](const PlayerUser &user, const ui::ThemeData &t) { return genreColor(user.genre, t); },
                 .bold = true};
    // The age is tested before it is read, so an unknown one gives an empty text and not a zero.
    Column age{.title = QStringLiteral("Âge"),
               .kind = ui::CellKind::Badge,
               .width = kAgeColumnWidth,
               .text = [](const PlayerUser &user) { return user.age() ? ageText(*user.age()) : QString(); },
               .color = [](const PlayerUser &, const ui::ThemeData &t) { return t.colorScheme.primary; },
               .solidBadge = true};
    Column poste{.title = QStringLiteral("Poste"), .stretch = kShares[3], .text = mainField(&PlayerPosition::poste)};
    Column team = avatarColumn<PlayerUser>(QStringLiteral("Équipe"), mainField(&PlayerPosition::teamName),
                                           [](const PlayerUser &user) {
                                               const std::optional<PlayerPosition> main = user.mainPosition();
                                               return main ? main->teamLogo : std::nullopt;
                                           });
    team.stretch = kShares[4];
    team.roundedAvatar = true;
    team.avatarSize = kTeamLogoSize;
    Column info{.title = {},
                .kind = ui::CellKind::Actions,
                .width = kInfoColumnWidth,
                .actions = {{.view = {QStringLiteral("Infos"), {}, ui::Button::Kind::Filled},
                             .run = [this](const PlayerUser &user) { openUser(user.id); }}}};
    // The list gives the columns their order; kShares is indexed by hand above, so a new
    // stretching column needs its own share there.
    ui::DataTable *table = m_list->showTable({identity, categorie, genre, age, poste, team, info});
    // The table gets a bare pointer, so m_imageLoader must keep its share of the loader for as
    // long as the table uses it.
    table->setImageLoader(m_imageLoader.get());
    table->setRowHeight(kTableRowHeight);
    // The signal carries a row number, which means something only against the rows the model holds
    // now, so it is turned into a user id at once.
    connect(table, &ui::DataTable::rowActivated, this,
            [this](int row) { openUser(m_list->tableModel()->rowAt(row).id); });
}

void UsersDirectoryScreen::setFilter(const std::function<void()> &change)
{
    // The change must come first: the request is built from the filter members, and in the reverse
    // order it could still carry the old values.
    change();
    m_list->requery();
}

void UsersDirectoryScreen::openUser(qint64 id)
{
    const QString location = players_paths::profile(id);
    if (m_open)
        m_open(location);
    else
        Navigation(container()).open(location);
}

void UsersDirectoryScreen::renderHeader()
{
    // Without a server page the total is unknown, which is kept apart from a known total of 0: the
    // first gives the general subtitle, the second "0 membre inscrit".
    const std::optional<qint64> total =
        m_list->serverPage() ? std::optional(m_list->serverPage()->total) : std::nullopt;
    // Skips the rebuild while the total is the same, for example when only the page changes. The
    // count is needed for the first call: m_headerTotal starts empty and so equals an unknown
    // total although the slot holds no header yet.
    if (m_headerTotal == total && m_headerSlot->count() > 0)
        return;
    m_headerTotal = total;
    // The slot is emptied before the new header goes in, otherwise the headers would pile up.
    clearLayout(m_headerSlot);
    // French counts 0 and 1 in the singular.
    const QString subtitle = !total ? QStringLiteral("Joueurs, staff et supporters")
        : *total <= 1               ? QString::number(*total) + QStringLiteral(" membre inscrit")
                                    : QString::number(*total) + QStringLiteral(" membres inscrits");
    auto *icon = new ui::GlyphIcon(QStringLiteral("groups"), 32, [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
        return t.brand.onGradient;
    });
    auto *header = new HeroHeader(QStringLiteral("Annuaire des utilisateurs"), subtitle, icon);
    header->setObjectName(QStringLiteral("directoryHeader"));
    m_headerSlot->addWidget(header);
}

// The narrow layout: a card per user with the badges of their genre, age, category and post.
QWidget *UsersDirectoryScreen::userCard(const PlayerUser &user)
{
    // Copied because the card's click handler runs long after the reference to the user may have
    // gone.
    const qint64 id = user.id;
    const std::optional<PlayerPosition> main = user.mainPosition();
    const std::optional<int> age = user.age();
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::grid);
    auto *top = new QHBoxLayout;
    // The stretch pushes the chevron to the right edge of the card.
    top->addWidget(identity(user, kCardAvatarSize, m_imageLoader.get(), inner), 1);
    top->addWidget(new ui::GlyphIcon(
        QStringLiteral("chevron_right"), 22,
        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; }, inner));
    column->addLayout(top);
    // Collected first and laid out afterwards, so that a user with none of these details gets no
    // empty strip between the spacings of the column. A user with a genre and an age but no main
    // position gets two badges.
    QList<StatusBadge *> badges;
    // The colour picker holds its own copy of the genre, since the badge can call it after this
    // method has returned.
    if (user.genre)
        badges.append(new StatusBadge(
            *user.genre, [genre = user.genre](const ui::ThemeData &t) { return genreColor(genre, t); }, {}, false,
            inner));
    if (age)
        badges.append(new StatusBadge(
            ageText(*age), [](const ui::ThemeData &t) { return t.colorScheme.primary; }, {}, false, inner));
    if (main && main->categorie)
        badges.append(new StatusBadge(*main->categorie, &categoryColor, {}, false, inner));
    if (main && main->poste)
        badges.append(new StatusBadge(
            *main->poste, [](const ui::ThemeData &t) { return t.status.warning; }, {}, false, inner));
    if (!badges.isEmpty()) {
        auto *chips = new QWidget(inner);
        auto *wrap = new ui::WrapLayout(AppSpacing::chip, AppSpacing::chip, chips);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (StatusBadge *badge : std::as_const(badges))
            wrap->addWidget(badge);
        column->addWidget(chips);
    }
    // This test provides the team name that teamCell relies on; a position with a logo alone gets
    // no team line.
    if (main && main->teamName)
        column->addWidget(teamCell(*main, m_imageLoader.get(), inner));
    // The whole card is the click target, and the handler needs only the page and the copied id.
    auto *card = new SurfaceCard(inner, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md),
                                 [this, id] { openUser(id); });
    card->setObjectName(QStringLiteral("narrowRow"));
    return card;
}

} // namespace kelza
