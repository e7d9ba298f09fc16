#include "features/auth/presentation/login_screen.h"

#include "core/constants/app_theme.h"
#include "core/network/failure.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/presentation/sign_in_emblem.h"
#include "features/auth/presentation/widgets/centered_column.h"
#include "features/auth/presentation/widgets/form_validation.h"
#include "features/auth/presentation/widgets/glow_circle.h"
#include "features/auth/presentation/widgets/message_line.h"
#include "features/auth/presentation/widgets/obscure_toggle.h"
#include "platform/async/ui_task.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/text_field.h"
#include "router/app_router.h"
#include "shared/widgets/brand_gradient.h"
#include "shared/widgets/themed_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <optional>

namespace kelza {

namespace {

constexpr int kEmblemHeight = 84;
constexpr int kSmallGlow = 220;
constexpr int kLargeGlow = 320;
constexpr QColor kGlowColor{0x16, 0xA3, 0x4A, 46};
constexpr int kTaglineAlpha = 190;
constexpr int kCardSpacing = 14;
constexpr int kColumnSpacing = 16;

} // namespace

LoginScreen::LoginScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_identifier(new ui::TextField(QStringLiteral("Email ou téléphone")))
    , m_password(new ui::TextField(QStringLiteral("Mot de passe")))
    , m_error(MessageLine::error())
    , m_submit(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Se connecter")))
    , m_smallGlow(new GlowCircle(kGlowColor, kSmallGlow, this))
    , m_largeGlow(new GlowCircle(kGlowColor, kLargeGlow, this))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kColumnSpacing);

    auto *emblem = new QLabel;
    emblem->setAlignment(Qt::AlignCenter);
    emblem->setPixmap(signInEmblem(kEmblemHeight, devicePixelRatioF()));
    layout->addWidget(emblem);

    auto *tagline =
        new ThemedLabel(QStringLiteral("Le sport connecté, les talents révélés"), [](const ui::ThemeData &t) {
            QColor tint(Qt::white);
            tint.setAlpha(kTaglineAlpha);
            return t.textTheme.bodyMedium.withColor(tint);
        });
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    layout->addWidget(tagline);
    layout->addWidget(buildForm());

    auto *signUpRow = new QHBoxLayout;
    signUpRow->addStretch();
    signUpRow->addWidget(new ThemedLabel(QStringLiteral("Pas encore de compte ?"), [](const ui::ThemeData &t) {
        return t.textTheme.bodyMedium.withColor(Qt::white);
    }));
    auto *signUp = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Créer un compte"));
    signUp->setContentColors(AppColors::primaryLight, QColor());
    connect(signUp, &QPushButton::clicked, this, [this] { open(QStringLiteral("/register")); });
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
    auto *form = new QVBoxLayout(card);
    form->setSpacing(kCardSpacing);
    form->addWidget(new ThemedLabel(QStringLiteral("Bon retour !"),
                                    [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; }));
    form->addWidget(new ThemedLabel(QStringLiteral("Connectez-vous à votre compte"),
                                    [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }));

    m_identifier->setPrefixIconName(QStringLiteral("alternate_email"));
    m_password->setPrefixIconName(QStringLiteral("lock_outline"));
    new ObscureToggle({m_password}, this);
    form->addWidget(m_identifier);
    form->addWidget(m_password);
    connect(m_password, &ui::TextField::submitted, this, &LoginScreen::submit);

    auto *forgot = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Mot de passe oublié ?"));
    connect(forgot, &QPushButton::clicked, this, [this] { open(QStringLiteral("/forgot-password")); });
    form->addWidget(forgot, 0, Qt::AlignRight);
    form->addWidget(m_error);
    connect(m_submit, &QPushButton::clicked, this, &LoginScreen::submit);
    form->addWidget(m_submit);
    return card;
}

void LoginScreen::open(const QString &path)
{
    // The page pushed keeps this one below it; its result is not used.
    m_container.read(appRouterProvider)->push(path);
}

void LoginScreen::submit()
{
    if (m_busy)
        return;
    if (!validateFields({{m_identifier, &field_checks::requiredTrimmed}, {m_password, &field_checks::required}}))
        return;
    setBusy(true);
    setError({});
    QPointer<LoginScreen> self(this);
    startUiTask(this,
                signIn(self, m_container.read(authNotifierProvider.notifier()), m_identifier->text().trimmed(),
                       m_password->text()),
                {.clearBusy =
                     [self] {
                         if (self)
                             self->setBusy(false);
                     },
                 .showError =
                     [self](const QString &text) {
                         if (self)
                             self->setError(text);
                     }});
}

QCoro::Task<> LoginScreen::signIn(QPointer<LoginScreen> self, std::shared_ptr<AuthNotifier> notifier,
                                  QString identifier, QString password)
{
    std::optional<Failure> refused;
    try {
        co_await notifier->login(std::move(identifier), std::move(password));
    } catch (const Failure &failure) {
        refused = failure;
    }
    if (!self)
        co_return;
    if (refused)
        self->setError(refused->message());
    self->setBusy(false);
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_submit->setBusy(busy);
}

void LoginScreen::setError(const QString &error)
{
    m_error->setMessage(error);
}

void LoginScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::navyDeep);
    painter.fillRect(rect(), brandGradient(rect()));
}

void LoginScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each circle overlaps its corner by a third of its diameter.
    m_smallGlow->move(width() - kSmallGlow * 2 / 3, -kSmallGlow / 3);
    m_largeGlow->move(-kLargeGlow / 3, height() - kLargeGlow * 2 / 3);
}

} // namespace kelza
