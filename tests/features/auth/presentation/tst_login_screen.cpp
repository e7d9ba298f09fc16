#include "sign_in_fixture.h"

#include "features/auth/presentation/forgot_password_screen.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "platform/ui/label.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kIdentifier = QStringLiteral("Email ou téléphone");
const QString kPassword = QStringLiteral("Mot de passe");
const QString kSignIn = QStringLiteral("Se connecter");

const char kSignInAnswer[] = R"({"token":"t-1","user":{"id":5,"email":"awa@club.fr","telephone":"0700"}})";

} // namespace

class TestLoginScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SignInFixture::prepare(); }
    void init();
    void cleanup() { m_f.reset(); }

    void refusesMissingValuesWithoutSending_data();
    void refusesMissingValuesWithoutSending();
    void sendsTheTrimmedIdentifierAndThePasswordAsTyped();
    void refusalShowsTheServersMessageInRed();
    void enterSubmitsOnceWhileBusy();
    void nextAttemptClearsThePreviousError();
    void successLeavesForHomeThroughTheGuard();
    void eyeTogglesOnlyWhetherThePasswordIsHidden();
    void linksOpenSignUpAndRecoveryOverSignIn();
    void showsTheEmblem();
    void firstFieldHasFocusAndEnterSubmitsFromAnyField_data();
    void firstFieldHasFocusAndEnterSubmitsFromAnyField();
    void errorLineMovesNothing();

private:
    LoginScreen *screen() const { return m_f->shown<LoginScreen>(); }
    ui::TextField *field(const QString &label) const { return fieldOf(screen(), label); }
    void fill(const QString &identifier, const QString &password);

    std::unique_ptr<SignInFixture> m_f;
};

void TestLoginScreen::init()
{
    m_f = std::make_unique<SignInFixture>();
    QTRY_COMPARE(m_f->router->location(), QStringLiteral("/login"));
    QVERIFY(screen());
}

void TestLoginScreen::firstFieldHasFocusAndEnterSubmitsFromAnyField_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("identifier") << kIdentifier;
    QTest::newRow("password") << kPassword;
}

void TestLoginScreen::firstFieldHasFocusAndEnterSubmitsFromAnyField()
{
    QFETCH(QString, label);
    QVERIFY(hasFocus(screen(), field(kIdentifier)));
    m_f->auth.server.setRoute("POST", kLoginPath,
                              ScriptedResponse::json(422, R"({"message":"Identifiants incorrects"})"));
    fill(QStringLiteral("awa@club.fr"), QStringLiteral("secret"));
    pressEnter(field(label));
    QTRY_COMPARE(m_f->auth.server.requestsTo(kLoginPath).size(), 1);
    QTRY_VERIFY(!screen()->isBusy());
}

// The field errors and the refusal take space kept for them: the fields and the button
// under the pointer stay in place.
void TestLoginScreen::errorLineMovesNothing()
{
    m_f->auth.server.setRoute("POST", kLoginPath,
                              ScriptedResponse::json(422, R"({"message":"Identifiants incorrects"})"));
    ui::Button *submit = buttonOf(screen(), kSignIn);
    const auto place = [this, submit] {
        return QList<QPoint>{field(kIdentifier)->mapTo(screen(), QPoint()), submit->mapTo(screen(), QPoint())};
    };
    const QList<QPoint> before = place();
    submit->click(); // both fields missing
    QVERIFY(field(kIdentifier)->hasError());
    QCoreApplication::processEvents();
    QCOMPARE(place(), before);
    fill(QStringLiteral("awa@club.fr"), QStringLiteral("wrong"));
    submit->click();
    QTRY_VERIFY(labelOf(screen(), QStringLiteral("Identifiants incorrects")));
    QTRY_VERIFY(!screen()->isBusy());
    QCOMPARE(place(), before);
}

void TestLoginScreen::fill(const QString &identifier, const QString &password)
{
    typeInto(field(kIdentifier), identifier);
    typeInto(field(kPassword), password);
}

void TestLoginScreen::refusesMissingValuesWithoutSending_data()
{
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("identifierError");
    QTest::addColumn<QString>("passwordError");
    const QString required = QStringLiteral("Champ requis");
    QTest::newRow("identifier of blanks") << "   "
                                          << "secret" << required << "";
    QTest::newRow("empty password") << "awa@club.fr"
                                    << ""
                                    << "" << required;
    QTest::newRow("both empty") << ""
                                << "" << required << required;
}

void TestLoginScreen::refusesMissingValuesWithoutSending()
{
    QFETCH(QString, identifier);
    QFETCH(QString, password);
    QFETCH(QString, identifierError);
    QFETCH(QString, passwordError);
    fill(identifier, password);
    // Nothing is checked while typing.
    QVERIFY(!field(kIdentifier)->hasError());
    QVERIFY(!field(kPassword)->hasError());

    buttonOf(screen(), kSignIn)->click();
    QCOMPARE(field(kIdentifier)->errorText(), identifierError);
    QCOMPARE(field(kPassword)->errorText(), passwordError);
    QVERIFY(!screen()->isBusy());
    QTest::qWait(0);
    QVERIFY(m_f->auth.server.requestsTo(kLoginPath).isEmpty());
}

void TestLoginScreen::sendsTheTrimmedIdentifierAndThePasswordAsTyped()
{
    m_f->auth.server.setRoute("POST", kLoginPath, ScriptedResponse::json(200, kSignInAnswer));
    fill(QStringLiteral("  awa@club.fr "), QStringLiteral("   "));
    buttonOf(screen(), kSignIn)->click();
    QTRY_COMPARE(m_f->auth.server.requestsTo(kLoginPath).size(), 1);
    const boost::json::value body = m_f->auth.server.requestsTo(kLoginPath).constFirst().jsonBody();
    QCOMPARE(body, boost::json::value({{"EmailOuTelephone", "awa@club.fr"}, {"pass", "   "}}));
    QTRY_VERIFY(signedInUser(m_f->state()));
}

void TestLoginScreen::refusalShowsTheServersMessageInRed()
{
    m_f->auth.server.setRoute("POST", kLoginPath,
                              ScriptedResponse::json(422, R"({"message":"Identifiants incorrects"})"));
    fill(QStringLiteral("awa@club.fr"), QStringLiteral("wrong"));
    buttonOf(screen(), kSignIn)->click();
    QVERIFY(screen()->isBusy());
    QTRY_VERIFY(!screen()->isBusy());

    QLabel *error = labelOf(screen(), QStringLiteral("Identifiants incorrects"));
    QVERIFY(error);
    QVERIFY(qobject_cast<ui::Label *>(error));
    QCOMPARE(qobject_cast<ui::Label *>(error)->shownStyle().color, AppColors::danger);
    QCOMPARE(error->textFormat(), Qt::PlainText);
    QVERIFY(buttonOf(screen(), kSignIn)->isEnabled());
    QCOMPARE(m_f->state(), AuthUnauthenticated::instance());
    QCOMPARE(m_f->router->location(), QStringLiteral("/login"));
}

void TestLoginScreen::enterSubmitsOnceWhileBusy()
{
    m_f->auth.server.setRoute("POST", kLoginPath,
                              ScriptedResponse::json(422, R"({"message":"Identifiants incorrects"})"));
    fill(QStringLiteral("awa@club.fr"), QStringLiteral("secret"));
    QTest::keyClick(field(kPassword)->lineEdit(), Qt::Key_Return);
    QVERIFY(screen()->isBusy());
    QVERIFY(!buttonOf(screen(), kSignIn)->isEnabled());
    QTest::keyClick(field(kPassword)->lineEdit(), Qt::Key_Return);
    buttonOf(screen(), kSignIn)->click();
    QTRY_VERIFY(!screen()->isBusy());
    QCOMPARE(m_f->auth.server.requestsTo(kLoginPath).size(), 1);
}

void TestLoginScreen::nextAttemptClearsThePreviousError()
{
    m_f->auth.server.setRoute("POST", kLoginPath,
                              ScriptedResponse::json(422, R"({"message":"Identifiants incorrects"})"));
    fill(QStringLiteral("awa@club.fr"), QStringLiteral("wrong"));
    buttonOf(screen(), kSignIn)->click();
    QTRY_VERIFY(labelOf(screen(), QStringLiteral("Identifiants incorrects")));

    m_f->auth.server.setRoute("POST", kLoginPath, ScriptedResponse::json(423, R"({"message":"Compte bloqué"})"));
    buttonOf(screen(), kSignIn)->click();
    QVERIFY(!labelOf(screen(), QStringLiteral("Identifiants incorrects")));
    QTRY_VERIFY(labelOf(screen(), QStringLiteral("Compte bloqué")));
    QCOMPARE(m_f->auth.server.requestsTo(kLoginPath).size(), 2);
}

void TestLoginScreen::successLeavesForHomeThroughTheGuard()
{
    m_f->auth.server.setRoute("POST", kLoginPath, ScriptedResponse::json(200, kSignInAnswer));
    fill(QStringLiteral("awa@club.fr"), QStringLiteral("secret"));
    QPointer<LoginScreen> page = screen();
    buttonOf(page, kSignIn)->click();
    QTRY_COMPARE(m_f->router->location(), QStringLiteral("/"));
    QVERIFY(signedInUser(m_f->state()));
    QCOMPARE(m_f->auth.credentials->entries().value(QStringLiteral("access_token")), QStringLiteral("t-1"));
    QVERIFY(!m_f->shown<LoginScreen>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!page);
}

void TestLoginScreen::eyeTogglesOnlyWhetherThePasswordIsHidden()
{
    ui::TextField *password = field(kPassword);
    typeInto(password, QStringLiteral("se cret"));
    QCOMPARE(password->lineEdit()->echoMode(), QLineEdit::Password);
    ui::Button *eye = password->findChild<ui::Button *>();
    QVERIFY(eye);
    QCOMPARE(eye->toolTip(), QStringLiteral("Afficher le mot de passe"));
    eye->click();
    QCOMPARE(password->lineEdit()->echoMode(), QLineEdit::Normal);
    QCOMPARE(eye->toolTip(), QStringLiteral("Masquer le mot de passe"));
    QCOMPARE(password->text(), QStringLiteral("se cret"));
    eye->click();
    QCOMPARE(password->lineEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(password->text(), QStringLiteral("se cret"));
}

void TestLoginScreen::linksOpenSignUpAndRecoveryOverSignIn()
{
    QPointer<LoginScreen> login = screen();
    buttonOf(login, QStringLiteral("Créer un compte"))->click();
    QCOMPARE(m_f->router->location(), QStringLiteral("/register"));
    QVERIFY(m_f->shown<RegisterScreen>());
    QVERIFY(m_f->router->pop());
    QCOMPARE(m_f->router->location(), QStringLiteral("/login"));
    QCOMPARE(screen(), login.data());

    buttonOf(login, QStringLiteral("Mot de passe oublié ?"))->click();
    QCOMPARE(m_f->router->location(), QStringLiteral("/forgot-password"));
    QVERIFY(m_f->shown<ForgotPasswordScreen>());
    buttonOf(m_f->shown<ForgotPasswordScreen>(), QString())->click(); // the back arrow
    QCOMPARE(m_f->router->location(), QStringLiteral("/login"));
    QCOMPARE(screen(), login.data());
}

void TestLoginScreen::showsTheEmblem()
{
    bool shown = false;
    for (const QLabel *label : screen()->findChildren<QLabel *>()) {
        const QPixmap pixmap = label->pixmap();
        if (!pixmap.isNull() && qRound(pixmap.height() / pixmap.devicePixelRatio()) == 84)
            shown = true;
    }
    QVERIFY(shown);
}

KELZA_TEST_MAIN(TestLoginScreen)
#include "tst_login_screen.moc"
