#include "features/auth/presentation/login_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/presentation/sign_in_emblem.h"
#include "features/auth/presentation/widgets/centered_column.h"
#include "features/auth/presentation/widgets/form_validation.h"
#include "features/auth/presentation/widgets/glow_circle.h"
#include "features/auth/presentation/widgets/obscure_toggle.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/color_math.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/paths/auth_paths.h"
#include "shared/widgets/brand_gradient.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kEmblemHeight = AppAvatarSize::banner;
constexpr int kSmallGlow = 220;
constexpr int kLargeGlow = 320;
constexpr QColor kGlowColor{0x16, 0xA3, 0x4A, 46};
constexpr int kTaglineAlpha = 190;
constexpr int kDarkCardOutlineAlpha = 56; // 22 %

// On the dark theme the card is as navy as the page behind it: a light outline sets it apart.
ui::BorderSide cardBorder(const ui::ThemeData &theme)
{
    if (theme.brightness != ui::Brightness::Dark)
        return theme.card.border;
    return {ui::withAlpha(theme.colorScheme.onSurface, kDarkCardOutlineAlpha), 1};
}

} // namespace

LoginScreen::LoginScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_identifier(new ui::TextField(QStringLiteral("Email ou téléphone")))
    , m_password(new ui::TextField(QStringLiteral("Mot de passe")))
    , m_form(new ui::Form)
    , m_signIn(this, m_form->actionView())
    , m_smallGlow(new GlowCircle(kGlowColor, kSmallGlow, this))
    , m_largeGlow(new GlowCircle(kGlowColor, kLargeGlow, this))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::md);

    auto *emblem = new QLabel;
    emblem->setAlignment(Qt::AlignCenter);
    emblem->setPixmap(signInEmblem(kEmblemHeight, devicePixelRatioF()));
    layout->addWidget(emblem);

    auto *tagline = new ui::Label(QStringLiteral("Le sport connecté, les talents révélés"), [](const ui::ThemeData &t) {
        QColor tint = t.brand.onGradient;
        tint.setAlpha(kTaglineAlpha);
        return t.textTheme.bodyMedium.withColor(tint);
    });
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    layout->addWidget(tagline);
    layout->addWidget(buildForm());

    auto *signUpRow = new QHBoxLayout;
    signUpRow->addStretch();
    signUpRow->addWidget(new ui::Label(QStringLiteral("Pas encore de compte ?"), [](const ui::ThemeData &t) {
        return t.textTheme.bodyMedium.withColor(t.brand.onGradient);
    }));
    auto *signUp = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Créer un compte"));
    signUp->setColors({.foreground = [](const ui::ThemeData &t) { return t.brand.accent; }});
    connect(signUp, &QPushButton::clicked, this, [this] { Navigation(m_container).open(auth_paths::registration()); });
    signUpRow->addWidget(signUp);
    signUpRow->addStretch();
    layout->addLayout(signUpRow);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(centeredColumn(column));
    m_smallGlow->lower();
    m_largeGlow->lower();
}

QWidget *LoginScreen::buildForm()
{
    auto *card = new ui::Card;
    card->setObjectName(QStringLiteral("signInCard"));
    card->setBorder(&cardBorder);
    auto *column = new QVBoxLayout(card);
    column->setSpacing(AppSpacing::form);
    column->addWidget(new ui::Label(QStringLiteral("Bon retour !"),
                                    [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; }));
    column->addWidget(new ui::Label(QStringLiteral("Connectez-vous à votre compte"),
                                    [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }));

    m_identifier->setPrefixIconName(QStringLiteral("alternate_email"));
    m_password->setPrefixIconName(QStringLiteral("lock_outline"));
    new ObscureToggle({m_password}, this);
    m_form->addField(m_identifier, &field_checks::requiredTrimmed);
    m_form->addField(m_password, &field_checks::required);
    m_identifier->setMaxLength(text_limits::email);
    m_password->setMaxLength(text_limits::password);
    m_form->setServerField(QStringLiteral("EmailOuTelephone"), m_identifier);
    m_form->setServerField(QStringLiteral("pass"), m_password);

    auto *forgot = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Mot de passe oublié ?"));
    connect(forgot, &QPushButton::clicked, this,
            [this] { Navigation(m_container).open(auth_paths::forgotPassword()); });
    m_form->addRow(forgot, Qt::AlignRight);
    m_form->setSubmitButton(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Se connecter")));
    connect(m_form, &ui::Form::submitted, this, &LoginScreen::signIn);
    column->addWidget(m_form);
    return card;
}

void LoginScreen::signIn()
{
    if (m_signIn.isRunning())
        return;
    // On success the sign-in state changes and the router's guard leaves this page.
    m_signIn.run(
        m_container.read(authNotifierProvider.notifier())->login(m_identifier->text().trimmed(), m_password->text()));
}

void LoginScreen::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_backdrop.paint(painter, this, event->rect());
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each circle overlaps its corner by a third of its diameter.
    m_smallGlow->move(width() - kSmallGlow * 2 / 3, -kSmallGlow / 3);
    m_largeGlow->move(-kLargeGlow / 3, height() - kLargeGlow * 2 / 3);
}

} // namespace kelza
