/*
 * Drives the users directory screen end to end: it signs in, shows the screen over the signed-in
 * client, then walks through paging, a genre filter, a search and an empty result. The steps share
 * one screen and build on each other, so the chosen filter and the typed text carry over into the
 * later ones. Expected page counts come from direct requests to the server, while names and page
 * line are read from the visible widgets and polled up to networkTimeout, since the replies arrive
 * asynchronously.
 */
#include "client_session.h"

#include "features/home/presentation/app_shell.h"
#include "features/players/presentation/users_directory_screen.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/people_filters.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// The names of the users shown, in order: the table's, or the cards' below its width.
QStringList shownNames(const UsersDirectoryScreen &screen)
{
    QStringList names;
    const ui::DataTable *table = screen.list()->table();
    // isVisibleTo() leaves out the screen's own state: it tells whether the table would show along
    // with the screen, so a table hidden by the layout falls through to the cards.
    if (table->isVisibleTo(&screen)) {
        for (int row = 0; row < table->model()->rowCount(); ++row)
            names.append(table->shownText(row, 0));
        return names;
    }
    // findChildren() also returns hidden labels, hence the visibility check on each one.
    for (const QLabel *label : screen.findChildren<QLabel *>(QStringLiteral("userName")))
        if (label->isVisibleTo(&screen))
            names.append(label->text());
    return names;
}

QString shownPageText(const UsersDirectoryScreen &screen)
{
    for (const QLabel *label : screen.findChildren<QLabel *>(QStringLiteral("pageText")))
        if (label->isVisibleTo(&screen))
            return label->text();
    return {};
}

// The page selector's buttons shown, or null.
ui::PageBar *shownPager(const UsersDirectoryScreen &screen)
{
    // Judged by the next button rather than the bar, so a bar whose buttons are hidden counts as
    // no pager.
    ui::PageBar *bar = screen.list()->pageBar();
    return bar->nextButton()->isVisibleTo(&screen) ? bar : nullptr;
}

// Asks the server itself, apart from the screen under test. A reply without "last_page" reads as
// 0.
int serverLastPage(ClientSession &session, const QString &query)
{
    return session.serverGet(QStringLiteral("/users?") + query).value(QStringLiteral("last_page")).toInt();
}

} // namespace

class TestUsersDirectory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void searchesFiltersAndPages()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        // The directory as the "/users" route will build it, over the signed-in client.
        auto owned = std::make_unique<UsersDirectoryScreen>(session.container());
        UsersDirectoryScreen *screen = owned.get();
        screen->resize(1280, 900);
        screen->show();
        const int lastPage = serverLastPage(session, QStringLiteral("page=1"));
        // Paging needs a second page, and its existence also means that page 1 is full, as the
        // count of 15 below expects.
        QVERIFY(lastPage >= 2);
        QTRY_COMPARE_WITH_TIMEOUT(shownPageText(*screen), QStringLiteral("Page 1 sur %1").arg(lastPage),
                                  networkTimeout);
        const QStringList firstPage = shownNames(*screen);
        QCOMPARE(firstPage.size(), 15);

        // The next page keeps going through the directory (once pending layouts have run).
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        QTest::mouseClick(shownPager(*screen)->nextButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(shownPageText(*screen), QStringLiteral("Page 2 sur %1").arg(lastPage),
                                  networkTimeout);
        // The page line can change before the rows are there; waiting for names keeps first() off
        // an empty list.
        QTRY_VERIFY_WITH_TIMEOUT(!shownNames(*screen).isEmpty(), networkTimeout);
        QVERIFY(shownNames(*screen).first() != firstPage.first());

        // A filter goes back to page 1 of the women.
        screen->filters()->genreField()->setCurrentValue(QStringLiteral("Féminin"));
        // "%C3%A9" is the UTF-8 percent-encoding of "é", so this asks for the same genre as the
        // one picked in the field.
        const int womenPages = serverLastPage(session, QStringLiteral("genre=F%C3%A9minin&page=1"));
        QTRY_COMPARE_WITH_TIMEOUT(shownPageText(*screen), QStringLiteral("Page 1 sur %1").arg(womenPages),
                                  networkTimeout);
        QVERIFY(session.server().requestLog().contains(QStringLiteral("GET /users")));

        // The search goes to the server once typing pauses (virtual time here).
        QTest::keyClicks(screen->filters()->searchField()->lineEdit(), QStringLiteral("ciss"));
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(*screen), QStringList{QStringLiteral("Cissé Awa")}, networkTimeout);
        QCOMPARE(shownPageText(*screen), QStringLiteral("Page 1 sur 1"));
        // A single page keeps its page line but has no selector.
        QVERIFY(!shownPager(*screen));

        // Nobody: the empty state, neither pager nor page line.
        QTest::keyClicks(screen->filters()->searchField()->lineEdit(), QStringLiteral("zzz"));
        // keyClicks() adds to the text already typed, so the field now holds "cisszzz". The labels
        // are looked up again at each poll, as they may be rebuilt meanwhile.
        const auto emptyShown = [screen] {
            for (const QLabel *label : screen->findChildren<QLabel *>())
                if (label->isVisibleTo(screen) && label->text() == u"Aucun utilisateur trouvé")
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(emptyShown(), networkTimeout);
        QVERIFY(shownNames(*screen).isEmpty());
        // shownPageText() gives an empty string when no page label is visible.
        QCOMPARE(shownPageText(*screen), QString());
        QVERIFY(!shownPager(*screen));
    }
};

KELZA_TEST_MAIN(TestUsersDirectory)
#include "tst_users_directory.moc"
