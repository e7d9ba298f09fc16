#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/presentation/group_directory_screen.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/segmented_choice.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/elided_label.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kDiscoverPath = QStringLiteral("/api/conversations/discover");

const QByteArray kTwoGroups =
    R"({"data":[{"id":1,"id_utilisateur":9,"sujet":"Staff","my_statut":1,"users_count":6,)"
    R"("owner":{"id":9,"prenoms":"Serge","nom":"Yao"}},{"id":2,"id_utilisateur":4,"sujet":"<i>Vétérans</i>",)"
    R"("users":[{"id":4},{"id":5}]}]})";

QList<ScreenRoute> directoryRoutes()
{
    QList<ScreenRoute> routes{screenRoute<GroupDirectoryScreen>(messaging_paths::directory())};
    routes.append(labelRoutes({u"/messaging/groups/create"_qs, u"/messaging/groups/:id/details"_qs}));
    return routes;
}

// The "search" and "order" of each directory request, as "search|order".
QStringList queries(const ScreenFixture &f)
{
    QStringList sent;
    for (const RecordedRequest &request : f.server.requestsTo(kDiscoverPath)) {
        const QMap<QString, QString> query = request.queryMap();
        sent.append(query.value(u"search"_qs, u"-"_qs) + u'|' + query.value(u"order"_qs));
    }
    return sent;
}

void submit(GroupDirectoryScreen &screen, const QString &text)
{
    screen.searchField()->lineEdit()->setText(text);
    QTest::keyClick(screen.searchField()->lineEdit(), Qt::Key_Return);
}

} // namespace

class TestGroupDirectoryScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("under 300") << 200 << 1;
        QTest::newRow("599") << 599 << 1;
        QTest::newRow("600") << 600 << 2;
        QTest::newRow("899") << 899 << 2;
        QTest::newRow("900") << 900 << 3;
        QTest::newRow("1499") << 1499 << 4;
        QTest::newRow("1500") << 1500 << 5;
        QTest::newRow("3000") << 3000 << 5;
    }

    void columns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(GroupDirectoryScreen::columnsAt(width), columns);
    }

    void cards()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kDiscoverPath, ScriptedResponse::json(200, kTwoGroups));
        f.start(directoryRoutes(), messaging_paths::directory(), {}, 1300);
        QTRY_VERIFY(f.page<GroupDirectoryScreen>());
        GroupDirectoryScreen *screen = f.page<GroupDirectoryScreen>();
        QTRY_COMPARE(shown(*screen, u"directoryCard"_qs).size(), 2);
        QStringList lines;
        for (const ElidedLabel *label : shown<ElidedLabel>(*screen, u"directoryOwner"_qs))
            lines.append(label->fullText());
        QCOMPARE(lines, (QStringList{"Créé par Serge Yao • 6 membre(s)", "Créé par — • 2 membre(s)"}));
        QCOMPARE(shown(*screen, u"memberBadge"_qs).size(), 1);
        QStringList subjects;
        for (const ElidedLabel *label : shown<ElidedLabel>(*screen, u"directorySubject"_qs))
            subjects.append(label->fullText());
        QCOMPARE(subjects, (QStringList{"Staff", "<i>Vétérans</i>"}));
        QCOMPARE(shown<ElidedLabel>(*screen, u"directorySubject"_qs).last()->textFormat(), Qt::PlainText);
        QCOMPARE(screen->orderChoice()->segment(0)->text(), u"Croissant");
        QCOMPARE(screen->orderChoice()->segment(1)->text(), u"Décroissant");
        // "Créer un groupe" floats over the page, with room under the cards to scroll them clear of it.
        QCOMPARE(screen->floatingAction(), screen->createButton());
        QCOMPARE(screen->createButton()->text(), u"Créer un groupe");
        const QWidget *list = screen->findChild<QWidget *>(u"groupDirectory"_qs);
        QVERIFY(screen->column()->height() - (list->y() + list->height()) >= 96);
    }

    // Typing alone asks nothing; a submit sends the trimmed text (again for the same text); the
    // direction keeps the search; a new opening starts afresh.
    void query()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kDiscoverPath, ScriptedResponse::json(200, kTwoGroups));
        f.start(directoryRoutes(), messaging_paths::directory(), {}, 1300);
        QTRY_VERIFY(f.page<GroupDirectoryScreen>());
        GroupDirectoryScreen *screen = f.page<GroupDirectoryScreen>();
        QTRY_COMPARE(queries(f), QStringList{"-|asc"});
        QTest::keyClicks(screen->searchField()->lineEdit(), u"Sta"_qs);
        QTest::qWait(0);
        QCOMPARE(queries(f).size(), 1);
        submit(*screen, u"  Staff "_qs);
        QTRY_COMPARE(queries(f).size(), 2);
        submit(*screen, u"Staff"_qs);
        QTRY_COMPARE(queries(f).size(), 3);
        screen->orderChoice()->setSelectedIndex(1);
        QTRY_COMPARE(queries(f).size(), 4);
        submit(*screen, u"   "_qs);
        QTRY_COMPARE(queries(f).size(), 5);
        QCOMPARE(queries(f), (QStringList{"-|asc", "Staff|asc", "Staff|asc", "Staff|desc", "-|desc"}));

        QPointer<GroupDirectoryScreen> closed(screen);
        f.router->go(u"/messaging/groups/create"_qs);
        QTRY_VERIFY(!closed);
        // What nobody watches any longer goes, the query with it.
        QTRY_VERIFY(!f.container.contains(groupDirectoryQueryProvider));
        f.router->go(messaging_paths::directory());
        QTRY_COMPARE(queries(f).size(), 6);
        QCOMPARE(queries(f).last(), u"-|asc");
    }
};

KELZA_TEST_MAIN(TestGroupDirectoryScreen)
#include "tst_group_directory_screen.moc"
