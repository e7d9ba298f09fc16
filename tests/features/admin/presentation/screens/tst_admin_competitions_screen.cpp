/*
 * Drives the admin competitions page against a scripted server and checks what its controls send,
 * show and open. AdminCompetitionsFixture signs in, sets the answers, starts the router on the
 * page, and offers waits that must succeed before a test touches a widget. Its step() turns a
 * short text such as "status=En cours" into one action on a control, then waits for the request
 * and its answer, so data rows can chain steps. The results are read from the last query the
 * server received, from the widgets, from the filter provider or from the router's location.
 */
#include "admin_cards_steps.h"
#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/screens/admin_competitions_screen.h"
#include "features/admin/presentation/widgets/admin_competition_card.h"
#include "features/admin/presentation/widgets/filter_dropdown.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/ui/button.h"
#include "shared/paths/admin_paths.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kAdminCompetitionsPath = QStringLiteral("/api/admin/competitions");
// The expected queries list their keys in alphabetical order. Filters that are not set are absent,
// and the page size is checked apart through cardsPerPage.
const QString kAdminCompetitionsDefaultQuery = QStringLiteral("order=asc&page=1");

// fields holds raw JSON members without a leading comma. The comma is added only when there are
// some, so id 6 with no fields gives {"id":6,"nom":"Coupe 6"}.
QByteArray adminCompetitionJson(qint64 id, const QByteArray &fields)
{
    return QByteArrayLiteral("{\"id\":") + QByteArray::number(id) + ",\"nom\":\"Coupe " + QByteArray::number(id) +
        "\"" + (fields.isEmpty() ? QByteArray() : ',' + fields) + '}';
}

// The defaults agree with each other: 16 records at 6 a page make 3 pages (6 + 6 + 4), so the page
// bar can offer pages 2 and 3. current_page stays 1 whatever page was asked for.
QByteArray adminCompetitionsPage(const QList<QByteArray> &rows, int lastPage = 3, int total = 16)
{
    return QByteArrayLiteral("{\"data\":[") + rows.join(',') +
        "],\"current_page\":1,\"last_page\":" + QByteArray::number(lastPage) +
        ",\"total\":" + QByteArray::number(total) + ",\"per_page\":6}";
}

// Competition 5 has its details filled in and 6 has only an id and a name, so each load also
// covers a record with its other fields missing.
QList<QByteArray> adminSampleCompetitions()
{
    return {
        adminCompetitionJson(5, R"("categorie":"Senior","genre":"Masculin","saison":"2026-2027","statut":1,
                            "date_debut":"2026-12-20","heure_debut":"15:00:00","progression":30,
                            "nom_terrain":"Stade de la Paix","matches_count":10,"matches_finished_count":3)"),
        adminCompetitionJson(6, {}),
    };
}

struct AdminCompetitionsFixture
{
    // The same page answers every query, so a filter never changes the rows. Tests must look at
    // the query that was sent, not at the cards.
    explicit AdminCompetitionsFixture(const QByteArray &page = adminCompetitionsPage(adminSampleCompetitions()),
                                      int width = 1300)
    {
        // The sign-in and the answers come before f.start, because the page asks for its list once
        // it opens. The fields answer serves the test that moves to that section.
        f.signIn(administrator);
        f.server.setRoute("GET", kAdminCompetitionsPath, ScriptedResponse::json(200, page));
        f.server.setRoute("GET", QStringLiteral("/api/admin/fields"), ScriptedResponse::json(200, "{}"));
        f.start(adminRoutes() +
                    labelRoutes({QStringLiteral("/competitions/create"), QStringLiteral("/competitions/:id")}),
                QStringLiteral("/admin/competitions"), {}, width);
    }

    AdminCompetitionsScreen *screen() const { return f.page<AdminCompetitionsScreen>(); }
    qsizetype requestCount() const { return f.server.requestsTo(kAdminCompetitionsPath).size(); }
    // Polls until the list shows rows, and gives false on a timeout. The null check matters
    // because the screen may not exist yet. A list without rows ends in the empty state, so this
    // wait does not suit it.
    bool loaded() const
    {
        return QTest::qWaitFor([this] { return screen() && screen()->list()->state() == AdminListState::page; });
    }
    // A request is counted when the server receives it, which is before the page has its answer.
    // This wait covers the rest.
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !f.container.read(adminCompetitionsProvider).isLoading(); });
    }
    // Needs loaded() first, since it dereferences screen(). The card may be built after the list
    // has its rows, hence the wait; null means it did not appear in time.
    QWidget *card(qint64 id) const
    {
        QWidget *found = nullptr;
        const bool built = QTest::qWaitFor([&] { return (found = cardOfRecord(*screen()->list(), id)) != nullptr; });
        return built ? found : nullptr;
    }

    // "status=…", "category=…", "gender=…" (the entry's text), "search=text", "reset",
    // "page=2"; waits for the request it makes.
    bool step(const QString &step)
    {
        // Counted before the action, so that the wait below sees exactly one more request. A step
        // that changes nothing, or a text no branch knows, makes no request and fails on the
        // timeout.
        const qsizetype before = requestCount();
        AdminCompetitionsScreen *s = screen();
        // Takes everything after the first "=", blanks included: "search= coupe " gives " coupe ",
        // which leaves the trimming to the page.
        const QString value = step.section(u'=', 1);
        bool done = true;
        if (step.startsWith(u"status="))
            done = cardsChoose(*s->statusChoice(), value);
        else if (step.startsWith(u"category="))
            done = cardsChoose(*s->categoryChoice(), value);
        else if (step.startsWith(u"gender="))
            done = cardsChoose(*s->genderChoice(), value);
        else if (step.startsWith(u"search="))
            cardsTypeSearch(*s->searchField(), value);
        else if (step == u"reset")
            s->resetButton()->click();
        else if (step.startsWith(u"page="))
            done = cardsTapPage(*s->list()->pageBar(), value.toLongLong());
        // A control that could not be operated fails at once, without waiting. Otherwise the
        // request comes first and the settled provider second: asked the other way round, the
        // provider could still look idle from the previous load.
        return done && QTest::qWaitFor([&] { return requestCount() == before + 1; }) && settled();
    }

    ScreenFixture f;
};

} // namespace

// Each test function and data row builds its own fixture, so no filter or request count carries
// over from one to the next.
class TestAdminCompetitionsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // The query is the one after the last step. Together the rows fix the status codes: Planifié
    // 0, En cours 1, Annulé 2, Terminé 3.
    void controlsWriteTheFilter_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("query");
        // Status 0 is a real choice and must be sent, not taken for "no status".
        QTest::newRow("in progress") << QStringList{"status=En cours"} << "order=asc&page=1&statut=1";
        QTest::newRow("to come is status 0") << QStringList{"status=Planifié"} << "order=asc&page=1&statut=0";
        QTest::newRow("every status again")
            << QStringList{"status=En cours", "status=Toutes les compétitions"} << kAdminCompetitionsDefaultQuery;
        // A new filter goes back to page 1, since page 3 of the old list may not exist in the new
        // one.
        QTest::newRow("a category from page 3")
            << QStringList{"page=3", "category=U17"} << "categorie=U17&order=asc&page=1";
        QTest::newRow("every category again")
            << QStringList{"category=Élite", "category=Toutes les catégories"} << kAdminCompetitionsDefaultQuery;
        QTest::newRow("a gender beside a status")
            << QStringList{"status=Terminé", "gender=Féminin"} << "genre=Féminin&order=asc&page=1&statut=3";
        QTest::newRow("every gender again")
            << QStringList{"gender=Masculin", "gender=Tous"} << kAdminCompetitionsDefaultQuery;
        QTest::newRow("a search keeps the choices")
            << QStringList{"category=Junior", "search= coupe "} << "categorie=Junior&order=asc&page=1&search=coupe";
        QTest::newRow("a page keeps everything")
            << QStringList{"status=Annulé", "search=coupe", "page=2"} << "order=asc&page=2&search=coupe&statut=2";
        // Reset drops the search from the query too, not just the three choices.
        QTest::newRow("reset") << QStringList{"status=En cours", "category=Senior", "gender=Féminin", "search=coupe",
                                              "reset"}
                               << kAdminCompetitionsDefaultQuery;
    }

    void controlsWriteTheFilter()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, query);
        AdminCompetitionsFixture c;
        QVERIFY(c.loaded());
        // Checks the starting point first, so that a wrong default is not blamed on the steps.
        QCOMPARE(cardsLastQuery(c.f, kAdminCompetitionsPath), kAdminCompetitionsDefaultQuery);
        QCOMPARE(cardsPerPage(c.f, kAdminCompetitionsPath), QStringLiteral("6"));
        for (const QString &step : steps)
            QVERIFY2(c.step(step), qPrintable(step));
        QCOMPARE(cardsLastQuery(c.f, kAdminCompetitionsPath), query);
    }

    // The order counts as well as the texts: the first entry is the one that lifts the filter, and
    // for the status the index less one is the code sent, so "En cours" at index 2 sends 1.
    void theEntriesOfTheDropDowns()
    {
        AdminCompetitionsFixture c;
        QVERIFY(c.loaded());
        const auto texts = [](const ui::DropDown &choice) {
            QStringList entries;
            for (int index = 0; index < choice.comboBox()->count(); ++index)
                entries << choice.comboBox()->itemText(index);
            return entries;
        };
        QCOMPARE(texts(*c.screen()->statusChoice()),
                 (QStringList{"Toutes les compétitions", "Planifié", "En cours", "Annulé", "Terminé"}));
        QCOMPARE(texts(*c.screen()->categoryChoice()),
                 (QStringList{"Toutes les catégories", "Sous minimes", "Minime", "Cadet", "Junior", "Senior", "Élite",
                              "Major", "U17", "U20"}));
        QCOMPARE(texts(*c.screen()->genderChoice()), (QStringList{"Tous", "Masculin", "Féminin"}));
    }

    // Shown while a filter is set (a status 0 too); it puts every drop-down back to "all" and
    // leaves the typed text in the search field.
    void resetShowsWhileFiltering()
    {
        AdminCompetitionsFixture c;
        QVERIFY(c.loaded());
        AdminCompetitionsScreen *s = c.screen();
        // isVisibleTo asks whether the button would show if the screen did, so the check does not
        // depend on the window itself being visible.
        QVERIFY(!s->resetButton()->isVisibleTo(s));
        // Status 0 is the only filter set here, which proves that zero alone is enough to show the
        // button.
        QVERIFY(c.step(QStringLiteral("status=Planifié")));
        QVERIFY(s->resetButton()->isVisibleTo(s));
        QVERIFY(c.step(QStringLiteral("category=Cadet")));
        QVERIFY(c.step(QStringLiteral("gender=Masculin")));
        QVERIFY(c.step(QStringLiteral("search=tournoi")));
        QVERIFY(c.step(QStringLiteral("reset")));
        QVERIFY(!s->resetButton()->isVisibleTo(s));
        QCOMPARE(s->statusChoice()->comboBox()->currentText(), QStringLiteral("Toutes les compétitions"));
        QCOMPARE(s->categoryChoice()->comboBox()->currentText(), QStringLiteral("Toutes les catégories"));
        QCOMPARE(s->genderChoice()->comboBox()->currentText(), QStringLiteral("Tous"));
        QCOMPARE(s->searchField()->lineEdit()->text(), QStringLiteral("tournoi"));
        QCOMPARE(cardsLastQuery(c.f, kAdminCompetitionsPath), kAdminCompetitionsDefaultQuery);
    }

    void emptyPanel_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("message");
        QTest::newRow("nothing chosen") << "" << false;
        QTest::newRow("a search") << "search=zzz" << true;
        QTest::newRow("status 0") << "status=Planifié" << true;
    }

    // The title is the same for each row; only the hint about the filters depends on whether one
    // is set.
    void emptyPanel()
    {
        QFETCH(QString, step);
        QFETCH(bool, message);
        AdminCompetitionsFixture c(adminCompetitionsPage({}, 1, 0));
        // Waits for the empty state directly, because loaded() would time out on a list without
        // rows.
        QTRY_VERIFY(c.screen() && c.screen()->list()->state() == AdminListState::empty);
        if (!step.isEmpty())
            QVERIFY(c.step(step));
        const QStringList texts = shownLabelTexts(*c.screen()->list()->faceWidget());
        QVERIFY(texts.contains(QStringLiteral("Aucune compétition trouvée")));
        QCOMPARE(texts.contains(QStringLiteral("Modifiez ou réinitialisez les filtres.")), message);
    }

    // Wide cards from a window 1000 wide, narrow ones below; a resize across changes them.
    void cardFormFollowsTheWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
    }

    void cardFormFollowsTheWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        AdminCompetitionsFixture c(adminCompetitionsPage(adminSampleCompetitions()), width);
        QVERIFY(c.loaded());
        const QString wideName = QStringLiteral("competitionCardWide");
        QWidget *card = c.card(5);
        QVERIFY(card);
        QCOMPARE(card->objectName() == wideName, wide);
        // Moves one pixel across the limit, from 1000 to 999 or from 999 to 1000. The card is
        // looked up again on each try, because the first pointer may belong to a card that has
        // been replaced.
        c.f.window.resize(wide ? 999 : 1000, c.f.window.height());
        QTRY_VERIFY((card = cardOfRecord(*c.screen()->list(), 5)) && (card->objectName() == wideName) != wide);
    }

    void cardButtonsAndCreate_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("location");
        QTest::newRow("Voir les détails") << "competitionDetails"
                                          << "/competitions/5";
        QTest::newRow("Gérer") << "competitionManage"
                               << "/admin/manage/competitions/5";
        QTest::newRow("Créer une compétition") << "createCompetition"
                                               << "/competitions/create";
    }

    // Each opens its page on top; the filter is still there when it closes.
    void cardButtonsAndCreate()
    {
        QFETCH(QString, button);
        QFETCH(QString, location);
        AdminCompetitionsFixture c;
        QVERIFY(c.loaded());
        QVERIFY(c.step(QStringLiteral("status=En cours")));
        // The details and manage buttons are sought inside card 5 alone, so that another card's
        // button cannot answer. The create button belongs to the screen.
        QWidget *root = button == u"createCompetition" ? static_cast<QWidget *>(c.screen()) : c.card(5);
        QVERIFY(root);
        root->findChild<QAbstractButton *>(button)->click();
        QTRY_COMPARE(c.f.router->location(), location);
        c.f.router->pop();
        QTRY_COMPARE(c.f.router->location(), QStringLiteral("/admin/competitions"));
        QTRY_VERIFY(c.screen());
        // The provider and the drop-down are both checked: the filter could survive while the
        // control shows something else, or the reverse.
        QCOMPARE(c.f.container.read(adminCompetitionsFilterProvider).statut, std::optional<qint64>(1));
        QCOMPARE(c.screen()->statusChoice()->comboBox()->currentText(), QStringLiteral("En cours"));
    }

    // Another section and back: the first page of the whole list again.
    void aSectionChangeDropsTheFilter()
    {
        AdminCompetitionsFixture c;
        QVERIFY(c.loaded());
        QVERIFY(c.step(QStringLiteral("status=Annulé")));
        // A QPointer turns null when its object is deleted, so the wait below proves that the old
        // screen is gone and the later checks look at a new one.
        const QPointer<AdminCompetitionsScreen> left = c.screen();
        Navigation(c.f.container).replace(admin_paths::fields());
        QTRY_COMPARE(c.f.router->location(), QStringLiteral("/admin/fields"));
        QTRY_VERIFY(!left);
        // The user's next tap comes once the page's requests have ended and its filter has gone.
        QTRY_VERIFY(!c.f.container.contains(adminCompetitionsFilterProvider));
        Navigation(c.f.container).replace(admin_paths::competitions());
        QTRY_VERIFY(c.screen());
        QVERIFY(c.loaded());
        QCOMPARE(cardsLastQuery(c.f, kAdminCompetitionsPath), kAdminCompetitionsDefaultQuery);
        QCOMPARE(c.screen()->statusChoice()->comboBox()->currentText(), QStringLiteral("Toutes les compétitions"));
    }
};

KELZA_TEST_MAIN(TestAdminCompetitionsScreen)

#include "tst_admin_competitions_screen.moc"
