#pragma once

#include "platform/async/detached_task.h"
#include "platform/async/on_worker.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/card_view.h"
#include "platform/ui/data_table.h"
#include "platform/ui/list_template.h"
#include "platform/ui/load_more.h"
#include "platform/ui/page_bar.h"
#include "platform/ui/table_model.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelza::ui {

// One page of a list that the server cuts in pages.
template<typename Row>
struct ServerPage
{
    QList<Row> rows;
    qint64 page = 1;
    qint64 lastPage = 1;
    qint64 total = 0;
    qint64 perPage = 0;
};

// A list screen's records in the list template: it shows a provider's records (or one page of
// them when the server pages), filters and sorts them on the client when asked, cuts them in
// pages of its own when asked, and shows them as cards, as a table, or both (see
// ListTemplate::setTableFrom). Cards are built once per record key (see CardView).
//
//   auto *list = new ui::RecordList<Team>([](const Team &team) { return team.id; });
//   list->addHeader(searchCard, AppSpacing::sm);
//   list->setSkeleton(4, 120, AppSpacing::sm);
//   list->setEmptyState(u"groups"_s, u"Aucune équipe"_s, u"Aucune équipe ne correspond à votre recherche."_s);
//   list->showCards([this](const Team &team) { return teamCard(team); });
//   list->setFilter([this](const Team &team) { return passes(team, m_filter); });
//   list->watch(container, teamsListProvider);
//   ... after the filter text changed: list->refilter();
//
// Server paging: watchPages(container, [this](qint64 page) { return usersPageProvider(query(page)); }, pageOf),
// and requery() when the query changes. A provider keyed by a query without pages:
// watchQuery(container, [this] { return matchesQueryProvider(m_query); }), and requery().
template<typename Row>
class RecordList : public ListTemplate
{
public:
    using Key = CardView::Key;
    using KeyOf = std::function<Key(const Row &)>;
    using Filter = std::function<bool(const Row &)>;
    using Less = std::function<bool(const Row &, const Row &)>;
    // Asks the server for an order: the column's sort key, ascending or not.
    using ServerSort = std::function<void(const QString &key, bool ascending)>;

    explicit RecordList(KeyOf key, QWidget *parent = nullptr)
        : ListTemplate(parent)
        , m_key(std::move(key))
    {
        QObject::connect(pageBar(), &PageBar::pageChosen, this, [this](qint64 page) { setPage(page); });
    }

    // The records as cards; `build` makes the card of one record.
    CardView *showCards(std::function<QWidget *(const Row &)> build, ColumnRule columns = cardGridColumns())
    {
        m_build = std::move(build);
        auto *view = new CardView;
        view->setColumns(std::move(columns));
        view->setBuilder([this](Key key) -> QWidget * {
            if (const auto section = m_sectionLabels.constFind(key); section != m_sectionLabels.cend())
                return m_buildSection ? m_buildSection(*section) : nullptr;
            const auto it = m_index.constFind(key);
            if (it == m_index.cend())
                return nullptr;
            // Copied: a card that reads the list's provider may give the list other records.
            const Row record = m_records.at(*it);
            return m_build(record);
        });
        // A section row spans the grid.
        view->setSpanning([this](Key key) { return m_sectionLabels.contains(key); });
        setCardView(view);
        shape();
        return view;
    }

    // The records as a table of these columns.
    DataTable *showTable(QList<TableColumn<Row>> columns)
    {
        m_model = new RecordTableModel<Row>(std::move(columns));
        auto *table = new DataTable(m_model);
        m_model->setParent(table);
        QObject::connect(table, &DataTable::sortRequested, this,
                         [this](int column, Qt::SortOrder order) { sortByColumn(column, order); });
        setDataTable(table);
        shape();
        return table;
    }
    // The records in `table`, a table its owner made over `model` and whose header it answers
    // itself (the list does not sort on its clicks).
    DataTable *showTable(DataTable *table, RecordTableModel<Row> *model)
    {
        m_model = model;
        setDataTable(table);
        shape();
        return table;
    }
    RecordTableModel<Row> *tableModel() const { return m_model; }
    void setServerSort(ServerSort sort) { m_serverSort = std::move(sort); }
    // Whether the page bar shows the range of rows of a server's page ("16–30 sur 40").
    void setShowsRange(bool shows)
    {
        m_showsRange = shows;
        shape();
    }

    // Shows the provider's records now and after every change; refreshing invalidates it. The
    // listening ends with this widget.
    template<typename P>
    void watch(ProviderContainer &container, const P &provider)
    {
        watch(container, provider, [](const QList<Row> &rows) { return rows; });
    }

    // The same with the records taken from the provider's value by `rowsOf`. A value equal to
    // the last one taken (a reload, a poll answered as before) is not taken again: the records
    // shown stay as they are, and nothing is shaped or built. A value of as many items as
    // setOrderedOnWorkerFrom asks (a thread of thousands of messages) is taken on a worker:
    // `rowsOf` then reads nothing but the value.
    template<typename P, typename RowsOf>
    void watch(ProviderContainer &container, const P &provider, RowsOf rowsOf)
    {
        using State = typename P::State;
        using Value = std::decay_t<decltype(std::declval<State>().value())>;
        setRefresh([&container, provider] { container.invalidate(provider); });
        followServerReturns(container);
        follow(container, provider, [this, rows = RowsOfLast<Value, RowsOf>(rowsOf)](const State &state) {
            if (state.hasValue() && !rows.isLast(state.value()) && itemCount(state.value()) >= m_orderedOnWorkerFrom) {
                if (!state.isReloading())
                    forgetFailedReload();
                takeMadeOnWorker([rows, value = state.value()] { return rows.made(value); }, state.isReloading(),
                                 [rows, value = state.value()](const QList<Row> &made) { rows.remember(value, made); });
                return;
            }
            setValue(mapped(state, rows));
        });
    }

    // Shows the page the list is on from a family member per page; `pageOf` reads the
    // provider's value as a ServerPage. The page bar moves between the server's pages.
    template<typename MakeProvider, typename PageOf>
    void watchPages(ProviderContainer &container, MakeProvider provider, PageOf pageOf)
    {
        m_serverPaging = true;
        m_watchQuery = {};
        followServerReturns(container);
        m_watchPage = [this, &container, provider = std::move(provider), pageOf = std::move(pageOf)](qint64 page) {
            const auto member = provider(page);
            using State = typename std::decay_t<decltype(member)>::State;
            setRefresh([&container, member] { container.invalidate(member); });
            follow(container, member, [this, pageOf](const State &state) { setPageValue(mapped(state, pageOf)); });
        };
        m_watchPage(m_page);
    }

    // The server's pages come from the owner, through setPageValue(); a page chosen on the page
    // bar goes to `choose` (which asks the server for it).
    void followServerPages(std::function<void(qint64 page)> choose)
    {
        m_serverPaging = true;
        m_watchQuery = {};
        m_watchPage = {};
        m_choosePage = std::move(choose);
    }

    // Shows pages 1, 2, … of a family member per page one after the other (a feed); `pageOf`
    // reads the provider's value as a ServerPage. The next page comes with "Charger plus", and
    // also on reaching the end of the cards when `onReachingEnd`; a page that fails shows its
    // failure and "Réessayer" under the records; after the last page nothing more is asked.
    // A record found on two pages shows once, where it came first. Refreshing fetches every
    // page shown again.
    template<typename MakeProvider, typename PageOf>
    void watchAppendedPages(ProviderContainer &container, MakeProvider provider, PageOf pageOf,
                            bool onReachingEnd = false)
    {
        m_serverPaging = false;
        m_watchQuery = {};
        m_watchPage = {};
        m_appended.clear();
        followServerReturns(container);
        m_addPage = [this, &container, provider = std::move(provider), pageOf = std::move(pageOf)](qint64 page) {
            const auto member = provider(page);
            using State = typename std::decay_t<decltype(member)>::State;
            const qsizetype slot = m_appended.size();
            m_appended.append(AppendedPage{});
            m_appended[slot].refresh = [&container, member] { container.invalidate(member); };
            auto subscription = std::make_shared<ProviderSubscription<State>>(
                container.listen(this, member, [this, slot, pageOf](const State &state) {
                    setAppendedPage(slot, mapped(state, pageOf));
                }));
            m_appended[slot].subscription = subscription;
            setAppendedPage(slot, mapped(subscription->read(), pageOf));
        };
        setRefresh([this] {
            for (const AppendedPage &page : std::as_const(m_appended))
                page.refresh();
        });
        QObject::disconnect(m_moreRequested);
        m_moreRequested = QObject::connect(loadMore(), &LoadMore::requested, this, [this] { loadNextPage(); });
        QObject::disconnect(m_reachedEnd);
        if (onReachingEnd && cards())
            m_reachedEnd = QObject::connect(cards(), &CardView::reachedEnd, this, [this] {
                if (loadMore()->state() == LoadMore::State::More)
                    loadNextPage();
            });
        m_addPage(1);
    }

    // The cards grow at the bottom and the page stays on the newest (a chat); see
    // CardView::setAnchoredAtBottom. Call after showCards.
    void setBottomAnchored(bool anchored)
    {
        if (cards())
            cards()->setAnchoredAtBottom(anchored);
    }

    // Section rows between the cards (day separators): one before the first record and one
    // wherever `sectionOf` of a record differs from the last section placed, made by `build`.
    // A record whose section is empty gets no row and changes nothing (a message without a
    // date between two of one day). Each record's section is read once while the records stay
    // (on the worker with records made there: `sectionOf` then reads nothing but the record).
    void setSections(std::function<QString(const Row &)> sectionOf, std::function<QWidget *(const QString &)> build)
    {
        m_sectionOf = std::move(sectionOf);
        m_buildSection = std::move(build);
        m_sections.clear();
        shape();
    }

    // What a list watching a query does with a query equal to the one it shows: keeps the
    // records, or fetches them again (a provider whose answers change between two asks).
    enum class EqualQuery { Kept, Refetched };

    // Shows the records of the family member `provider()` gives for the query of the moment (a
    // provider keyed by a query, without pages); requery() after the query changed.
    template<typename MakeProvider>
    void watchQuery(ProviderContainer &container, MakeProvider provider, EqualQuery equal = EqualQuery::Kept)
    {
        watchQuery(
            container, std::move(provider), [](const QList<Row> &rows) { return rows; }, equal);
    }

    // The same with the records taken from the provider's value by `rowsOf`.
    template<typename MakeProvider, typename RowsOf>
    void watchQuery(ProviderContainer &container, MakeProvider provider, RowsOf rowsOf,
                    EqualQuery equal = EqualQuery::Kept)
    {
        m_serverPaging = false;
        m_watchPage = {};
        m_watchQuery = [this, &container, provider = std::move(provider), rowsOf = std::move(rowsOf), equal,
                        watched = std::optional<ProviderKey>()]() mutable {
            const auto member = provider();
            if (watched && *watched == member.key()) {
                if (equal == EqualQuery::Refetched)
                    container.invalidate(member);
                return;
            }
            watched = member.key();
            watch(container, member, rowsOf);
        };
        m_watchQuery();
    }

    // The query changed: watches the records of the new query (of its first page when the
    // server pages).
    void requery()
    {
        m_page = 1;
        if (m_watchQuery)
            m_watchQuery();
        else if (m_watchPage)
            m_watchPage(m_page);
    }

    // Whether a load that fails after records were loaded keeps them on screen, under a notice
    // that they are not the answer to what was asked last, in place of the error face; the
    // notice stays while the list loads again and goes once a load succeeds. The list retries
    // by itself each time the server answers again (followServerReturns, which every watch
    // does). Off by default.
    void setKeepsRecordsThroughFailures(bool keeps) { m_keepsThroughFailures = keeps; }

    // Shows this state of the records (what watch() does at each change). The very records
    // shown (shared, not copied) change nothing but the refreshing mark.
    void setValue(const AsyncValue<QList<Row>> &state)
    {
        const AsyncValue<QList<Row>> records = keptThroughFailure(state);
        // An answer still being ordered on a worker gives way to this one.
        if (records.hasValue() && records.value().size() >= m_orderedOnWorkerFrom &&
            !(m_hasRecords && records.value().isSharedWith(m_records))) {
            takeMadeOnWorker([records = records.value()] { return records; }, records.isReloading());
            return;
        }
        ++m_answers;
        m_refreshing = records.isReloading();
        if (records.hasValue() && m_hasRecords && records.value().isSharedWith(m_records) &&
            m_shapedFor == shapedForNow()) {
            showRecords(m_shown.isEmpty(), m_refreshing);
            return;
        }
        if (records.hasValue()) {
            takeRecords(records.value());
            m_hasRecords = true;
            shape();
        } else if (records.hasError()) {
            m_hasRecords = false;
            showError(records.error());
        } else {
            m_hasRecords = false;
            showLoading();
        }
    }

    // Shows this state of the server's page (what watchPages() does at each change).
    void setPageValue(const AsyncValue<ServerPage<Row>> &page)
    {
        if (page.hasValue())
            m_serverPage = page.value();
        else if (m_keepsThroughFailures && page.previousValue())
            m_serverPage = *page.previousValue();
        else
            m_serverPage.reset();
        setValue(page.map([](const ServerPage<Row> &shown) { return shown.rows; }));
    }

    // Answers of at least `count` records (or values of as many items, see watch) are made,
    // indexed, ordered and compared with the records shown on a worker (a search that
    // thousands of records answer): the list shows them once the worker hands them back and
    // shows what it showed until then; a state or an order given meanwhile wins over them. The
    // key, the order (setSortKey, setSort) and the sections (setSections) must then read nothing
    // but the records. Off by default.
    void setOrderedOnWorkerFrom(qsizetype count) { m_orderedOnWorkerFrom = qMax<qsizetype>(1, count); }

    // Keeps only the records `filter` accepts (all with none).
    void setFilter(Filter filter)
    {
        m_filter = std::move(filter);
        shape();
    }
    // The client's order of the records (the provider's or the server's without one).
    void setSort(Less less)
    {
        m_less = std::move(less);
        m_sortBy = {};
        sortChanged();
        shape();
    }
    // The client's order by a key of each record, lowest first (`keyOf(a) < keyOf(b)`: a
    // first), records of equal keys in the provider's order. Each record's key is made once
    // and the keys are sorted side by side: on thousands of records, far less work than a
    // comparison that reads two records each time.
    template<typename KeyOf>
    void setSortKey(KeyOf keyOf)
    {
        using SortKey = std::decay_t<std::invoke_result_t<KeyOf &, const Row &>>;
        m_less = {};
        m_sortBy = [keyOf = std::move(keyOf)](const QList<Row> &records, QVector<int> &indexes) mutable {
            std::vector<std::pair<SortKey, int>> keyed;
            keyed.reserve(indexes.size());
            for (const int i : std::as_const(indexes))
                keyed.emplace_back(keyOf(records.at(i)), i);
            const auto byKey = [](const auto &a, const auto &b) { return a.first < b.first; };
            // Records that come in order cost one pass.
            if (std::is_sorted(keyed.cbegin(), keyed.cend(), byKey))
                return;
            std::stable_sort(keyed.begin(), keyed.end(), byKey);
            for (qsizetype i = 0; i < indexes.size(); ++i)
                indexes[i] = keyed[size_t(i)].second;
        };
        sortChanged();
        shape();
    }
    // What the filter reads changed: shapes the records again from the first page.
    void refilter()
    {
        m_page = 1;
        shape();
    }
    // Whether a record that leaves the records keeps its card, hidden, and gets it back when it
    // returns unchanged (a month shown again); the view's bound on the cards it keeps holds.
    // Off by default: a record that leaves loses its card.
    void setKeepsCardsOfLeavers(bool keeps)
    {
        m_keepsLeavers = keeps;
        if (!keeps)
            m_leavers.clear();
    }

    // The records' cards show something else than the records (counters read elsewhere):
    // builds them again when they show.
    void rebuildCards()
    {
        if (cards())
            cards()->discardAll();
    }

    // Pages of `size` records cut on the client; the page count is held within `maxPages`.
    void setPageSize(int size, qint64 maxPages = std::numeric_limits<qint64>::max())
    {
        m_pageSize = qMax(1, size);
        m_maxPages = qMax<qint64>(1, maxPages);
        shape();
    }

    // Goes to `page`: shows it when the client pages, asks the server for it otherwise.
    void setPage(qint64 page)
    {
        m_page = page;
        if (m_serverPaging && m_watchPage)
            m_watchPage(page);
        else if (m_serverPaging && m_choosePage)
            m_choosePage(page);
        else
            shape();
    }

    // The page asked for last.
    qint64 page() const { return m_page; }
    // The page shown, and the number of pages.
    qint64 shownPage() const
    {
        if (m_serverPaging)
            return m_serverPage ? m_serverPage->page : m_page;
        return std::clamp(m_page, qint64(1), pageCount());
    }
    qint64 pageCount() const
    {
        if (m_serverPaging)
            return m_serverPage ? m_serverPage->lastPage : 1;
        if (!m_pageSize)
            return 1;
        const qint64 count = (qint64(m_filtered.size()) + *m_pageSize - 1) / *m_pageSize;
        return std::clamp(count, qint64(1), m_maxPages);
    }

    // Whether the records are at hand (loaded, maybe refreshing).
    bool hasRecords() const { return m_hasRecords; }
    // Every record of the provider's value (of the page, when the server pages).
    const QList<Row> &records() const { return m_records; }
    // The records the filter keeps, in order, all pages.
    QList<Row> filteredRecords() const { return rowsAt(m_filtered); }
    qsizetype filteredCount() const { return m_filtered.size(); }
    // The records on screen.
    QList<Row> shownRecords() const { return rowsAt(m_shown); }
    // The server's page shown, when the server pages.
    const std::optional<ServerPage<Row>> &serverPage() const { return m_serverPage; }

private:
    // `rowsOf` that gives its last records again for a value equal to its last one (a reload,
    // a poll answered as before): the list then finds the very records it shows.
    template<typename Value, typename RowsOf>
    class RowsOfLast
    {
    public:
        explicit RowsOfLast(RowsOf rowsOf)
            : m_rowsOf(std::move(rowsOf))
        { }

        QList<Row> operator()(const Value &value) const
        {
            if (isLast(value))
                return m_last->rows;
            QList<Row> rows = made(value);
            remember(value, rows);
            return rows;
        }

        // Whether `value` equals the last one (held from then on, so that the next look at it,
        // the reload, is one step).
        bool isLast(const Value &value) const
        {
            if constexpr (std::equality_comparable<Value>) {
                if (m_last->value && *m_last->value == value) {
                    releaseOnWorker(std::exchange(m_last->value, value));
                    return true;
                }
            }
            return false;
        }
        // The records of `value`, made anew; reads nothing else (a worker may call it).
        QList<Row> made(const Value &value) const { return m_rowsOf(value); }
        // `rows` are the records of `value`.
        void remember(const Value &value, const QList<Row> &rows) const
        {
            if constexpr (std::equality_comparable<Value>) {
                m_last->rows = rows;
                releaseOnWorker(std::exchange(m_last->value, value));
            }
        }

    private:
        struct Last
        {
            std::optional<Value> value;
            QList<Row> rows;
        };
        RowsOf m_rowsOf;
        // Shared by the copies the listening makes.
        std::shared_ptr<Last> m_last = std::make_shared<Last>();
    };

    // The number of items of a provider's value, 0 when it has none to count.
    template<typename Value>
    static qsizetype itemCount(const Value &value)
    {
        if constexpr (requires { qsizetype(value.size()); })
            return qsizetype(value.size());
        else
            return 0;
    }

    template<typename State, typename Convert>
    static auto mapped(const State &state, const Convert &convert)
    {
        return state.map(convert);
    }

    // Listens to `provider` in place of the provider followed so far, and shows its state now.
    // Reading it may build it, and the build may make the list follow another provider: the
    // last one followed wins.
    template<typename P, typename Show>
    void follow(ProviderContainer &container, const P &provider, Show show)
    {
        using State = typename P::State;
        const quint64 followed = ++m_follows;
        auto subscription = std::make_shared<ProviderSubscription<State>>(container.listen(this, provider, show));
        if (followed != m_follows)
            return;
        m_subscription = subscription;
        const State state = subscription->read();
        if (followed == m_follows)
            show(state);
    }

    QList<Row> rowsAt(const QVector<int> &indexes) const
    {
        QList<Row> rows;
        rows.reserve(indexes.size());
        for (const int i : indexes)
            rows.append(m_records.at(i));
        return rows;
    }

    static QHash<Key, int> indexOf(const QList<Row> &records, const KeyOf &key)
    {
        QHash<Key, int> index;
        index.reserve(records.size());
        for (int i = 0; i < records.size(); ++i)
            index.insert(key(records.at(i)), i);
        return index;
    }

    // The state to show for `state`: the records a failed load kept, when the list keeps them,
    // with the notice of that failure; the notice goes with a load that succeeds.
    AsyncValue<QList<Row>> keptThroughFailure(const AsyncValue<QList<Row>> &state)
    {
        if (const QList<Row> *kept = m_keepsThroughFailures ? state.previousValue() : nullptr) {
            if (state.hasError())
                showFailedReload(state.error());
            const AsyncValue<QList<Row>> shown = AsyncValue<QList<Row>>::data(*kept);
            return state.isLoading() ? shown.asReloading() : shown;
        }
        if (state.hasValue() && !state.isReloading())
            forgetFailedReload();
        return state;
    }

    // How `records` differ from the records `shown` (indexed by `shownIndex`): the keys that
    // left them and those whose record changed.
    struct Changes
    {
        QVector<Key> left;
        QVector<Key> changed;
    };
    static Changes changesFrom(const QList<Row> &shown, const QHash<Key, int> &shownIndex, const QList<Row> &records,
                               const QHash<Key, int> &index)
    {
        Changes changes;
        for (auto it = shownIndex.cbegin(); it != shownIndex.cend(); ++it) {
            const auto now = index.constFind(it.key());
            if (now == index.cend())
                changes.left.append(it.key());
            else if (!same(records.at(*now), shown.at(*it)))
                changes.changed.append(it.key());
        }
        return changes;
    }

    void takeRecords(const QList<Row> &records)
    {
        QHash<Key, int> index = indexOf(records, m_key);
        const Changes changes = changesFrom(m_records, m_index, records, index);
        takeRecords(records, std::move(index), changes, {});
    }

    // `index` gives the place of each record's key in `records`, `changes` how they differ
    // from the records held, `sections` the section of each record (none: read when shaped).
    void takeRecords(const QList<Row> &records, QHash<Key, int> index, const Changes &changes,
                     QVector<QString> sections)
    {
        m_order.reset();
        // The cards of records that changed or left are built again.
        QVector<Key> gone = changes.changed;
        for (const Key key : changes.left)
            leave(key, m_records.at(m_index.value(key)), gone);
        comeBack(records, index, gone);
        // Thousands of records take milliseconds to free: those let go go on a worker.
        const bool many = records.size() >= m_orderedOnWorkerFrom || m_records.size() >= m_orderedOnWorkerFrom;
        QList<Row> before = std::exchange(m_records, records);
        QHash<Key, int> beforeIndex = std::exchange(m_index, std::move(index));
        QVector<QString> beforeSections = std::exchange(m_sections, std::move(sections));
        if (many)
            releaseOnWorker(std::make_tuple(std::move(before), std::move(beforeIndex), std::move(beforeSections)));
        // Only now: the view builds the cards it shows again at once, from the new records.
        if (CardView *view = cards(); view && !gone.isEmpty())
            view->discard(gone);
    }

    // Records made, indexed, ordered and compared with the records held on a worker: the list
    // takes them when the worker hands them back, unless it was given another state
    // meanwhile, and their order unless it was given another order.
    struct Ordered
    {
        QList<Row> records;
        QHash<Key, int> index;
        QVector<int> order;
        Changes changes;
        QVector<QString> sections;
    };

    // Shows the records `make` gives on a worker once it hands them back; `taken` is told
    // of them then.
    template<typename Make, typename Taken = void (*)(const QList<Row> &)>
    void takeMadeOnWorker(
        Make make, bool reloading, Taken taken = [](const QList<Row> &) {})
    {
        const quint64 answer = ++m_answers;
        startDetached(takeOnWorker(this, std::move(make), reloading, answer, std::move(taken)),
                      "records ordered on a worker");
    }

    template<typename Make, typename Taken>
    static QCoro::Task<> takeOnWorker(QPointer<RecordList> self, Make make, bool reloading, quint64 answer, Taken taken)
    {
        const quint64 sorting = self->m_sortings;
        // What the list holds when the work begins holds as long as this answer is the last.
        auto ordering =
            onWorker([make = std::move(make), shown = self->m_records, shownIndex = self->m_index, key = self->m_key,
                      sortBy = self->m_sortBy, less = self->m_less, sectionOf = self->m_sectionOf] {
                QList<Row> records = make();
                QVector<int> order(records.size());
                std::iota(order.begin(), order.end(), 0);
                sortIndexes(records, sortBy, less, order);
                QHash<Key, int> index = indexOf(records, key);
                Changes changes = changesFrom(shown, shownIndex, records, index);
                QVector<QString> sections = sectionsOf(records, sectionOf);
                return Ordered{std::move(records), std::move(index), std::move(order), std::move(changes),
                               std::move(sections)};
            });
        Ordered ordered = co_await ordering;
        if (!self || self->m_answers != answer)
            co_return;
        taken(ordered.records);
        self->m_refreshing = reloading;
        self->takeRecords(ordered.records, std::move(ordered.index), ordered.changes, std::move(ordered.sections));
        if (self->m_sortings == sorting)
            self->m_order = std::move(ordered.order);
        self->m_hasRecords = true;
        self->shape();
    }

    // The section of each of `records`, none without `sectionOf`.
    static QVector<QString> sectionsOf(const QList<Row> &records, const std::function<QString(const Row &)> &sectionOf)
    {
        QVector<QString> sections;
        if (!sectionOf)
            return sections;
        sections.reserve(records.size());
        for (const Row &record : records)
            sections.append(sectionOf(record));
        return sections;
    }

    using SortBy = std::function<void(const QList<Row> &records, QVector<int> &indexes)>;

    // Orders `indexes` of `records` by `sortBy`, else by `less`, else leaves them.
    static void sortIndexes(const QList<Row> &records, const SortBy &sortBy, const Less &less, QVector<int> &indexes)
    {
        if (sortBy)
            sortBy(records, indexes);
        else if (less)
            std::stable_sort(indexes.begin(), indexes.end(),
                             [&](int a, int b) { return less(records.at(a), records.at(b)); });
    }

    // The order of the records is to be made again.
    void sortChanged()
    {
        ++m_sortings;
        m_order.reset();
    }

    static bool same(const Row &a, const Row &b)
    {
        if constexpr (std::equality_comparable<Row>)
            return a == b;
        else
            return false;
    }

    // A record left the records: its card goes, or waits for it hidden.
    void leave(Key key, const Row &record, QVector<Key> &gone)
    {
        if (m_keepsLeavers && cards() && cards()->cardOf(key))
            m_leavers.insert(key, record);
        else
            gone.append(key);
    }

    // The records that came back keep their card when unchanged; the cards the view dropped
    // meanwhile are forgotten.
    void comeBack(const QList<Row> &records, const QHash<Key, int> &index, QVector<Key> &gone)
    {
        for (auto it = m_leavers.begin(); it != m_leavers.end();) {
            const int now = index.value(it.key(), -1);
            if (now >= 0 && !same(records.at(now), *it))
                gone.append(it.key());
            if (now >= 0 || !cards() || !cards()->cardOf(it.key()))
                it = m_leavers.erase(it);
            else
                ++it;
        }
    }

    void sortByColumn(int column, Qt::SortOrder order)
    {
        const TableColumn<Row> &field = m_model->columns().at(column);
        table()->setSortIndicator(column, order);
        if (!field.less) {
            if (m_serverSort)
                m_serverSort(field.sortKey, order == Qt::AscendingOrder);
            return;
        }
        m_sortBy = {};
        m_less = order == Qt::AscendingOrder
            ? field.less
            : Less([less = field.less](const Row &a, const Row &b) { return less(b, a); });
        sortChanged();
        refilter();
    }

    void shape()
    {
        if (!m_hasRecords)
            return;
        m_filtered.clear();
        m_filtered.reserve(m_records.size());
        if (m_order) {
            // The order is made: the filter keeps it (the sorts are stable).
            for (const int i : std::as_const(*m_order))
                if (!m_filter || m_filter(m_records.at(i)))
                    m_filtered.append(i);
        } else {
            for (int i = 0; i < m_records.size(); ++i)
                if (!m_filter || m_filter(m_records.at(i)))
                    m_filtered.append(i);
            sortIndexes(m_records, m_sortBy, m_less, m_filtered);
        }
        if (m_pageSize && !m_serverPaging) {
            const qint64 first = (shownPage() - 1) * *m_pageSize;
            m_shown = m_filtered.mid(qMin<qint64>(first, m_filtered.size()), *m_pageSize);
        } else {
            m_shown = m_filtered;
        }
        if (CardView *view = cards()) {
            if (m_sectionOf && m_sections.size() != m_records.size())
                m_sections = sectionsOf(m_records, m_sectionOf);
            QVector<Key> keys;
            keys.reserve(m_shown.size());
            std::optional<QString> section;
            for (const int i : std::as_const(m_shown)) {
                const Row &record = m_records.at(i);
                if (m_sectionOf) {
                    const QString &next = m_sections.at(i);
                    if (!next.isEmpty() && next != section) {
                        keys.append(sectionKey(next));
                        section = next;
                    }
                }
                keys.append(m_key(record));
            }
            view->setKeys(std::move(keys));
        }
        if (m_model)
            m_model->setRows(shownRecords());
        pageBar()->setPages(shownPage(), pageCount());
        if (m_serverPaging && m_serverPage)
            pageBar()->setRange(m_serverPage->total, m_showsRange ? m_serverPage->perPage : 0);
        m_shapedFor = shapedForNow();
        showRecords(m_shown.isEmpty(), m_refreshing);
    }

    // What the records are shaped for: the page asked for, or, when the server pages, the
    // server's page shown (a page asked of the server changes nothing until it comes).
    struct ShapedFor
    {
        qint64 page = 0;
        qint64 lastPage = 0;
        qint64 total = 0;
        qint64 perPage = 0;
        bool operator==(const ShapedFor &) const = default;
    };
    ShapedFor shapedForNow() const
    {
        if (!m_serverPaging)
            return {m_page};
        if (!m_serverPage)
            return {};
        return {m_serverPage->page, m_serverPage->lastPage, m_serverPage->total, m_serverPage->perPage};
    }

    // The key of a section row: from the bottom of the keys, far from the records'.
    Key sectionKey(const QString &section)
    {
        const auto found = m_sectionKeys.constFind(section);
        if (found != m_sectionKeys.cend())
            return *found;
        const Key key = std::numeric_limits<Key>::min() + m_sectionKeys.size();
        m_sectionKeys.insert(section, key);
        m_sectionLabels.insert(key, section);
        return key;
    }

    struct AppendedPage
    {
        AsyncValue<ServerPage<Row>> value;
        std::shared_ptr<void> subscription;
        std::function<void()> refresh;
    };

    void setAppendedPage(qsizetype slot, const AsyncValue<ServerPage<Row>> &value)
    {
        if (slot >= m_appended.size())
            return;
        m_appended[slot].value = value;
        const AsyncValue<ServerPage<Row>> &first = m_appended.constFirst().value;
        if (!first.hasValue()) {
            loadMore()->showDone();
            setValue(first.hasError() ? AsyncValue<QList<Row>>::error(first.error()) : AsyncValue<QList<Row>>());
            return;
        }
        QList<Row> rows;
        QSet<Key> seen;
        bool reloading = false;
        for (const AppendedPage &page : std::as_const(m_appended)) {
            if (!page.value.hasValue())
                break;
            reloading |= page.value.isReloading();
            for (const Row &row : page.value.value().rows)
                if (!seen.contains(m_key(row))) {
                    seen.insert(m_key(row));
                    rows.append(row);
                }
        }
        const AsyncValue<ServerPage<Row>> &last = m_appended.constLast().value;
        if (last.hasValue())
            last.value().page < last.value().lastPage ? loadMore()->showMore() : loadMore()->showDone();
        else if (last.hasError())
            loadMore()->showFailure(last.error());
        else
            loadMore()->showLoading();
        const AsyncValue<QList<Row>> records = AsyncValue<QList<Row>>::data(rows);
        setValue(reloading ? records.asReloading() : records);
    }

    void loadNextPage()
    {
        if (m_appended.isEmpty() || !m_addPage)
            return;
        const AppendedPage &last = m_appended.constLast();
        if (!last.value.hasValue()) {
            if (last.value.hasError())
                last.refresh();
            return;
        }
        if (last.value.value().page < last.value.value().lastPage)
            m_addPage(last.value.value().page + 1);
    }

    KeyOf m_key;
    std::function<QWidget *(const Row &)> m_build;
    RecordTableModel<Row> *m_model = nullptr;
    ServerSort m_serverSort;
    QList<Row> m_records;
    QHash<Key, int> m_index;
    QVector<int> m_filtered;
    QVector<int> m_shown;
    Filter m_filter;
    Less m_less;
    // Sorts the indexes of the records by their keys (see setSortKey).
    SortBy m_sortBy;
    // Every record's index in the order, when made on a worker with the records.
    std::optional<QVector<int>> m_order;
    // How many times the order changed, and how many states the list was given.
    quint64 m_sortings = 0;
    quint64 m_answers = 0;
    qsizetype m_orderedOnWorkerFrom = std::numeric_limits<qsizetype>::max();
    std::optional<int> m_pageSize;
    qint64 m_maxPages = std::numeric_limits<qint64>::max();
    qint64 m_page = 1;
    // What the records were last shaped for.
    ShapedFor m_shapedFor;
    bool m_serverPaging = false;
    bool m_hasRecords = false;
    bool m_refreshing = false;
    bool m_showsRange = false;
    std::optional<ServerPage<Row>> m_serverPage;
    std::function<void(qint64 page)> m_watchPage;
    std::function<void(qint64 page)> m_choosePage;
    std::function<void()> m_watchQuery;
    std::function<void(qint64 page)> m_addPage;
    QList<AppendedPage> m_appended;
    QMetaObject::Connection m_moreRequested;
    QMetaObject::Connection m_reachedEnd;
    std::function<QString(const Row &)> m_sectionOf;
    // The section of each record, when read.
    QVector<QString> m_sections;
    std::function<QWidget *(const QString &)> m_buildSection;
    QHash<QString, Key> m_sectionKeys;
    QHash<Key, QString> m_sectionLabels;
    std::shared_ptr<void> m_subscription;
    // How many providers the list followed, the one followed now last.
    quint64 m_follows = 0;
    bool m_keepsLeavers = false;
    bool m_keepsThroughFailures = false;
    // The records that left with their card kept, as they were.
    QHash<Key, Row> m_leavers;
};

} // namespace kelza::ui
