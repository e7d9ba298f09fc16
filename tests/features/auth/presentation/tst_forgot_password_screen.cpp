#include "sign_in_fixture.h"

#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "platform/ui/label.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kForgotPath = QStringLiteral("/api/auth/forgot-password");
const QString kResetPath = QStringLiteral("/api/auth/reset-password");
const QString kForgotPasswordIdentifier = QStringLiteral("Email ou téléphone");
const QString kCode = QStringLiteral("Code de vérification");
const QString kNewPassword = QStringLiteral("Nouveau mot de passe");
const QString kSendCode = QStringLiteral("Envoyer le code");
const QString kReset = QStringLiteral("Réinitialiser le mot de passe");
const QString kCodeSent = QStringLiteral("Un code de vérification vous a été envoyé.");
const QString kDone = QStringLiteral("Mot de passe réinitialisé, vous pouvez vous connecter.");

} // namespace

class TestForgotPasswordScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SignInFixture::prepare(); }
    void init();
    void cleanup() { m_f.reset(); }

    void blankIdentifierIsRefusedWithoutSending();
    void sentCodeLocksTheIdentifier();
    void refusedRequestStaysOnTheFirstStep();
    void resetFormIsCheckedBeforeSending_data();
    void resetFormIsCheckedBeforeSending();
    void refusedResetStaysOnTheSecondStep();
    void successClosesThePageAndTellsTheSignInPage();
    void firstFieldHasFocusAndEnterSubmitsEachStep();

private:
    ForgotPasswordScreen *screen() const { return m_f->shown<ForgotPasswordScreen>(); }
    ui::TextField *field(const QString &label) const { return fieldOf(screen(), label); }
    void reachSecondStep();

    std::unique_ptr<SignInFixture> m_f;
};

void TestForgotPasswordScreen::init()
{
    m_f = std::make_unique<SignInFixture>();
    QTRY_COMPARE(m_f->router->location(), QStringLiteral("/login"));
    Navigation(m_f->container).open(QStringLiteral("/forgot-password"));
    QVERIFY(screen());
    QVERIFY(labelOf(screen(), QStringLiteral("Mot de passe oublié")));
}

void TestForgotPasswordScreen::firstFieldHasFocusAndEnterSubmitsEachStep()
{
    QVERIFY(hasFocus(screen(), field(kForgotPasswordIdentifier)));
    m_f->auth.server.setRoute("POST", kForgotPath, ScriptedResponse::json(200, R"({"otp":"918273"})"));
    typeInto(field(kForgotPasswordIdentifier), QStringLiteral("awa@club.fr"));
    pressEnter(field(kForgotPasswordIdentifier));
    QTRY_VERIFY(screen()->codeSent());
    QTRY_VERIFY(!screen()->isBusy());
    // The identifier is locked: the focus moves to the code.
    QVERIFY(!field(kForgotPasswordIdentifier)->isEnabled());
    QVERIFY(hasFocus(screen(), field(kCode)));

    m_f->auth.server.setRoute("POST", kResetPath, ScriptedResponse::json(422, R"({"message":"Code invalide"})"));
    typeInto(field(kCode), QStringLiteral("918273"));
    typeInto(field(kNewPassword), QStringLiteral("secret7"));
    pressEnter(field(kNewPassword));
    QTRY_COMPARE(m_f->auth.server.requestsTo(kResetPath).size(), 1);
    QTRY_VERIFY(!screen()->isBusy());
}

void TestForgotPasswordScreen::reachSecondStep()
{
    m_f->auth.server.setRoute("POST", kForgotPath, ScriptedResponse::json(200, R"({"otp":"918273"})"));
    typeInto(field(kForgotPasswordIdentifier), QStringLiteral("  awa@club.fr "));
    buttonOf(screen(), kSendCode)->click();
    QTRY_VERIFY(screen()->codeSent());
    QTRY_VERIFY(!screen()->isBusy());
}

void TestForgotPasswordScreen::blankIdentifierIsRefusedWithoutSending()
{
    typeInto(field(kForgotPasswordIdentifier), QStringLiteral("   "));
    QVERIFY(!field(kCode));
    QVERIFY(!field(kNewPassword));
    buttonOf(screen(), kSendCode)->click();
    QVERIFY(labelOf(screen(), QStringLiteral("Renseignez votre email ou téléphone.")));
    QVERIFY(buttonOf(screen(), kSendCode));
    QVERIFY(!screen()->isBusy());
    QTest::qWait(0);
    QVERIFY(m_f->auth.server.requestsTo(kForgotPath).isEmpty());
}

void TestForgotPasswordScreen::sentCodeLocksTheIdentifier()
{
    reachSecondStep();
    QCOMPARE(m_f->auth.server.requestsTo(kForgotPath).constFirst().jsonBody(),
             boost::json::value({{"email_ou_telephone", "awa@club.fr"}}));
    QVERIFY(!field(kForgotPasswordIdentifier)->isEnabled());
    QVERIFY(field(kCode));
    QVERIFY(field(kNewPassword));
    QCOMPARE(field(kNewPassword)->lineEdit()->echoMode(), QLineEdit::Password);
    QVERIFY(buttonOf(screen(), kReset));
    QLabel *information = labelOf(screen(), kCodeSent);
    QVERIFY(information);
    QVERIFY(qobject_cast<ui::Label *>(information));
    QCOMPARE(qobject_cast<ui::Label *>(information)->shownStyle().color, AppColors::success);
    // The code the server returned is shown nowhere.
    QVERIFY(!labelOf(screen(), QStringLiteral("918273")));
    QVERIFY(field(kCode)->text().isEmpty());
}

void TestForgotPasswordScreen::refusedRequestStaysOnTheFirstStep()
{
    m_f->auth.server.setRoute("POST", kForgotPath, ScriptedResponse::json(404, R"({"message":"Aucun compte trouvé"})"));
    typeInto(field(kForgotPasswordIdentifier), QStringLiteral("inconnu@club.fr"));
    buttonOf(screen(), kSendCode)->click();
    QVERIFY(screen()->isBusy());
    QTRY_VERIFY(!screen()->isBusy());
    QVERIFY(labelOf(screen(), QStringLiteral("Aucun compte trouvé")));
    QVERIFY(!screen()->codeSent());
    QVERIFY(field(kForgotPasswordIdentifier)->isEnabled());
    QVERIFY(buttonOf(screen(), kSendCode));
}

void TestForgotPasswordScreen::resetFormIsCheckedBeforeSending_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("codeError");
    QTest::addColumn<QString>("passwordError");
    QTest::newRow("5-character password") << "123456"
                                          << "abcde"
                                          << ""
                                          << "6 caractères minimum";
    QTest::newRow("code of blanks") << "   "
                                    << "abcdef"
                                    << "Champ requis"
                                    << "";
}

void TestForgotPasswordScreen::resetFormIsCheckedBeforeSending()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, codeError);
    QFETCH(QString, passwordError);
    reachSecondStep();
    typeInto(field(kCode), code);
    typeInto(field(kNewPassword), password);
    QVERIFY(!field(kNewPassword)->hasError());
    buttonOf(screen(), kReset)->click();
    QCOMPARE(field(kCode)->errorText(), codeError);
    QCOMPARE(field(kNewPassword)->errorText(), passwordError);
    QTest::qWait(0);
    QVERIFY(m_f->auth.server.requestsTo(kResetPath).isEmpty());
}

void TestForgotPasswordScreen::refusedResetStaysOnTheSecondStep()
{
    reachSecondStep();
    m_f->auth.server.setRoute("POST", kResetPath, ScriptedResponse::json(422, R"({"message":"Code expiré"})"));
    typeInto(field(kCode), QStringLiteral(" 111111 "));
    typeInto(field(kNewPassword), QStringLiteral("nouveau "));
    buttonOf(screen(), kReset)->click();
    QTRY_VERIFY(labelOf(screen(), QStringLiteral("Code expiré")));
    QVERIFY(!screen()->isBusy());
    QCOMPARE(m_f->router->location(), QStringLiteral("/forgot-password"));
    QVERIFY(!field(kForgotPasswordIdentifier)->isEnabled());
    QVERIFY(labelOf(screen(), kCodeSent));
    QVERIFY(buttonOf(screen(), kReset));
}

void TestForgotPasswordScreen::successClosesThePageAndTellsTheSignInPage()
{
    reachSecondStep();
    m_f->auth.server.setRoute("POST", kResetPath, ScriptedResponse::json(200, R"({"message":"ok"})"));
    typeInto(field(kCode), QStringLiteral(" 918273 "));
    typeInto(field(kNewPassword), QStringLiteral(" nouveau"));
    QPointer<ForgotPasswordScreen> page = screen();
    buttonOf(page, kReset)->click();
    QTRY_COMPARE(m_f->router->location(), QStringLiteral("/login"));
    QCOMPARE(
        m_f->auth.server.requestsTo(kResetPath).constFirst().jsonBody(),
        boost::json::value({{"email_ou_telephone", "awa@club.fr"}, {"otp", "918273"}, {"new_password", " nouveau"}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!page);

    LoginScreen *login = m_f->shown<LoginScreen>();
    QVERIFY(login);
    QCOMPARE(snackMessage(login), kDone);
    QVERIFY(ui::SnackBarHost::of(login)->current()->isVisible());
    QVERIFY(m_f->auth.credentials->entries().isEmpty());
    QCOMPARE(m_f->state(), AuthUnauthenticated::instance());
}

KELZA_TEST_MAIN(TestForgotPasswordScreen)
#include "tst_forgot_password_screen.moc"
