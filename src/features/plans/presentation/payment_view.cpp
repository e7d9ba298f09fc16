#include "features/plans/presentation/payment_view.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/amount_text.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPaymentChoiceBoxAlpha = 28;
constexpr QChar kPaymentNoBreak(0x00A0);

// A name between French guillemets, held to them by no-break spaces so that no line starts or
// ends inside the quotation marks.
QString quoted(const QString &name)
{
    return QStringLiteral("«") + kPaymentNoBreak + name + kPaymentNoBreak + QStringLiteral("»");
}

// An amount kept on one line: its digit groups and its currency joined by no-break spaces (rich
// text turns the narrow one into a plain, breakable space).
QString unbroken(const QString &amount)
{
    QString joined = amount;
    joined.replace(QChar(0x202F), kPaymentNoBreak).replace(u' ', kPaymentNoBreak);
    return joined;
}

// The pale blue box the chosen plan is named in.
class PaymentChoiceBox : public QWidget
{
public:
    explicit PaymentChoiceBox(QWidget *content)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(AppSpacing::sm, AppSpacing::sm, AppSpacing::sm, AppSpacing::sm);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = ui::currentTheme().status.info;
        fill.setAlpha(kPaymentChoiceBoxAlpha);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), AppRadius::md, AppRadius::md);
    }
};

ui::TextStylePicker paymentBodyStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; };
}

StatusBadge *comingSoonBadge()
{
    return new StatusBadge(
        QStringLiteral("Sera bientôt disponible"), [](const ui::ThemeData &t) { return t.status.warning; },
        QStringLiteral("schedule"));
}

} // namespace

PaymentView::PaymentView(const PlanInfo &plan, QWidget *parent)
    : ui::Card(parent)
    , m_tabs(new ui::TabBar)
    , m_sentence(new ui::Label(choiceSentence(plan), paymentBodyStyle()))
{
    setObjectName(QStringLiteral("paymentView"));
    setMaximumWidth(maxWidth);
    setPadding(QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);

    auto *headline = new ui::Label(QStringLiteral("Procéder au paiement"),
                                   [](const ui::ThemeData &t) { return t.textTheme.titleLarge; });
    headline->setAlignment(Qt::AlignCenter);
    column->addWidget(headline);

    m_tabs->setObjectName(QStringLiteral("paymentTabs"));
    for (const QString &name :
         {QStringLiteral("Sank Money"), QStringLiteral("Orange Money"), QStringLiteral("Moov Money")})
        m_tabs->addTab(name);
    column->addWidget(m_tabs);

    m_sentence->setObjectName(QStringLiteral("paymentSentence"));
    m_sentence->setTextFormat(Qt::RichText);
    m_sentence->setMaxLines(0);
    column->addWidget(new PaymentChoiceBox(m_sentence));

    // The views stay in the column, the other two hidden, so that each keeps what was typed.
    m_views = {sankMoney(), comingSoon(QStringLiteral("orangeMoney"), orangeMoneyText(plan)),
               comingSoon(QStringLiteral("moovMoney"),
                          QStringLiteral("Pour générer un code OTP, composez *155# puis suivez les "
                                         "instructions pour le paiement par mobile."))};
    for (QWidget *view : m_views)
        column->addWidget(view);
    showTab(0);
    connect(m_tabs, &QTabBar::currentChanged, this, &PaymentView::showTab);
}

QString PaymentView::choiceSentence(const PlanInfo &plan)
{
    return QStringLiteral("Vous avez choisi le plan de l'abonnement <b>%1</b> pour un prix de <b>%2</b>. Veuillez "
                          "procéder aux étapes suivantes pour effectuer le paiement et ainsi valider cet abonnement.")
        .arg(plan.nom.toHtmlEscaped(), unbroken(priceLabel(plan)).toHtmlEscaped());
}

QString PaymentView::orangeMoneyText(const PlanInfo &plan)
{
    return QStringLiteral("Pour obtenir un code OTP, tapez *144*4*6*") + roundedAmountDigits(plan.prix) +
        QStringLiteral("# puis choisissez ") + quoted(QStringLiteral("Paiement marchand")) + u'.';
}

QWidget *PaymentView::sankMoney()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("sankMoney"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::form);
    auto *intro = new ui::Label(QStringLiteral("Pour obtenir un code OTP, saisissez votre numéro de téléphone ayant un "
                                               "compte Sank Money puis appuyez sur ") +
                                    quoted(QStringLiteral("Générer OTP")) + u'.',
                                paymentBodyStyle());
    intro->setObjectName(QStringLiteral("sankMoneyIntro"));
    intro->setMaxLines(0);
    column->addWidget(intro);

    m_number = new ui::TextField(QStringLiteral("Numéro Sank Money"));
    m_number->setObjectName(QStringLiteral("sankMoneyNumber"));
    m_number->setHint(QStringLiteral("Votre numéro de téléphone Sank Money"));
    m_number->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_number);

    auto *codeRow = new QHBoxLayout;
    codeRow->setSpacing(AppSpacing::sm);
    m_code = new ui::TextField(QStringLiteral("Code OTP"));
    m_code->setObjectName(QStringLiteral("sankMoneyCode"));
    m_code->setHint(QStringLiteral("Le code OTP reçu par SMS"));
    codeRow->addWidget(m_code, 1);
    m_otp = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Générer OTP"));
    m_otp->setObjectName(QStringLiteral("generateOtp"));
    codeRow->addWidget(m_otp, 0, Qt::AlignVCenter);
    column->addLayout(codeRow);

    m_pay = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Payer avec Sank Money"));
    m_pay->setObjectName(QStringLiteral("payWithSankMoney"));
    m_pay->setColors({.background = [](const ui::ThemeData &t) { return t.status.ink; },
                      .foreground = [](const ui::ThemeData &t) { return t.brand.onGradient; }});
    column->addWidget(m_pay);

    connect(m_otp, &QPushButton::clicked, this, &PaymentView::explainUnavailable);
    connect(m_pay, &QPushButton::clicked, this, &PaymentView::explainUnavailable);
    return view;
}

QWidget *PaymentView::comingSoon(const QString &objectName, const QString &text)
{
    auto *view = new QWidget;
    view->setObjectName(objectName);
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    auto *label = new ui::Label(text, paymentBodyStyle());
    label->setObjectName(objectName + QStringLiteral("Text"));
    label->setAlignment(Qt::AlignCenter);
    label->setMaxLines(0);
    column->addWidget(label);
    column->addWidget(comingSoonBadge(), 0, Qt::AlignHCenter);
    return view;
}

QWidget *PaymentView::currentTabView() const
{
    return m_views.value(m_tabs->currentIndex());
}

void PaymentView::showTab(int index)
{
    for (qsizetype i = 0; i < m_views.size(); ++i)
        m_views.at(i)->setVisible(i == index);
    // The wrapped texts ask their height again for the new content.
    layout()->invalidate();
    updateGeometry();
}

void PaymentView::explainUnavailable()
{
    ui::showSnack(this, QStringLiteral("Le paiement en ligne n'est pas encore activé sur cette version."));
}

} // namespace kelza
