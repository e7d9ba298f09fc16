// The administration users page over 1,000 accounts, 15 a page, against a bare QTableView over
// a QAbstractTableModel of the same 8 columns, in stock Qt's look, in the same run. Both read the same pages from
// the same loopback server: the page through its repository, the bare view with a
// QNetworkAccessManager and Boost.JSON, one model reset a page. Three steps, each measured
// until the window shows what was asked (the page, the order) with no row left to build, then
// painted whole:
//   - opening the page (made, shown, its first page read) against making and showing the bare
//     view with its first page;
//   - changing page (the page bar's button) against reading that page;
//   - sorting by age (the column's header, each round the other way) against reading the
//     page in that order and showing the header's arrow.
// Each in CPU time of the process over 15 rounds that alternate which side goes first; the
// medians, the spreads and the median of the rounds' ratios (page / bare view; goal at most 3
// each) are printed, with the longest turn of the event loop of each side. Run offscreen: QT_QPA_PLATFORM=offscreen
// ./bench_admin_users [rounds]

#include "features/admin/admin_routes.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/screens/admin_users_screen.h"
#include "platform/json/json_codec.h"
#include "platform/routing/navigation.h"
#include "platform/ui/page_bar.h"
#include "shared/paths/admin_paths.h"
#include "support/bare_fetch.h"
#include "support/cpu_time.h"
#include "support/rounds.h"
#include "support/screen_complete.h"
#include "support/screen_fixture.h"
#include "support/stall_watch.h"
#include "support/stock_look.h"
#include "support/widget_queries.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QTableView>
#include <QTest>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kAccounts = 1000;
constexpr int kPerPage = 15;
constexpr int kDefaultRounds = 15;
constexpr QSize kWindow{1300, 900};
const QString kUsersPath = QStringLiteral("/api/admin/users");

const QStringList kSurnames{u"Kouassi"_qs, u"Diallo"_qs, u"Traoré"_qs,    u"Bamba"_qs,    u"Koné"_qs,
                            u"Yao"_qs,     u"Ndiaye"_qs, u"Coulibaly"_qs, u"Ouattara"_qs, u"Touré"_qs};
const QStringList kFirstNames{u"Awa"_qs, u"Issa"_qs, u"Aminata"_qs, u"Moussa"_qs, u"Koffi"_qs, u"Fatou"_qs};
const QStringList kPosts{u"Gardien de But"_qs, u"Défenseur Central"_qs, u"Milieu Défensif"_qs,
                         u"Ailier Gauche"_qs,  u"Avant-Centre"_qs,      u"Entraîneur Principal"_qs};
const QStringList kCategories{u"Senior"_qs, u"U17"_qs, u"U20"_qs, u"Major"_qs};

AdminUserRow account(int i)
{
    AdminUserRow row;
    row.id = i;
    row.nom = kSurnames.at(i % kSurnames.size()) + QStringLiteral(" %1").arg(i, 4, 10, QChar(u'0'));
    row.prenoms = kFirstNames.at(i % kFirstNames.size());
    row.email = QStringLiteral("compte%1@kelza.test").arg(i);
    row.genre = i % 3 == 0 ? QStringLiteral("Féminin") : QStringLiteral("Masculin");
    row.statut = i % 5;
    row.isBlocked = i % 17 == 0;
    row.isAdmin = i % 29 == 0;
    row.poste = kPosts.at(i % kPosts.size());
    row.categorie = kCategories.at(i % kCategories.size());
    row.equipe = QStringLiteral("ES Plateau %1").arg(i % 40);
    row.age = 16 + (i * 7) % 30;
    return row;
}

// The accounts, and the server's answer for a page in an order.
class Accounts
{
public:
    Accounts()
    {
        for (int i = 1; i <= kAccounts; ++i)
            m_rows.append(account(i));
    }

    QByteArray answer(const QString &sort, bool ascending, int page) const
    {
        QList<int> order(m_rows.size());
        std::iota(order.begin(), order.end(), 0);
        const auto key = [&](int i) {
            const AdminUserRow &row = m_rows.at(i);
            return sort == u"age" ? std::pair(*row.age, row.id) : std::pair(qint64(0), row.id);
        };
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const bool less = sort == u"age" ? key(a) < key(b) : *m_rows.at(a).nom < *m_rows.at(b).nom;
            const bool more = sort == u"age" ? key(b) < key(a) : *m_rows.at(b).nom < *m_rows.at(a).nom;
            return ascending ? less : more;
        });
        boost::json::array data;
        for (int i = (page - 1) * kPerPage; i < std::min(page * kPerPage, kAccounts); ++i)
            data.push_back(m_rows.at(order.at(i)).toJson());
        return json::serializeJson(boost::json::object{{"data", data},
                                                       {"current_page", page},
                                                       {"last_page", (kAccounts + kPerPage - 1) / kPerPage},
                                                       {"total", kAccounts},
                                                       {"per_page", kPerPage}});
    }

    // Answers each request of the users with the page it asks for, made before the answer.
    void serve(test::LoopbackServer &server) const
    {
        server.setRoute("GET", kUsersPath, test::ScriptedResponse::json(200, answer(u"nom"_qs, true, 1)));
        server.setRequestObserver([this, &server](const test::RecordedRequest &request) {
            if (request.path != kUsersPath)
                return;
            const QMap<QString, QString> query = request.queryMap();
            server.setRoute("GET", kUsersPath,
                            test::ScriptedResponse::json(200,
                                                         answer(query.value(u"sort"_qs, u"nom"_qs),
                                                                query.value(u"order"_qs) != u"desc",
                                                                query.value(u"page"_qs, u"1"_qs).toInt())));
        });
    }

private:
    QList<AdminUserRow> m_rows;
};

// What both sides are asked to show.
struct Wanted
{
    QString sort = QStringLiteral("nom");
    bool ascending = true;
    int page = 1;
};

// The page in a fixture over the loopback server, opened over a page of its own.
struct UsersPage
{
    explicit UsersPage(const Accounts &accounts)
        : fixture({.pictures = false})
    {
        fixture.signIn(test::administrator);
        accounts.serve(fixture.server);
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/teams"),
                                test::ScriptedResponse::json(200, R"({"data":[],"current_page":1,"last_page":1})"));
        fixture.start(adminRoutes() + test::labelRoutes({QStringLiteral("/start")}), QStringLiteral("/start"), {},
                      kWindow.width());
        fixture.window.resize(kWindow);
    }

    AdminUsersScreen *screen() const { return fixture.page<AdminUsersScreen>(); }

    // Until the page shows `wanted` with its rows built.
    bool shows(const Wanted &wanted)
    {
        return completeScreen(fixture.window, [this, wanted] {
            const AdminUsersScreen *page = screen();
            const AsyncValue<PagedResult<AdminUserRow>> users = fixture.container.read(adminUsersProvider);
            const AdminUsersFilter filter = fixture.container.read(adminUsersFilterProvider);
            return page && page->list()->state() == AdminListState::page && users.hasValue() && !users.isLoading() &&
                users.value().currentPage == wanted.page && filter.sort == wanted.sort &&
                filter.ascending == wanted.ascending;
        });
    }

    bool open()
    {
        Navigation(fixture.container).open(admin_paths::users());
        return shows({});
    }

    bool close()
    {
        Navigation(fixture.container).go(QStringLiteral("/start"));
        return completeScreen(fixture.window, [this] { return !screen(); });
    }

    bool goToPage(int page)
    {
        QAbstractButton *button = test::buttonReading(*screen()->list()->pageBar(), QString::number(page));
        if (!button)
            return false;
        button->click();
        return shows({.page = page});
    }

    bool sortByAge(bool ascending)
    {
        QHeaderView *header = screen()->list()->adminTable()->view()->horizontalHeader();
        const QAbstractItemModel *model = header->model();
        int column = 0;
        while (column < model->columnCount() && model->headerData(column, Qt::Horizontal).toString() != u"Âge")
            ++column;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        return shows({.sort = u"age"_qs, .ascending = ascending});
    }

    test::ScreenFixture fixture;
};

// The bare model: the page's rows as the text of their 8 cells.
class BareUsersModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 8; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_rows.at(index.row()).at(index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const QStringList titles{u"Nom complet"_qs, u"Catégorie"_qs, u"Genre"_qs,  u"Âge"_qs,
                                        u"Poste"_qs,       u"Équipe"_qs,    u"Statut"_qs, QString()};
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(titles.at(section)) : QVariant();
    }
    void setRows(QList<QStringList> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

private:
    QList<QStringList> m_rows;
};

// The bare view: a table and the range shown, reading the same server.
struct BareWindow
{
    explicit BareWindow(test::LoopbackServer &server)
        : server(server)
    {
        view->setModel(&model);
        view->verticalHeader()->hide();
        view->horizontalHeader()->setSortIndicatorShown(true);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(view);
        layout->addWidget(range);
        window.resize(kWindow);
        stockLook(window);
        window.show();
    }

    bool show(const Wanted &wanted)
    {
        QUrlQuery query;
        query.addQueryItem(u"order"_qs, wanted.ascending ? u"asc"_qs : u"desc"_qs);
        query.addQueryItem(u"page"_qs, QString::number(wanted.page));
        query.addQueryItem(u"sort"_qs, wanted.sort);
        QUrl url = server.url(kUsersPath);
        url.setQuery(query);
        return fetchAndShow(network, url, window, [this, wanted](const boost::json::value &reply) {
            const boost::json::object &answer = reply.as_object();
            QList<QStringList> rows;
            for (const boost::json::value &item : answer.at("data").as_array()) {
                const boost::json::object &row = item.as_object();
                rows.append({jsonText(row, "nom") + u' ' + jsonText(row, "prenoms"), jsonText(row, "categorie"),
                             jsonText(row, "genre"), QString::number(row.at("age").to_number<qint64>()) + u" ans"_qs,
                             jsonText(row, "poste"), jsonText(row, "equipe"),
                             QString::number(row.at("statut").to_number<qint64>()), u"Gérer"_qs});
            }
            model.setRows(std::move(rows));
            view->horizontalHeader()->setSortIndicator(wanted.sort == u"age" ? 3 : 0,
                                                       wanted.ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            range->setText(QStringLiteral("Page %1 sur %2").arg(wanted.page).arg(answer.at("last_page").as_int64()));
        });
    }

    test::LoopbackServer &server;
    QNetworkAccessManager network;
    QWidget window;
    QTableView *view = new QTableView;
    QLabel *range = new QLabel;
    BareUsersModel model;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::prepareScreens();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    const Accounts accounts;
    UsersPage page(accounts);
    bool ok = true;

    qint64 pageTurn = 0;
    qint64 bareTurn = 0;
    // Opening: the page closed after each round, a new bare view each round.
    Rounds opening;
    LongestTurns openingTurns;
    std::unique_ptr<BareWindow> bare;
    // Once unmeasured each: the first page of a run builds its fonts and styles.
    ok = page.open() && page.close();
    for (int round = 0; round < rounds; ++round) {
        opening.round([&] { return timedTurns(ok, pageTurn, [&] { return page.open(); }); },
                      [&] {
                          bare.reset();
                          return timedTurns(ok, bareTurn, [&] {
                              bare = std::make_unique<BareWindow>(page.fixture.server);
                              return bare->show({});
                          });
                      });
        openingTurns.add(pageTurn, bareTurn);
        if (round + 1 < rounds)
            ok = page.close() && ok;
    }

    Rounds paging;
    LongestTurns pagingTurns;
    for (int round = 0; round < rounds; ++round) {
        const int to = round % 2 == 0 ? 2 : 3;
        paging.round([&] { return timedTurns(ok, pageTurn, [&] { return page.goToPage(to); }); },
                     [&] { return timedTurns(ok, bareTurn, [&] { return bare->show({.page = to}); }); });
        pagingTurns.add(pageTurn, bareTurn);
    }

    Rounds sorting;
    LongestTurns sortingTurns;
    for (int round = 0; round < rounds; ++round) {
        const bool ascending = round % 2 == 0;
        sorting.round([&] { return timedTurns(ok, pageTurn, [&] { return page.sortByAge(ascending); }); },
                      [&] {
                          return timedTurns(ok, bareTurn,
                                            [&] { return bare->show({.sort = u"age"_qs, .ascending = ascending}); });
                      });
        sortingTurns.add(pageTurn, bareTurn);
    }
    if (!ok) {
        std::fprintf(stderr, "a step did not show what was asked\n");
        return 1;
    }
    std::printf("administration users, %d accounts, %d a page (goal: ratio <= 3 each)\n", kAccounts, kPerPage);
    opening.print("open the page");
    openingTurns.print("while opening", "page", "bare view");
    paging.print("change page");
    pagingTurns.print("while changing page", "page", "bare view");
    sorting.print("sort by a column");
    sortingTurns.print("while sorting", "page", "bare view");
    return 0;
}
