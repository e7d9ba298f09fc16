#include "core/network/failure.h"
#include "kit_theme_fixture.h"
#include "platform/providers/providers.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/error_state.h"
#include "platform/ui/failed_reload_notice.h"
#include "platform/ui/load_more.h"
#include "platform/ui/record_list.h"
#include "platform/ui/server_returns.h"
#include "platform/ui/tokens.h"
#include "support/test_main.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QVBoxLayout>

#include <atomic>

using namespace kelza;
using namespace kelza::ui;

namespace {

// Event-loop turns after which a list has built the cards of a screen.
constexpr int kListTurns = 20;

// Lets a list show what it was given: its cards on screen come a row a turn.
void settleList()
{
    for (int turn = 0; turn < kListTurns; ++turn)
        QCoreApplication::processEvents();
}

struct Item
{
    qint64 id = 0;
    QString name;
    int height = 60; // the height of its card
    bool operator==(const Item &) const = default;
};

QList<Item> items(int count, int height = 60)
{
    QList<Item> list;
    for (int i = 1; i <= count; ++i)
        list.append({i, QStringLiteral("item %1").arg(i), height});
    return list;
}

using Ids = QList<qint64>;

// The server of the lists: each load waits until the test answers it.
class Backend : public QObject
{
    Q_OBJECT

public:
    QList<Item> rows;
    qint64 lastPage = 1;
    bool fails = false;
    int loads = 0;
    QList<qint64> pagesAsked;
    QStringList queriesAsked;

    void answer(QList<Item> answerRows, bool failing = false, qint64 last = 1)
    {
        rows = std::move(answerRows);
        fails = failing;
        lastPage = last;
        Q_EMIT answered();
        settleList();
    }

Q_SIGNALS:
    void answered();
};

Backend *backend = nullptr;

QCoro::Task<QList<Item>> load(Backend *from)
{
    ++from->loads;
    co_await qCoro(from, &Backend::answered);
    if (from->fails)
        throw Failure(QStringLiteral("Pas de connexion au serveur."));
    co_return from->rows;
}

QCoro::Task<ServerPage<Item>> loadPage(Backend *from, qint64 page)
{
    from->pagesAsked.append(page);
    co_await qCoro(from, &Backend::answered);
    if (from->fails)
        throw Failure(QStringLiteral("Page indisponible."));
    co_return ServerPage<Item>{from->rows, page, from->lastPage, from->lastPage * 3, 3};
}

QCoro::Task<QList<Item>> loadQuery(Backend *from, QString query)
{
    from->queriesAsked.append(query);
    co_await qCoro(from, &Backend::answered);
    QList<Item> rows;
    for (const Item &item : std::as_const(from->rows))
        if (item.name.contains(query))
            rows.append(item);
    co_return rows;
}

const FutureProvider<QList<Item>> itemsProvider{autoDispose, [](Ref &) { return load(backend); }};
const FutureProviderFamily<QList<Item>, QString> queryProvider{
    autoDispose, [](Ref &, const QString &query) { return loadQuery(backend, query); }};
// Records read at once from what the test holds.
QList<Item> heldRows;
const Provider<AsyncValue<QList<Item>>> heldRowsProvider{[](Ref &) { return AsyncValue<QList<Item>>::data(heldRows); }};
// Told of every query whose held records are built, before they are.
std::function<void(const QString &query)> queryBuilt;
// The held records whose name holds the query, read at once.
const ProviderFamily<AsyncValue<QList<Item>>, QString> heldQueryProvider{[](Ref &, const QString &query) {
    if (queryBuilt)
        queryBuilt(query);
    QList<Item> rows;
    for (const Item &item : std::as_const(heldRows))
        if (item.name.contains(query))
            rows.append(item);
    return AsyncValue<QList<Item>>::data(rows);
}};
const FutureProviderFamily<ServerPage<Item>, qint64> pageProvider{
    autoDispose, [](Ref &, qint64 page) { return loadPage(backend, page); }};

// A card as tall as its item says, counting its builds.
QWidget *card(const Item &item)
{
    auto *widget = new QLabel(item.name);
    widget->setObjectName(QStringLiteral("card"));
    widget->setProperty("itemId", item.id);
    widget->setMinimumHeight(item.height);
    return widget;
}

// A list screen in miniature: a search field above the records in a scrolling page.
struct ListTemplateScreen
{
    explicit ListTemplateScreen(int width = 400, int height = 600)
    {
        backend = &server;
        list->addHeader(search, 12);
        list->setSkeleton(3, 80, 12);
        list->setEmptyState(QStringLiteral("inbox"), QStringLiteral("Rien à afficher"));
        list->showCards(card, singleColumn());
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->addWidget(list);
        column->addStretch();
        page.setWidgetResizable(true);
        page.setWidget(content);
        page.resize(width, height);
        page.show();
    }

    // The cards shown once the list has built those of its screen, a row a turn.
    Ids shownCards() const
    {
        settleList();
        Ids ids;
        QList<QWidget *> cards;
        for (QWidget *widget : list->findChildren<QWidget *>(QStringLiteral("card")))
            if (widget->isVisibleTo(list))
                cards.append(widget);
        std::sort(cards.begin(), cards.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
        for (QWidget *widget : std::as_const(cards))
            ids.append(widget->property("itemId").toLongLong());
        return ids;
    }

    Button *retry() const
    {
        for (Button *button : list->findChildren<Button *>())
            if (button->text() == u"Réessayer" && button->isVisibleTo(list))
                return button;
        return nullptr;
    }

    Backend server;
    ProviderContainer container;
    QScrollArea page;
    QLineEdit *search = new QLineEdit;
    RecordList<Item> *list = new RecordList<Item>([](const Item &item) { return item.id; });
};

// Where a record's card is on the page's screen (its top), and whether it is on it.
// The line a refresh over the rows on screen shows.
const QWidget *progressLine(const ListTemplate &list)
{
    return list.findChild<QWidget *>(QStringLiteral("listProgress"));
}

int screenY(const ListTemplateScreen &s, qint64 id)
{
    const QWidget *card = s.list->cards()->cardOf(id);
    return card ? card->mapTo(s.page.viewport(), QPoint(0, 0)).y() : std::numeric_limits<int>::min();
}

bool isOnScreen(const ListTemplateScreen &s, qint64 id)
{
    const QWidget *card = s.list->cards()->cardOf(id);
    if (!card || !card->isVisibleTo(s.list))
        return false;
    const int top = screenY(s, id);
    return top + card->height() > 0 && top < s.page.viewport()->height();
}

// The record whose card is the first on screen.
qint64 firstOnScreen(const ListTemplateScreen &s)
{
    for (const qint64 id : s.shownCards())
        if (isOnScreen(s, id))
            return id;
    return -1;
}

} // namespace

class TestListTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testing::useFixtureTheme(); }

    void everyState()
    {
        ListTemplateScreen s;
        s.list->watch(s.container, itemsProvider);
        QCOMPARE(s.list->face(), ListTemplate::Face::Loading);
        QVERIFY(s.list->faceWidget()->isVisibleTo(s.list));
        QVERIFY(s.search->isVisibleTo(s.list)); // the header stays in every state

        s.server.answer({}, true);
        QCOMPARE(s.list->face(), ListTemplate::Face::Error);
        QVERIFY(s.list->findChild<ErrorState *>());
        QVERIFY(s.retry());
        QTest::mouseClick(s.retry(), Qt::LeftButton);
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Loading);

        s.server.answer({});
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Empty);
        QVERIFY(s.list->faceWidget()->findChildren<QLabel *>().size() >= 1);

        s.list->refresh();
        QTRY_COMPARE(s.server.loads, 3);
        s.server.answer(items(3));
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Data);
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3}));
        QVERIFY(!s.list->pageBar()->isVisibleTo(s.list));
    }

    // When the server answers again, a list whose load failed loads again by itself; a list
    // that shows its records asks nothing.
    void serverReturnReloadsAFailedList()
    {
        ListTemplateScreen s;
        s.list->watch(s.container, itemsProvider);
        s.server.answer({}, true);
        QCOMPARE(s.list->face(), ListTemplate::Face::Error);
        auto serverReturns = [&s] {
            s.container.read(serverReturnsProvider.notifier())->update([](int returns) { return returns + 1; });
            QCoreApplication::processEvents();
        };
        serverReturns();
        QTRY_COMPARE(s.server.loads, 2);
        s.server.answer(items(2));
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Data);

        serverReturns();
        QTest::qWait(20);
        QCOMPARE(s.server.loads, 2);
        QCOMPARE(s.shownCards(), (Ids{1, 2}));
    }

    void failedLoadKeepsTheRecordsUnderANotice_data()
    {
        QTest::addColumn<bool>("byServerReturn");
        QTest::newRow("retried when the server answers again") << true;
        QTest::newRow("retried from the notice") << false;
    }

    // A list that keeps its records through a failed load shows them under the notice of the
    // failure rather than the error; it loads again when the server answers again or from the
    // notice's "Réessayer", keeping the notice until a load succeeds.
    void failedLoadKeepsTheRecordsUnderANotice()
    {
        QFETCH(bool, byServerReturn);
        ListTemplateScreen s;
        s.list->setKeepsRecordsThroughFailures(true);
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(2));
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Data);
        QVERIFY(!s.list->showsFailedReload());
        QVERIFY(!s.list->failedReloadNotice()->isVisibleTo(s.list));

        s.list->refresh();
        QTRY_COMPARE(s.server.loads, 2);
        s.server.answer({}, true);
        QTRY_VERIFY(s.list->showsFailedReload());
        QCOMPARE(s.list->face(), ListTemplate::Face::Data);
        QCOMPARE(s.shownCards(), (Ids{1, 2}));
        QVERIFY(s.list->failedReloadNotice()->isVisibleTo(s.list));
        QCOMPARE(s.list->failedReloadNotice()->message(), QStringLiteral("Pas de connexion au serveur."));
        QVERIFY(!s.list->findChild<ErrorState *>());

        if (byServerReturn)
            s.container.read(serverReturnsProvider.notifier())->update([](int returns) { return returns + 1; });
        else
            QTest::mouseClick(s.list->failedReloadNotice()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(s.server.loads, 3);
        QVERIFY(s.list->isRefreshing());
        QVERIFY(s.list->failedReloadNotice()->isVisibleTo(s.list));
        QCOMPARE(s.shownCards(), (Ids{1, 2}));

        s.server.answer(items(3));
        QTRY_VERIFY(!s.list->showsFailedReload());
        QVERIFY(!s.list->failedReloadNotice()->isVisibleTo(s.list));
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3}));
    }

    // A list whose failure is not retried from its panel (a search that the next text redoes).
    void errorWithoutRetry()
    {
        ListTemplateScreen s;
        s.list->setRetryOffered(false);
        s.list->watch(s.container, itemsProvider);
        s.server.answer({}, true);
        QCOMPARE(s.list->face(), ListTemplate::Face::Error);
        QVERIFY(s.list->findChild<ErrorState *>());
        QVERIFY(!s.retry());
    }

    // A list that keeps its error while reloading shows the error, not the skeleton, until a
    // load ends; a reload with records on screen keeps them.
    void errorKeptWhileReloading()
    {
        ListTemplateScreen s;
        s.list->setKeepsErrorWhileReloading(true);
        s.list->watch(s.container, itemsProvider);
        QCOMPARE(s.list->face(), ListTemplate::Face::Loading);
        s.server.answer(items(2));
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Data);

        s.list->refresh();
        QTRY_COMPARE(s.server.loads, 2);
        QCOMPARE(s.list->face(), ListTemplate::Face::Data);
        s.server.answer({}, true);
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Error);

        s.list->refresh();
        QTRY_COMPARE(s.server.loads, 3);
        QCOMPARE(s.list->face(), ListTemplate::Face::Error);
        s.server.answer({}, true);
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Error);

        s.list->refresh();
        QTRY_COMPARE(s.server.loads, 4);
        QCOMPARE(s.list->face(), ListTemplate::Face::Error);
        s.server.answer(items(3));
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Data);
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3}));
    }

    // The empty state's action shows with the empty face only, and stays the screen's to hide.
    void emptyStateAction()
    {
        ListTemplateScreen s;
        auto *create = new Button(Button::Kind::Filled, QStringLiteral("Créer"));
        s.list->setEmptyState(QStringLiteral("inbox"), QStringLiteral("Rien à afficher"),
                              QStringLiteral("Aucun élément."), create);
        s.list->watch(s.container, itemsProvider);
        QVERIFY(!create->isVisibleTo(s.list));
        s.server.answer({});
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Empty);
        QVERIFY(s.list->faceWidget()->isAncestorOf(create));
        QVERIFY(create->isVisibleTo(s.list));
        create->hide();
        QVERIFY(s.list->faceWidget()->isVisibleTo(s.list));
        s.list->refresh();
        QTRY_COMPARE(s.server.loads, 2);
        s.server.answer(items(1));
        QTRY_COMPARE(s.list->face(), ListTemplate::Face::Data);
        QVERIFY(!create->isVisibleTo(s.list));
    }

    // F5 and the refresh action load again; the rows stay on screen, where they were, with a
    // progress line over their top edge, and cards of unchanged records are not built again.
    void refreshKeepsTheRows_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("F5") << true;
        QTest::newRow("refresh action") << false;
    }

    void refreshKeepsTheRows()
    {
        QFETCH(bool, byKey);
        ListTemplateScreen s;
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(2));
        QCOMPARE(s.list->cards()->buildCount(), 2);
        settleList();
        const QPoint cardsAt = s.list->cards()->mapTo(s.list, QPoint());
        if (byKey) {
            QApplication::setActiveWindow(&s.page);
            QVERIFY(QTest::qWaitForWindowActive(&s.page));
            s.search->setFocus();
            QTest::keyClick(s.search, Qt::Key_F5);
        } else {
            s.list->refreshAction()->trigger();
        }
        QTRY_VERIFY(s.list->isRefreshing());
        QCOMPARE(s.list->face(), ListTemplate::Face::Data);
        QCOMPARE(s.shownCards(), (Ids{1, 2}));
        // The line lies over the top edge of the records, which stay where they were.
        const QWidget *line = progressLine(*s.list);
        QVERIFY(line && line->isVisibleTo(s.list));
        QCOMPARE(s.list->cards()->mapTo(s.list, QPoint()), cardsAt);
        QCOMPARE(line->geometry().bottom() + 1, s.list->faceWidget()->y());
        QList<Item> next = items(3);
        next[1].name = QStringLiteral("renamed");
        s.server.answer(next);
        QTRY_COMPARE(s.shownCards(), (Ids{1, 2, 3}));
        QVERIFY(!s.list->isRefreshing());
        QCOMPARE(s.list->cards()->mapTo(s.list, QPoint()), cardsAt);
        // Item 1 kept its card; item 2 changed and item 3 is new.
        QCOMPARE(s.list->cards()->buildCount(), 4);
        // The card built again shows the record as it is now.
        QCOMPARE(qobject_cast<QLabel *>(s.list->cards()->cardOf(2))->text(), u"renamed"_qs);
    }

    // A reload answered as before (a poll) takes the records from the value again, shapes them
    // again and builds nothing; one more record is read again and builds its card only.
    void reloadAnsweredAsBefore_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("builds");
        QTest::newRow("as before") << 3 << 1 << 3;
        QTest::newRow("one more") << 4 << 2 << 4;
    }

    void reloadAnsweredAsBefore()
    {
        QFETCH(int, answered);
        QFETCH(int, reads);
        QFETCH(int, builds);
        ListTemplateScreen s;
        int read = 0;
        int sectioned = 0;
        s.list->setSections(
            [&sectioned](const Item &) {
                ++sectioned;
                return QStringLiteral("jour");
            },
            [](const QString &day) { return new QLabel(day); });
        s.list->watch(s.container, itemsProvider, [&read](const QList<Item> &rows) {
            ++read;
            return rows;
        });
        s.server.answer(items(3));
        const int sectionedFirst = sectioned;
        s.list->refresh();
        QTRY_VERIFY(s.list->isRefreshing());
        s.server.answer(items(answered));
        QTRY_VERIFY(!s.list->isRefreshing());
        QCOMPARE(s.shownCards().size(), answered);
        QCOMPARE(read, reads);
        QCOMPARE(sectioned > sectionedFirst, answered != 3);
        QCOMPARE(s.list->cards()->buildCount(), builds + 1); // and the section row
    }

    // A filter that hides records, then shows them again, and a theme change build no card.
    void filterAndThemeBuildNoCard()
    {
        ListTemplateScreen s;
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(6));
        QCOMPARE(s.list->cards()->buildCount(), 6);
        QString filter;
        s.list->setFilter([&filter](const Item &item) { return item.name.endsWith(filter); });
        for (const QString typed : {QStringLiteral("3"), QString(), QStringLiteral("5"), QStringLiteral("x")}) {
            filter = typed;
            s.list->refilter();
        }
        QCOMPARE(s.list->face(), ListTemplate::Face::Empty);
        filter.clear();
        s.list->refilter();
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3, 4, 5, 6}));
        testing::useFixtureTheme(Brightness::Dark);
        testing::useFixtureTheme(Brightness::Light);
        QCoreApplication::processEvents();
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3, 4, 5, 6}));
        QCOMPARE(s.list->cards()->buildCount(), 6);
    }

    // A card that reads the list's own provider after a refresh: the read gives the list its new
    // records while their cards are being built, and the list shows the new records.
    void aCardReadingTheListsRefreshedProvider()
    {
        ListTemplateScreen s;
        heldRows = items(8);
        s.list->showCards(
            [&s](const Item &item) {
                if (item.id == 3)
                    s.container.read(heldRowsProvider);
                return card(item);
            },
            singleColumn());
        s.list->watch(s.container, heldRowsProvider);
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3, 4, 5, 6, 7, 8}));

        heldRows = items(1);
        s.container.invalidate(heldRowsProvider);
        s.list->rebuildCards(); // builds 1, 2, then 3, whose read refreshes the records
        settleList();
        QCOMPARE(s.list->records().size(), 1);
        QCOMPARE(s.list->cards()->keys(), (QVector<CardView::Key>{1}));
        QCOMPARE(s.shownCards(), (Ids{1}));
        QCoreApplication::processEvents();
        QCOMPARE(s.shownCards(), (Ids{1}));
    }

    // A list keyed by a query: a new query fetches its records; an equal one keeps them, or
    // fetches them again when the list asks it.
    void watchQuery_data()
    {
        QTest::addColumn<bool>("refetchesEqual");
        QTest::newRow("equal query kept") << false;
        QTest::newRow("equal query fetched again") << true;
    }
    void watchQuery()
    {
        QFETCH(bool, refetchesEqual);
        ListTemplateScreen s;
        QString query = QStringLiteral("item");
        s.list->watchQuery(
            s.container, [&query] { return queryProvider(query); },
            refetchesEqual ? RecordList<Item>::EqualQuery::Refetched : RecordList<Item>::EqualQuery::Kept);
        QCOMPARE(s.list->face(), ListTemplate::Face::Loading);
        s.server.answer(items(12));
        QCOMPARE(s.list->shownRecords().size(), 12);

        query = QStringLiteral("item 1");
        s.list->requery();
        QCOMPARE(s.server.queriesAsked, (QStringList{u"item"_qs, u"item 1"_qs}));
        s.server.answer(items(12));
        QTRY_COMPARE(s.shownCards(), (Ids{1, 10, 11, 12}));

        s.server.rows = items(2);
        s.list->requery();
        QCoreApplication::processEvents();
        if (refetchesEqual) {
            QCOMPARE(s.server.queriesAsked.size(), 3);
            QVERIFY(s.list->isRefreshing());
            s.server.answer(items(2));
            QTRY_COMPARE(s.shownCards(), (Ids{1}));
        } else {
            QCOMPARE(s.server.queriesAsked.size(), 2);
            QCOMPARE(s.shownCards(), (Ids{1, 10, 11, 12}));
        }
        // "Réessayer" and F5 fetch the query of the moment.
        const qsizetype asked = s.server.queriesAsked.size();
        s.list->refresh();
        QTRY_COMPARE(s.server.queriesAsked.size(), asked + 1);
        QCOMPARE(s.server.queriesAsked.constLast(), u"item 1"_qs);
        s.server.answer(items(2));
    }

    // A query made while the list reads the records of the query before (their build makes
    // it): the last query wins, its records shown and followed.
    void queryMadeWhileReadingTheQueryBefore()
    {
        ListTemplateScreen s;
        heldRows = items(12);
        QString query = QStringLiteral("item 1");
        s.list->watchQuery(s.container, [&query] { return heldQueryProvider(query); });
        QCOMPARE(s.shownCards(), (Ids{1, 10, 11, 12}));

        const auto quiet = qScopeGuard([] { queryBuilt = {}; });
        queryBuilt = [&](const QString &built) {
            if (built != u"item 2")
                return;
            query = QStringLiteral("item 3");
            s.list->requery();
        };
        query = QStringLiteral("item 2");
        s.list->requery();
        QCOMPARE(s.shownCards(), (Ids{3}));
        heldRows.append({13, QStringLiteral("item 33")});
        s.container.invalidate(heldQueryProvider(QStringLiteral("item 3")));
        QCOMPARE(s.shownCards(), (Ids{3, 13}));
    }

    // A list anchored at the bottom: it starts on the newest row and follows new ones while
    // the page is at its end; scrolled up, new rows and older rows loaded above move nothing
    // on screen.
    void bottomAnchored()
    {
        ListTemplateScreen s(400, 500);
        s.list->setBottomAnchored(true);
        QScrollBar *bar = s.page.verticalScrollBar();
        s.list->setValue(AsyncValue<QList<Item>>::data(items(30)));
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(s.shownCards().contains(30));

        // A new row while at the end: the page follows it.
        s.list->setValue(AsyncValue<QList<Item>>::data(items(31)));
        QTRY_COMPARE(bar->value(), bar->maximum());
        QTRY_VERIFY(isOnScreen(s, 31));

        // Scrolled up: a new row does not move the page.
        bar->setValue(bar->maximum() / 2);
        QCoreApplication::processEvents();
        const qint64 held = firstOnScreen(s);
        const int heldAt = screenY(s, held);
        const int value = bar->value();
        s.list->setValue(AsyncValue<QList<Item>>::data(items(32)));
        QCoreApplication::processEvents();
        QTRY_VERIFY(bar->maximum() > value);
        QCOMPARE(bar->value(), value);
        QCOMPARE(screenY(s, held), heldAt);
        QVERIFY(!isOnScreen(s, 32));

        // Older rows loaded above: the row on screen stays where it was.
        QList<Item> older;
        for (int i = 0; i < 20; ++i)
            older.append({1000 + i, QStringLiteral("older %1").arg(i), 60});
        s.list->setValue(AsyncValue<QList<Item>>::data(older + items(32)));
        QTRY_VERIFY(bar->value() > value);
        QTRY_COMPARE(screenY(s, held), heldAt);

        // At the top, the view says so (a chat asks its older rows then).
        QSignalSpy atStart(s.list->cards(), &CardView::reachedStart);
        bar->setValue(bar->minimum());
        QVERIFY(atStart.count() >= 1);

        // Back at the end, it follows new rows again.
        bar->setValue(bar->maximum());
        s.list->setValue(AsyncValue<QList<Item>>::data(older + items(33)));
        QTRY_COMPARE(bar->value(), bar->maximum());
        QTRY_VERIFY(isOnScreen(s, 33));
    }

    // A move to the end, asked from anywhere: it starts once the cards are laid out, eases to
    // the end (the end as it is when it gets there) and holds it; the user scrolling stops it.
    void scrollToEnd()
    {
        using namespace std::chrono_literals;
        ListTemplateScreen s(400, 500);
        s.list->setBottomAnchored(true);
        QScrollBar *bar = s.page.verticalScrollBar();
        s.list->setValue(AsyncValue<QList<Item>>::data(items(30)));
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        bar->setValue(0);
        QCoreApplication::processEvents();

        s.list->cards()->scrollToEnd(250ms);
        QCOMPARE(s.list->cards()->scrollAnimation(), nullptr);
        QCoreApplication::processEvents();
        QAbstractAnimation *move = s.list->cards()->scrollAnimation();
        QVERIFY(move);
        QCOMPARE(move->duration(), 250);
        move->setCurrentTime(125);
        QVERIFY(bar->value() > bar->maximum() / 2); // eased out: more than half of the way
        QVERIFY(bar->value() < bar->maximum());
        move->setCurrentTime(250);
        QCOMPARE(bar->value(), bar->maximum());
        QTRY_COMPARE(s.list->cards()->scrollAnimation(), nullptr);
        // At the end, it follows the rows that come.
        s.list->setValue(AsyncValue<QList<Item>>::data(items(31)));
        QTRY_COMPARE(bar->value(), bar->maximum());
        QTRY_VERIFY(isOnScreen(s, 31));

        bar->setValue(0);
        s.list->cards()->scrollToEnd(250ms);
        QCoreApplication::processEvents();
        move = s.list->cards()->scrollAnimation();
        QVERIFY(move);
        move->setCurrentTime(50);
        bar->setValue(10);
        QTRY_COMPARE(s.list->cards()->scrollAnimation(), nullptr);
        QCOMPARE(bar->value(), 10);
    }

    // Section rows from a function: one before the first record and one where the section
    // changes, in the records' order.
    void sectionRows()
    {
        ListTemplateScreen s(400, 2000);
        s.list->setSections([](const Item &item) { return QStringLiteral("Groupe %1").arg((item.id - 1) / 3); },
                            [](const QString &title) {
                                auto *label = new QLabel(title);
                                label->setObjectName(QStringLiteral("section"));
                                return label;
                            });
        s.list->setValue(AsyncValue<QList<Item>>::data(items(7)));
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3, 4, 5, 6, 7}));
        QList<QLabel *> sections;
        for (QLabel *label : s.list->findChildren<QLabel *>(QStringLiteral("section")))
            if (label->isVisibleTo(s.list))
                sections.append(label);
        std::sort(sections.begin(), sections.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
        QStringList titles;
        for (QLabel *label : std::as_const(sections))
            titles.append(label->text());
        QCOMPARE(titles, (QStringList{u"Groupe 0"_qs, u"Groupe 1"_qs, u"Groupe 2"_qs}));
        CardView *view = s.list->cards();
        QVERIFY(sections.at(1)->y() > view->cardOf(3)->y());
        QVERIFY(sections.at(1)->y() < view->cardOf(4)->y());
        // Records and their sections keep their keys apart.
        QCOMPARE(s.list->shownRecords().size(), 7);
    }

    // In a grid a section row takes a whole row, and the cards after it start a new one.
    void sectionRowsSpanTheGrid()
    {
        ListTemplateScreen s(400, 2000);
        s.list->showCards(card, [](int) { return 2; });
        s.list->setSections([](const Item &item) { return QStringLiteral("Groupe %1").arg(item.id < 4 ? 0 : 1); },
                            [](const QString &title) { return new QLabel(title); });
        s.list->setValue(AsyncValue<QList<Item>>::data(items(5)));
        CardView *view = s.list->cards();
        QTRY_VERIFY(view->cardOf(5) && view->cardOf(5)->isVisible());
        const QList<CardView::Key> keys = view->keys();
        QCOMPARE(keys.size(), 7);
        const QWidget *second = view->cardOf(keys.at(4));
        QCOMPARE(qobject_cast<const QLabel *>(second)->text(), u"Groupe 1"_qs);
        QCOMPARE(second->x(), 0);
        QCOMPARE(second->width(), view->width());
        QCOMPARE(view->cardOf(keys.at(0))->width(), view->width());
        // 1 and 2 side by side, 3 alone on its row, 4 and 5 under the second section.
        QCOMPARE(view->cardOf(1)->y(), view->cardOf(2)->y());
        QVERIFY(view->cardOf(2)->x() > 0);
        QVERIFY(second->y() > view->cardOf(3)->y());
        QCOMPARE(view->cardOf(4)->x(), 0);
        QVERIFY(view->cardOf(4)->y() > second->y());
        QCOMPARE(view->cardOf(4)->y(), view->cardOf(5)->y());
    }

    // Records that leave and come back (a month shown again): kept cards come back when the
    // record is unchanged, a changed record gets a new card; by default a leaver loses its card.
    void cardsOfLeavers_data()
    {
        QTest::addColumn<bool>("keeps");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("sameCard");
        QTest::newRow("kept, unchanged: the same card") << true << false << true;
        QTest::newRow("kept, changed: a new card") << true << true << false;
        QTest::newRow("not kept: a new card") << false << false << false;
    }

    void cardsOfLeavers()
    {
        QFETCH(bool, keeps);
        QFETCH(bool, changed);
        QFETCH(bool, sameCard);
        ListTemplateScreen s(400, 2000);
        s.list->setKeepsCardsOfLeavers(keeps);
        const QList<Item> first = items(3);
        s.list->setValue(AsyncValue<QList<Item>>::data(first));
        CardView *view = s.list->cards();
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3}));
        const QPointer<QWidget> before = view->cardOf(2);
        s.list->setValue(AsyncValue<QList<Item>>::data({{7, u"item 7"_qs, 60}}));
        QTRY_COMPARE(s.shownCards(), (Ids{7}));
        QList<Item> back = first;
        if (changed)
            back[1].name = u"renamed"_qs;
        const int builds = view->buildCount();
        s.list->setValue(AsyncValue<QList<Item>>::data(back));
        QTRY_COMPARE(s.shownCards(), (Ids{1, 2, 3}));
        QCOMPARE(view->cardOf(2) == before.data(), sameCard);
        if (keeps)
            QCOMPARE(view->buildCount() - builds, changed ? 1 : 0);
        QCOMPARE(qobject_cast<QLabel *>(view->cardOf(2))->text(), back.at(1).name);
    }

    // A record without section gets no row and changes nothing: the next row comes where the
    // section differs from the last one placed.
    void sectionRowsSkipRecordsWithoutSection_data()
    {
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none at the start") << QStringList{"", "A", "A"} << QStringList{"1", "[A]", "2", "3"};
        QTest::newRow("none between one section") << QStringList{"A", "", "A"} << QStringList{"[A]", "1", "2", "3"};
        QTest::newRow("none between two sections")
            << QStringList{"A", "", "B"} << QStringList{"[A]", "1", "2", "[B]", "3"};
        QTest::newRow("none at all") << QStringList{"", ""} << QStringList{"1", "2"};
    }

    void sectionRowsSkipRecordsWithoutSection()
    {
        QFETCH(QStringList, sections);
        QFETCH(QStringList, shown);
        ListTemplateScreen s(400, 2000);
        s.list->setSections([sections](const Item &item) { return sections.at(item.id - 1); },
                            [](const QString &title) { return new QLabel(title); });
        s.list->setValue(AsyncValue<QList<Item>>::data(items(int(sections.size()))));
        settleList();
        QStringList keys;
        for (const CardView::Key key : s.list->cards()->keys()) {
            const auto *section = qobject_cast<QLabel *>(s.list->cards()->cardOf(key));
            keys.append(key > 0 ? QString::number(key) : u"[%1]"_qs.arg(section ? section->text() : QString()));
        }
        QCOMPARE(keys, shown);
    }

    // A feed of appended pages: "Charger plus" asks the next page, a page that fails shows its
    // failure and "Réessayer" under the records, the last page ends it.
    void appendedPages()
    {
        ListTemplateScreen s;
        s.list->watchAppendedPages(
            s.container, [](qint64 page) { return pageProvider(page); },
            [](const ServerPage<Item> &page) { return page; });
        QCOMPARE(s.list->face(), ListTemplate::Face::Loading);
        LoadMore *more = s.list->loadMore();
        s.server.answer(items(3), false, 3);
        QCOMPARE(s.list->shownRecords().size(), 3);
        QCOMPARE(more->state(), LoadMore::State::More);
        QVERIFY(more->isVisibleTo(s.list));

        QTest::mouseClick(more->findChild<Button *>(QStringLiteral("loadMore")), Qt::LeftButton);
        QCOMPARE(s.server.pagesAsked, (QList<qint64>{1, 2}));
        QCOMPARE(more->state(), LoadMore::State::Loading);
        QList<Item> second;
        for (int i = 4; i <= 6; ++i)
            second.append({i, QStringLiteral("item %1").arg(i)});
        s.server.answer(second, true, 3);
        QCOMPARE(more->state(), LoadMore::State::Failed);
        QCOMPARE(more->failureText(), u"Page indisponible."_qs);
        QCOMPARE(s.list->face(), ListTemplate::Face::Data);
        QCOMPARE(s.list->shownRecords().size(), 3);

        QTest::mouseClick(more->findChild<Button *>(QStringLiteral("loadMoreRetry")), Qt::LeftButton);
        QTRY_COMPARE(s.server.pagesAsked, (QList<qint64>{1, 2, 2}));
        // A record of the first page found again on the second shows once.
        s.server.answer(second + items(1), false, 3);
        QCOMPARE(s.list->shownRecords().size(), 6);
        QCOMPARE(more->state(), LoadMore::State::More);

        QTest::mouseClick(more->findChild<Button *>(QStringLiteral("loadMore")), Qt::LeftButton);
        QList<Item> third;
        for (int i = 7; i <= 8; ++i)
            third.append({i, QStringLiteral("item %1").arg(i)});
        s.server.answer(third, false, 3);
        Ids ids;
        for (const Item &item : s.list->shownRecords())
            ids.append(item.id);
        QCOMPARE(ids, (Ids{1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(more->state(), LoadMore::State::Done);
        QVERIFY(!more->isVisibleTo(s.list));
        QCOMPARE(s.server.pagesAsked, (QList<qint64>{1, 2, 2, 3}));
    }

    // With loading on reaching the end, scrolling to the end of the cards asks the next page.
    void appendedPagesOnReachingTheEnd()
    {
        ListTemplateScreen s(400, 500);
        s.list->watchAppendedPages(
            s.container, [](qint64 page) { return pageProvider(page); },
            [](const ServerPage<Item> &page) { return page; }, true);
        s.server.answer(items(20), false, 2);
        QScrollBar *bar = s.page.verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QCOMPARE(s.server.pagesAsked, QList<qint64>{1});
        bar->setValue(bar->maximum());
        QTRY_COMPARE(s.server.pagesAsked, (QList<qint64>{1, 2}));
        s.server.answer(items(2), false, 2);
        QCOMPARE(s.list->loadMore()->state(), LoadMore::State::Done);
    }

    void sortOrdersTheCards()
    {
        ListTemplateScreen s;
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(4));
        s.list->setSort([](const Item &a, const Item &b) { return a.id > b.id; });
        QCOMPARE(s.shownCards(), (Ids{4, 3, 2, 1}));
        QCOMPARE(s.list->cards()->buildCount(), 4);
    }

    // A key sort: the lowest key first, equal keys in the provider's order; the provider's
    // records keep their order, and a list that comes in order stays as it is.
    void sortKeyOrdersTheCards()
    {
        ListTemplateScreen s;
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(6));
        s.list->setSortKey([](const Item &item) { return item.id % 3; });
        QCOMPARE(s.shownCards(), (Ids{3, 6, 1, 4, 2, 5}));
        QCOMPARE(s.list->records().first().id, 1);

        s.list->setSortKey([](const Item &item) { return item.name; });
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3, 4, 5, 6}));
        QCOMPARE(s.list->cards()->buildCount(), 6);
    }

    // Records ordered on a worker: a large answer shows in the list's order once the worker
    // hands it back, and the filter keeps that order; a smaller answer shows at once.
    void recordsOrderedOnWorker()
    {
        ListTemplateScreen s;
        s.list->setOrderedOnWorkerFrom(6);
        s.list->setSortKey([](const Item &item) { return item.id % 3; });
        heldRows = items(3);
        QString query = QStringLiteral("item");
        s.list->watchQuery(s.container, [&query] { return heldQueryProvider(query); });
        QCOMPARE(s.list->records().size(), 3);

        heldRows = items(6);
        query = QStringLiteral("item ");
        s.list->requery();
        QTRY_COMPARE(s.shownCards(), (Ids{3, 6, 1, 4, 2, 5}));
        s.list->setFilter([](const Item &item) { return item.id != 4; });
        QCOMPARE(s.shownCards(), (Ids{3, 6, 1, 2, 5}));
        s.list->setSortKey([](const Item &item) { return -item.id; });
        QCOMPARE(s.shownCards(), (Ids{6, 5, 3, 2, 1}));
    }

    // What the list is given while a large answer is ordered on a worker wins over it: a newer
    // answer (shown at once, or ordered on a worker too), and a newer order.
    void givenWhileOrderingWins_data()
    {
        QTest::addColumn<int>("newerRows");
        QTest::addColumn<bool>("newerOrder");
        QTest::addColumn<Ids>("shown");
        QTest::newRow("answer shown at once") << 2 << false << Ids{1, 2};
        QTest::newRow("answer ordered on a worker") << 8 << false << Ids{3, 6, 1, 4, 7, 2, 5, 8};
        QTest::newRow("order") << 0 << true << Ids{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    }
    void givenWhileOrderingWins()
    {
        QFETCH(int, newerRows);
        QFETCH(bool, newerOrder);
        QFETCH(Ids, shown);
        ListTemplateScreen s;
        s.list->setOrderedOnWorkerFrom(6);
        s.list->setSortKey([](const Item &item) { return item.id % 3; });
        heldRows = items(12);
        QString query = QStringLiteral("item");
        s.list->watchQuery(s.container, [&query] { return heldQueryProvider(query); });
        if (newerRows > 0) {
            heldRows = items(newerRows);
            query = QStringLiteral("item ");
            s.list->requery();
        }
        if (newerOrder)
            s.list->setSortKey([](const Item &item) { return -item.id; });
        QTRY_COMPARE(s.list->records().size(), qsizetype(shown.size()));
        // A worker still at work ends, and what it hands back comes.
        QThreadPool::globalInstance()->waitForDone();
        settleList();
        Ids ids;
        for (const Item &item : s.list->shownRecords())
            ids.append(item.id);
        QCOMPARE(ids, shown);
    }

    // A value of many items is taken on a worker: its records made, and their sections read,
    // off the UI thread; they show once handed back, the cards of unchanged records stay, and
    // a value answered as before is not taken again. A value of fewer items is taken at once.
    void valueTakenOnWorker_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("many items") << 8 << true;
        QTest::newRow("few items") << 4 << false;
    }
    void valueTakenOnWorker()
    {
        QFETCH(int, count);
        QFETCH(bool, onWorker);
        ListTemplateScreen s;
        s.list->setOrderedOnWorkerFrom(6);
        std::atomic<int> reads = 0;
        std::atomic<int> readsOnUiThread = 0;
        const auto onUiThread = [] { return QThread::currentThread() == QCoreApplication::instance()->thread(); };
        s.list->setSections(
            [&](const Item &) {
                readsOnUiThread += onUiThread() ? 1 : 0;
                return QStringLiteral("jour");
            },
            [](const QString &day) { return new QLabel(day); });
        s.list->watch(s.container, itemsProvider, [&](const QList<Item> &rows) {
            ++reads;
            readsOnUiThread += onUiThread() ? 1 : 0;
            return rows;
        });
        s.server.answer(items(count));
        QTRY_COMPARE(s.shownCards().size(), count);
        QCOMPARE(reads.load(), 1);
        QCOMPARE(readsOnUiThread.load() == 0, onWorker);
        QCOMPARE(s.list->cards()->buildCount(), count + 1); // and the section row

        QList<Item> next = items(count + 1);
        next[1].name = QStringLiteral("renamed");
        s.list->refresh();
        QTRY_VERIFY(s.list->isRefreshing());
        s.server.answer(next);
        QTRY_VERIFY(!s.list->isRefreshing());
        QCOMPARE(s.shownCards().size(), count + 1);
        QCOMPARE(reads.load(), 2);
        // Item 2 changed and the last one is new.
        QCOMPARE(s.list->cards()->buildCount(), count + 3);
        QCOMPARE(qobject_cast<QLabel *>(s.list->cards()->cardOf(2))->text(), u"renamed"_qs);

        s.list->refresh();
        QTRY_VERIFY(s.list->isRefreshing());
        s.server.answer(next);
        QTRY_VERIFY(!s.list->isRefreshing());
        QCOMPARE(reads.load(), 2);
        QCOMPARE(s.list->cards()->buildCount(), count + 3);
    }

    // The server's pages in a table: a page asked for keeps the rows shown, untouched (the
    // table is not reset), while it loads; the page that comes replaces them once. A page
    // of the same rows with other numbers is shaped again.
    void serverPageAskedKeepsTheTable()
    {
        QWidget window;
        window.resize(600, 400);
        auto *list = new RecordList<Item>([](const Item &item) { return item.id; }, &window);
        list->setGeometry(0, 0, 600, 400);
        list->showTable({{.title = QStringLiteral("Nom"), .text = [](const Item &item) { return item.name; }}});
        QList<qint64> asked;
        list->followServerPages([&asked](qint64 page) { asked.append(page); });
        window.show();
        const QSignalSpy resets(list->tableModel(), &QAbstractItemModel::modelReset);
        const QList<Item> first = items(3);
        const auto page = [](const QList<Item> &rows, qint64 number, qint64 total = 9) {
            return AsyncValue<ServerPage<Item>>::data({rows, number, 3, total, 3});
        };
        list->setPageValue(page(first, 1));
        QCOMPARE(resets.size(), 1);

        list->setPage(2);
        QCOMPARE(asked, QList<qint64>{2});
        list->setPageValue(page(first, 1).asReloading());
        QVERIFY(list->isRefreshing());
        QCOMPARE(resets.size(), 1);

        list->setPageValue(page(items(6).mid(3), 2));
        QVERIFY(!list->isRefreshing());
        QCOMPARE(resets.size(), 2);
        QCOMPARE(list->shownRecords().first().id, 4);

        const QList<Item> second = list->records();
        list->setPageValue(page(second, 2, 7));
        QCOMPARE(resets.size(), 3);
    }

    // Cards of different heights: a row of the grid is as tall as its tallest card, and the
    // rows follow one another; a short last row keeps the column width.
    void variableHeightCards()
    {
        ListTemplateScreen s(1100, 900);
        s.list->showCards(card, cardGridColumns());
        s.list->watch(s.container, itemsProvider);
        QList<Item> rows = items(5);
        rows[0].height = 50;
        rows[1].height = 140;
        rows[2].height = 90;
        rows[3].height = 70;
        rows[4].height = 30;
        s.server.answer(rows);
        CardView *view = s.list->cards();
        QTRY_COMPARE(view->columnCount(), 3);
        const auto rectOf = [view](qint64 id) { return view->cardOf(id)->geometry(); };
        const int gap = 12;
        const int cell = (view->width() - 2 * gap) / 3;
        for (qint64 id : {1, 2, 3}) {
            QCOMPARE(rectOf(id).top(), 0);
            QCOMPARE(rectOf(id).height(), 140);
            QCOMPARE(rectOf(id).width(), cell);
        }
        for (qint64 id : {4, 5}) {
            QCOMPARE(rectOf(id).top(), 140 + gap);
            QCOMPARE(rectOf(id).height(), 70);
            QCOMPARE(rectOf(id).width(), cell);
        }
        QCOMPARE(rectOf(5).left(), cell + gap);
        QTRY_COMPARE(view->height(), 140 + gap + 70);

        // Narrower: one column, each card its own height.
        s.page.resize(500, 900);
        QTRY_COMPARE(view->columnCount(), 1);
        QTRY_COMPARE(rectOf(2).top(), 50 + gap);
        QCOMPARE(rectOf(2).height(), 140);
        QCOMPARE(rectOf(5).top(), 50 + 140 + 90 + 70 + 4 * gap);
        QCOMPARE(view->buildCount(), 5);
    }

    // The columns are chosen from the width without the page's scroll bar: the bar coming
    // with more records and going with fewer changes no column count.
    void scrollBarChangesNoColumnCount()
    {
        ListTemplateScreen s(700, 400);
        bool all = false;
        s.list->showCards(card, cardGridColumns());
        s.list->setFilter([&all](const Item &item) { return all || item.id <= 2; });
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(30));
        CardView *view = s.list->cards();
        QScrollBar *bar = s.page.verticalScrollBar();
        QTRY_VERIFY(view->width() > 0);
        QVERIFY(!bar->isVisibleTo(&s.page));
        // Just wide enough for two columns while there is no bar.
        const int wide = AppBreakpoints::twoCardColumns + 4;
        s.page.resize(s.page.width() + wide - view->width(), 400);
        QTRY_COMPARE(view->width(), wide);
        QCOMPARE(view->columnCount(), 2);

        all = true;
        s.list->refilter();
        QTRY_VERIFY(bar->isVisibleTo(&s.page));
        QTRY_VERIFY(view->width() < AppBreakpoints::twoCardColumns);
        QCOMPARE(view->columnCount(), 2);
        const int gap = 12;
        QTRY_COMPARE(view->cardOf(2)->geometry().left(), (view->width() - gap) / 2 + gap);

        all = false;
        s.list->refilter();
        QTRY_VERIFY(!bar->isVisibleTo(&s.page));
        QTRY_COMPARE(view->width(), wide);
        QCOMPARE(view->columnCount(), 2);
    }

    // Of a thousand records only the cards near the screen are built; scrolling builds the
    // others as they come, and cards already built are reused.
    void onlyCardsNearTheScreenAreBuilt()
    {
        ListTemplateScreen s(400, 600);
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(1000, 100));
        CardView *view = s.list->cards();
        QTRY_VERIFY(view->buildCount() > 0);
        const int first = view->buildCount();
        QVERIFY2(first < 40, qPrintable(QString::number(first)));
        QTRY_COMPARE(view->height(), 1000 * 100 + 999 * 12);
        s.page.verticalScrollBar()->setValue(50000);
        QTRY_VERIFY(view->cardOf(450));
        QVERIFY2(view->buildCount() < 80, qPrintable(QString::number(view->buildCount())));
        s.page.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        QVERIFY(view->cardOf(1));
        QCOMPARE(s.shownCards().first(), 1);
    }

    // Pages of the client: 15 to a page, the page shown held within the page count.
    void clientPages()
    {
        ListTemplateScreen s;
        s.list->setPageSize(15, 3);
        s.list->watch(s.container, itemsProvider);
        s.server.answer(items(70, 20));
        QCOMPARE(s.list->pageCount(), 3); // 5 pages held at 3
        QCOMPARE(s.shownCards().size(), 15);
        QTRY_VERIFY(s.list->pageBar()->isVisibleTo(s.list));
        QTest::mouseClick(s.list->pageBar()->nextButton(), Qt::LeftButton);
        QCOMPARE(s.list->shownPage(), 2);
        QCOMPARE(s.shownCards().first(), 16);
        s.list->setPage(3);
        // A filter that leaves 20 records: page 3 is held at 2, the stored page stays 3.
        s.list->setFilter([](const Item &item) { return item.id <= 20; });
        QCOMPARE(s.list->page(), 3);
        QCOMPARE(s.list->shownPage(), 2);
        QCOMPARE(s.shownCards(), (Ids{16, 17, 18, 19, 20}));
        s.list->refilter();
        QCOMPARE(s.list->page(), 1);
    }

    // The server's pages: first, next, last, a page that fails and its retry.
    void serverPages()
    {
        ListTemplateScreen s;
        s.list->watchPages(
            s.container, [](qint64 page) { return pageProvider(page); },
            [](const ServerPage<Item> &page) { return page; });
        QCOMPARE(s.list->face(), ListTemplate::Face::Loading);
        s.server.answer(items(3), false, 3);
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3}));
        PageBar *bar = s.list->pageBar();
        QCOMPARE(bar->page(), 1);
        QCOMPARE(bar->lastPage(), 3);
        QVERIFY(!bar->previousButton()->isEnabled());

        QTest::mouseClick(bar->nextButton(), Qt::LeftButton);
        QTRY_COMPARE(s.server.pagesAsked, (QList<qint64>{1, 2}));
        QCOMPARE(s.list->face(), ListTemplate::Face::Loading);
        s.server.answer({{4, QStringLiteral("four")}, {5, QStringLiteral("five")}}, false, 3);
        QCOMPARE(s.shownCards(), (Ids{4, 5}));
        QCOMPARE(bar->page(), 2);

        // The last page.
        QTest::mouseClick(bar->pageButtons().at(2), Qt::LeftButton);
        QTRY_COMPARE(s.server.pagesAsked.constLast(), 3);
        s.server.answer({{6, QStringLiteral("six")}}, false, 3);
        QCOMPARE(s.shownCards(), (Ids{6}));
        QVERIFY(!bar->nextButton()->isEnabled());
        QVERIFY(bar->previousButton()->isEnabled());

        // Back to page 2, which fails: the error, and its retry asks for page 2 again.
        QTest::mouseClick(bar->previousButton(), Qt::LeftButton);
        QTRY_COMPARE(s.server.pagesAsked.constLast(), 2);
        s.server.answer({}, true, 3);
        QCOMPARE(s.list->face(), ListTemplate::Face::Error);
        QVERIFY(!s.list->pageBar()->isVisibleTo(s.list));
        QTest::mouseClick(s.retry(), Qt::LeftButton);
        QTRY_COMPARE(s.server.pagesAsked.size(), 5);
        QCOMPARE(s.server.pagesAsked.constLast(), 2);
        s.server.answer({{4, QStringLiteral("four")}}, false, 3);
        QCOMPARE(s.shownCards(), (Ids{4}));

        // A new query starts again from its first page.
        s.list->requery();
        QTRY_COMPARE(s.server.pagesAsked.constLast(), 1);
        QCOMPARE(s.list->page(), 1);
        s.server.answer(items(3), false, 3);
        QCOMPARE(s.shownCards(), (Ids{1, 2, 3}));
    }
};

KELZA_TEST_MAIN(TestListTemplate)
#include "tst_list_template.moc"
