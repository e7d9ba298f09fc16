/*
 * Builds the signed-in user's profile page around a body that another feature supplies through
 * profileLinksProvider. A change of the authentication state leads to render, which compares user
 * ids and swaps the body only when the id differs from the one shown. The body receives two things
 * made here: the edit button and the card of shortcuts, whose entries open a path, open a page or
 * sign out. Editing runs as a coroutine that waits for the editor to close and then invalidates
 * the user's record, which is how new data reaches the body.
 */
#include "features/profile_settings/presentation/profile_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/players/application/players_providers.h"
#include "features/profile_settings/application/profile_links.h"
#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/screen/page.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/link_tile.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/screen_action.h"
#include "shared/paths/account_paths.h"
#include "shared/paths/messaging_paths.h"
#include "shared/paths/notifications_paths.h"
#include "shared/paths/plans_paths.h"
#include "shared/paths/players_paths.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/surface_card.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kProfileSkeletonCards = 3;
constexpr int kProfileSkeletonHeight = 140; // kit: allow the height the placeholders are given

// One row of the shortcut card. A default-constructed entry has an empty label and stands for a
// divider line.
struct Shortcut
{
    QString icon;
    QString label;
    QString path; // empty: `page` or the sign-out
    bool danger = false;
};

// The rows in display order, built on the first call and kept for the life of the program. The two
// {} entries become dividers. Three entries have no path and are told apart in the click handler
// by `danger` or by their label.
const QList<Shortcut> &shortcutList()
{
    static const QList<Shortcut> list{
        {QStringLiteral("timeline"), QStringLiteral("Parcours"), players_paths::ownCareer()},
        {QStringLiteral("badge"), QStringLiteral("Carte de membre"), players_paths::membershipCard()},
        {QStringLiteral("groups"), QStringLiteral("Mon équipe"), teams_paths::myTeam()},
        {QStringLiteral("people"), QStringLiteral("Annuaire des utilisateurs"), players_paths::directory()},
        {QStringLiteral("workspace_premium"), QStringLiteral("Abonnements"), plans_paths::list()},
        {},
        {QStringLiteral("chat"), QStringLiteral("Messagerie"), messaging_paths::conversations()},
        {QStringLiteral("notifications"), QStringLiteral("Notifications"), notifications_paths::list()},
        {QStringLiteral("settings"), QStringLiteral("Paramètres"), account_paths::settings()},
        {QStringLiteral("lock_reset"), QStringLiteral("Changer le mot de passe"), {}},
        {QStringLiteral("apps"), QStringLiteral("Activités, terrains, calendrier…"), {}},
        {},
        {QStringLiteral("logout"), QStringLiteral("Déconnexion"), {}, true},
    };
    return list;
}

// Takes the shared pointer by value, so the coroutine's own copy keeps the notifier alive until
// logout finishes, whatever becomes of the page.
QCoro::Task<> signOutFromProfile(std::shared_ptr<AuthNotifier> notifier)
{
    co_await notifier->logout();
}

} // namespace

ProfileScreen::ProfileScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_view(new ui::AsyncView)
{
    setTitle(QStringLiteral("Mon profil"));
    auto *settings = ui::Button::icon(QStringLiteral("settings"), QStringLiteral("Paramètres"));
    settings->setToolTip(QStringLiteral("Paramètres"));
    connect(settings, &QPushButton::clicked, this,
            [this] { Navigation(this->container()).open(account_paths::settings()); });
    addAction(settings);
    // The body is a page of its own, edge to edge under this one's title bar.
    setBodyMargins({});
    setMaxWidth(QWIDGETSIZE_MAX);
    // Placeholders until the signed-in user is known.
    m_view->setStandardStates(kProfileSkeletonCards, kProfileSkeletonHeight, {});
    addFillingSection(m_view);
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    render();
}

// Runs once from the constructor and again on each change of the authentication state. m_shownUser
// starts at -2, so the first call gets past the comparison even for an id of -1. With user 7
// shown, a new state for 7 returns at once, while 8 builds a new body.
void ProfileScreen::render()
{
    const qint64 userId = currentUserId(container().read(authNotifierProvider));
    // A changed name or picture reaches the body through its own record; only another
    // user (or none) rebuilds the page.
    if (userId == m_shownUser)
        return;
    m_shownUser = userId;
    // A negative id means nobody is signed in: the body is taken out and the placeholders come
    // back until another state arrives.
    if (userId < 0) {
        m_view->setDataView(nullptr);
        m_view->showLoading();
        return;
    }
    auto *edit = new ui::Button(ui::Button::Kind::Tonal, QStringLiteral("Modifier le profil"));
    edit->setIconName(QStringLiteral("edit"));
    connect(edit, &QPushButton::clicked, this, &ProfileScreen::editProfile);

    ui::Page *body = container().read(profileLinksProvider).body(container(), userId, {shortcuts()}, {edit});
    m_view->setDataView(body);
    m_view->showData();
    // The body's refresh (F5 in the body) gets its button in this page's title bar.
    delete m_refreshButton;
    // A body without a refresh action leaves the title bar without this button. The action belongs
    // to the body, so a new body needs a new button.
    if (body->refreshAction()) {
        m_refreshButton = body->refreshAction()->createButton();
        m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
        addAction(m_refreshButton);
    }
}

QWidget *ProfileScreen::shortcuts()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::hair);
    for (const Shortcut &shortcut : shortcutList()) {
        // The list's {} entries end here; `continue` keeps them from becoming clickable tiles.
        if (shortcut.label.isEmpty()) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            line->setProperty("role", "divider");
            column->addWidget(line);
            continue;
        }
        auto *entry = new ui::LinkTile(shortcut.icon, shortcut.label,
                                       shortcut.danger ? ui::LinkTile::Tone::Danger : ui::LinkTile::Tone::Accent);
        entry->setObjectName(QStringLiteral("shortcut"));
        const Shortcut copy = shortcut;
        // The tests run in order: a path wins, then `danger` signs out, then the password label
        // opens its page, and what is left opens the further menu. The label is compared as text,
        // so changing it in shortcutList must be matched here, or the entry would open the further
        // menu instead.
        connect(entry, &QAbstractButton::clicked, this, [this, copy] {
            if (!copy.path.isEmpty()) {
                Navigation(container()).open(copy.path);
                return;
            }
            if (copy.danger)
                ui::ScreenAction::detached(this, signOutFromProfile(container().read(authNotifierProvider.notifier())));
            else if (copy.label == u"Changer le mot de passe")
                Navigation(container()).openPage(new ChangePasswordScreen(container()));
            else
                Navigation(container()).openPage(container().read(profileLinksProvider).moreMenu(container()));
        });
        column->addWidget(entry);
    }
    auto *card = new SurfaceCard(box, {AppSpacing::xs, AppSpacing::xs, AppSpacing::xs, AppSpacing::xs});
    card->setObjectName(QStringLiteral("shortcuts"));
    return card;
}

// The edit button that leads here is created after render has stored a valid id, so m_shownUser
// names a real user at the click.
void ProfileScreen::editProfile()
{
    ui::ScreenAction::detached(this, editAndReload(&container(), m_shownUser, new EditProfileScreen(container())));
}

// Static, with the container and the id passed in, so nothing after the wait touches the screen,
// which may be gone by then. The id is the one from the click: the reload concerns the user whose
// editor was opened, even if another one has signed in meanwhile. The container has to outlive the
// wait.
QCoro::Task<> ProfileScreen::editAndReload(ProviderContainer *container, qint64 userId, QWidget *page)
{
    co_await Navigation(*container).pushPage(page);
    // However the editor was closed, the body reloads the user.
    container->invalidate(userDetailProvider(userId));
}

} // namespace kelza
