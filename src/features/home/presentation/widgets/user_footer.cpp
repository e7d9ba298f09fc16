#include "features/home/presentation/widgets/user_footer.h"

#include "core/constants/app_theme.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int avatarSize = 38;

QLabel *lineLabel(const QColor &color, const ui::TextStyle &style)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

UserFooter::UserFooter(QWidget *parent)
    : QAbstractButton(parent)
    , m_layout(new QHBoxLayout(this))
    , m_name(lineLabel(AppColors::navy, ui::currentTheme().textTheme.labelLarge))
    , m_email(lineLabel(AppColors::textSecondary, ui::currentTheme().textTheme.bodySmall))
    , m_unfold(
          new ui::GlyphIcon(QStringLiteral("unfold_more"), 18,
                            [](const ui::ThemeData &, QIcon::Mode, QIcon::State) { return AppColors::textSecondary; }))
    , m_menu(new QMenu(this))
{
    setToolTip(QStringLiteral("Mon compte"));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_name);
    texts->addWidget(m_email);
    m_layout->setContentsMargins(10, 8, 10, 8);
    m_layout->setSpacing(10);
    m_layout->addLayout(texts, 1);
    m_layout->addWidget(m_unfold);

    m_menu->addAction(ui::materialIcon(QStringLiteral("person_outline"), AppColors::navy), QStringLiteral("Mon profil"),
                      this, [this] { Q_EMIT navigate(QStringLiteral("/profile")); });
    m_menu->addAction(ui::materialIcon(QStringLiteral("settings_outlined"), AppColors::navy),
                      QStringLiteral("Paramètres"), this, [this] { Q_EMIT navigate(QStringLiteral("/settings")); });
    m_menu->addSeparator();
    m_menu->addAction(ui::materialIcon(QStringLiteral("logout"), AppColors::danger), QStringLiteral("Déconnexion"),
                      this, [this] { Q_EMIT logoutRequested(); });
    connect(this, &QAbstractButton::clicked, this, &UserFooter::showMenu);

    setUser({}, {}, std::nullopt);
}

void UserFooter::setUser(const QString &fullName, const QString &email, const std::optional<QString> &avatar)
{
    if (!m_avatar || fullName != m_fullName || avatar != m_avatarPath) {
        delete m_avatar;
        m_avatar = new AppAvatar(avatar, fullName, avatarSize, true);
        m_avatar->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_layout->insertWidget(0, m_avatar);
        setExtended(m_extended);
    }
    m_fullName = fullName;
    m_avatarPath = avatar;
    m_name->setText(fullName);
    m_email->setText(email);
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
    return m_name->text();
}

QString UserFooter::email() const
{
    return m_email->text();
}

void UserFooter::showMenu()
{
    m_menu->popup(mapToGlobal(QPoint(0, -m_menu->sizeHint().height())));
}

void UserFooter::paintEvent(QPaintEvent *)
{
    if (!underMouse())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = AppColors::primary;
    tint.setAlpha(15);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 12, 12);
}

} // namespace kelza
