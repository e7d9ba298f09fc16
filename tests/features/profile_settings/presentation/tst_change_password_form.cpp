#include "account_fixture.h"

#include "features/profile_settings/presentation/change_password_screen.h"
#include "platform/ui/form.h"
#include "support/test_main.h"

#include <QPointer>

using namespace kelza;
using namespace kelza::test;

using Checklist = std::array<bool, 4>;
Q_DECLARE_METATYPE(Checklist)

namespace {

const QString kAuthPath = QStringLiteral("/api/auth/change-password");
const QString kUsersPath = QStringLiteral("/api/users/2/change-password");

} // namespace

class TestChangePasswordForm : public QObject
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

    void checklist_data();
    void checklist();
    void everySpecialCharacterCounts();
    void checklistFollowsTypingAndTheValidatorAgrees();
    void emptyCurrentPasswordSendsNothing();
    void eachPlacePostsToItsEndpoint_data();
    void eachPlacePostsToItsEndpoint();
    void refusalKeepsTheTexts();
    void answerAfterTheFormIsGoneTouchesNothing();

private:
    ChangePasswordForm *open(bool useAuthEndpoint)
    {
        m_f = std::make_unique<AccountFixture>();
        return m_f->show(new ChangePasswordForm(m_f->container, useAuthEndpoint));
    }
    void fill(ChangePasswordForm *form, const QString &current, const QString &next, const QString &confirmation)
    {
        typeInto(fieldOf(form, ChangePasswordForm::kCurrentLabel), current);
        typeInto(fieldOf(form, ChangePasswordForm::kNewLabel), next);
        typeInto(fieldOf(form, ChangePasswordForm::kConfirmLabel), confirmation);
    }

    std::unique_ptr<AccountFixture> m_f;
};

void TestChangePasswordForm::checklist_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<Checklist>("met");
    QTest::newRow("no special") << "Abcdefg1" << Checklist{true, true, true, false};
    QTest::newRow("hyphen") << "Abcdefg1-" << Checklist{true, true, true, false};
    QTest::newRow("equals") << "Abcdefg1=" << Checklist{true, true, true, false};
    QTest::newRow("blank") << "Abcdef g1" << Checklist{true, true, true, false};
    QTest::newRow("double quote") << "Abcdefg1\"" << Checklist{true, true, true, false};
    QTest::newRow("backslash") << "Abcdefg1\\" << Checklist{true, true, true, false};
    QTest::newRow("accented capital only") << "Écoute1!x" << Checklist{true, false, true, true};
    QTest::newRow("accented and plain capitals") << "ÉcouteA1!" << Checklist{true, true, true, true};
    QTest::newRow("seven characters") << "Abcd1!x" << Checklist{false, true, true, true};
    QTest::newRow("no digit") << "Abcdefg!" << Checklist{true, true, false, true};
    QTest::newRow("empty") << "" << Checklist{false, false, false, false};
}

void TestChangePasswordForm::checklist()
{
    QFETCH(QString, password);
    QFETCH(Checklist, met);
    QCOMPARE(passwordChecklist(password), met);
}

void TestChangePasswordForm::everySpecialCharacterCounts()
{
    const QString specials = QStringLiteral("!@#$%^&*()_+~`|{}[]:;'<>?,./");
    QCOMPARE(specials.size(), 28);
    for (const QChar c : specials)
        QVERIFY2(passwordChecklist(QStringLiteral("Abcdefg1") + c)[3], qPrintable(QString(c)));
}

void TestChangePasswordForm::checklistFollowsTypingAndTheValidatorAgrees()
{
    ChangePasswordForm *form = open(true);
    QCOMPARE(form->shownChecklist(), (Checklist{false, false, false, false}));
    ui::TextField *next = fieldOf(form, ChangePasswordForm::kNewLabel);
    typeInto(next, QStringLiteral("Abcdefg1"));
    QCOMPARE(form->shownChecklist(), (Checklist{true, true, true, false}));
    fill(form, QStringLiteral("old"), QStringLiteral("Abcdefg1"), QStringLiteral("Abcdefg1"));
    form->form()->submit();
    QCOMPARE(next->errorText(),
             QStringLiteral("8 caractères minimum, avec une majuscule, un chiffre et un caractère spécial"));
    typeInto(next, QStringLiteral("Abcdefg1!"));
    QCOMPARE(form->shownChecklist(), (Checklist{true, true, true, true}));
    form->form()->submit();
    QCOMPARE(fieldOf(form, ChangePasswordForm::kConfirmLabel)->errorText(),
             QStringLiteral("Les mots de passe ne correspondent pas"));
    QTest::qWait(0);
    QVERIFY(m_f->server.requestsTo(kAuthPath).isEmpty());
}

void TestChangePasswordForm::emptyCurrentPasswordSendsNothing()
{
    ChangePasswordForm *form = open(true);
    fill(form, QString(), QStringLiteral("Abcdefg1!"), QStringLiteral("Abcdefg1!"));
    form->form()->submit();
    QCOMPARE(fieldOf(form, ChangePasswordForm::kCurrentLabel)->errorText(), QStringLiteral("Champ requis"));
    QTest::qWait(0);
    QVERIFY(m_f->server.requestsTo(kAuthPath).isEmpty());
}

void TestChangePasswordForm::eachPlacePostsToItsEndpoint_data()
{
    QTest::addColumn<bool>("useAuthEndpoint");
    QTest::addColumn<QString>("path");
    QTest::newRow("settings page") << true << kAuthPath;
    QTest::newRow("own page") << false << kUsersPath;
}

void TestChangePasswordForm::eachPlacePostsToItsEndpoint()
{
    QFETCH(bool, useAuthEndpoint);
    QFETCH(QString, path);
    ChangePasswordForm *form = open(useAuthEndpoint);
    m_f->server.setRoute("POST", path, ScriptedResponse::json(200, R"({"message":"ok"})"));
    fill(form, QStringLiteral(" vieux "), QStringLiteral("Nouveau1! "), QStringLiteral("Nouveau1! "));
    form->form()->submit();
    QVERIFY(form->isBusy());
    QTRY_VERIFY(!form->isBusy());
    QCOMPARE(m_f->server.requestsTo(path).size(), 1);
    QCOMPARE(m_f->server.requestsTo(path).constFirst().jsonBody(),
             boost::json::value({{"current_password", " vieux "}, {"new_password", "Nouveau1! "}}));
    for (const QString &label :
         {ChangePasswordForm::kCurrentLabel, ChangePasswordForm::kNewLabel, ChangePasswordForm::kConfirmLabel})
        QVERIFY(fieldOf(form, label)->text().isEmpty());
    QCOMPARE(form->shownChecklist(), (Checklist{false, false, false, false}));
    QCOMPARE(snackMessage(form), QStringLiteral("Mot de passe modifié avec succès"));
}

void TestChangePasswordForm::refusalKeepsTheTexts()
{
    ChangePasswordForm *form = open(false);
    m_f->server.setRoute("POST", kUsersPath,
                         ScriptedResponse::json(422, R"({"message":"Le mot de passe actuel est incorrect."})"));
    fill(form, QStringLiteral("faux"), QStringLiteral("Nouveau1!"), QStringLiteral("Nouveau1!"));
    form->form()->submit();
    QTRY_VERIFY(!form->isBusy());
    QCOMPARE(form->form()->error(), QStringLiteral("Le mot de passe actuel est incorrect."));
    QCOMPARE(fieldOf(form, ChangePasswordForm::kCurrentLabel)->text(), QStringLiteral("faux"));
    // The passwords reach no error text.
    QVERIFY(!form->form()->error().contains(u"Nouveau1!"));
}

void TestChangePasswordForm::answerAfterTheFormIsGoneTouchesNothing()
{
    QPointer<ChangePasswordForm> form = open(true);
    m_f->server.setRoute("POST", kAuthPath, ScriptedResponse::json(200, R"({"message":"ok"})"));
    bool answered = false;
    m_f->server.setAnswerObserver([&answered](const RecordedRequest &) { answered = true; });
    fill(form, QStringLiteral("vieux"), QStringLiteral("Nouveau1!"), QStringLiteral("Nouveau1!"));
    form->form()->submit();
    delete form;
    QTRY_VERIFY(answered);
    // The answer reaches a client whose form is gone: nothing is touched and nothing is shown.
    for (int turn = 0; turn < 10; ++turn)
        QTest::qWait(0);
    QVERIFY(snackMessage(&m_f->window).isEmpty());
}

KELZA_TEST_MAIN(TestChangePasswordForm)
#include "tst_change_password_form.moc"
