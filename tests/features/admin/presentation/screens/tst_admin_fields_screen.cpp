/*
 * Exercises the admin fields page over a scripted server: the query its search, order and page
 * controls send, the card grid, the maps link, the pushed form, and the empty and offline panels.
 * AdminVenuesFixture opens the page signed in as an administrator, and its step() performs one
 * action, then waits for one more request and its answer. Tests wait for the list to reach the
 * state they need before they read widgets. The column arithmetic is static and is tested without
 * a page.
 */
#include "admin_cards_steps.h"
#include "core/network/api_client_provider.h"
#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/screens/admin_fields_screen.h"
#include "features/admin/presentation/widgets/admin_field_card.h"
#include "features/admin/presentation/widgets/order_toggle.h"
#include "platform/routing/router.h"
#include "platform/ui/button.h"
#include "support/loopback_api_client.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kAdminVenuesPath = QStringLiteral("/api/admin/fields");
// Keys are in alphabetical order, and an unset search is absent rather than empty. The page size
// is compared separately.
const QString kAdminVenuesDefaultQuery = QStringLiteral("order=asc&page=1");

// An empty fields adds no comma: venue 44 becomes {"id":44,"nom_terrain":"Terrain 44"}, which is
// still valid JSON.
QByteArray adminVenueJson(qint64 id, const QByteArray &fields)
{
    return QByteArrayLiteral("{\"id\":") + QByteArray::number(id) + ",\"nom_terrain\":\"Terrain " +
        QByteArray::number(id) + "\"" + (fields.isEmpty() ? QByteArray() : ',' + fields) + '}';
}

// 30 venues at 12 a page make 3 pages (12 + 12 + 6), which gives the page steps somewhere to go.
// The answer says page 1 even when another was asked for.
QByteArray adminVenuesPage(const QList<QByteArray> &rows, int lastPage = 3, int total = 30)
{
    return QByteArrayLiteral("{\"data\":[") + rows.join(',') +
        "],\"current_page\":1,\"last_page\":" + QByteArray::number(lastPage) +
        ",\"total\":" + QByteArray::number(total) + ",\"per_page\":12}";
}

// A venue at a position, one known by its place only, one without anything.
QList<QByteArray> adminSampleVenues()
{
    // Venue 42 has both a place and a position, so it shows which of them the maps address
    // prefers. Venue 43 has an owner whose names are null, which differs from 44, where the owner
    // is missing.
    return {
        adminVenueJson(42, R"("lieu":"Bouaké","latitude":12.37,"longitude":-1.52,"statut":0,
                      "owner":{"id":7,"nom":"Sylla","prenoms":"Rokia"})"),
        adminVenueJson(43, R"("lieu":"Angré, Cocody","statut":3,"owner":{"id":7,"nom":null,"prenoms":null})"),
        adminVenueJson(44, {}),
    };
}

struct AdminVenuesFixture
{
    explicit AdminVenuesFixture(const QByteArray &page = adminVenuesPage(adminSampleVenues()), int width = 1300)
        : AdminVenuesFixture(ScriptedResponse::json(200, page), width)
    { }

    // Offline: the client's server refuses every connection.
    AdminVenuesFixture(const ScriptedResponse &answer, int width, bool offline = false)
    {
        // The override precedes f.start, so that the page's first request already goes through the
        // refusing client.
        if (offline)
            f.container.overrideWith(apiClientProvider, refusedApiClient(f.credentials));
        f.signIn(administrator);
        f.server.setRoute("GET", kAdminVenuesPath, answer);
        f.start(adminRoutes() + labelRoutes({QStringLiteral("/fields/create")}), QStringLiteral("/admin/fields"), {},
                width);
    }

    AdminFieldsScreen *screen() const { return f.page<AdminFieldsScreen>(); }
    qsizetype requestCount() const { return f.server.requestsTo(kAdminVenuesPath).size(); }
    // Also guards against a screen that is not there yet. It stays false for an empty or failed
    // list, so those tests wait for their own state.
    bool loaded() const
    {
        return QTest::qWaitFor([this] { return screen() && screen()->list()->state() == AdminListState::page; });
    }
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !f.container.read(adminFieldsProvider).isLoading(); });
    }
    // Call it after loaded(), because it dereferences the screen. It returns null when no card for
    // the id appears in time.
    QWidget *card(qint64 id) const
    {
        QWidget *found = nullptr;
        const bool built = QTest::qWaitFor([&] { return (found = cardOfRecord(*screen()->list(), id)) != nullptr; });
        return built ? found : nullptr;
    }

    // "search=text", "clear", "Croissant", "Décroissant", "page=2"; waits for the request it makes.
    bool step(const QString &step)
    {
        // The count is taken before the action, and the wait below expects one more. A step must
        // therefore really change the filter: an unknown text, or a choice already in force, would
        // run into the timeout. A page that cannot be tapped fails without waiting.
        const qsizetype before = requestCount();
        AdminFieldsScreen *s = screen();
        if (step.startsWith(u"search="))
            cardsTypeSearch(*s->searchField(), step.section(u'=', 1));
        else if (step == u"clear")
            s->searchField()->clearButton()->click();
        else if (step == u"Croissant" || step == u"Décroissant")
            buttonReading(*s->orderToggle(), step)->click();
        else if (step.startsWith(u"page=") && !cardsTapPage(*s->list()->pageBar(), step.section(u'=', 1).toLongLong()))
            return false;
        // The arrival of the request is awaited before the provider, which may still be idle from
        // the last load just after the click.
        return QTest::qWaitFor([&] { return requestCount() == before + 1; }) && settled();
    }

    ScreenFixture f;
};

} // namespace

class TestAdminFieldsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void controlsWriteTheFilter_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("query");
        QTest::newRow("a place, trimmed") << QStringList{"search=  Cocody "} << "order=asc&page=1&search=Cocody";
        // Starts from a set search so that the blanks have something to clear; the key then
        // disappears from the query.
        QTest::newRow("blanks only") << QStringList{"search=Cocody", "search=   "} << kAdminVenuesDefaultQuery;
        QTest::newRow("the clear button") << QStringList{"search=Cocody", "clear"} << kAdminVenuesDefaultQuery;
        // A new search, like a new order in the next row, returns to page 1.
        QTest::newRow("a search from page 3") << QStringList{"page=3", "search=Man"} << "order=asc&page=1&search=Man";
        QTest::newRow("descending from page 2") << QStringList{"page=2", "Décroissant"} << "order=desc&page=1";
        QTest::newRow("a page keeps the search and order")
            << QStringList{"search=stade", "Décroissant", "page=2"} << "order=desc&page=2&search=stade";
        QTest::newRow("back to ascending") << QStringList{"Décroissant", "Croissant"} << kAdminVenuesDefaultQuery;
    }

    void controlsWriteTheFilter()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, query);
        AdminVenuesFixture v;
        QVERIFY(v.loaded());
        QCOMPARE(cardsLastQuery(v.f, kAdminVenuesPath), kAdminVenuesDefaultQuery);
        QCOMPARE(cardsPerPage(v.f, kAdminVenuesPath), QStringLiteral("12"));
        // Steps run in order on one page, and the message of a failure names the step that
        // stopped.
        for (const QString &step : steps)
            QVERIFY2(v.step(step), qPrintable(step));
        QCOMPARE(cardsLastQuery(v.f, kAdminVenuesPath), query);
    }

    // The limits fit columns of at most 400 with gaps of 16: two need 2 × 400 + 16 = 816, three
    // need 3 × 400 + 32 = 1232. One pixel more adds a column and narrows them all, so 817 gives 3.
    void gridColumnsAtEachStep_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrower than a column") << 300 << 1;
        QTest::newRow("one column exactly") << 400 << 1;
        QTest::newRow("just over") << 401 << 2;
        QTest::newRow("two columns exactly") << 816 << 2;
        QTest::newRow("just over two") << 817 << 3;
        QTest::newRow("three columns exactly") << 1232 << 3;
        QTest::newRow("just over three") << 1233 << 4;
    }

    void gridColumnsAtEachStep()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(AdminFieldsScreen::gridColumns(width), columns);
    }

    // A grid from a window 1000 wide, the cards one under the other below; every card 340 high.
    void gridFromTheWideWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grid");
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1300") << 1300 << true;
    }

    void gridFromTheWideWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, grid);
        AdminVenuesFixture v(adminVenuesPage(adminSampleVenues()), width);
        QVERIFY(v.loaded());
        QWidget *card = v.card(42);
        QVERIFY(card);
        ui::CardView *cards = v.screen()->list()->cards();
        // The count is worked out from the card view's own width, which can be less than the
        // window's. Below 1000 the answer is 1 whatever the formula says: gridColumns(999) would
        // be 3.
        QTRY_COMPARE(cards->columnCount(), grid ? AdminFieldsScreen::gridColumns(cards->width()) : 1);
        // Without this check, a formula that gave 1 in a wide window would agree with itself and
        // pass.
        QCOMPARE(cards->columnCount() > 1, grid);
        QCOMPARE(card->height(), AdminFieldCard::cardHeight);
    }

    // The venue's maps address goes to the opener; a failure leaves the page silent.
    void localiseHandsTheMapsAddress_data()
    {
        // opens is what the replaced opener returns, so the second row plays a device on which
        // nothing can open the address.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("opens");
        QTest::newRow("at a position") << qint64(42) << true;
        QTest::newRow("by its place, no application") << qint64(43) << false;
    }

    void localiseHandsTheMapsAddress()
    {
        QFETCH(qint64, id);
        QFETCH(bool, opens);
        AdminVenuesFixture v;
        QVERIFY(v.loaded());
        QList<QUrl> handed;
        // Records the address in place of opening it. It must be set before the click, and the
        // comparison straight after the click relies on the opener being called at once.
        v.screen()->setUrlOpener([&handed, opens](const QUrl &url) {
            handed << url;
            return opens;
        });
        QWidget *card = v.card(id);
        QVERIFY(card);
        card->findChild<QAbstractButton *>(QStringLiteral("locateField"))->click();
        const auto row = std::find_if(v.screen()->list()->records().begin(), v.screen()->list()->records().end(),
                                      [id](const AdminFieldRow &r) { return r.id == id; });
        // Comparing whole lists also proves that the address was handed over once.
        QCOMPARE(handed, QList<QUrl>{row->mapsUrl()});
        // Fully decoded, because the accents and the comma may be percent-encoded in the address.
        // Venue 42 must give its latitude and longitude, not "Bouaké"; 43 has no position and
        // falls back to its place.
        QVERIFY(handed.first()
                    .query(QUrl::FullyDecoded)
                    .contains(id == 42 ? QStringLiteral("12.37,-1.52") : QStringLiteral("Angré, Cocody")));
        QCOMPARE(snackText(v.screen()), QString());
        QCOMPARE(v.f.router->location(), QStringLiteral("/admin/fields"));
    }

    void manageOpensTheStatusEditor()
    {
        AdminVenuesFixture v;
        QVERIFY(v.loaded());
        QWidget *card = v.card(42);
        QVERIFY(card);
        card->findChild<QAbstractButton *>(QStringLiteral("manageField"))->click();
        QTRY_COMPARE(v.f.router->location(), QStringLiteral("/admin/manage/terrains/42"));
    }

    // The form is pushed; coming back shows the same filter and list without asking again.
    void theFormComesBackWithoutReloading()
    {
        AdminVenuesFixture v;
        QVERIFY(v.loaded());
        QVERIFY(v.step(QStringLiteral("search=Bouaké")));
        // Taken after the search has settled, so it covers the first load and the search.
        const qsizetype asked = v.requestCount();
        v.screen()->addButton()->click();
        QTRY_COMPARE(v.f.router->location(), QStringLiteral("/fields/create"));
        v.f.router->pop();
        QTRY_COMPARE(v.f.router->location(), QStringLiteral("/admin/fields"));
        QTRY_VERIFY(v.screen());
        QCOMPARE(v.f.container.read(adminFieldsFilterProvider).search, QStringLiteral("Bouaké"));
        // Gives a late reload time to reach the server. Compared at once, the counts could match
        // simply because the request was still on its way.
        QTest::qWait(50);
        QCOMPARE(v.requestCount(), asked);
    }

    void emptyPanel_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("message");
        QTest::newRow("an empty platform") << "" << false;
        QTest::newRow("a search that finds nothing") << "zzz" << true;
    }

    void emptyPanel()
    {
        QFETCH(QString, search);
        QFETCH(bool, message);
        AdminVenuesFixture v(adminVenuesPage({}, 1, 0));
        // The first load must end in the empty state before a search is typed, or step() would
        // start counting too early.
        QTRY_VERIFY(v.screen() && v.screen()->list()->state() == AdminListState::empty);
        if (!search.isEmpty())
            QVERIFY(v.step(QStringLiteral("search=") + search));
        const QStringList texts = shownLabelTexts(*v.screen()->list()->faceWidget());
        QVERIFY(texts.contains(QStringLiteral("Aucun terrain trouvé")));
        QCOMPARE(texts.contains(QStringLiteral("Essayez une autre recherche.")), message);
    }

    void offlineShowsTheErrorPanel()
    {
        // The scripted answer is a valid 200, so the failed state comes from the refused
        // connection and not from the answer.
        AdminVenuesFixture v(ScriptedResponse::json(200, adminVenuesPage({})), 1300, true);
        QTRY_VERIFY(v.screen() && v.screen()->list()->state() == AdminListState::failed);
        QVERIFY(shownLabelTexts(*v.screen()->list()->faceWidget())
                    .contains(QStringLiteral("Pas de connexion au serveur. Mode hors-ligne activé.")));
    }
};

KELZA_TEST_MAIN(TestAdminFieldsScreen)

#include "tst_admin_fields_screen.moc"
