#include "field_records.h"

#include "features/fields/application/nearby_search.h"
#include "features/fields/fields_routes.h"
#include "features/fields/presentation/fields_list_screen.h"
#include "features/fields/presentation/nearby_dialog.h"
#include "features/fields/presentation/widgets/field_card.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/status_badge.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QUrlQuery>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kDefault = QStringLiteral("/api/fields/default");
const QString kNearby = QStringLiteral("/api/fields/nearby");

QStringList namesOf(const QList<Field> &fields)
{
    QStringList names;
    for (const Field &field : fields)
        names.append(field.nomTerrain);
    return names;
}

// The shown card of the field `id`, or null.
FieldCard *cardOf(const QWidget &screen, qint64 id)
{
    for (FieldCard *card : shown<FieldCard>(screen)) {
        if (card->property("fieldId").toLongLong() == id)
            return card;
    }
    return nullptr;
}

} // namespace

class TestFieldsListScreen : public QObject
{
    Q_OBJECT

private:
    // The list over the cached fields b (id 1), A (id 2, the default) and a (id 3).
    static FieldsListScreen *open(ScreenFixture &f, const Account &account = manager)
    {
        f.signIn(account);
        f.cacheEntity(QStringLiteral("field"), fieldJson(1, QStringLiteral("b"), 7, R"("lieu": "Grand Parc")"));
        f.cacheEntity(QStringLiteral("field"),
                      fieldJson(2, QStringLiteral("A"), 9, R"("latitude": 5, "longitude": -4)"));
        f.cacheEntity(QStringLiteral("field"), fieldJson(3, QStringLiteral("a"), 9));
        f.server.setRoute("GET", kDefault,
                          ScriptedResponse::json(200, R"({"field": )" + fieldJson(2, QStringLiteral("A"), 9) + "}"));
        f.start(fieldsRoutes(), QStringLiteral("/fields"));
        // The list once its three fields show; none when it never does.
        FieldsListScreen *screen = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            screen = f.page<FieldsListScreen>();
            return screen && screen->list()->filteredCount() == 3;
        });
        return shown ? screen : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Code units: upper case first; the order button flips it and its tooltip.
    void namesInCodeUnitOrderBothWays()
    {
        ScreenFixture f;
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        QCOMPARE(namesOf(screen->list()->filteredRecords()), QStringList({"A", "a", "b"}));
        QCOMPARE(screen->orderButton()->toolTip(), QStringLiteral("Tri croissant"));
        QTest::mouseClick(screen->orderButton(), Qt::LeftButton);
        QCOMPARE(namesOf(screen->list()->filteredRecords()), QStringList({"b", "a", "A"}));
        QCOMPARE(screen->orderButton()->toolTip(), QStringLiteral("Tri décroissant"));
    }

    // " PARC " searches for "parc", found in a place but in no name; the default card hides.
    void searchOnNameOrPlaceHidesTheDefaultCard()
    {
        ScreenFixture f;
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        QTRY_VERIFY(screen->defaultCard()->isVisible());
        QCOMPARE(screen->defaultCard()->findChild<QLabel *>("defaultFieldName")->text(),
                 QStringLiteral("Terrain par défaut : A"));
        screen->searchField()->setText(QStringLiteral(" PARC "));
        QCOMPARE(namesOf(screen->list()->filteredRecords()), QStringList({"b"}));
        QVERIFY(!screen->defaultCard()->isVisible());
        QVERIFY(screen->clearSearchButton()->isVisible());
        QTest::mouseClick(screen->clearSearchButton(), Qt::LeftButton);
        QCOMPARE(screen->searchField()->text(), QString());
        QCOMPARE(screen->list()->filteredCount(), 3);
        QVERIFY(screen->defaultCard()->isVisible());
        screen->searchField()->setText(QStringLiteral("zzz"));
        QCOMPARE(screen->list()->filteredCount(), 0);
    }

    void editButtonsFollowTheRights_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QList<bool>>("edits"); // fields 1 (owner 7), 2 and 3 (owner 9)
        QTest::newRow("member owner") << 1 << false << false << QList<bool>{true, false, false};
        QTest::newRow("manager, owner of one") << 3 << false << true << QList<bool>{true, false, false};
        QTest::newRow("administrator") << 1 << true << true << QList<bool>{true, true, true};
    }

    void editButtonsFollowTheRights()
    {
        QFETCH(int, statut);
        QFETCH(bool, administrator);
        QFETCH(bool, add);
        QFETCH(QList<bool>, edits);
        ScreenFixture f;
        FieldsListScreen *screen = open(f, {7, statut, administrator});
        QVERIFY(screen);
        QCOMPARE(screen->addButton()->isVisibleTo(screen), add);
        for (qint64 id = 1; id <= 3; ++id) {
            QWidget *card = nullptr;
            QTRY_VERIFY((card = cardOf(*screen, id)) != nullptr);
            QCOMPARE(!shown<ui::Button>(*card, QStringLiteral("editField")).isEmpty(), edits.at(id - 1));
        }
    }

    void signingInAgainKeepsTheCards_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QList<bool>>("edits"); // fields 1 (owner 7), 2 and 3 (owner 9)
        QTest::newRow("the same user") << manager << true << QList<bool>{true, false, false};
        QTest::newRow("the same user, other status") << Account{7, 1, false} << true << QList<bool>{true, false, false};
        QTest::newRow("an administrator now") << Account{7, 3, true} << false << QList<bool>{true, true, true};
    }

    // The cards are built again only when who may edit them changed.
    void signingInAgainKeepsTheCards()
    {
        QFETCH(Account, account);
        QFETCH(bool, kept);
        QFETCH(QList<bool>, edits);
        ScreenFixture f;
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        // Once the default field is known: its card then changed, built again with its badge.
        QTRY_VERIFY(screen->defaultCard()->isVisible());
        QList<QPointer<FieldCard>> before;
        for (qint64 id = 1; id <= 3; ++id) {
            QTRY_VERIFY(cardOf(*screen, id));
            before.append(cardOf(*screen, id));
        }
        f.signIn(account);
        for (qint64 id = 1; id <= 3; ++id) {
            QTRY_VERIFY(cardOf(*screen, id));
            FieldCard *card = cardOf(*screen, id);
            QCOMPARE(card == before.at(id - 1), kept);
            QCOMPARE(!shown<ui::Button>(*card, QStringLiteral("editField")).isEmpty(), edits.at(id - 1));
        }
    }

    // The default field known once the cards show: only its card is built again, with the
    // "Par défaut" badge; the others, which show nothing of it, are kept.
    void defaultKnownLateRebuildsOnlyItsCard()
    {
        ScreenFixture f;
        QList<QPointer<FieldCard>> before;
        bool badgedBefore = true;
        // The default field is answered once the three cards show.
        f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path != kDefault)
                return;
            QVERIFY(QTest::qWaitFor([&] {
                FieldsListScreen *screen = f.page<FieldsListScreen>();
                return screen && cardOf(*screen, 1) && cardOf(*screen, 2) && cardOf(*screen, 3);
            }));
            for (qint64 id = 1; id <= 3; ++id)
                before.append(cardOf(*f.page<FieldsListScreen>(), id));
            badgedBefore = before.at(1)->findChild<StatusBadge *>("defaultBadge") != nullptr;
        });
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        QTRY_VERIFY(screen->defaultCard()->isVisible());
        QCOMPARE(before.size(), 3);
        QVERIFY(!badgedBefore);
        QTRY_VERIFY(cardOf(*screen, 2) && cardOf(*screen, 2)->findChild<StatusBadge *>("defaultBadge"));
        QCOMPARE(cardOf(*screen, 1), before.at(0));
        QCOMPARE(cardOf(*screen, 3), before.at(2));
    }

    // The default badge stays on its card in nearby mode; the default card does not.
    void nearbyModeAndBack()
    {
        ScreenFixture f;
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        QTRY_VERIFY(screen->defaultCard()->isVisible());
        f.server.setRoute(
            "GET", kNearby,
            ScriptedResponse::json(200,
                                   R"({"data": [)" + fieldJson(3, QStringLiteral("a"), 9, R"("distance_km": 1.26)") +
                                       ", " + fieldJson(2, QStringLiteral("A"), 9, R"("distance_km": "4")") + "]}"));
        screen->searchNearby({QStringLiteral(" 5,3364 "), QStringLiteral("-4.0267"), QStringLiteral("7,5")});
        QTRY_VERIFY(screen->isNearby());
        const QUrlQuery query = f.server.requestsTo(kNearby).first().query;
        QCOMPARE(query.queryItemValue(QStringLiteral("lat")), QStringLiteral("5.3364"));
        QCOMPARE(query.queryItemValue(QStringLiteral("radius_km")), QStringLiteral("7.5"));
        QCOMPARE(screen->nearbyBadge()->label(), QStringLiteral("À moins de 8 km"));
        QVERIFY(screen->nearbyRow()->isVisible());
        QVERIFY(!screen->defaultCard()->isVisible());
        // The server's order, not the names'.
        QCOMPARE(namesOf(screen->list()->filteredRecords()), QStringList({"a", "A"}));
        FieldCard *near = nullptr;
        QTRY_VERIFY((near = cardOf(*screen, 3)) != nullptr);
        QCOMPARE(near->findChild<StatusBadge *>("fieldDistance")->label(), QStringLiteral("1.3 km"));
        QTRY_VERIFY(cardOf(*screen, 2));
        QVERIFY(cardOf(*screen, 2)->findChild<StatusBadge *>("defaultBadge"));
        QVERIFY(!cardOf(*screen, 3)->findChild<StatusBadge *>("defaultBadge"));

        // A pull leaves nearby mode without asking the default field again.
        const qsizetype defaults = f.server.requestsTo(kDefault).size();
        screen->list()->refresh();
        QVERIFY(!screen->isNearby());
        QTRY_COMPARE(screen->list()->filteredCount(), 3);
        QVERIFY(screen->defaultCard()->isVisible());
        QCOMPARE(f.server.requestsTo(kDefault).size(), defaults);

        // An empty answer: the badge and "Aucun terrain"; an empty radius searches 10 km.
        f.server.setRoute("GET", kNearby, ScriptedResponse::json(200, "[]"));
        screen->searchNearby({QStringLiteral("5"), QStringLiteral("-4"), QString()});
        QTRY_VERIFY(screen->isNearby());
        QCOMPARE(f.server.requestsTo(kNearby).last().query.queryItemValue(QStringLiteral("radius_km")),
                 QStringLiteral("10.0"));
        QCOMPARE(screen->nearbyBadge()->label(), QStringLiteral("À moins de 10 km"));
        QCOMPARE(screen->list()->filteredCount(), 0);
        QTest::mouseClick(buttonReading(*screen, QStringLiteral("Tous les terrains")), Qt::LeftButton);
        QVERIFY(!screen->isNearby());
        QCOMPARE(screen->list()->filteredCount(), 3);
    }

    void nearbySearchesThatFail_data()
    {
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QByteArray>("answer"); // empty: no request expected
        QTest::addColumn<QString>("message");
        QTest::newRow("empty latitude") << "" << QByteArray() << FieldsListScreen::invalidCoordinates;
        QTest::newRow("two points") << "5.3.3" << QByteArray() << FieldsListScreen::invalidCoordinates;
        QTest::newRow("server error") << "5" << QByteArray(R"({"message": "Erreur interne."})")
                                      << nearbyUnavailableMessage;
        QTest::newRow("unreadable answer") << "5" << QByteArray(R"([{"id": 1}])") << nearbyUnavailableMessage;
    }

    void nearbySearchesThatFail()
    {
        QFETCH(QString, latitude);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        ScreenFixture f;
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        if (!answer.isEmpty())
            f.server.setRoute("GET", kNearby,
                              ScriptedResponse::json(answer.startsWith(QByteArrayLiteral("{")) ? 404 : 200, answer));
        screen->searchNearby({latitude, QStringLiteral("-4"), QStringLiteral("25")});
        QTRY_COMPARE(snackText(screen), message);
        QCOMPARE(f.server.requestsTo(kNearby).size(), answer.isEmpty() ? 0 : 1);
        QVERIFY(!screen->isNearby());
        QCOMPARE(screen->list()->filteredCount(), 3);
    }

    // The dialog starts from its own values at every opening; "Annuler" searches nothing.
    void nearbyDialog()
    {
        ScreenFixture f;
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        QTest::mouseClick(screen->nearbyButton(), Qt::LeftButton);
        NearbyDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<NearbyDialog>()) != nullptr);
        QCOMPARE(dialog->texts().latitude, QStringLiteral("5.3364"));
        QCOMPARE(dialog->texts().longitude, QStringLiteral("-4.0267"));
        QCOMPARE(dialog->texts().radius, QStringLiteral("25"));
        dialog->radiusField()->setText(QStringLiteral("3"));
        QTest::mouseClick(buttonReading(*dialog, QStringLiteral("Annuler")), Qt::LeftButton);
        QTRY_VERIFY(!shownDialog<NearbyDialog>());

        f.server.setRoute("GET", kNearby, ScriptedResponse::json(200, "[]"));
        QTest::mouseClick(screen->nearbyButton(), Qt::LeftButton);
        QTRY_VERIFY((dialog = shownDialog<NearbyDialog>()) != nullptr);
        QCOMPARE(dialog->texts().radius, QStringLiteral("25"));
        QTest::mouseClick(buttonReading(*dialog, QStringLiteral("Rechercher")), Qt::LeftButton);
        QTRY_VERIFY(screen->isNearby());
        QCOMPARE(f.server.requestsTo(kNearby).size(), 1);
        QCOMPARE(f.server.requestsTo(kNearby).first().query.queryItemValue(QStringLiteral("radius_km")),
                 QStringLiteral("25.0"));
    }

    // "Localiser le terrain" hands the maps address to the opener; a failure says so.
    void locateOpensTheMapsSearch()
    {
        ScreenFixture f;
        FieldsListScreen *screen = open(f);
        QVERIFY(screen);
        QList<QUrl> opened;
        bool succeeds = true;
        screen->setUrlOpener([&](const QUrl &url) {
            opened.append(url);
            return succeeds;
        });
        FieldCard *card = nullptr;
        QTRY_VERIFY((card = cardOf(*screen, 2)) != nullptr);
        QTest::mouseClick(buttonReading(*card, QStringLiteral("Localiser le terrain")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().query(QUrl::FullyEncoded), QStringLiteral("q=5.0,-4.0"));
        QCOMPARE(snackText(screen), QString());
        succeeds = false;
        QTest::mouseClick(buttonReading(*card, QStringLiteral("Localiser le terrain")), Qt::LeftButton);
        QCOMPARE(snackText(screen), FieldsListScreen::mapsFailure);
    }
};

KELZA_TEST_MAIN(TestFieldsListScreen)
#include "tst_fields_list_screen.moc"
