#include "account_fixture.h"

#include "features/players/application/players_providers.h"
#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "features/profile_settings/presentation/profile_screen.h"
#include "platform/async/detached_task.h"

using namespace kelza;
using namespace kelza::test;

class TestProfileScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        prepareTestEnvironment();
        useAppTheme();
    }
    void init()
    {
        m_f = std::make_unique<ShellFixture>();
        m_f->server.setRoute("GET", QStringLiteral("/api/auth/user"), ScriptedResponse::json(200, userJson(false)));
        m_f->server.setRoute("GET", QStringLiteral("/api/users/2"), ScriptedResponse::json(200, userJson(false)));
        m_f->start(QStringLiteral("/"), 1000);
        QTRY_COMPARE(m_f->status(), SignInStatus::signedIn);
        pushProfile();
    }
    void cleanup()
    {
        m_f.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void showsTheShortcutsInOrder();
    void shortcutsStayLeftAlignedAfterAThemeChange();
    void shortcutsOpenTheirPages_data();
    void shortcutsOpenTheirPages();
    void closingTheEditorReloadsTheUser();
    void signingOutLeavesNoProfile();

private:
    void pushProfile()
    {
        m_profile = new ProfileScreen(m_f->container);
        startDetached(push(m_f->container.read(routerProvider), m_profile), "test push");
        QTRY_VERIFY(m_profile->isVisible());
        // The body shows its cards once the user has arrived; the shortcuts, last, once they
        // are laid out.
        QTRY_VERIFY(buttonOf(m_profile, QStringLiteral("Modifier le profil")));
        QTRY_VERIFY(buttonOf(m_profile, QStringLiteral("Déconnexion")));
    }
    static QCoro::Task<> push(std::shared_ptr<Router> router, QWidget *page) { co_await router->pushPage(page); }

    std::unique_ptr<ShellFixture> m_f;
    QPointer<ProfileScreen> m_profile;
};

void TestProfileScreen::showsTheShortcutsInOrder()
{
    QVERIFY(labelOf(m_profile, QStringLiteral("Mon profil")));
    QVERIFY(buttonOf(m_profile, QStringLiteral("Modifier le profil")));
    QVERIFY(visibleChild<ui::Button>(m_profile, [](ui::Button *b) { return b->toolTip() == u"Paramètres"; }));
    QStringList shown;
    for (ui::Button *button : m_profile->findChildren<ui::Button *>(QStringLiteral("shortcut")))
        shown.append(button->text());
    QCOMPARE(shown,
             QStringList({"Parcours", "Carte de membre", "Mon équipe", "Annuaire des utilisateurs", "Abonnements",
                          "Messagerie", "Notifications", "Paramètres", "Changer le mot de passe",
                          "Activités, terrains, calendrier…", "Déconnexion"}));
}

void TestProfileScreen::shortcutsStayLeftAlignedAfterAThemeChange()
{
    ui::ThemeManager().setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
    for (ui::Button *button : m_profile->findChildren<ui::Button *>(QStringLiteral("shortcut")))
        QVERIFY2(button->styleSheet().contains(u"text-align: left"), qPrintable(button->text()));
    useAppTheme();
}

void TestProfileScreen::shortcutsOpenTheirPages_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("location");
    QTest::newRow("Paramètres") << "Paramètres"
                                << "/settings";
    QTest::newRow("Notifications") << "Notifications"
                                   << "/notifications";
}

void TestProfileScreen::shortcutsOpenTheirPages()
{
    QFETCH(QString, label);
    QFETCH(QString, location);
    buttonOf(m_profile, label)->click();
    QTRY_COMPARE(m_f->router->location(), location);
    // Back returns to the profile.
    QVERIFY(Navigation(m_f->container).pop());
    QTRY_VERIFY(m_profile->isVisible());
}

void TestProfileScreen::closingTheEditorReloadsTheUser()
{
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/2")).size(), 1);
    buttonOf(m_profile, QStringLiteral("Modifier le profil"))->click();
    QTRY_VERIFY(m_f->window.findChild<EditProfileScreen *>());
    QTRY_VERIFY(m_f->window.findChild<EditProfileScreen *>()->isSeeded());
    // Leaving without saving sends nothing but still reloads the user.
    QVERIFY(Navigation(m_f->container).pop());
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/2")).size(), 2);
    for (const RecordedRequest &request : m_f->server.requestsTo(QStringLiteral("/api/users/2")))
        QCOMPARE(request.method, QByteArray("GET"));
}

void TestProfileScreen::signingOutLeavesNoProfile()
{
    buttonOf(m_profile, QStringLiteral("Déconnexion"))->click();
    QTRY_COMPARE(m_f->status(), SignInStatus::signedOut);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/auth/logout")).size(), 1);
    QTRY_VERIFY(!m_profile || !labelOf(m_profile, QStringLiteral("Mon profil")));
}

QTEST_MAIN(TestProfileScreen)
#include "tst_profile_screen.moc"
