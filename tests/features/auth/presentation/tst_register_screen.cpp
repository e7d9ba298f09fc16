#include "sign_in_fixture.h"

#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/register_screen.h"
#include "platform/ui/selection_controls.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kRegisterPath = QStringLiteral("/api/auth/register");
const QString kResendPath = QStringLiteral("/api/auth/resend-otp");
const QString kVerifyPath = QStringLiteral("/api/auth/verify-phone");
const QString kCreate = QStringLiteral("Créer mon compte");
const QString kVerify = QStringLiteral("Vérifier et continuer");
const QString kResend = QStringLiteral("Renvoyer le code");
const QString kRegisterCode = QStringLiteral("Code de vérification");

// The server writes the telephone in its own form.
const char kPendingAnswer[] =
    R"({"token":"pending-token","user":{"id":9,"nom":"Koné","prenoms":"Awa","email":"a@","telephone":"+225 07 00 00 00"}})";

struct Form
{
    QString prenoms = QStringLiteral("Awa");
    QString nom = QStringLiteral("Koné");
    QString email = QStringLiteral("a@");
    QString telephone = QStringLiteral(" 0700000000 ");
    QString password = QStringLiteral("abc de");
    QString confirmation = QStringLiteral("abc de");
    bool terms = true;
};

} // namespace

Q_DECLARE_METATYPE(Form)

class TestRegisterScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SignInFixture::prepare(); }
    void init();
    void cleanup() { m_f.reset(); }

    void refusesAnInvalidFormWithoutSending_data();
    void refusesAnInvalidFormWithoutSending();
    void pendingAccountAsksForTheCodeOfTheServersTelephone();
    void codeMustHaveSixDigits();
    void refusedCodeKeepsThePendingAccount();
    void resendSendsANewCode();
    void verifiedCodeSignsInThroughTheGuard();
    void refusedSignUpStaysOnTheForm();
    void refusedFieldsShowUnderTheirFields();
    void textsPastTheServersLimitsAreKeptAndRefused();
    void firstFieldHasFocusAndEnterSubmitsEachStep();

private:
    RegisterScreen *screen() const { return m_f->shown<RegisterScreen>(); }
    ui::TextField *field(const QString &label) const { return fieldOf(screen(), label); }
    void fill(const Form &form);
    void reachCodeStep();
    bool nothingStored() const;

    std::unique_ptr<SignInFixture> m_f;
};

void TestRegisterScreen::init()
{
    m_f = std::make_unique<SignInFixture>();
    QTRY_COMPARE(m_f->router->location(), QStringLiteral("/login"));
    Navigation(m_f->container).open(QStringLiteral("/register"));
    QVERIFY(screen());
    QCOMPARE(m_f->router->location(), QStringLiteral("/register"));
}

void TestRegisterScreen::firstFieldHasFocusAndEnterSubmitsEachStep()
{
    QVERIFY(hasFocus(screen(), field(QStringLiteral("Prénoms"))));
    m_f->auth.server.setRoute("POST", kRegisterPath, ScriptedResponse::json(201, kPendingAnswer));
    m_f->auth.server.setRoute("POST", kResendPath, ScriptedResponse::json(200, R"({"otp":"123456"})"));
    fill(Form());
    pressEnter(field(QStringLiteral("Email")));
    QTRY_VERIFY(screen()->showsCodeStep());
    QTRY_VERIFY(!screen()->isBusy());
    QVERIFY(hasFocus(screen(), field(kRegisterCode)));

    m_f->auth.server.setRoute("POST", kVerifyPath, ScriptedResponse::json(422, R"({"message":"Code invalide"})"));
    typeInto(field(kRegisterCode), QStringLiteral("123456"));
    pressEnter(field(kRegisterCode));
    QTRY_COMPARE(m_f->auth.server.requestsTo(kVerifyPath).size(), 1);
    QTRY_VERIFY(!screen()->isBusy());
}

void TestRegisterScreen::fill(const Form &form)
{
    typeInto(field(QStringLiteral("Prénoms")), form.prenoms);
    typeInto(field(QStringLiteral("Nom")), form.nom);
    typeInto(field(QStringLiteral("Email")), form.email);
    typeInto(field(QStringLiteral("Téléphone")), form.telephone);
    typeInto(field(QStringLiteral("Mot de passe")), form.password);
    typeInto(field(QStringLiteral("Confirmer le mot de passe")), form.confirmation);
    screen()->findChild<ui::CheckBox *>()->setChecked(form.terms);
}

bool TestRegisterScreen::nothingStored() const
{
    return m_f->auth.credentials->entries().isEmpty() && m_f->auth.preferences.keys().isEmpty() &&
        m_f->state() == AuthUnauthenticated::instance();
}

void TestRegisterScreen::reachCodeStep()
{
    m_f->auth.server.setRoute("POST", kRegisterPath, ScriptedResponse::json(201, kPendingAnswer));
    m_f->auth.server.setRoute("POST", kResendPath, ScriptedResponse::json(200, R"({"otp":"123456"})"));
    fill(Form());
    buttonOf(screen(), kCreate)->click();
    QTRY_VERIFY(!screen()->isBusy());
    QVERIFY(screen()->showsCodeStep());
}

void TestRegisterScreen::refusesAnInvalidFormWithoutSending_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("fieldError");
    QTest::addColumn<QString>("error");
    const QString none;
    Form form;
    form.prenoms = QStringLiteral("  ");
    QTest::newRow("prénoms of blanks") << form << "Prénoms"
                                       << "Champ requis" << none;
    form = Form();
    form.email = QStringLiteral("awa.club.fr");
    QTest::newRow("e-mail without at-sign") << form << "Email"
                                            << "Email invalide" << none;
    form = Form();
    form.email.clear();
    QTest::newRow("empty e-mail") << form << "Email"
                                  << "Email invalide" << none;
    form = Form();
    form.password = form.confirmation = QStringLiteral("abcde");
    QTest::newRow("five characters") << form << "Mot de passe"
                                     << "6 caractères minimum" << none;
    form = Form();
    form.confirmation = QStringLiteral("abc de ");
    QTest::newRow("confirmation with a trailing blank") << form << "Confirmer le mot de passe"
                                                        << "Les mots de passe ne correspondent pas" << none;
    // An empty confirmation is a field left out, not one that differs.
    form = Form();
    form.confirmation.clear();
    QTest::newRow("empty confirmation") << form << "Confirmer le mot de passe"
                                        << "Champ requis" << none;
    form.password.clear();
    QTest::newRow("empty confirmation of an empty password") << form << "Confirmer le mot de passe"
                                                             << "Champ requis" << none;
    form = Form();
    form.terms = false;
    QTest::newRow("terms unticked") << form << "Email"
                                    << ""
                                    << "Vous devez accepter les conditions d'utilisation.";
    form.nom.clear();
    QTest::newRow("terms checked after the fields") << form << "Nom"
                                                    << "Champ requis" << none;
}

void TestRegisterScreen::refusesAnInvalidFormWithoutSending()
{
    QFETCH(Form, form);
    QFETCH(QString, label);
    QFETCH(QString, fieldError);
    QFETCH(QString, error);
    fill(form);
    buttonOf(screen(), kCreate)->click();
    QCOMPARE(field(label)->errorText(), fieldError);
    if (error.isEmpty())
        QVERIFY(!labelOf(screen(), QStringLiteral("Vous devez accepter les conditions d'utilisation.")));
    else
        QVERIFY(labelOf(screen(), error));
    QVERIFY(!screen()->isBusy());
    QTest::qWait(0);
    QVERIFY(m_f->auth.server.requestsTo(kRegisterPath).isEmpty());

    // What the user corrects loses its message at once.
    QTest::keyClicks(field(label)->lineEdit(), QStringLiteral("x"));
    QCOMPARE(field(label)->errorText(), QString());
    screen()->findChild<QCheckBox *>()->setChecked(true);
    QVERIFY(!labelOf(screen(), RegisterScreen::termsMessage));
}

void TestRegisterScreen::pendingAccountAsksForTheCodeOfTheServersTelephone()
{
    m_f->auth.server.setRoute("POST", kRegisterPath, ScriptedResponse::json(201, kPendingAnswer));
    m_f->auth.server.setRoute("POST", kResendPath, ScriptedResponse::json(200, R"({"otp":"123456"})"));
    fill(Form());
    buttonOf(screen(), kCreate)->click();
    QVERIFY(screen()->isBusy());
    QTRY_VERIFY(!screen()->isBusy());

    const auto registers = m_f->auth.server.requestsTo(kRegisterPath);
    QCOMPARE(registers.size(), 1);
    QCOMPARE(
        registers.constFirst().jsonBody(),
        boost::json::value(
            {{"nom", "Koné"}, {"prenoms", "Awa"}, {"email", "a@"}, {"telephone", "0700000000"}, {"pass", "abc de"}}));
    const auto resends = m_f->auth.server.requestsTo(kResendPath);
    QCOMPARE(resends.size(), 1);
    QCOMPARE(resends.constFirst().jsonBody(), boost::json::value({{"telephone", "+225 07 00 00 00"}}));

    QVERIFY(screen()->showsCodeStep());
    QVERIFY(labelOf(screen(), QStringLiteral("Confirmez votre numéro")));
    QVERIFY(labelOf(screen(), QStringLiteral("Vérification du téléphone")));
    QVERIFY(labelOf(screen(), QStringLiteral("Un code de vérification a été envoyé au +225 07 00 00 00.")));
    QVERIFY(!labelOf(screen(), QStringLiteral("123456")));
    QVERIFY(nothingStored());
}

void TestRegisterScreen::codeMustHaveSixDigits()
{
    reachCodeStep();
    ui::TextField *code = field(kRegisterCode);
    QTest::keyClicks(code->lineEdit(), QStringLiteral("12a345"));
    QCOMPARE(code->text(), QStringLiteral("12345"));
    buttonOf(screen(), kVerify)->click();
    QVERIFY(labelOf(screen(), QStringLiteral("Saisissez le code à 6 chiffres.")));
    QVERIFY(!screen()->isBusy());

    QTest::keyClicks(code->lineEdit(), QStringLiteral("67"));
    QCOMPARE(code->text(), QStringLiteral("123456"));
    QTest::qWait(0);
    QVERIFY(m_f->auth.server.requestsTo(kVerifyPath).isEmpty());
}

void TestRegisterScreen::refusedCodeKeepsThePendingAccount()
{
    reachCodeStep();
    m_f->auth.server.setRoute("POST", kVerifyPath, ScriptedResponse::json(422, R"({"message":"Code invalide"})"));
    QTest::keyClicks(field(kRegisterCode)->lineEdit(), QStringLiteral("654321"));
    buttonOf(screen(), kVerify)->click();
    QVERIFY(!buttonOf(screen(), kResend)->isEnabled());
    QTRY_VERIFY(!screen()->isBusy());

    QVERIFY(labelOf(screen(), QStringLiteral("Code invalide")));
    QVERIFY(screen()->showsCodeStep());
    QCOMPARE(m_f->auth.server.requestsTo(kVerifyPath).constFirst().jsonBody(),
             boost::json::value({{"telephone", "+225 07 00 00 00"}, {"otp", "654321"}}));
    QVERIFY(nothingStored());
    QCOMPARE(m_f->router->location(), QStringLiteral("/register"));
}

void TestRegisterScreen::resendSendsANewCode()
{
    reachCodeStep();
    m_f->auth.server.clearRequests();
    buttonOf(screen(), kResend)->click();
    QVERIFY(!buttonOf(screen(), kResend)->isEnabled());
    QTRY_VERIFY(!screen()->isBusy());
    QVERIFY(labelOf(screen(), QStringLiteral("Un nouveau code a été envoyé.")));
    QCOMPARE(m_f->auth.server.requestsTo(kResendPath).size(), 1);
    QCOMPARE(m_f->auth.server.requestsTo(kResendPath).constFirst().jsonBody(),
             boost::json::value({{"telephone", "+225 07 00 00 00"}}));

    m_f->auth.server.setRoute("POST", kResendPath, ScriptedResponse::json(429, R"({"message":"Trop de demandes"})"));
    buttonOf(screen(), kResend)->click();
    QTRY_VERIFY(labelOf(screen(), QStringLiteral("Trop de demandes")));
    QVERIFY(screen()->showsCodeStep());
}

void TestRegisterScreen::verifiedCodeSignsInThroughTheGuard()
{
    reachCodeStep();
    m_f->auth.server.setRoute("POST", kVerifyPath, ScriptedResponse::json(200, R"({"message":"ok"})"));
    QTest::keyClicks(field(kRegisterCode)->lineEdit(), QStringLiteral("123456"));
    QTest::keyClick(field(kRegisterCode)->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(m_f->router->location(), QStringLiteral("/"));
    const AppUser *user = signedInUser(m_f->state());
    QVERIFY(user);
    QCOMPARE(user->id, 9);
    QCOMPARE(m_f->auth.credentials->entries().value(QStringLiteral("access_token")), QStringLiteral("pending-token"));
    QVERIFY(!m_f->shown<RegisterScreen>());
    QVERIFY(!m_f->shown<LoginScreen>());
}

void TestRegisterScreen::refusedSignUpStaysOnTheForm()
{
    m_f->auth.server.setRoute("POST", kRegisterPath,
                              ScriptedResponse::json(422, R"({"message":"Cet email est déjà utilisé"})"));
    fill(Form());
    buttonOf(screen(), kCreate)->click();
    QTRY_VERIFY(!screen()->isBusy());
    QVERIFY(labelOf(screen(), QStringLiteral("Cet email est déjà utilisé")));
    QVERIFY(!screen()->showsCodeStep());
    QVERIFY(labelOf(screen(), QStringLiteral("Créer un compte")));
    QVERIFY(m_f->auth.server.requestsTo(kResendPath).isEmpty());
    QVERIFY(nothingStored());
}

// Each message of the server goes under the field it names, the first of them takes the focus
// and the form's own line stays empty.
void TestRegisterScreen::refusedFieldsShowUnderTheirFields()
{
    m_f->auth.server.setRoute("POST", kRegisterPath,
                              ScriptedResponse::json(422, R"({"message":"Ce numéro de téléphone est déjà utilisé.",
            "errors":{"telephone":["Ce numéro de téléphone est déjà utilisé."],
                      "email":["Cette adresse e-mail est déjà utilisée."]}})"));
    fill(Form());
    buttonOf(screen(), kCreate)->click();
    QTRY_VERIFY(!screen()->isBusy());
    QCOMPARE(field(QStringLiteral("Email"))->errorText(), QStringLiteral("Cette adresse e-mail est déjà utilisée."));
    QCOMPARE(field(QStringLiteral("Téléphone"))->errorText(),
             QStringLiteral("Ce numéro de téléphone est déjà utilisé."));
    QVERIFY(!labelOf(screen(), QStringLiteral("Ce numéro de téléphone est déjà utilisé.")));
    QVERIFY(hasFocus(screen(), field(QStringLiteral("Email"))));
    QVERIFY(!screen()->showsCodeStep());
    QVERIFY(nothingStored());
}

// A text past the server's limit is kept whole and says by how much, and the account is not
// asked for until it fits.
void TestRegisterScreen::textsPastTheServersLimitsAreKeptAndRefused()
{
    const QList<std::pair<QString, int>> limits{{QStringLiteral("Prénoms"), 150},
                                                {QStringLiteral("Nom"), 100},
                                                {QStringLiteral("Email"), 254},
                                                {QStringLiteral("Téléphone"), 32},
                                                {QStringLiteral("Mot de passe"), 128}};
    fill(Form());
    for (const auto &[label, limit] : limits) {
        typeInto(field(label), QString(limit + 5, QLatin1Char('7')));
        QCOMPARE(field(label)->text(), QString(limit + 5, QLatin1Char('7')));
    }
    buttonOf(screen(), kCreate)->click();
    for (const auto &[label, limit] : limits)
        QCOMPARE(field(label)->errorText(), QStringLiteral("%1 caractères maximum : 5 de trop").arg(limit));
    QTest::qWait(0);
    QVERIFY(m_f->auth.server.requestsTo(kRegisterPath).isEmpty());
}

KELZA_TEST_MAIN(TestRegisterScreen)
#include "tst_register_screen.moc"
