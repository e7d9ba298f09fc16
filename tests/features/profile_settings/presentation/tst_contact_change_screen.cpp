#include "account_fixture.h"

#include "features/profile_settings/presentation/contact_change_screen.h"
#include "platform/ui/form.h"
#include "support/test_main.h"

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kRequestPath = QStringLiteral("/api/auth/request-contact-change");
const QString kConfirmPath = QStringLiteral("/api/auth/confirm-contact-change");
const QString kCodeLabel = QStringLiteral("Code de vérification (OTP)");
const QString kEmailLabel = QStringLiteral("Nouvelle adresse e-mail");
const QString kPhoneLabel = QStringLiteral("Nouveau numéro (format international)");

} // namespace

class TestContactChangeScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        prepareTestEnvironment();
        useAppTheme();
    }
    void cleanup()
    {
        m_f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void valuesAreCheckedBeforeSending_data();
    void valuesAreCheckedBeforeSending();
    void onlyEmailOpensTheEmailForm_data();
    void onlyEmailOpensTheEmailForm();
    void editingAgainKeepsTheValueAndClearsTheCode();
    void codeFieldTakesSixDigitsOnly();
    void confirmedCodeUpdatesTheSignedInUser();
    void refusedCodeStaysOnTheCodeStep();

private:
    ContactChangeScreen *open(const QString &type)
    {
        m_f = std::make_unique<AccountFixture>();
        return m_f->show(new ContactChangeScreen(m_f->container, type));
    }
    void reachCodeStep(ContactChangeScreen *screen, const QString &value)
    {
        m_f->server.setRoute("POST", kRequestPath, ScriptedResponse::json(200, R"({"message":"ok","otp":"123456"})"));
        typeInto(fieldOf(screen, screen->isEmail() ? kEmailLabel : kPhoneLabel), value);
        screen->findChild<ui::Form *>()->submit();
        QTRY_VERIFY(screen->codeSent());
        QTRY_VERIFY(!screen->isBusy());
    }

    std::unique_ptr<AccountFixture> m_f;
};

void TestContactChangeScreen::valuesAreCheckedBeforeSending_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("sent"); // empty: refused
    QTest::newRow("e-mail") << "email"
                            << "  awa@club.fr "
                            << "awa@club.fr";
    QTest::newRow("e-mail, dots inside") << "email"
                                         << "a.b@c.d.e"
                                         << "a.b@c.d.e";
    QTest::newRow("e-mail without dot after @") << "email"
                                                << "awa.k@club"
                                                << "";
    QTest::newRow("e-mail with two @") << "email"
                                       << "awa@b@club.fr"
                                       << "";
    QTest::newRow("e-mail with a blank") << "email"
                                         << "awa k@club.fr"
                                         << "";
    QTest::newRow("telephone written freely") << "telephone"
                                              << " +225 07-00 00 01 "
                                              << "+225 07-00 00 01";
    QTest::newRow("telephone of 7 digits") << "telephone"
                                           << "+1 234-56 7"
                                           << "";
}

void TestContactChangeScreen::valuesAreCheckedBeforeSending()
{
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, sent);
    ContactChangeScreen *screen = open(type);
    m_f->server.setRoute("POST", kRequestPath, ScriptedResponse::json(200, R"({"message":"ok"})"));
    typeInto(fieldOf(screen, type == u"email" ? kEmailLabel : kPhoneLabel), value);
    buttonOf(screen, QStringLiteral("Envoyer le code"))->click();
    if (sent.isEmpty()) {
        QCOMPARE(screen->findChild<ui::Form *>()->error(),
                 type == u"email" ? QStringLiteral("Adresse e-mail invalide.")
                                  : QStringLiteral("Numéro de téléphone invalide."));
        QVERIFY(!screen->isBusy());
        QTest::qWait(0);
        QVERIFY(m_f->server.requestsTo(kRequestPath).isEmpty());
        return;
    }
    QTRY_VERIFY(screen->codeSent());
    QCOMPARE(m_f->server.requestsTo(kRequestPath).constFirst().jsonBody(),
             boost::json::value({{"new_value", sent.toStdString()}, {"type", type.toStdString()}}));
}

void TestContactChangeScreen::onlyEmailOpensTheEmailForm_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("current");
    QTest::newRow("email") << "email"
                           << "Modifier l'adresse e-mail"
                           << "Actuellement : issa@club.test";
    QTest::newRow("Email") << "Email"
                           << "Modifier le numéro de téléphone"
                           << "Actuellement : 0701";
    QTest::newRow("e-mail") << "e-mail"
                            << "Modifier le numéro de téléphone"
                            << "Actuellement : 0701";
}

void TestContactChangeScreen::onlyEmailOpensTheEmailForm()
{
    QFETCH(QString, type);
    QFETCH(QString, title);
    QFETCH(QString, current);
    ContactChangeScreen *screen = open(type);
    QVERIFY(labelOf(screen, title));
    QVERIFY(labelOf(screen, current));
    QVERIFY(!fieldOf(screen, kCodeLabel));
}

void TestContactChangeScreen::editingAgainKeepsTheValueAndClearsTheCode()
{
    ContactChangeScreen *screen = open(QStringLiteral("email"));
    reachCodeStep(screen, QStringLiteral("nouveau@club.fr"));
    QVERIFY(!fieldOf(screen, kEmailLabel)->isEnabled());
    typeInto(fieldOf(screen, kCodeLabel), QStringLiteral("1234"));
    buttonOf(screen, QStringLiteral("Modifier la saisie"))->click();
    QVERIFY(!screen->codeSent());
    QVERIFY(fieldOf(screen, kEmailLabel)->isEnabled());
    QCOMPARE(fieldOf(screen, kEmailLabel)->text(), QStringLiteral("nouveau@club.fr"));
    QVERIFY(!fieldOf(screen, kCodeLabel));
    QVERIFY(buttonOf(screen, QStringLiteral("Envoyer le code")));

    reachCodeStep(screen, QStringLiteral("nouveau@club.fr"));
    QVERIFY(fieldOf(screen, kCodeLabel)->text().isEmpty());
    QCOMPARE(m_f->server.requestsTo(kRequestPath).size(), 2);
}

void TestContactChangeScreen::codeFieldTakesSixDigitsOnly()
{
    ContactChangeScreen *screen = open(QStringLiteral("telephone"));
    reachCodeStep(screen, QStringLiteral("+225 0700000099"));
    ui::TextField *code = fieldOf(screen, kCodeLabel);
    QTest::keyClicks(code->lineEdit(), QStringLiteral("12a3456789"));
    QCOMPARE(code->text(), QStringLiteral("123456"));
    typeInto(code, QStringLiteral("12345"));
    buttonOf(screen, QStringLiteral("Valider le code"))->click();
    QCOMPARE(screen->findChild<ui::Form *>()->error(), QStringLiteral("Saisissez le code à 6 chiffres."));
    QTest::qWait(0);
    QVERIFY(m_f->server.requestsTo(kConfirmPath).isEmpty());
}

void TestContactChangeScreen::confirmedCodeUpdatesTheSignedInUser()
{
    ContactChangeScreen *screen = open(QStringLiteral("email"));
    reachCodeStep(screen, QStringLiteral("nouveau@club.fr"));
    m_f->server.setRoute(
        "POST", kConfirmPath,
        ScriptedResponse::json(
            200, R"({"user":{"id":2,"nom":"Koné","prenoms":"Issa","email":"nouveau@club.fr","telephone":"0701"}})"));
    typeInto(fieldOf(screen, kCodeLabel), QStringLiteral("123456"));
    buttonOf(screen, QStringLiteral("Valider le code"))->click();
    QTRY_COMPARE(m_f->user()->email, QStringLiteral("nouveau@club.fr"));
    QCOMPARE(m_f->server.requestsTo(kConfirmPath).constFirst().jsonBody(), boost::json::value({{"otp", "123456"}}));
    QTRY_COMPARE(snackMessage(&m_f->window), QStringLiteral("Votre adresse e-mail a bien été mise à jour !"));
}

void TestContactChangeScreen::refusedCodeStaysOnTheCodeStep()
{
    ContactChangeScreen *screen = open(QStringLiteral("email"));
    reachCodeStep(screen, QStringLiteral("nouveau@club.fr"));
    m_f->server.setRoute("POST", kConfirmPath,
                         ScriptedResponse::json(422, R"({"message":"Code invalide ou expiré."})"));
    typeInto(fieldOf(screen, kCodeLabel), QStringLiteral("654321"));
    buttonOf(screen, QStringLiteral("Valider le code"))->click();
    QTRY_VERIFY(!screen->isBusy());
    QCOMPARE(screen->findChild<ui::Form *>()->error(), QStringLiteral("Code invalide ou expiré."));
    QVERIFY(screen->codeSent());
    QCOMPARE(m_f->user()->email, QStringLiteral("issa@club.test"));
}

KELZA_TEST_MAIN(TestContactChangeScreen)
#include "tst_contact_change_screen.moc"
