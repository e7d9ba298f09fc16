#include "features/home/presentation/more_menu_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/home/presentation/widgets/menu_tile.h"
#include "features/notifications/application/notifications_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/back_button.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/section_header.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int margin = 16;
constexpr int sectionSpace = 20;

QLabel *plainLabel(const QString &text, ui::TextStylePicker style)
{
    return new ui::Label(text, std::move(style));
}

} // namespace

MoreMenuScreen::MoreMenuScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_back(new BackButton(container, this))
    , m_body(new QWidget)
    , m_bodyLayout(new QVBoxLayout(m_body))
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->addWidget(m_back);
    m_title = plainLabel(QStringLiteral("Plus"),
                         [](const ui::ThemeData &t) { return t.textTheme.titleLarge.withColor(t.appBar.foreground); });
    bar->addWidget(m_title, 1);

    m_bodyLayout->setContentsMargins(margin, margin, margin, margin);
    m_bodyLayout->setSpacing(0);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(); });
    m_unread = container.listen(this, unreadNotificationsCountProvider, [this](const AsyncValue<int> &) { render(); });
    render();
}

void MoreMenuScreen::showEvent(QShowEvent *event)
{
    // The back button shows itself when there is a page to return to.
    const bool canGoBack = Navigation(m_container).canGoBack();
    // Without the back button the title lines up with the content.
    m_title->setContentsMargins(canGoBack ? 0 : margin - 8, 0, 0, 0);
    QWidget::showEvent(event);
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
            new AppAvatar(m_container.read(networkImageLoaderProvider).get(), user->avatar, user->fullName(), 48, true);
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
        row->addSpacing(12);
        row->addLayout(texts, 1);
        row->addWidget(chevron);
        connect(m_userCard, &ui::Card::clicked, this, [this] { open(QStringLiteral("/profile")); });
        m_bodyLayout->addWidget(m_userCard);
        m_bodyLayout->addSpacing(sectionSpace);
    }

    for (const MenuGroup &group : std::as_const(m_groups)) {
        m_bodyLayout->addWidget(new SectionHeader(group.title));
        auto *grid = new MenuGrid(group.items);
        for (MenuTile *tile : grid->tiles())
            connect(tile, &MenuTile::clicked, this, [this, path = tile->item().path] { open(path); });
        m_bodyLayout->addWidget(grid);
        m_bodyLayout->addSpacing(sectionSpace);
        m_grids.append(grid);
    }
    m_bodyLayout->addStretch(1);
}

void MoreMenuScreen::open(const QString &path)
{
    Navigation(m_container).open(path);
}

} // namespace kelza
