#include "features/home/presentation/widgets/user_footer.h"

#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/paths/account_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int avatarSize = 38;

// One line, cut with an ellipsis where the footer is too narrow for it.
ElidedLabel *lineLabel(ui::TextStylePicker style)
{
    return new ElidedLabel(QString(), std::move(style));
}

QColor secondaryText(const ui::ThemeData &theme, QIcon::Mode, QIcon::State)
{
    return theme.textTheme.bodyMedium.color;
}

} // namespace

UserFooter::UserFooter(QWidget *parent)
    : ui::PressableButton(parent)
    , m_layout(new QHBoxLayout(this))
    , m_name(
          lineLabel([](const ui::ThemeData &t) { return t.textTheme.labelLarge.withColor(t.colorScheme.onSurface); }))
    , m_email(lineLabel(
          [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.textTheme.bodyMedium.color); }))
    , m_unfold(new ui::GlyphIcon(QStringLiteral("unfold_more"), 18, secondaryText))
    , m_menu(new ui::PopupMenu(this))
{
    setToolTip(QStringLiteral("Mon compte"));
    setAccessibleName(toolTip());

    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    texts->addWidget(m_name);
    texts->addWidget(m_email);
    m_layout->setContentsMargins(AppSpacing::grid, AppSpacing::xs, AppSpacing::grid, AppSpacing::xs);
    m_layout->setSpacing(AppSpacing::grid);
    m_layout->addLayout(texts, 1);
    m_layout->addWidget(m_unfold);

    const auto menuIcon = [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.popup.iconColor; };
    const auto dangerIcon = [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.error; };
    m_menu->addAction(ui::materialIcon(QStringLiteral("person_outline"), menuIcon), QStringLiteral("Mon profil"), this,
                      [this] { Q_EMIT navigate(account_paths::profile()); });
    m_menu->addAction(ui::materialIcon(QStringLiteral("settings_outlined"), menuIcon), QStringLiteral("Paramètres"),
                      this, [this] { Q_EMIT navigate(account_paths::settings()); });
    m_menu->addSeparator();
    m_menu->addAction(ui::materialIcon(QStringLiteral("logout"), dangerIcon), QStringLiteral("Déconnexion"), this,
                      [this] { Q_EMIT logoutRequested(); });
    connect(this, &QAbstractButton::clicked, this, &UserFooter::showMenu);

    setUser({}, {}, std::nullopt);
}

void UserFooter::setUser(const QString &fullName, const QString &email, const std::optional<QString> &avatar)
{
    if (!m_avatar || fullName != m_fullName || avatar != m_avatarPath) {
        delete m_avatar;
        m_avatar = new AppAvatar(m_imageLoader, avatar, fullName, avatarSize, true);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->insertWidget(0, m_avatar);
        setExtended(m_extended);
    }
    m_fullName = fullName;
    m_avatarPath = avatar;
    m_name->setFullText(fullName);
    m_email->setFullText(email);
}

void UserFooter::setExtended(bool extended)
{
    m_extended = extended;
    m_name->setVisible(extended);
    m_email->setVisible(extended);
    m_unfold->setVisible(extended);
    m_layout->setAlignment(m_avatar, extended ? Qt::Alignment() : Qt::AlignHCenter);
}

QString UserFooter::fullName() const
{
    return m_name->fullText();
}

QString UserFooter::email() const
{
    return m_email->fullText();
}

void UserFooter::showMenu()
{
    // The panel opens just above the footer, as wide as it when extended.
    const int margin = ui::PopupMenu::shadowMargin();
    const int panelWidth = width() + 2 * margin;
    m_menu->setMinimumWidth(m_extended ? panelWidth : 0);
    m_menu->popup(mapToGlobal(QPoint(-margin, margin - m_menu->sizeHint().height() - 4)));
}

void UserFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(4, 2, -4, -2);
    if (underMouse()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(ui::currentTheme().colorScheme.primary, 15));
        painter.drawRoundedRect(area, 12, 12);
    }
    if (ui::showsKeyboardFocus(*this))
        ui::paintFocusRing(painter, area, 12);
}

} // namespace kelza
