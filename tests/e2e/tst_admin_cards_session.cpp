// The administrator works the venues and competitions pages of the client against the local
// platform server: searches the venues by a place, pages and localises one; filters the
// competitions, resets them and opens one.

#include "client_session.h"
#include "shown_screen.h"

#include "features/admin/presentation/screens/admin_competitions_screen.h"
#include "features/admin/presentation/screens/admin_fields_screen.h"
#include "features/admin/presentation/widgets/filter_dropdown.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/page_bar.h"
#include "platform/ui/search_field.h"
#include "shared/paths/admin_paths.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Venues added in one place, so that a search by that place needs two pages.
constexpr int kAddedCocodyVenues = 12;

// Writes the venues straight into the server's store, without going through the client. The names
// run from "Terrain de quartier 01" to "12", and they share one place whose text contains
// "Cocody", the word searched for later. Twelve rows fill exactly one page of twelve, so a second
// page also needs at least one matching venue that the store already held.
void addCocodyVenues(devserver::RecordStore &store)
{
    for (int number = 1; number <= kAddedCocodyVenues; ++number)
        store.insert(
            QStringLiteral("fields"),
            {{QStringLiteral("nom_terrain"), QStringLiteral("Terrain de quartier %1").arg(number, 2, 10, QChar(u'0'))},
             {QStringLiteral("lieu"), QStringLiteral("Riviera, Cocody")},
             {QStringLiteral("latitude"), QJsonValue::Null},
             {QStringLiteral("longitude"), QJsonValue::Null},
             {QStringLiteral("photo"), QJsonValue::Null},
             {QStringLiteral("statut"), 1},
             {QStringLiteral("owner"), QJsonValue::Null}});
}

// The page of the list once its last request is answered, or null while it runs.
template<typename Row>
const ui::ServerPage<Row> *cardsSettledPage(const AdminListPage<Row> &list)
{
    // A refresh can run while the state still reads as a page, with the earlier rows in place.
    // Treating that as not settled keeps the waits below from passing on rows that are about to be
    // replaced.
    if (list.state() != AdminListState::page || list.isRefreshing())
        return nullptr;
    // The result points at the page itself, not at a copy, so the callers ask for it again at each
    // use instead of keeping it across a wait.
    return list.serverPage() ? &*list.serverPage() : nullptr;
}

// Picks an entry by its exact wording and answers whether it was there. findText gives -1 for a
// missing entry, and 0 is a valid position, hence the test against zero. A missing entry leaves
// the choice as it was and makes the caller's QVERIFY fail.
bool cardsChooseEntry(ui::DropDown &choice, const QString &text)
{
    const int index = choice.comboBox()->findText(text);
    if (index >= 0)
        choice.setCurrentIndex(index);
    return index >= 0;
}

} // namespace

// Each test builds its own ClientSession, so the venues added in one and the filters set in the
// other do not carry over.
class TestAdminCardsSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void venuesSearchedByPlacePagedAndLocalised()
    {
        ClientSession session;
        // The venues go in before the server is asked for the expected answer and before the
        // screen opens, so both count the same rows.
        addCocodyVenues(session.server().store());
        QVERIFY(session.signIn());
        // The second page of the same search, asked of the server directly, is the reference for
        // the total, the row count and the first id below.
        const QJsonObject expected =
            session.serverGet(QStringLiteral("/admin/fields?search=Cocody&page=2&per_page=12"));
        // With twelve rows a page, a last page of 2 means 13 to 24 matches. It also guarantees
        // that page two has a row, which the calls to first() further down rely on.
        QCOMPARE(expected.value(QStringLiteral("last_page")).toInt(), 2);
        App &window = session.showRoot();
        window.resize(1300, 900);
        Navigation(session.container()).go(admin_paths::fields());
        AdminFieldsScreen *screen = nullptr;
        // The condition is evaluated again at each try, so the screen pointer is looked up afresh
        // until a visible screen exists. The order matters: the list is read only after the
        // pointer is known not to be null.
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<AdminFieldsScreen>(&window)) && cardsSettledPage(*screen->list()),
                                 networkTimeout);
        QList<QUrl> handed;
        // Records each address instead of launching anything, and answers false. The checks at the
        // end expect no snack message and no change of location even with that answer.
        screen->setUrlOpener([&handed](const QUrl &url) {
            handed << url;
            return false;
        });

        screen->searchField()->lineEdit()->setText(QStringLiteral("Cocody"));
        // Right after the text is set, the list may still be settled on the unfiltered page.
        // Waiting for the server's total, not just for a settled list, tells the searched page
        // from the earlier one.
        QTRY_VERIFY_WITH_TIMEOUT(cardsSettledPage(*screen->list()) &&
                                     cardsSettledPage(*screen->list())->total ==
                                         expected.value(QStringLiteral("total")).toInt(),
                                 networkTimeout);
        QCOMPARE(cardsSettledPage(*screen->list())->rows.size(), 12);
        QAbstractButton *second = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((second = test::buttonReading(*screen->list()->pageBar(), QStringLiteral("2"))),
                                 networkTimeout);
        second->click();
        QTRY_VERIFY_WITH_TIMEOUT(cardsSettledPage(*screen->list()) && cardsSettledPage(*screen->list())->page == 2,
                                 networkTimeout);
        const QList<AdminFieldRow> rows = screen->list()->records();
        // Page two holds what is left over: a total of 14, for example, leaves two rows.
        QCOMPARE(rows.size(), expected.value(QStringLiteral("data")).toArray().size());
        const qint64 id = rows.first().id;
        QCOMPARE(id,
                 expected.value(QStringLiteral("data"))
                     .toArray()
                     .first()
                     .toObject()
                     .value(QStringLiteral("id"))
                     .toInteger());

        QWidget *card = nullptr;
        // The card is looked up by record id and retried, because the rows can be known before
        // their card widgets exist.
        QTRY_VERIFY_WITH_TIMEOUT((card = screen->list()->cards()->cardOf(id)) != nullptr, networkTimeout);
        card->findChild<QAbstractButton *>(QStringLiteral("locateField"))->click();
        // Comparing whole lists checks the number of calls as well as the address: no call, or a
        // second one, would fail.
        QCOMPARE(handed, QList<QUrl>{rows.first().mapsUrl()});
        QCOMPARE(test::snackText(screen), QString());
        QCOMPARE(session.location(), admin_paths::fields());
    }

    void competitionsFilteredResetAndOpened()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        App &window = session.showRoot();
        window.resize(1300, 900);
        Navigation(session.container()).go(admin_paths::competitions());
        AdminCompetitionsScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (screen = shown<AdminCompetitionsScreen>(&window)) && cardsSettledPage(*screen->list()), networkTimeout);
        // The unfiltered total has to be read before a filter is set, since the reset is later
        // measured against it.
        const qint64 everyCompetition = cardsSettledPage(*screen->list())->total;

        // "En cours", then a category: the server's own counts.
        QVERIFY(cardsChooseEntry(*screen->statusChoice(), QStringLiteral("En cours")));
        const int underway = session.serverGet(QStringLiteral("/admin/competitions?statut=1")).value("total").toInt();
        // The strict upper bound gives the next wait its meaning: if every competition were under
        // way, the unfiltered page would already satisfy it.
        QVERIFY(underway > 0 && underway < everyCompetition);
        QTRY_VERIFY_WITH_TIMEOUT(
            cardsSettledPage(*screen->list()) && cardsSettledPage(*screen->list())->total == underway, networkTimeout);
        for (const AdminCompetitionRow &row : screen->list()->records())
            QCOMPARE(row.statut, 1);
        // The first filter stays on, so the server is asked with both parameters together. The
        // second can only narrow the result, which is why the count may equal the earlier one but
        // not exceed it.
        QVERIFY(cardsChooseEntry(*screen->categoryChoice(), QStringLiteral("Senior")));
        const int seniors =
            session.serverGet(QStringLiteral("/admin/competitions?statut=1&categorie=Senior")).value("total").toInt();
        QVERIFY(seniors > 0 && seniors <= underway);
        QTRY_VERIFY_WITH_TIMEOUT(
            cardsSettledPage(*screen->list()) && cardsSettledPage(*screen->list())->total == seniors, networkTimeout);
        // The category is optional in the row, so the expected value is wrapped as well, and a row
        // without a category fails the comparison.
        for (const AdminCompetitionRow &row : screen->list()->records())
            QCOMPARE(row.categorie, std::optional<QString>(QStringLiteral("Senior")));

        // Everything again.
        screen->resetButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(cardsSettledPage(*screen->list()) &&
                                     cardsSettledPage(*screen->list())->total == everyCompetition,
                                 networkTimeout);
        // isVisibleTo asks whether the button would show if the screen did, so the check concerns
        // the button's own hidden state and not that of the window.
        QVERIFY(!screen->resetButton()->isVisibleTo(screen));

        // The row is copied, so its id stays usable for the card and the expected route whatever
        // the list does next.
        const AdminCompetitionRow first = screen->list()->records().first();
        QWidget *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = screen->list()->cards()->cardOf(first.id)) != nullptr, networkTimeout);
        card->findChild<QAbstractButton *>(QStringLiteral("competitionDetails"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/competitions/%1").arg(first.id), networkTimeout);
    }
};

KELZA_TEST_MAIN(TestAdminCardsSession)
#include "tst_admin_cards_session.moc"
