#include "admin_screen_steps.h"
#include "core/constants/app_theme.h"
#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/screens/admin_users_screen.h"
#include "features/admin/presentation/widgets/admin_status_look.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"

#include <QDir>
#include <QStandardItemModel>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kUsersPath = QStringLiteral("/api/admin/users");
const QString kDefaultQuery = QStringLiteral("order=asc&page=1&sort=nom");

// A row of the users table: `fields` are the JSON members after the id.
QByteArray userJson(qint64 id, const QByteArray &fields)
{
    return QByteArrayLiteral("{\"id\":") + QByteArray::number(id) + (fields.isEmpty() ? "" : ",") + fields + '}';
}

struct UsersAnswer
{
    QList<QByteArray> rows;
    qint64 lastPage = 3;
    qint64 total = 40;
};

// Every state a row can show: a long name, no e-mail, every badge, missing values.
QList<QByteArray> sampleUsers()
{
    return {
        userJson(1,
                 R"("nom":"Kouassi-Nguessan","prenoms":"Jean-Baptiste Emmanuel Désiré","email":"jb.kouassi@kelza.test",
                    "genre":"Masculin","age":27,"poste":"Gardien de But","categorie":"Senior",
                    "equipe":"ES Plateau Seniors","statut":1,"is_blocked":true,"is_admin":true)"),
        userJson(2, R"("nom":"Diallo","prenoms":"Aminata","genre":"Féminin","age":31,"poste":"Entraîneur Principal",
                    "categorie":"Major","equipe":"AS Marcory Seniors","is_admin":true)"),
        userJson(3, R"("nom":"Traoré","prenoms":"Issa","email":"issa.traore@kelza.test","statut":2)"),
        userJson(4, R"("nom":"Bamba","prenoms":"Awa","email":"awa@kelza.test","genre":"Féminin","age":16,
                    "categorie":"U17","statut":0)"),
        userJson(5, R"("prenoms":"Koffi","email":"koffi@kelza.test","genre":"Masculin","age":45,"statut":4)"),
        userJson(6, R"("nom":"Yao","email":"yao@kelza.test","statut":7)"),
    };
}

struct UsersScreen
{
    explicit UsersScreen(const UsersAnswer &answer = {sampleUsers()}, int width = 1300)
    {
        f.signIn(administrator);
        answerPages(f, kUsersPath, answer.rows, answer.lastPage, answer.total);
        f.server.setRoute("GET", QStringLiteral("/api/admin/teams"),
                          ScriptedResponse::json(200, pageJson({}, 1, 1, 0)));
        f.start(adminRoutes(), QStringLiteral("/admin/users"), {}, width);
    }

    AdminUsersScreen *screen() const { return f.page<AdminUsersScreen>(); }
    ui::DataTable &table() const { return *screen()->list()->adminTable(); }
    qsizetype requestCount() const { return f.server.requestsTo(kUsersPath).size(); }
    bool loaded() const
    {
        return QTest::qWaitFor([this] { return screen() && screen()->list()->state() == AdminListState::page; });
    }

    // Runs one step of a user ("Poste=Gardien de But", "search=abc", "clear", "sort=Âge",
    // "page=2", "reset") and waits for the request it makes.
    bool step(const QString &step)
    {
        const qsizetype before = requestCount();
        const QString kind = step.section(u'=', 0, 0);
        const QString value = step.section(u'=', 1);
        AdminUsersScreen *s = screen();
        if (kind == u"search")
            typeSearch(*s->searchField(), value);
        else if (kind == u"clear")
            s->searchField()->clearButton()->click();
        else if (kind == u"sort")
            tapHeader(table(), value);
        else if (kind == u"page")
            tapPage(*s->list()->pageBar(), value.toLongLong());
        else if (kind == u"reset")
            s->resetButton()->click();
        else
            choose(kind == u"Poste"           ? s->posteFilter()
                       : kind == u"Catégorie" ? s->categorieFilter()
                                              : s->genreFilter(),
                   value);
        return QTest::qWaitFor([&] { return requestCount() == before + 1; }) && settled();
    }

    // The last request answered and shown.
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !f.container.read(adminUsersProvider).isLoading(); });
    }

    static void choose(admin::FilterDropdown<QString> *dropdown, const QString &text)
    {
        for (int index = 0; index < dropdown->items().size(); ++index)
            if (dropdown->items().at(index).text == text)
                return dropdown->setCurrentIndex(index);
        QFAIL(qPrintable(QStringLiteral("no entry ") + text));
    }

    ScreenFixture f;
};

bool emptyMessageShown(const QWidget &root, const QString &message)
{
    for (const QLabel *label : shown<QLabel>(root))
        if (label->text() == message)
            return true;
    return false;
}

} // namespace

class TestAdminUsersScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Each control writes its filter; everything but a page goes back to page 1.
    void controlsWriteTheFilter_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("resetShown");
        QTest::newRow("a post") << QStringList{"Poste=Gardien de But"}
                                << "order=asc&page=1&poste=Gardien de But&sort=nom" << true;
        QTest::newRow("every post again")
            << QStringList{"Poste=Gardien de But", "Poste=Tous les postes"} << kDefaultQuery << false;
        QTest::newRow("a category from page 3, then page 2")
            << QStringList{"page=3", "Catégorie=U20", "page=2"} << "categorie=U20&order=asc&page=2&sort=nom" << true;
        QTest::newRow("a gender, then all") << QStringList{"Genre=Féminin", "Genre=Tous"} << kDefaultQuery << false;
        QTest::newRow("a search, trimmed")
            << QStringList{"search=  kone  "} << "order=asc&page=1&search=kone&sort=nom" << true;
        QTest::newRow("blanks only clear the search")
            << QStringList{"search=kone", "search=   "} << kDefaultQuery << false;
        QTest::newRow("the clear button") << QStringList{"search=kone", "clear"} << kDefaultQuery << false;
        QTest::newRow("age, then age again, then name")
            << QStringList{"sort=Âge", "sort=Âge", "sort=Nom complet"} << kDefaultQuery << false;
        QTest::newRow("age turns round") << QStringList{"sort=Âge", "sort=Âge"} << "order=desc&page=1&sort=age"
                                         << false;
        QTest::newRow("the name turns round")
            << QStringList{"sort=Nom complet"} << "order=desc&page=1&sort=nom" << false;
        QTest::newRow("a page keeps the rest") << QStringList{"Genre=Masculin", "sort=Âge", "page=3"}
                                               << "genre=Masculin&order=asc&page=3&sort=age" << true;
        QTest::newRow("reset puts the sort back too")
            << QStringList{"Catégorie=Senior", "sort=Âge", "sort=Âge", "page=2", "reset"} << kDefaultQuery << false;
    }

    void controlsWriteTheFilter()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, query);
        QFETCH(bool, resetShown);
        UsersScreen u;
        QVERIFY(u.loaded());
        QCOMPARE(lastQuery(u.f, kUsersPath), kDefaultQuery);
        for (const QString &step : std::as_const(steps))
            QVERIFY2(u.step(step), qPrintable(step));
        QCOMPARE(lastQuery(u.f, kUsersPath), query);
        QCOMPARE(u.screen()->resetButton()->isVisibleTo(u.screen()), resetShown);
    }

    // The header shows the order the server applied; "Réinitialiser" shows only with a
    // filter, and leaves the text typed in the field.
    void headerAndResetFollowTheFilter()
    {
        UsersScreen u;
        QVERIFY(u.loaded());
        const int age = columnLabelled(u.table(), QStringLiteral("Âge"));
        const int name = columnLabelled(u.table(), QStringLiteral("Nom complet"));
        QCOMPARE(u.table().sortColumn(), name);
        QVERIFY(u.step(QStringLiteral("sort=Âge")));
        QCOMPARE(u.table().sortColumn(), age);
        QCOMPARE(u.table().sortOrder(), Qt::AscendingOrder);
        QVERIFY(!u.screen()->resetButton()->isVisibleTo(u.screen()));
        QVERIFY(u.step(QStringLiteral("sort=Âge")));
        QCOMPARE(u.table().sortOrder(), Qt::DescendingOrder);
        QVERIFY(u.step(QStringLiteral("search=diallo")));
        QVERIFY(u.step(QStringLiteral("Catégorie=Senior")));
        QVERIFY(u.screen()->resetButton()->isVisibleTo(u.screen()));
        QVERIFY(u.step(QStringLiteral("reset")));
        QCOMPARE(u.table().sortColumn(), name);
        QCOMPARE(u.table().sortOrder(), Qt::AscendingOrder);
        QCOMPARE(u.screen()->categorieFilter()->value(), std::nullopt);
        QCOMPARE(u.screen()->searchField()->lineEdit()->text(), QStringLiteral("diallo"));
        QCOMPARE(lastQuery(u.f, kUsersPath), kDefaultQuery);
    }

    // The post types head their posts, in capitals; none of them can be chosen.
    void postHeadingsCannotBeChosen()
    {
        UsersScreen u;
        QVERIFY(u.loaded());
        admin::FilterDropdown<QString> *poste = u.screen()->posteFilter();
        QStringList headings;
        QStringList values;
        for (const ui::FilterChoice<QString> &entry : poste->items())
            if (entry.heading) {
                headings << entry.text;
                values << entry.value.value_or(QString());
            }
        QCOMPARE(headings,
                 (QStringList{"JOUEURS", "PERSONNEL TECHNIQUE", "PERSONNEL ADMINISTRATIF", "POSTES HONORIFIQUES",
                              "POSTES MATCH"}));
        QCOMPARE(values,
                 (QStringList{"__group_Joueurs", "__group_Personnel Technique", "__group_Personnel Administratif",
                              "__group_Postes Honorifiques", "__group_Postes Match"}));
        QCOMPARE(poste->items().first().text, QStringLiteral("Tous les postes"));
        QCOMPARE(poste->items().size(), 1 + 5 + 51);
        const qsizetype before = u.requestCount();
        poste->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(u.requestCount(), before);
        QCOMPARE(u.f.container.read(adminUsersFilterProvider).poste, std::nullopt);
    }

    void statusBadgeByPriority_data()
    {
        QTest::addColumn<QByteArray>("fields");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::newRow("blocked and administrator")
            << QByteArray(R"("is_blocked":true,"is_admin":true,"statut":6)") << "Bloqué"
            << "block";
        QTest::newRow("administrator of status 1") << QByteArray(R"("is_admin":true,"statut":1)") << "Administrateur"
                                                   << "shield_outlined";
        QTest::newRow("status 2") << QByteArray(R"("statut":2)") << "Spécial"
                                  << "star_outline";
        QTest::newRow("no status") << QByteArray() << "Actif"
                                   << "how_to_reg_outlined";
        QTest::newRow("a status no table knows") << QByteArray(R"("statut":9)") << "Statut 9"
                                                 << "help_outline";
    }

    void statusBadgeByPriority()
    {
        QFETCH(QByteArray, fields);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        for (const int width : {1300, 600}) {
            UsersScreen u({{userJson(1, fields)}}, width);
            QVERIFY(u.loaded());
            if (width == 1300) {
                QCOMPARE(cellData(u.table(), 0, QStringLiteral("Statut")).toString(), label);
                QCOMPARE(cellData(u.table(), 0, QStringLiteral("Statut"), ui::TableModel::BadgeIconRole).toString(),
                         icon);
            } else {
                QTRY_COMPARE(shown<StatusBadge>(*u.screen(), QStringLiteral("statusBadge")).size(), 1);
                const StatusBadge *badge = shown<StatusBadge>(*u.screen(), QStringLiteral("statusBadge")).first();
                QCOMPARE(badge->label(), label);
                QCOMPARE(badge->icon(), icon);
            }
        }
    }

    // Blue for exactly "Masculin", red for anything else, the dash without a gender.
    void genreColours_data()
    {
        QTest::addColumn<QByteArray>("genre");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour"); // "info", "danger" or "" (the muted dash)
        QTest::newRow("Masculin") << QByteArray(R"("Masculin")") << "Masculin"
                                  << "info";
        QTest::newRow("Féminin") << QByteArray(R"("Féminin")") << "Féminin"
                                 << "danger";
        QTest::newRow("lower case") << QByteArray(R"("masculin")") << "masculin"
                                    << "danger";
        QTest::newRow("another text") << QByteArray(R"("Autre")") << "Autre"
                                      << "danger";
        QTest::newRow("empty") << QByteArray(R"("")") << "—"
                               << "";
        QTest::newRow("none") << QByteArray("null") << "—"
                              << "";
    }

    void genreColours()
    {
        QFETCH(QByteArray, genre);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        UsersScreen u({{userJson(1, "\"genre\":" + genre)}});
        QVERIFY(u.loaded());
        QCOMPARE(u.table().shownText(0, columnLabelled(u.table(), QStringLiteral("Genre"))), text);
        if (colour.isEmpty())
            return;
        const ui::ThemeData &theme = ui::currentTheme();
        const QColor expected = readableStatusColor(colour == u"info" ? theme.status.info : theme.status.danger, theme);
        QCOMPARE(cellData(u.table(), 0, QStringLiteral("Genre"), ui::TableModel::ColorRole).value<QColor>(), expected);
    }

    // A row without age, gender or category: the dash in the table, no badge on its card.
    void missingValues()
    {
        const UsersAnswer page{{userJson(3, R"("nom":"Traoré","prenoms":"Issa")"),
                                userJson(4, R"("age":16,"genre":"Féminin","categorie":"U17")")}};
        UsersScreen wide(page);
        QVERIFY(wide.loaded());
        for (const QString &column : {u"Âge"_qs, u"Genre"_qs, u"Catégorie"_qs, u"Poste"_qs, u"Équipe"_qs})
            QCOMPARE(wide.table().shownText(0, columnLabelled(wide.table(), column)), QStringLiteral("—"));
        QCOMPARE(wide.table().shownText(1, columnLabelled(wide.table(), QStringLiteral("Âge"))), u"16 ans"_qs);
        // A row without a name shows the dash as its title.
        QCOMPARE(cellData(wide.table(), 1, QStringLiteral("Nom complet")).toString(), QStringLiteral("—"));

        UsersScreen narrow(page, 600);
        QVERIFY(narrow.loaded());
        QTRY_COMPARE(shown(*narrow.screen(), QStringLiteral("userCard")).size(), 2);
        const auto badgesOf = [&narrow](qint64 id) {
            QStringList labels;
            for (QWidget *card : shown(*narrow.screen(), QStringLiteral("userCard")))
                if (card->property("userId").toLongLong() == id)
                    for (const StatusBadge *badge : shown<StatusBadge>(*card))
                        if (badge->objectName() != u"statusBadge")
                            labels << badge->label();
            return labels;
        };
        QCOMPARE(badgesOf(3), QStringList());
        QCOMPARE(badgesOf(4), (QStringList{"16 ans", "Féminin", "U17"}));
        QWidget *card = shown(*narrow.screen(), QStringLiteral("userCard")).first();
        QCOMPARE(infoRowValue(*card, QStringLiteral("Poste")), QStringLiteral("—"));
        QVERIFY(shown(*card, QStringLiteral("userEmail")).isEmpty());
    }

    void emptyPanel_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("message");
        QTest::newRow("no filter") << QStringList() << false;
        QTest::newRow("only a sort") << QStringList{"sort=Âge"} << false;
        QTest::newRow("a category") << QStringList{"Catégorie=U17"} << true;
        QTest::newRow("a search") << QStringList{"search=zz"} << true;
        QTest::newRow("a search cleared") << QStringList{"search=zz", "clear"} << false;
    }

    void emptyPanel()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, message);
        UsersScreen u({{}, 1, 0});
        QTRY_COMPARE(u.screen() ? u.screen()->list()->state() : AdminListState::loading, AdminListState::empty);
        for (const QString &step : std::as_const(steps)) {
            // The empty panel has no header to tap: the sort is written as the header would.
            if (step.startsWith(u"sort"))
                u.f.container.read(adminUsersFilterProvider.notifier())
                    ->setState(u.f.container.read(adminUsersFilterProvider).copyWith({.sort = u"age"_qs}));
            else
                QVERIFY2(u.step(step), qPrintable(step));
        }
        QTRY_VERIFY(emptyMessageShown(*u.screen(), QStringLiteral("Aucun utilisateur trouvé")));
        QCOMPARE(emptyMessageShown(*u.screen(), QStringLiteral("Modifiez ou réinitialisez les filtres.")), message);
    }

    // A row, a card and "Gérer" open the account in the record status editor.
    void openingAnAccount_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("target");
        QTest::newRow("table row") << 1300 << "row";
        QTest::newRow("table button") << 1300 << "button";
        QTest::newRow("card") << 600 << "card";
        QTest::newRow("card button") << 600 << "button";
    }

    void openingAnAccount()
    {
        QFETCH(int, width);
        QFETCH(QString, target);
        UsersScreen u({sampleUsers()}, width);
        QVERIFY(u.loaded());
        if (width >= 1000 && target == u"row") {
            QTableView *view = u.table().view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(view->model()->index(1, 1)).center());
        } else if (width >= 1000) {
            QTRY_VERIFY(!u.table().actionButtons(1, columnLabelled(u.table(), QStringLiteral("Action"))).isEmpty());
            u.table().actionButtons(1, columnLabelled(u.table(), QStringLiteral("Action"))).first()->click();
        } else {
            QTRY_COMPARE(shown(*u.screen(), QStringLiteral("userCard")).size(), 6);
            QWidget *card = shown(*u.screen(), QStringLiteral("userCard")).at(1);
            if (target == u"card")
                QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, AppSpacing::md));
            else
                shown<QAbstractButton>(*card, QStringLiteral("manageButton")).first()->click();
        }
        QTRY_COMPARE(u.f.router->location(), QStringLiteral("/admin/manage/utilisateurs/2"));
    }

    // An account opened and closed: the filter, the sort and the page are those left.
    void comingBackKeepsFilterSortAndPage()
    {
        UsersScreen u;
        QVERIFY(u.loaded());
        for (const QString &step : {u"Catégorie=Senior"_qs, u"sort=Âge"_qs, u"page=2"_qs})
            QVERIFY2(u.step(step), qPrintable(step));
        const QString query = lastQuery(u.f, kUsersPath);
        u.table().actionButtons(0, columnLabelled(u.table(), QStringLiteral("Action"))).first()->click();
        QTRY_COMPARE(u.f.router->location(), QStringLiteral("/admin/manage/utilisateurs/1"));
        QVERIFY(u.f.router->back());
        QTRY_COMPARE(u.f.router->location(), QStringLiteral("/admin/users"));
        QVERIFY(u.loaded());
        QCOMPARE(u.screen()->categorieFilter()->value(), QStringLiteral("Senior"));
        QCOMPARE(u.table().sortColumn(), columnLabelled(u.table(), QStringLiteral("Âge")));
        const AdminUsersFilter filter = u.f.container.read(adminUsersFilterProvider);
        QCOMPARE((std::tuple(filter.categorie, filter.sort, filter.page)),
                 (std::tuple(std::optional<QString>(u"Senior"_qs), u"age"_qs, qint64(2))));
        // A page fetched again asks for the same query.
        QCOMPARE(lastQuery(u.f, kUsersPath), query);
    }

    // Another section and back: the default filter, on page 1.
    void anotherSectionStartsAfresh()
    {
        UsersScreen u;
        QVERIFY(u.loaded());
        QVERIFY(u.step(u"Genre=Féminin"_qs));
        QVERIFY(u.step(u"page=2"_qs));
        const QPointer<AdminUsersScreen> left = u.screen();
        left->sectionTabs()->tab(int(AdminSection::teams))->click();
        QTRY_COMPARE(u.f.router->location(), QStringLiteral("/admin/teams"));
        QTRY_VERIFY(!left);
        QTRY_VERIFY(!u.f.container.contains(adminUsersFilterProvider));
        const qsizetype before = u.requestCount();
        Navigation(u.f.container).replace(QStringLiteral("/admin/users"));
        QVERIFY(u.loaded());
        QTRY_COMPARE(u.requestCount(), before + 1);
        QCOMPARE(lastQuery(u.f, kUsersPath), kDefaultQuery);
        QCOMPARE(u.screen()->genreFilter()->value(), std::nullopt);
    }

    // Unreachable or refused: the error panel with the failure's text; "Réessayer" asks again.
    // A reload that fails leaves the rows shown.
    void failures()
    {
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRouteSequence("GET", kUsersPath,
                                  {ScriptedResponse::json(503, R"({"message":"Service indisponible."})"),
                                   ScriptedResponse::json(200, pageJson(sampleUsers(), 1, 3, 40)),
                                   ScriptedResponse::json(503, R"({"message":"Service indisponible."})")});
        f.start(adminRoutes(), QStringLiteral("/admin/users"), {}, 1300);
        QTRY_VERIFY(f.page<AdminUsersScreen>());
        AdminUsersScreen *screen = f.page<AdminUsersScreen>();
        QTRY_COMPARE(screen->list()->state(), AdminListState::failed);
        QTRY_VERIFY(!shown<ErrorState>(*screen).isEmpty());
        QAbstractButton *retry = buttonReading(*screen, QStringLiteral("Réessayer"));
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(screen->list()->state(), AdminListState::page);
        QCOMPARE(f.server.requestsTo(kUsersPath).size(), 2);
        UsersScreen::choose(screen->genreFilter(), QStringLiteral("Masculin"));
        QTRY_COMPARE(f.server.requestsTo(kUsersPath).size(), 3);
        QTRY_VERIFY(!f.container.read(adminUsersProvider).isLoading());
        QCOMPARE(screen->list()->state(), AdminListState::page);
        QCOMPARE(screen->list()->adminTable()->rowsModel()->rowCount(), 6);
    }

    // The window crosses the table's breakpoint both ways: the rows stay, as a table or as cards.
    void resizedAcrossTheBreakpoint_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("from narrow") << 600 << QList<int>{1300, 600, 1300};
        QTest::newRow("from wide") << 1300 << QList<int>{600, 1300, 600, 1300};
    }

    void resizedAcrossTheBreakpoint()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, widths);
        UsersScreen u({sampleUsers()}, start);
        QVERIFY(u.loaded());
        for (const int width : widths) {
            u.f.window.resize(width, 500);
            QTRY_COMPARE(u.screen()->list()->isWide(), width >= 1000);
            QCOMPARE(u.screen()->list()->adminTable()->rowsModel()->rowCount(), 6);
            // The page fits the window: the table scrolls its rows, the cards scroll with the page.
            QTRY_COMPARE(u.f.window.size(), QSize(width, 500));
        }
    }

    // The status column shows each status whole ("Suspendu", "Compte bloqué"...): it never takes
    // less than its longest badge needs; every heading stays whole on a wide window.
    void statusColumnShowsEveryStatusWhole()
    {
        UsersScreen u({sampleUsers()}, 1300);
        QVERIFY(u.loaded());
        const auto widthOf = [&u](const QString &label) {
            return u.table().view()->columnWidth(columnLabelled(u.table(), label));
        };
        QTRY_VERIFY(widthOf(QStringLiteral("Statut")) > 0);
        QVERIFY(widthOf(QStringLiteral("Statut")) >= adminStatusColumnWidth(AdminEntity::utilisateurs));
        // Nor are a gender or an age ever cut.
        QVERIFY(widthOf(QStringLiteral("Genre")) >=
                ui::DataTable::textColumnWidth({QStringLiteral("Masculin"), QStringLiteral("Féminin")}, true));
        QVERIFY(widthOf(QStringLiteral("Âge")) >= ui::DataTable::badgeColumnWidth({QStringLiteral("99 ans")}, false));
        for (int column = 0; column < u.table().model()->columnCount(); ++column)
            QVERIFY2(u.table().headingFits(column),
                     qPrintable(u.table().model()->headerData(column, Qt::Horizontal).toString()));
    }

    void renders_data() { addThemeWidthRows(); }

    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        UsersScreen u({sampleUsers()}, width);
        QVERIFY(u.loaded());
        QVERIFY(u.step(u"Catégorie=Senior"_qs));
        QCoreApplication::processEvents();
        const QString scene = QStringLiteral("admin-users-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QList<TextContrast> measures = measureTexts(scene, &u.f.window);
        QVERIFY(!measures.isEmpty());
        const QStringList failures = contrastFailures(measures);
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(render(&u.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
        }
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

KELZA_TEST_MAIN(TestAdminUsersScreen)
#include "tst_admin_users_screen.moc"
