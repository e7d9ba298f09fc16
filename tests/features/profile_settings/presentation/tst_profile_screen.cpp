/*
 * Runs the profile screen in a signed-in shell against a scripted server. Before each test, init()
 * scripts the user routes, starts the shell, waits for the sign-in and pushes the screen,
 * returning once its shortcuts are laid out. The tests then find widgets by their French labels,
 * click them, and check the router's location, the recorded requests, the sign-in status or the
 * painted pixels. The profile is held through a guarded pointer, because signing out may destroy
 * it in the middle of a test.
 */
#include "account_fixture.h"

#include "features/players/application/players_providers.h"
#include "features/profile_settings/presentation/change_password_screen.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "features/profile_settings/presentation/profile_screen.h"
#include "platform/async/detached_task.h"
#include "platform/ui/color_math.h"
#include "platform/ui/link_tile.h"
#include "support/test_main.h"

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
        // Scripted before start(), so that requests sent during the sign-in or by the profile
        // already find their answer.
        m_f->server.setRoute("GET", QStringLiteral("/api/auth/user"), ScriptedResponse::json(200, userJson(false)));
        m_f->server.setRoute("GET", QStringLiteral("/api/users/2"), ScriptedResponse::json(200, userJson(false)));
        m_f->start(QStringLiteral("/"), 1000);
        QTRY_COMPARE(m_f->status(), SignInStatus::signedIn);
        // A wait that fails in here marks the test as failed, and Qt Test then skips the test
        // body.
        pushProfile();
    }
    void cleanup()
    {
        m_f.reset();
        // Objects released with deleteLater() go only when their event is delivered. Delivering it
        // here keeps widgets of one test from living on into the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void showsTheShortcutsInOrder();
    void shortcutsShowTheirBadgeAndChevron_data();
    void shortcutsShowTheirBadgeAndChevron();
    void shortcutsOpenTheirPages_data();
    void shortcutsOpenTheirPages();
    void closingTheEditorReloadsTheUser();
    void signingOutLeavesNoProfile();

private:
    void pushProfile()
    {
        m_profile = new ProfileScreen(m_f->container);
        // The push is not awaited; the waits below run the event loop until the page is up.
        startDetached(push(m_f->container.read(routerProvider), m_profile), "test push");
        QTRY_VERIFY(m_profile->isVisible());
        // The body shows its cards once the user has arrived; the shortcuts, last, once they
        // are laid out.
        QTRY_VERIFY(buttonOf(m_profile, QStringLiteral("Modifier le profil")));
        QTRY_VERIFY(shortcutOf(QStringLiteral("Déconnexion")));
    }
    // The lookup is repeated on every call, so it can stand inside a QTRY_ wait while the tiles
    // are still being built.
    ui::LinkTile *shortcutOf(const QString &label) const
    {
        return visibleChild<ui::LinkTile>(m_profile, [&](ui::LinkTile *t) { return t->text() == label; });
    }

    // The router is taken by value so that the coroutine frame shares its ownership across the
    // co_await.
    static QCoro::Task<> push(std::shared_ptr<Router> router, QWidget *page) { co_await router->pushPage(page); }

    std::unique_ptr<ShellFixture> m_f;
    // Turns null by itself when the screen is destroyed; signingOutLeavesNoProfile() depends on
    // this.
    QPointer<ProfileScreen> m_profile;
};

void TestProfileScreen::showsTheShortcutsInOrder()
{
    QVERIFY(labelOf(m_profile, QStringLiteral("Mon profil")));
    QVERIFY(buttonOf(m_profile, QStringLiteral("Modifier le profil")));
    QCOMPARE(buttonOf(m_profile, QStringLiteral("Modifier le profil"))->kind(), ui::Button::Kind::Tonal);
    QVERIFY(visibleChild<ui::Button>(m_profile, [](ui::Button *b) { return b->toolTip() == u"Paramètres"; }));
    // The entries and the two dividers, from the top; only the sign-out is drawn in red.
    QWidget *card = m_profile->findChild<QWidget *>(QStringLiteral("shortcuts"));
    QVERIFY(card);
    QList<QWidget *> rows;
    // findChildren() walks the whole tree in object order, which need not be the order on screen,
    // hence the sort below.
    for (QWidget *row : card->findChildren<QWidget *>()) {
        if (qobject_cast<ui::LinkTile *>(row) || row->property("role").toString() == u"divider")
            rows.append(row);
    }
    // mapTo() brings every row into the card's coordinates, so rows with different parents can
    // still be compared.
    std::sort(rows.begin(), rows.end(),
              [card](QWidget *a, QWidget *b) { return a->mapTo(card, QPoint()).y() < b->mapTo(card, QPoint()).y(); });
    QStringList shown;
    for (QWidget *row : std::as_const(rows)) {
        const auto *tile = qobject_cast<ui::LinkTile *>(row);
        // One string per row lets a single comparison cover order, dividers and tone: a danger
        // tile "Déconnexion" becomes "red Déconnexion".
        shown.append(!tile                                            ? QStringLiteral("—")
                         : tile->tone() == ui::LinkTile::Tone::Danger ? QStringLiteral("red ") + tile->text()
                                                                      : tile->text());
    }
    QCOMPARE(shown,
             QStringList({"Parcours", "Carte de membre", "Mon équipe", "Annuaire des utilisateurs", "Abonnements", "—",
                          "Messagerie", "Notifications", "Paramètres", "Changer le mot de passe",
                          "Activités, terrains, calendrier…", "—", "red Déconnexion"}));
}

void TestProfileScreen::shortcutsShowTheirBadgeAndChevron_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    // The switch happens after init() has shown the screen, so this row tests a live change of
    // theme.
    QTest::newRow("dark, switched while shown") << true;
}

void TestProfileScreen::shortcutsShowTheirBadgeAndChevron()
{
    QFETCH(bool, dark);
    if (dark)
        ui::ThemeManager().setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
    // Read after the switch, so the expected colours belong to the theme now in force.
    const ui::ThemeData &theme = ui::currentTheme();
    // How many pixels of a colour near `color` lie in the `from`..`to` columns of the row.
    const auto count = [](const QImage &row, int from, int to, const QColor &color, int tolerance = 40) {
        int n = 0;
        for (int y = 0; y < row.height(); ++y)
            for (int x = qMax(0, from); x < qMin(row.width(), to); ++x) {
                const QColor pixel = row.pixelColor(x, y);
                // The sum of the three channel differences is compared first, and the resulting
                // bool adds 0 or 1. Differences of 10, 10 and 10 give 30, which counts under a
                // tolerance of 40; 20, 20 and 0 give 40, which does not.
                n += qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green()) +
                        qAbs(pixel.blue() - color.blue()) <
                    tolerance;
            }
        return n;
    };
    for (const auto &[label, accent] : {std::pair{QStringLiteral("Parcours"), theme.colorScheme.primary},
                                        std::pair{QStringLiteral("Déconnexion"), theme.colorScheme.error}}) {
        // Assigned inside the wait, so each retry looks the tile up afresh and checks that it has
        // reached its final height.
        ui::LinkTile *row = nullptr;
        // A theme change lays the body out again.
        QTRY_VERIFY((row = shortcutOf(label)) && row->height() == row->sizeHint().height());
        // Taken from the card, which paints what is behind the row.
        auto *card = m_profile->findChild<QWidget *>(QStringLiteral("shortcuts"));
        const QImage image = card->grab(QRect(row->mapTo(card, QPoint()), row->size())).toImage();
        // The chevron strip holds 40 * height pixels. At a height of 48 that is 1920, and fewer
        // than 1910 may be near the card colour, so at least 11 must stand out.
        const int w = image.width();
        // The glyph in the accent on a square tinted with it, at the start.
        QVERIFY2(count(image, 0, 60, ui::blend(theme.card.color, ui::withAlpha(accent, 31))) > 200, qPrintable(label));
        QVERIFY2(count(image, 0, 60, accent) > 15, qPrintable(label));
        // The chevron at the end: pixels that stand out from the card.
        QVERIFY2(count(image, w - 40, w, theme.card.color, 150) < 40 * image.height() - 10, qPrintable(label));
    }
    // The theme is shared by the whole process, so the dark row has to put it back for the tests
    // after it.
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
    shortcutOf(label)->click();
    QTRY_COMPARE(m_f->router->location(), location);
    // Back returns to the profile.
    QVERIFY(Navigation(m_f->container).pop());
    // This is still the widget pushed in init(): the profile has to survive underneath the opened
    // page.
    QTRY_VERIFY(m_profile->isVisible());
}

void TestProfileScreen::closingTheEditorReloadsTheUser()
{
    // Waiting for the first read fixes the baseline at one request, so the second can only come
    // after the editor was opened.
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/2")).size(), 1);
    buttonOf(m_profile, QStringLiteral("Modifier le profil"))->click();
    QTRY_VERIFY(m_f->window.findChild<EditProfileScreen *>());
    QTRY_VERIFY(m_f->window.findChild<EditProfileScreen *>()->isSeeded());
    // Leaving without saving sends nothing but still reloads the user.
    QVERIFY(Navigation(m_f->container).pop());
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/users/2")).size(), 2);
    // A save to the same path with another method would show up here.
    for (const RecordedRequest &request : m_f->server.requestsTo(QStringLiteral("/api/users/2")))
        QCOMPARE(request.method, QByteArray("GET"));
}

void TestProfileScreen::signingOutLeavesNoProfile()
{
    shortcutOf(QStringLiteral("Déconnexion"))->click();
    QTRY_COMPARE(m_f->status(), SignInStatus::signedOut);
    QCOMPARE(m_f->server.requestsTo(QStringLiteral("/api/auth/logout")).size(), 1);
    // Either the widget is gone, or it remains without its title. The null test comes first so
    // that labelOf() is not given a null screen.
    QTRY_VERIFY(!m_profile || !labelOf(m_profile, QStringLiteral("Mon profil")));
}

KELZA_TEST_MAIN(TestProfileScreen)
#include "tst_profile_screen.moc"
