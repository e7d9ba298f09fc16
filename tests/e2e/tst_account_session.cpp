#include "client_session.h"

#include "auth_api.h"
#include "features/auth/application/auth_providers.h"
#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/contact_change_screen.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "features/profile_settings/presentation/settings_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "support/test_main.h"
#include "users.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

template<typename W>
W *shownWhere(QWidget *root, const std::function<bool(W *)> &match)
{
    for (W *child : root->findChildren<W *>()) {
        if (child->isVisibleTo(root) && match(child))
            return child;
    }
    return nullptr;
}

ui::TextField *field(QWidget *root, const QString &label)
{
    return shownWhere<ui::TextField>(root, [&](ui::TextField *f) { return f->label() == label; });
}

void type(QWidget *root, const QString &label, const QString &text)
{
    ui::TextField *target = field(root, label);
    QVERIFY2(target, qPrintable(label));
    target->lineEdit()->clear();
    target->lineEdit()->insert(text);
}

// The last contact-change code the local server printed.
QString lastContactCode(const QStringList &lines)
{
    static const QRegularExpression code(QStringLiteral("contact-change.* : (\\d{6})$"));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QRegularExpressionMatch match = code.match(*it);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

} // namespace

class TestAccountSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The server refuses a sign-up with the demo manager's e-mail and telephone: each message
    // shows under its own field of the real form, and no account is made.
    void signUpWithTakenContactsShowsEachUnderItsField()
    {
        ClientSession session;
        App &root = session.showRoot();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/login"), networkTimeout);
        Navigation(session.container()).open(QStringLiteral("/register"));
        QTRY_VERIFY_WITH_TIMEOUT(field(&root, QStringLiteral("Prénoms")), networkTimeout);
        const qsizetype users = session.server().store().all(QStringLiteral("users")).size();
        type(&root, QStringLiteral("Prénoms"), QStringLiteral("Awa"));
        type(&root, QStringLiteral("Nom"), QStringLiteral("Bakayoko"));
        type(&root, QStringLiteral("Email"), managerEmail);
        type(&root, QStringLiteral("Téléphone"), QStringLiteral("+2250700000002"));
        type(&root, QStringLiteral("Mot de passe"), QStringLiteral("secret1"));
        type(&root, QStringLiteral("Confirmer le mot de passe"), QStringLiteral("secret1"));
        shownWhere<ui::CheckBox>(&root, [](ui::CheckBox *) { return true; })->setChecked(true);
        QTest::mouseClick(shownWhere<ui::Button>(&root, [](ui::Button *b) { return b->text() == u"Créer mon compte"; }),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(field(&root, QStringLiteral("Email"))->hasError(), networkTimeout);
        QCOMPARE(field(&root, QStringLiteral("Email"))->errorText(),
                 QStringLiteral("Cette adresse e-mail est déjà utilisée."));
        QCOMPARE(field(&root, QStringLiteral("Téléphone"))->errorText(),
                 QStringLiteral("Ce numéro de téléphone est déjà utilisé."));
        QCOMPARE(root.window()->focusWidget(), field(&root, QStringLiteral("Email"))->lineEdit());
        QCOMPARE(session.server().store().all(QStringLiteral("users")).size(), users);
    }

    void changesSettingsPasswordEmailAndProfile()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        const qint64 userId = currentUserId(session.container().read(authNotifierProvider));
        QVERIFY(userId > 0);

        // Settings: privacy to private, saved on the server.
        auto settings = std::make_unique<SettingsScreen>(session.container());
        settings->resize(1000, 900);
        settings->show();
        QTRY_VERIFY_WITH_TIMEOUT(settings->shownSettings().has_value(), networkTimeout);
        auto *privateChoice =
            shownWhere<ui::RadioButton>(settings.get(), [](ui::RadioButton *r) { return r->text() == u"Privé"; });
        QVERIFY(privateChoice);
        privateChoice->click();
        QTRY_VERIFY_WITH_TIMEOUT(!settings->isSaving(), networkTimeout);
        QCOMPARE(session.serverGet(QStringLiteral("/settings")).value(QStringLiteral("confidentialite")).toString(),
                 QStringLiteral("prive"));

        // The password, through the form of the settings page.
        auto *passwordForm = settings->findChild<ChangePasswordForm *>();
        type(passwordForm, ChangePasswordForm::kCurrentLabel, adminPassword);
        type(passwordForm, ChangePasswordForm::kNewLabel, QStringLiteral("Nouveau-2026!"));
        type(passwordForm, ChangePasswordForm::kConfirmLabel, QStringLiteral("Nouveau-2026!"));
        passwordForm->form()->submit();
        QTRY_VERIFY_WITH_TIMEOUT(!passwordForm->isBusy(), networkTimeout);
        QCOMPARE(passwordForm->form()->error(), QString());
        QVERIFY(field(passwordForm, ChangePasswordForm::kNewLabel)->text().isEmpty());
        QVERIFY(devserver::AuthApi::passwordMatches(session.server().store(), userId, QStringLiteral("Nouveau-2026!")));
        settings.reset();

        // The e-mail address, with the code the server printed on its console.
        auto contact = std::make_unique<ContactChangeScreen>(session.container(), QStringLiteral("email"));
        contact->resize(800, 800);
        contact->show();
        type(contact.get(), QStringLiteral("Nouvelle adresse e-mail"), QStringLiteral("direction@kelza.test"));
        contact->findChild<ui::Form *>()->submit();
        QTRY_VERIFY_WITH_TIMEOUT(contact->codeSent(), networkTimeout);
        const QString code = lastContactCode(session.consoleLines());
        QCOMPARE(code.size(), 6);
        type(contact.get(), QStringLiteral("Code de vérification (OTP)"), code);
        contact->findChild<ui::Form *>()->submit();
        QTRY_COMPARE_WITH_TIMEOUT(signedInUser(session.container().read(authNotifierProvider))->email,
                                  QStringLiteral("direction@kelza.test"), networkTimeout);
        QCOMPARE(session.server().store().find(devserver::users::table, userId)->value(QStringLiteral("email")),
                 QJsonValue(QStringLiteral("direction@kelza.test")));
        contact.reset();

        // The profile: seeded from the server, one field changed, saved.
        auto edit = std::make_unique<EditProfileScreen>(session.container());
        edit->resize(900, 900);
        edit->show();
        QTRY_VERIFY_WITH_TIMEOUT(edit->isSeeded(), networkTimeout);
        type(edit.get(), QStringLiteral("Ville"), QStringLiteral("  Yamoussoukro "));
        shownWhere<ui::Button>(edit.get(), [](ui::Button *b) {
            return b->text() == u"Enregistrer les modifications";
        })->click();
        QTRY_VERIFY_WITH_TIMEOUT(!edit->isSaving(), networkTimeout);
        QCOMPARE(signedInUser(session.container().read(authNotifierProvider))->ville,
                 std::optional<QString>(QStringLiteral("Yamoussoukro")));
        QCOMPARE(session.server().store().find(devserver::users::table, userId)->value(QStringLiteral("ville")),
                 QJsonValue(QStringLiteral("Yamoussoukro")));
    }
};

KELZA_TEST_MAIN(TestAccountSession)
#include "tst_account_session.moc"
