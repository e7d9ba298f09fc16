#include "features/home/presentation/more_menu_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/home/presentation/widgets/menu_tile.h"
#include "features/notifications/application/notifications_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/paths/account_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int sectionSpace = AppSpacing::lg;
// The headings start at the left edge of the cards and of the page's title.
constexpr QMargins headingPadding{0, AppSpacing::xl, 0, AppSpacing::grid};

QLabel *plainLabel(const QString &text, ui::TextStylePicker style)
{
    return new ui::Label(text, std::move(style));
}

} // namespace

MoreMenuScreen::MoreMenuScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
{
    setTitle(QStringLiteral("Plus"));
    // The page as wide as the window, as before the menu became a page.
    setMaxWidth(QWIDGETSIZE_MAX);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    addSection(m_body);

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    m_unread = container.listen(this, unreadNotificationsCountProvider, [this](const AsyncValue<int> &) { render(); });
    render();
}

void MoreMenuScreen::render()
{
    const AuthStatePtr auth = m_auth.read();
    const AppUser *user = signedInUser(auth);
    const AsyncValue<int> unread = m_unread.read();
    m_groups = buildMenuGroups(isAdministrator(auth), unread.hasValue() ? unread.value() : 0);

    while (QLayoutItem *item = m_bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_grids.clear();
    m_userCard = nullptr;

    if (user) {
        m_userCard = new ui::Card;
        m_userCard->setClickable(true);
        auto *row = new QHBoxLayout(m_userCard);
        auto *avatar =
            new AppAvatar(container().read(networkImageLoaderProvider).get(), user->avatar, user->fullName(), 48, true);
        avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(user->fullName(), [](const ui::ThemeData &t) {
            return t.textTheme.titleMedium.withColor(t.colorScheme.onSurface);
        }));
        texts->addWidget(plainLabel(user->email, [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.textTheme.bodyMedium.color);
        }));
        auto *chevron = new ui::GlyphIcon(
            QStringLiteral("chevron_right"), 22,
            [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.textTheme.bodyMedium.color; });
        row->addWidget(avatar);
        row->addSpacing(AppSpacing::sm);
        row->addLayout(texts, 1);
        row->addWidget(chevron);
        connect(m_userCard, &ui::Card::clicked, this, [this] { open(account_paths::profile()); });
        m_bodyLayout->addWidget(m_userCard);
        m_bodyLayout->addSpacing(sectionSpace);
    }

    for (const MenuGroup &group : std::as_const(m_groups)) {
        m_bodyLayout->addWidget(new SectionHeader(group.title, std::nullopt, nullptr, headingPadding));
        auto *grid = new MenuGrid(group.items);
        for (MenuTile *tile : grid->tiles())
            connect(tile, &MenuTile::clicked, this, [this, path = tile->item().path] { open(path); });
        m_bodyLayout->addWidget(grid);
        m_bodyLayout->addSpacing(sectionSpace);
        m_grids.append(grid);
    }
}

void MoreMenuScreen::open(const QString &path)
{
    Navigation(container()).open(path);
}

} // namespace kelza
