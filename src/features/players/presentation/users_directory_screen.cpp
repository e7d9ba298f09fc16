#include "features/players/presentation/users_directory_screen.h"

#include "features/players/application/players_providers.h"
#include "features/players/presentation/widgets/card_parts.h"
#include "features/players/presentation/widgets/page_body.h"
#include "features/players/presentation/widgets/pager_bar.h"
#include "features/players/presentation/widgets/people_filters.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/page_layout.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"
#include "shared/widgets/themed_label.h"
#include "shared/widgets/wrap_layout.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

const QString kDash = QStringLiteral("—");
constexpr int kInfoColumnWidth = 90;
constexpr int kRowGap = 10;
// Column shares of the table: Utilisateur, Catégorie, Genre, Âge, Poste, Équipe.
constexpr int kShares[] = {4, 2, 2, 1, 3, 3};

QString ageText(int age)
{
    return QString::number(age) + QStringLiteral(" ans");
}

ThemedLabel::StylePicker bodyStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurface); };
}

ThemedLabel::StylePicker mutedStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodySmall; };
}

// A table cell that takes its share of the row whatever its content.
QWidget *cell(QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 8, 0);
    layout->addWidget(content);
    return box;
}

QWidget *textOrDash(const std::optional<QString> &text, QWidget *parent)
{
    if (text && !text->isEmpty())
        return new ElidedLabel(*text, bodyStyle(), parent);
    return new ThemedLabel(kDash, mutedStyle(), parent);
}

QWidget *leftAligned(QWidget *content, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    layout->addStretch();
    return box;
}

// The avatar followed by the name and, below it, the e-mail (an empty line without one).
QWidget *identity(const PlayerUser &user, int avatarSize, media::NetworkImageLoader *loader, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new AppAvatar(loader, user.avatar, user.fullName(), avatarSize, false, std::nullopt, box));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *name = new ElidedLabel(
        user.fullName(), [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); }, box);
    name->setObjectName(QStringLiteral("userName"));
    texts->addWidget(name);
    auto *email = new ElidedLabel(user.email.value_or(QString()), mutedStyle(), box);
    email->setObjectName(QStringLiteral("userEmail"));
    email->setMinimumHeight(email->fontMetrics().height());
    texts->addWidget(email);
    row->addLayout(texts, 1);
    return box;
}

// "—" without a team; else the team's logo and name.
QWidget *teamCell(const std::optional<PlayerPosition> &position, media::NetworkImageLoader *loader, QWidget *parent)
{
    if (!position || !position->teamName)
        return new ThemedLabel(kDash, mutedStyle(), parent);
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("teamCell"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new AppAvatar(loader, position->teamLogo, *position->teamName, 30, true, std::nullopt, box));
    row->addWidget(new ElidedLabel(
                       *position->teamName,
                       [](const ui::ThemeData &t) {
                           return t.textTheme.bodyMedium.withWeight(600).withColor(t.colorScheme.onSurface);
                       },
                       box),
                   1);
    return box;
}

QHBoxLayout *tableRowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QWidget *headerRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("headerRow"));
    auto *layout = tableRowLayout(row);
    layout->setContentsMargins(20, 0, 20, 0);
    const QStringList labels{QStringLiteral("Utilisateur"), QStringLiteral("Catégorie"), QStringLiteral("Genre"),
                             QStringLiteral("Âge"),         QStringLiteral("Poste"),     QStringLiteral("Équipe")};
    for (int i = 0; i < labels.size(); ++i)
        layout->addWidget(cell(new ElidedLabel(
                                   labels.at(i), [](const ui::ThemeData &t) { return t.textTheme.labelMedium; }, row),
                               row),
                          kShares[i]);
    auto *info = new QWidget(row);
    info->setFixedWidth(kInfoColumnWidth);
    layout->addWidget(info);
    return row;
}

QWidget *genreLabel(const std::optional<QString> &genre, QWidget *parent)
{
    if (!genre || genre->isEmpty())
        return new ThemedLabel(kDash, mutedStyle(), parent);
    auto *label = new ElidedLabel(
        *genre,
        [genre](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withWeight(700).withColor(UsersDirectoryScreen::genreColor(genre, t));
        },
        parent);
    label->setObjectName(QStringLiteral("genre"));
    return label;
}

QColor categoryColor(const ui::ThemeData &theme)
{
    return theme.brightness == ui::Brightness::Light ? theme.colorScheme.secondary : theme.colorScheme.onSurfaceVariant;
}

} // namespace

UsersDirectoryScreen::UsersDirectoryScreen(ProviderContainer &container, std::function<void(const QString &)> open,
                                           QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_open(std::move(open))
    , m_imageLoader(container.read(networkImageLoaderProvider))
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 16, 8);
    auto *title = new ThemedLabel(QStringLiteral("Utilisateurs"), [](const ui::ThemeData &t) {
        return t.textTheme.titleLarge.withColor(t.appBar.foreground);
    });
    bar->addWidget(title, 1);

    auto *headerHolder = new QWidget;
    m_headerSlot = new QVBoxLayout(headerHolder);
    m_headerSlot->setContentsMargins(0, 0, 0, 16);

    PeopleFiltersOptions options;
    options.showCategorie = true;
    options.showPoste = true;
    options.onSearch = [this](const QString &text) { setFilter([this, text] { m_search = text; }); };
    options.onGenre = [this](const std::optional<QString> &v) { setFilter([this, v] { m_genre = v; }); };
    options.onCategorie = [this](const std::optional<QString> &v) { setFilter([this, v] { m_categorie = v; }); };
    options.onPoste = [this](const std::optional<QString> &v) { setFilter([this, v] { m_poste = v; }); };
    m_filters = new PeopleFilters(options, container.read(sleeperProvider));
    auto *filtersCard = new SurfaceCard(m_filters, QMargins(16, 16, 16, 16));

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("usersList"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 12, 0, 0);
    m_contentLayout->setSpacing(0);
    m_content->installEventFilter(this);

    m_body = new PageBody({headerHolder, filtersCard, m_content}, [this] { refresh(); });
    bar->addWidget(m_body->refreshAction()->createButton(this));

    layOutPage(this, bar, m_body);

    ui::onThemeChanged(this, [this] { render(); });
    watch();
}

UserQuery UsersDirectoryScreen::query() const
{
    return UserQuery{m_search, m_genre, m_poste, m_categorie, m_page};
}

int UsersDirectoryScreen::listWidth() const
{
    return m_content->width();
}

QColor UsersDirectoryScreen::genreColor(const std::optional<QString> &genre, const ui::ThemeData &theme)
{
    if (!genre)
        return theme.textTheme.bodySmall.color;
    if (*genre == QLatin1String("Masculin"))
        return theme.status.info;
    return theme.colorScheme.error;
}

bool UsersDirectoryScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Resize) {
        const bool wide = m_content->width() >= kWideFrom;
        if (wide != m_wide) {
            m_wide = wide;
            if (m_shownPage)
                renderRows(*m_shownPage);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UsersDirectoryScreen::watch()
{
    m_subscription =
        m_container.listen(this, usersPageProvider(query()), [this](const AsyncValue<UserPage> &) { render(); });
    render();
}

void UsersDirectoryScreen::refresh()
{
    m_container.invalidate(usersPageProvider(query()));
}

void UsersDirectoryScreen::setFilter(const std::function<void()> &change)
{
    change();
    m_page = 1;
    watch();
}

void UsersDirectoryScreen::setPage(qint64 page)
{
    m_page = page;
    watch();
}

void UsersDirectoryScreen::openUser(qint64 id)
{
    const QString location = QStringLiteral("/users/") + QString::number(id);
    if (m_open)
        m_open(location);
    else
        Navigation(m_container).open(location);
}

void UsersDirectoryScreen::render()
{
    const AsyncValue<UserPage> page = m_subscription.read();
    renderHeader(page);
    renderContent(page);
}

void UsersDirectoryScreen::renderHeader(const AsyncValue<UserPage> &page)
{
    clearLayout(m_headerSlot);
    const QString subtitle = page.hasValue() ? QString::number(page.value().total) + QStringLiteral(" membres inscrits")
                                             : QStringLiteral("Joueurs, staff et supporters");
    auto *icon = new ui::GlyphIcon(QStringLiteral("groups"), 32, [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
        return t.brand.onGradient;
    });
    auto *header = new HeroHeader(QStringLiteral("Annuaire des utilisateurs"), subtitle, icon);
    header->setObjectName(QStringLiteral("directoryHeader"));
    m_headerSlot->addWidget(header);
}

void UsersDirectoryScreen::renderContent(const AsyncValue<UserPage> &page)
{
    if (page.hasValue() && !page.value().data.isEmpty()) {
        m_shownPage = page.value();
        renderRows(page.value());
        return;
    }
    m_shownPage.reset();
    clearLayout(m_contentLayout);
    if (page.hasValue()) {
        auto *empty = new EmptyState(QStringLiteral("person_search"), QStringLiteral("Aucun utilisateur trouvé"),
                                     QStringLiteral("Modifiez vos filtres de recherche."));
        // The empty state keeps 32 pixels around its content: 40 in all.
        m_contentLayout->addSpacing(8);
        m_contentLayout->addWidget(empty);
        m_contentLayout->addSpacing(8);
    } else if (page.hasError()) {
        m_contentLayout->addWidget(new ErrorState(page.error(), [this] { refresh(); }));
    } else {
        for (int i = 0; i < 5; ++i) {
            m_contentLayout->addWidget(new SkeletonBox(std::nullopt, 84, 20));
            m_contentLayout->addSpacing(kRowGap);
        }
    }
}

void UsersDirectoryScreen::renderRows(const UserPage &page)
{
    clearLayout(m_contentLayout);
    if (m_wide)
        m_contentLayout->addWidget(headerRow(m_content));
    if (m_wide)
        m_contentLayout->addSpacing(kRowGap);
    for (const PlayerUser &user : page.data) {
        const qint64 id = user.id;
        const std::optional<PlayerPosition> main = user.mainPosition();
        const std::optional<int> age = user.age();
        auto *inner = new QWidget;
        if (m_wide) {
            auto *row = tableRowLayout(inner);
            row->addWidget(cell(identity(user, 44, m_imageLoader.get(), inner), inner), kShares[0]);
            row->addWidget(cell(textOrDash(main ? main->categorie : std::nullopt, inner), inner), kShares[1]);
            row->addWidget(cell(genreLabel(user.genre, inner), inner), kShares[2]);
            QWidget *ageCell = age
                ? leftAligned(new StatusBadge(ageText(*age), ui::currentTheme().colorScheme.primary, {}, true, inner),
                              inner)
                : static_cast<QWidget *>(new ThemedLabel(kDash, mutedStyle(), inner));
            row->addWidget(cell(ageCell, inner), kShares[3]);
            row->addWidget(cell(textOrDash(main ? main->poste : std::nullopt, inner), inner), kShares[4]);
            row->addWidget(cell(teamCell(main, m_imageLoader.get(), inner), inner), kShares[5]);
            auto *info = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Infos"), inner);
            info->setFixedWidth(kInfoColumnWidth);
            connect(info, &QPushButton::clicked, this, [this, id] { openUser(id); });
            row->addWidget(info);
            auto *card = new SurfaceCard(inner, QMargins(20, 12, 20, 12), [this, id] { openUser(id); });
            card->setObjectName(QStringLiteral("wideRow"));
            m_contentLayout->addWidget(card);
        } else {
            auto *column = new QVBoxLayout(inner);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(10);
            auto *top = new QHBoxLayout;
            top->addWidget(identity(user, 52, m_imageLoader.get(), inner), 1);
            top->addWidget(new ui::GlyphIcon(
                QStringLiteral("chevron_right"), 22,
                [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodySmall.color; }, inner));
            column->addLayout(top);
            const ui::ThemeData &theme = ui::currentTheme();
            QList<StatusBadge *> badges;
            if (user.genre)
                badges.append(new StatusBadge(*user.genre, genreColor(user.genre, theme), {}, false, inner));
            if (age)
                badges.append(new StatusBadge(ageText(*age), theme.colorScheme.primary, {}, false, inner));
            if (main && main->categorie)
                badges.append(new StatusBadge(*main->categorie, categoryColor(theme), {}, false, inner));
            if (main && main->poste)
                badges.append(new StatusBadge(*main->poste, theme.status.warning, {}, false, inner));
            if (!badges.isEmpty()) {
                auto *chips = new QWidget(inner);
                auto *wrap = new WrapLayout(6, 6, chips);
                wrap->setContentsMargins(0, 0, 0, 0);
                for (StatusBadge *badge : std::as_const(badges))
                    wrap->addWidget(badge);
                column->addWidget(chips);
            }
            if (main && main->teamName)
                column->addWidget(teamCell(main, m_imageLoader.get(), inner));
            auto *card = new SurfaceCard(inner, QMargins(16, 16, 16, 16), [this, id] { openUser(id); });
            card->setObjectName(QStringLiteral("narrowRow"));
            m_contentLayout->addWidget(card);
        }
        m_contentLayout->addSpacing(kRowGap);
    }
    m_contentLayout->addWidget(new PagerBar(
        page.currentPage, page.lastPage, [this](qint64 chosen) { setPage(chosen); }, m_content));
    auto *pageText = new ThemedLabel(QStringLiteral("Page ") + QString::number(page.currentPage) +
                                         QStringLiteral(" sur ") + QString::number(page.lastPage),
                                     mutedStyle(), m_content);
    pageText->setObjectName(QStringLiteral("pageText"));
    pageText->setAlignment(Qt::AlignHCenter);
    m_contentLayout->addWidget(pageText);
}

} // namespace kelza
