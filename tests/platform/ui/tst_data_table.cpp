#include "kit_theme_fixture.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/color_math.h"
#include "platform/ui/record_list.h"
#include "platform/ui/toggle_switch.h"
#include "support/lifetime_mark.h"
#include "support/loopback_server.h"
#include "support/model_runs.h"
#include "support/pending_work.h"
#include "support/sample_images.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;
using namespace kelza::ui;

namespace {

struct Member
{
    qint64 id = 0;
    QString name;
    std::optional<int> goals;
    QString status;
};

constexpr int kRows = 10000;
constexpr int kPageSize = 50;

// Members 0 to 9999; names run backwards ("m09999" for id 0) so that sorting by name
// reverses the data's order.
QList<Member> members()
{
    QList<Member> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.append({i, QStringLiteral("m%1").arg(kRows - 1 - i, 5, 10, QLatin1Char('0')),
                     i % 3 == 0 ? std::optional<int>() : i % 7, i % 2 ? QStringLiteral("Actif") : QString()});
    return rows;
}

enum Column { Name, Goals, Status, Joined, Who, Actions };

struct Table
{
    Table()
    {
        list.setPageSize(kPageSize);
        table = list.showTable({
            {.title = QStringLiteral("Nom"),
             .stretch = 3,
             .text = [](const Member &m) { return m.name; },
             .less = [](const Member &a, const Member &b) { return a.name < b.name; }},
            {.title = QStringLiteral("Buts"),
             .kind = CellKind::Number,
             .text = [](const Member &m) { return m.goals ? QString::number(*m.goals) : QString(); },
             .less = [](const Member &a, const Member &b) { return a.goals.value_or(-1) < b.goals.value_or(-1); }},
            {.title = QStringLiteral("Statut"),
             .kind = CellKind::Badge,
             .text = [](const Member &m) { return m.status; },
             .color = [](const Member &, const ThemeData &t) { return t.colorScheme.primary; }},
            {.title = QStringLiteral("Arrivée"),
             .kind = CellKind::Date,
             .text = [](const Member &m) { return QDate(2024, 1, 1).addDays(m.id % 365).toString(u"dd/MM/yyyy"); }},
            {.title = QStringLiteral("Membre"),
             .kind = CellKind::Avatar,
             .stretch = 2,
             .text = [](const Member &m) { return m.name; },
             .secondary = [](const Member &m) { return QStringLiteral("#%1").arg(m.id); },
             .image = [](const Member &) { return std::optional<QString>(); },
             .initials = [](const Member &m) { return m.name.left(2).toUpper(); }},
            {.title = {},
             .kind = CellKind::Actions,
             .width = 220,
             .actions = {{{QStringLiteral("Voir"), QStringLiteral("visibility")},
                          [this](const Member &m) { opened.append(m.id); }},
                         {{QStringLiteral("Retirer"), {}, Button::Kind::Outlined},
                          [this](const Member &m) { removed.append(m.id); },
                          [](const Member &m) { return m.id % 2 == 0; }}}},
        });
        QObject::connect(table, &DataTable::rowActivated, &list,
                         [this](int row) { activated.append(list.tableModel()->rowAt(row).id); });
        list.setValue(AsyncValue<QList<Member>>::data(members()));
        list.resize(1000, 800);
        list.show();
    }

    QTableView *view() const { return table->view(); }
    qint64 idAt(int row) const { return list.tableModel()->rowAt(row).id; }
    QRect cellRect(int row, int column) const { return view()->visualRect(list.tableModel()->index(row, column)); }

    RecordList<Member> list{[](const Member &m) { return m.id; }};
    DataTable *table = nullptr;
    QList<qint64> opened;
    QList<qint64> removed;
    QList<qint64> activated;
};

// A table of every row at once, scrolling itself: a two-line name, a cell it paints itself
// and a switch per row.
struct ComponentTable
{
    enum Column { Name, Painted, Active };

    explicit ComponentTable(int rows = kRows)
    {
        table = list.showTable({
            {.title = QStringLiteral("Nom"),
             .stretch = 3,
             .text = [](const Member &m) { return m.name; },
             .secondary = [](const Member &m) { return m.status; },
             .maxLines = 2,
             .less = [](const Member &a, const Member &b) { return a.name < b.name; }},
            {.title = QStringLiteral("Forme"),
             .kind = CellKind::Painted,
             .text = [](const Member &m) { return QString::number(m.id % 5); },
             .paint =
                 [this](QPainter &painter, const CellPaint &cell, const Member &m) {
                     painted.insert(m.id);
                     painter.fillRect(cell.box, cell.selected ? Qt::blue : Qt::red);
                 }},
            {.title = QStringLiteral("Actif"),
             .kind = CellKind::Widget,
             .width = 120,
             .widget =
                 [this](const Member &m) {
                     auto *toggle = new Switch;
                     toggle->setChecked(active.contains(m.id));
                     QObject::connect(toggle, &Switch::toggled, toggle, [this, id = m.id](bool on) {
                         if (on)
                             active.insert(id);
                         else
                             active.remove(id);
                     });
                     return toggle;
                 }},
        });
        table->setFitsRows(false);
        QObject::connect(table, &DataTable::rowActivated, &list,
                         [this](int row) { activated.append(list.tableModel()->rowAt(row).id); });
        list.setValue(AsyncValue<QList<Member>>::data(members().mid(0, rows)));
        list.resize(800, 600);
        list.show();
    }

    QTableView *view() const { return table->view(); }
    QRect cellRect(int row, int column) const { return view()->visualRect(list.tableModel()->index(row, column)); }
    Switch *toggleOf(int row) const
    {
        QWidget *cell = table->cellWidget(row, Active);
        return cell ? cell->findChild<Switch *>() : nullptr;
    }
    // The rows that hold a component now.
    int rowsWithComponents() const
    {
        int count = 0;
        for (int row = 0; row < list.tableModel()->rowCount(); ++row)
            count += table->cellWidget(row, Active) ? 1 : 0;
        return count;
    }

    RecordList<Member> list{[](const Member &m) { return m.id; }};
    DataTable *table = nullptr;
    QSet<qint64> painted;
    QSet<qint64> active;
    QList<qint64> activated;
};

// A row that knows whether it still lives.
struct Entry
{
    qint64 id = 0;
    test::LifetimeMark mark = {};
};

QList<Entry> entries(int count, qint64 firstId)
{
    QList<Entry> rows;
    for (int i = 0; i < count; ++i)
        rows.append(Entry{firstId + i});
    return rows;
}

// A table of entries as tall as its rows in a page of 500 by 300 that scrolls it, each row with
// a button of its own (the component) and a "Voir" action. What the builder and the receivers
// do besides is set by the test.
struct EntryTable
{
    enum Column { Id, Component, Act };

    EntryTable()
    {
        auto *content = new QWidget;
        column = new QVBoxLayout(content);
        column->addStretch();
        build();
        page.setWidgetResizable(true);
        page.setWidget(content);
        page.resize(500, 300);
        page.show();
    }

    // A new table in the page, in place of one a receiver deleted.
    void build()
    {
        model = new RecordTableModel<Entry>({
            {.title = QStringLiteral("N°"), .text = [](const Entry &e) { return QString::number(e.id); }},
            {.title = QStringLiteral("Bouton"),
             .kind = CellKind::Widget,
             .width = 120,
             .widget = [this](const Entry &e) { return component(e); }},
            {.title = {},
             .kind = CellKind::Actions,
             .width = 120,
             .actions = {{{QStringLiteral("Voir")},
                          [this, mark = test::LifetimeMark()](const Entry &e) {
                              // Read before a deletion that may take this receiver with it.
                              EntryTable *self = this;
                              const test::LifetimeMark *own = &mark;
                              self->acted.append(e.id);
                              self->receive(self->onAct);
                              self->receiversLived &= test::LifetimeMark::lives(own);
                          }}}},
        });
        table = new DataTable(model);
        model->setParent(table);
        column->insertWidget(0, table);
    }

    // What a receiver does besides noting what it got.
    struct Reaction
    {
        std::optional<int> rows; // gives the table this many new rows
        bool deletes = false; // deletes the table
    };

    QWidget *component(const Entry &e)
    {
        const qint64 id = e.id;
        const test::LifetimeMark *mark = &e.mark;
        if (const std::optional<int> rows = std::exchange(rowsOnBuild, std::nullopt))
            giveRows(*rows);
        builtFromLivingRows &= test::LifetimeMark::lives(mark);
        auto *button = new QPushButton(QString::number(id));
        button->setProperty("entryId", id);
        QObject::connect(button, &QPushButton::clicked, button, [this, id] {
            pressed.append(id);
            receive(onPress);
        });
        return button;
    }

    void giveRows(int count)
    {
        model->setRows(entries(count, nextId));
        nextId += count;
    }

    void receive(Reaction reaction)
    {
        if (reaction.rows)
            giveRows(*reaction.rows);
        if (reaction.deletes)
            delete table;
    }

    QPushButton *componentOf(int row) const
    {
        QWidget *cell = table->cellWidget(row, Component);
        return cell ? cell->findChild<QPushButton *>() : nullptr;
    }

    int rowsWithComponents() const
    {
        int count = 0;
        for (int row = 0; row < model->rowCount(); ++row)
            count += componentOf(row) ? 1 : 0;
        return count;
    }

    // The first component that shows another record than its row's, empty when none.
    QString misplaced() const
    {
        for (int row = 0; row < model->rowCount(); ++row)
            if (const QPushButton *button = componentOf(row);
                button && button->property("entryId").toLongLong() != model->rowAt(row).id)
                return QStringLiteral("row %1 (record %2) holds the component of record %3")
                    .arg(row)
                    .arg(model->rowAt(row).id)
                    .arg(button->property("entryId").toLongLong());
        return {};
    }

    // The first row on the page's screen without its component, empty when none.
    QString missing() const
    {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QRect cell = table->view()->visualRect(model->index(row, Component));
            const QRect onPage(table->view()->viewport()->mapTo(page.viewport(), cell.topLeft()), cell.size());
            if (onPage.intersects(page.viewport()->rect()) && !componentOf(row))
                return QStringLiteral("row %1 of %2 is on screen without its component")
                    .arg(row)
                    .arg(model->rowCount());
        }
        return {};
    }

    QScrollArea page;
    QVBoxLayout *column = nullptr;
    QPointer<DataTable> table;
    RecordTableModel<Entry> *model = nullptr;
    qint64 nextId = 1;
    // The rows the next component's builder gives the table before it makes the component.
    std::optional<int> rowsOnBuild;
    Reaction onPress;
    Reaction onAct;
    QList<qint64> pressed;
    QList<qint64> acted;
    bool builtFromLivingRows = true;
    bool receiversLived = true;
};

// Turns enough for a table to follow a layout and a scroll.
void settleTable()
{
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
}

// A run of random steps on an EntryTable: rows from outside, from a builder and from receivers,
// presses, actions that may delete the table, scrolls and turns of the event loop. Every
// component shows its row's record, every builder and receiver outlives its call, and once
// the table settles every row on screen has its component.
class EntryTableSequence : public test::ModelSequence
{
public:
    explicit EntryTableSequence(quint32 seed)
        : ModelSequence(seed)
    { }

    QString run()
    {
        EntryTable t;
        for (int step = 0; step < 40 && !failed(); ++step) {
            this->step(t);
            check(t);
        }
        return report();
    }

private:
    EntryTable::Reaction reaction()
    {
        const int kind = pick(4);
        return {kind == 1 ? std::optional<int>(pick(40)) : std::nullopt, kind == 2};
    }

    void step(EntryTable &t)
    {
        switch (pick(6)) {
        case 0: {
            const int rows = pick(40);
            log(QStringLiteral("rows %1").arg(rows));
            t.giveRows(rows);
            break;
        }
        case 1: {
            t.rowsOnBuild = pick(40);
            const int rows = pick(40);
            log(QStringLiteral("rows %1, whose first build gives %2").arg(rows).arg(*t.rowsOnBuild));
            t.giveRows(rows);
            break;
        }
        case 2:
        case 3: {
            const bool press = chance(50);
            const int row = t.model->rowCount() ? pick(t.model->rowCount()) : 0;
            QPushButton *button = press ? t.componentOf(row) : t.table->actionButtons(row, EntryTable::Act).value(0);
            if (!button)
                return;
            const EntryTable::Reaction then = reaction();
            log(QStringLiteral("%1 row %2, then rows %3, deletes %4")
                    .arg(press ? u"press" : u"act")
                    .arg(row)
                    .arg(then.rows.value_or(-1))
                    .arg(then.deletes));
            (press ? t.onPress : t.onAct) = then;
            const qint64 expected = t.model->rowAt(row).id;
            QList<qint64> &got = press ? t.pressed : t.acted;
            got.clear();
            button->click();
            t.onPress = t.onAct = {};
            if (got != QList<qint64>{expected})
                fail(QStringLiteral("a press on row %1 acted on %2, not on record %3")
                         .arg(row)
                         .arg(got.value(0, -1))
                         .arg(expected));
            if (!t.table) {
                t.build();
                log(QStringLiteral("new table"));
            }
            break;
        }
        case 4: {
            QScrollBar *bar = t.page.verticalScrollBar();
            const int value = bar->maximum() ? pick(bar->maximum() + 1) : 0;
            log(QStringLiteral("scroll to %1").arg(value));
            bar->setValue(value);
            break;
        }
        case 5:
            log(QStringLiteral("settle"));
            settleTable();
            if (const QString gap = t.missing(); !gap.isEmpty())
                fail(gap);
            break;
        }
    }

    void check(const EntryTable &t)
    {
        if (const QString wrong = t.misplaced(); !wrong.isEmpty())
            fail(wrong);
        if (!t.builtFromLivingRows)
            fail(QStringLiteral("a builder was handed a row that was gone"));
        if (!t.receiversLived)
            fail(QStringLiteral("an action's receiver was deleted while it ran"));
    }
};

} // namespace

class TestDataTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testing::useFixtureTheme(); }

    void tenThousandRowsSortedAndPaged()
    {
        Table t;
        QCOMPARE(t.list.pageCount(), kRows / kPageSize);
        QCOMPARE(t.list.tableModel()->rowCount(), kPageSize);
        QCOMPARE(t.idAt(0), 0);
        QCOMPARE(t.list.pageBar()->page(), 1);

        // A sortable header sorts every row, not only the page, and goes back to page 1.
        t.list.setPage(4);
        QCOMPARE(t.idAt(0), 3 * kPageSize);
        QHeaderView *header = t.view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(Name) + 10, header->height() / 2));
        QCOMPARE(t.list.shownPage(), 1);
        QCOMPARE(t.table->sortColumn(), int(Name));
        QCOMPARE(t.table->sortOrder(), Qt::AscendingOrder);
        QCOMPARE(t.list.tableModel()->rowAt(0).name, QStringLiteral("m00000"));
        QCOMPARE(t.idAt(0), kRows - 1);
        // Again: descending.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(Name) + 10, header->height() / 2));
        QCOMPARE(t.table->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(t.idAt(0), 0);
        // The last page of the sorted rows.
        t.list.setPage(kRows / kPageSize);
        QCOMPARE(t.idAt(kPageSize - 1), kRows - 1);
        // A column without an order does not sort.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(Status) + 10, header->height() / 2));
        QCOMPARE(t.table->sortColumn(), int(Name));

        // Missing numbers sort first, and rows of equal value keep their order (stable).
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(Goals) + 10, header->height() / 2));
        QCOMPARE(t.list.tableModel()->rowAt(0).goals, std::nullopt);
        QCOMPARE(t.idAt(0), 0);
        QCOMPARE(t.idAt(1), 3);
    }

    void eachCellKind()
    {
        Table t;
        // Row 0: no goals, no status; row 1: 1 goal, "Actif".
        QCOMPARE(t.table->shownText(0, Name), QStringLiteral("m09999"));
        QCOMPARE(t.table->shownText(0, Goals), QStringLiteral("—"));
        QCOMPARE(t.table->shownText(1, Goals), QStringLiteral("1"));
        QCOMPARE(t.table->shownText(0, Status), QStringLiteral("—"));
        QCOMPARE(t.table->shownText(1, Status), QStringLiteral("Actif"));
        QCOMPARE(t.table->shownText(1, Joined), QStringLiteral("02/01/2024"));
        TableModel *model = t.list.tableModel();
        QCOMPARE(model->data(model->index(1, Who), TableModel::SecondaryTextRole).toString(), QStringLiteral("#1"));
        QCOMPARE(model->data(model->index(1, Who), TableModel::InitialsRole).toString(), QStringLiteral("M0"));
        QCOMPARE(model->data(model->index(1, Status), TableModel::ColorRole).value<QColor>(),
                 currentTheme().colorScheme.primary);
        QCOMPARE(model->columnInfo(Goals).kind, CellKind::Number);
        // The buttons a row shows: "Retirer" only on even ids.
        QCOMPARE(t.table->actionButtons(0, Actions).size(), 2);
        QCOMPARE(t.table->actionButtons(1, Actions).size(), 1);
        QCOMPARE(t.table->actionButtons(1, Actions).first()->text(), QStringLiteral("Voir"));
        // The fixed column keeps its width, the others share the rest by their stretch.
        QCOMPARE(t.view()->columnWidth(Actions), 220);
        QCOMPARE(t.view()->columnWidth(Name), 3 * t.view()->columnWidth(Goals));
        // Painted in both themes, from the theme of the moment.
        for (const Brightness brightness : {Brightness::Dark, Brightness::Light}) {
            testing::useFixtureTheme(brightness);
            const QImage image = t.table->grab().toImage();
            const QColor panel = image.pixelColor(image.width() / 2, image.height() - 20);
            QCOMPARE(panel, currentTheme().card.color);
            // A thin border in the dividers' colour, whose rounded corners cut the header strip.
            QCOMPARE(image.pixelColor(image.width() / 2, image.height() - 1), currentTheme().divider.color);
            QVERIFY(image.pixelColor(1, 1) != image.pixelColor(image.width() / 2, 5));
        }
        QCOMPARE(t.list.tableModel()->data(model->index(1, Status), TableModel::ColorRole).value<QColor>(),
                 currentTheme().colorScheme.primary);
    }

    void rowActionsByMouseAndKeyboard()
    {
        Table t;
        QTest::mouseClick(t.table->actionButtons(2, Actions).at(1), Qt::LeftButton);
        QCOMPARE(t.removed, QList<qint64>{2});
        QTest::mouseClick(t.table->actionButtons(3, Actions).at(0), Qt::LeftButton);
        QCOMPARE(t.opened, QList<qint64>{3});
        // A click elsewhere on the row activates it.
        QTest::mouseClick(t.view()->viewport(), Qt::LeftButton, {}, t.cellRect(5, Name).center());
        QCOMPARE(t.activated, QList<qint64>{5});

        // Keyboard: down two rows, Enter activates; to the buttons' cell, Enter presses the first.
        QApplication::setActiveWindow(&t.list);
        QVERIFY(QTest::qWaitForWindowActive(&t.list));
        t.view()->setFocus();
        t.view()->setCurrentIndex(t.list.tableModel()->index(0, Name));
        QTest::keyClick(t.view(), Qt::Key_Down);
        QTest::keyClick(t.view(), Qt::Key_Down);
        QTest::keyClick(t.view(), Qt::Key_Return);
        QCOMPARE(t.activated, (QList<qint64>{5, 2}));
        QTest::keyClick(t.view(), Qt::Key_End, Qt::NoModifier);
        QCOMPARE(t.view()->currentIndex().column(), int(Actions));
        QTest::keyClick(t.view(), Qt::Key_Enter);
        QCOMPARE(t.opened, (QList<qint64>{3, 2}));
        // Tab reaches the buttons of the rows; Space presses the focused one.
        t.view()->setFocus();
        QTest::keyClick(t.view(), Qt::Key_Tab);
        Button *focused = qobject_cast<Button *>(QApplication::focusWidget());
        QVERIFY(focused);
        QCOMPARE(focused->text(), QStringLiteral("Voir"));
        QTest::keyClick(focused, Qt::Key_Space);
        QCOMPARE(t.opened, (QList<qint64>{3, 2, 0}));
    }

    // New rows: a row that shows the same buttons as the row before it keeps its cell, on
    // screen where the row is; one that shows others gets a cell made again. Either way the
    // buttons act on the new records.
    void actionCellsKeptForTheSameButtons_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same buttons") << 2 << true;
        QTest::newRow("other buttons") << 3 << false;
    }
    void actionCellsKeptForTheSameButtons()
    {
        QFETCH(int, shift);
        QFETCH(bool, kept);
        Table t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.list));
        settleTable();
        QList<QPointer<QWidget>> before;
        for (int row = 0; row < 4; ++row)
            before.append(t.table->cellWidget(row, Actions));
        t.list.setValue(AsyncValue<QList<Member>>::data(members().mid(shift)));
        settleTable();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int row = 0; row < 4; ++row) {
            QWidget *cell = t.table->cellWidget(row, Actions);
            QVERIFY(cell && cell->isVisible());
            QCOMPARE(cell->geometry(), t.cellRect(row, Actions));
            QCOMPARE(cell == before.at(row), kept);
            // A cell let go of is gone, not left hidden in the table.
            QCOMPARE(before.at(row).isNull(), !kept);
            QCOMPARE(t.table->actionButtons(row, Actions).size(), t.idAt(row) % 2 == 0 ? 2 : 1);
        }
        const int even = t.idAt(0) % 2 == 0 ? 0 : 1;
        QTest::mouseClick(t.table->actionButtons(even, Actions).at(1), Qt::LeftButton);
        QCOMPARE(t.removed, QList<qint64>{t.idAt(even)});
        QTest::mouseClick(t.table->actionButtons(1 - even, Actions).at(0), Qt::LeftButton);
        QCOMPARE(t.opened, QList<qint64>{t.idAt(1 - even)});
    }

    // A column paints its own cells, for the rows on screen only.
    void paintedCell()
    {
        ComponentTable t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.list));
        t.painted.clear();
        const QImage image = t.view()->viewport()->grab().toImage();
        const QRect cell = t.cellRect(2, ComponentTable::Painted);
        QCOMPARE(image.pixelColor(cell.center()), QColor(Qt::red));
        // Inside the cell's padding.
        QVERIFY(image.pixelColor(cell.left() + 2, cell.center().y()) != QColor(Qt::red));
        QVERIFY(t.painted.contains(0));
        QVERIFY(t.painted.size() < 30);
        QCOMPARE(t.table->shownText(4, ComponentTable::Painted), QStringLiteral("4"));
    }

    // A heading shows whole in a column wide enough for it (beside its glyph when sortable),
    // and is told cut in a narrower one.
    void headingFitsItsColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sortable");
        QTest::addColumn<bool>("fits");
        QTest::newRow("wide") << 200 << false << true;
        QTest::newRow("narrow") << 60 << false << false;
        QTest::newRow("wide, sortable") << 200 << true << true;
        QTest::newRow("narrow, sortable") << 110 << true << false;
    }
    void headingFitsItsColumn()
    {
        QFETCH(int, width);
        QFETCH(bool, sortable);
        QFETCH(bool, fits);
        RecordList<Member> list{[](const Member &m) { return m.id; }};
        TableColumn<Member> heading{
            .title = QStringLiteral("Progression"), .width = width, .text = [](const Member &m) { return m.name; }};
        if (sortable)
            heading.less = [](const Member &a, const Member &b) { return a.name < b.name; };
        DataTable *table = list.showTable(
            {heading, {.title = QStringLiteral("Nom"), .stretch = 1, .text = [](const Member &m) { return m.name; }}});
        list.setValue(AsyncValue<QList<Member>>::data(members().mid(0, 3)));
        list.resize(600, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTRY_COMPARE(table->view()->horizontalHeader()->sectionSize(0), width);
        QCOMPARE(table->headingFits(0), fits);
        QVERIFY(table->headingFits(1));
    }

    // The switch of a row acts on its own, by mouse and by keyboard, without activating the row;
    // a click elsewhere on the row activates it.
    void interactiveCellDoesNotActivateTheRow()
    {
        ComponentTable t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.list));
        QVERIFY(t.toggleOf(3));
        QTest::mouseClick(t.toggleOf(3), Qt::LeftButton);
        QCOMPARE(t.active, QSet<qint64>{3});
        // The cell around the switch takes a click too, without activating.
        const QRect cell = t.cellRect(5, ComponentTable::Active);
        QTest::mouseClick(t.view()->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 2, cell.center().y()));
        QVERIFY(t.activated.isEmpty());
        QTest::mouseClick(t.view()->viewport(), Qt::LeftButton, {}, t.cellRect(5, ComponentTable::Name).center());
        QCOMPARE(t.activated, QList<qint64>{5});

        // Enter on the switch's cell toggles it; on another cell it activates the row.
        QApplication::setActiveWindow(&t.list);
        QVERIFY(QTest::qWaitForWindowActive(&t.list));
        t.view()->setFocus();
        t.view()->setCurrentIndex(t.list.tableModel()->index(7, ComponentTable::Active));
        QTest::keyClick(t.view(), Qt::Key_Return);
        QCOMPARE(t.active, (QSet<qint64>{3, 7}));
        QCOMPARE(t.activated, QList<qint64>{5});
        QTest::keyClick(t.view(), Qt::Key_Left);
        QTest::keyClick(t.view(), Qt::Key_Return);
        QCOMPARE(t.activated, (QList<qint64>{5, 7}));
        // New rows: the components show the records as they are now.
        t.list.setValue(AsyncValue<QList<Member>>::data(members().mid(0, 20)));
        QVERIFY(t.toggleOf(3)->isChecked());
        QVERIFY(!t.toggleOf(4)->isChecked());
    }

    // Components exist for the rows near the screen only, and follow the scrolling.
    void componentsForTheRowsOnScreen()
    {
        ComponentTable t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.list));
        const int onScreen = t.view()->viewport()->height() / t.view()->rowHeight(0) + 1;
        QVERIFY(t.rowsWithComponents() >= onScreen);
        QVERIFY(t.rowsWithComponents() <= 3 * onScreen + 2);
        QVERIFY(!t.toggleOf(kRows - 1));
        t.view()->scrollToBottom();
        QVERIFY(t.toggleOf(kRows - 1));
        QVERIFY(!t.toggleOf(0));
        QVERIFY(t.rowsWithComponents() <= 3 * onScreen + 2);
        QTest::mouseClick(t.toggleOf(kRows - 1), Qt::LeftButton);
        QCOMPARE(t.active, QSet<qint64>{kRows - 1});
    }

    // A builder gives the table other rows while the table places the components: the
    // placement starts again over the new rows, each component on its own record, and the
    // builder's record lives through the change.
    void builderChangingTheRows_data()
    {
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("fewer") << 2;
        QTest::newRow("none") << 0;
        QTest::newRow("more") << 30;
    }
    void builderChangingTheRows()
    {
        QFETCH(int, rowsAfter);
        EntryTable t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.page));
        t.rowsOnBuild = rowsAfter;
        t.giveRows(12);
        settleTable();
        QCOMPARE(t.model->rowCount(), rowsAfter);
        QVERIFY(t.builtFromLivingRows);
        QCOMPARE(t.misplaced(), QString());
        QCOMPARE(t.missing(), QString());
        if (rowsAfter > 0) {
            t.componentOf(0)->click();
            QCOMPARE(t.pressed, QList<qint64>{t.model->rowAt(0).id});
        }
    }

    // The rows of a table in a scrolling page shrink, from outside or from a press on one of
    // them: the rows left keep their components once the page has laid the table out again.
    void componentsStayWhenTheRowsShrink_data()
    {
        QTest::addColumn<bool>("fromPress");
        QTest::newRow("from outside") << false;
        QTest::newRow("from a press") << true;
    }
    void componentsStayWhenTheRowsShrink()
    {
        QFETCH(bool, fromPress);
        EntryTable t;
        t.giveRows(30);
        QVERIFY(QTest::qWaitForWindowExposed(&t.page));
        settleTable();
        QCOMPARE(t.missing(), QString());
        if (fromPress) {
            t.onPress.rows = 6;
            t.componentOf(0)->click();
        } else {
            t.giveRows(6);
        }
        QCOMPARE(t.rowsWithComponents(), 6);
        settleTable();
        QCOMPARE(t.rowsWithComponents(), 6);
        QCOMPARE(t.missing(), QString());
    }

    // An action's receiver may delete the table: it runs to its end, on the record it was given.
    void actionMayDeleteTheTable()
    {
        EntryTable t;
        t.giveRows(3);
        QVERIFY(QTest::qWaitForWindowExposed(&t.page));
        settleTable();
        t.onAct.deletes = true;
        t.table->actionButtons(1, EntryTable::Act).value(0)->click();
        QVERIFY(!t.table);
        QCOMPARE(t.acted, QList<qint64>{2});
        QVERIFY(t.receiversLived);
    }

    // Random runs of rows changed from outside, by builders and by receivers (some deleting
    // the table), of presses and scrolls: no component ever shows another record than its
    // row's, and the rows on screen have theirs once the table settles.
    void randomSequences()
    {
        test::runModelSequences("table", 30, [](quint32 seed) { return EntryTableSequence(seed).run(); });
    }

    // A text on several lines wraps, the last line cut; the line under it shows with it.
    void multiLineText()
    {
        ComponentTable t(3);
        t.table->setRowHeight(72);
        QList<Member> rows = members().mid(0, 3);
        rows[0].name = QStringLiteral("Union Sportive des Cheminots et des Dockers de la Baie du Sud-Ouest");
        t.list.setValue(AsyncValue<QList<Member>>::data(rows));
        QVERIFY(QTest::qWaitForWindowExposed(&t.list));
        t.view()->setColumnWidth(ComponentTable::Name, 200);
        const QImage image = t.view()->viewport()->grab().toImage();
        // How tall the dark ink of a cell runs: more than a line for the long name.
        const auto inkSpan = [&](int row) {
            const QRect cell = t.cellRect(row, ComponentTable::Name);
            int first = -1;
            int last = -1;
            for (int y = cell.top(); y < cell.bottom(); ++y)
                for (int x = cell.left(); x < cell.right(); ++x)
                    if (image.pixelColor(x, y).lightness() < 140) {
                        first = first < 0 ? y : first;
                        last = y;
                        break;
                    }
            return last - first;
        };
        const int line = QFontMetrics(currentTheme().textTheme.bodyMedium.font()).height();
        QVERIFY2(inkSpan(0) > line, qPrintable(QString::number(inkSpan(0))));
        QVERIFY2(inkSpan(2) < line, qPrintable(QString::number(inkSpan(2))));
    }

    // Selection by mouse (click, Ctrl, Shift) and keyboard (arrows, Shift, Space); a double click
    // or Enter activates the row.
    void selectionByMouseAndKeyboard()
    {
        ComponentTable t(50);
        t.table->setSelection(DataTable::Selection::Multiple);
        QVERIFY(QTest::qWaitForWindowExposed(&t.list));
        int changes = 0;
        QObject::connect(t.table, &DataTable::selectionChanged, &t.list, [&changes] { ++changes; });
        QWidget *viewport = t.view()->viewport();
        const auto at = [&t](int row) { return t.cellRect(row, ComponentTable::Name).center(); };
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at(2));
        QCOMPARE(t.table->selectedRows(), QList<int>{2});
        QVERIFY(t.activated.isEmpty());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(5));
        QCOMPARE(t.table->selectedRows(), (QList<int>{2, 5}));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, at(7));
        QCOMPARE(t.table->selectedRows(), (QList<int>{2, 5, 6, 7}));
        QVERIFY(changes >= 3);
        // Painted selected.
        const QImage image = viewport->grab().toImage();
        QCOMPARE(image.pixelColor(t.cellRect(6, ComponentTable::Painted).center()), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(t.cellRect(4, ComponentTable::Painted).center()), QColor(Qt::red));

        QApplication::setActiveWindow(&t.list);
        QVERIFY(QTest::qWaitForWindowActive(&t.list));
        t.view()->setFocus();
        QTest::keyClick(t.view(), Qt::Key_Down);
        QCOMPARE(t.table->selectedRows(), QList<int>{8});
        QTest::keyClick(t.view(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(t.table->selectedRows(), (QList<int>{8, 9}));
        QTest::keyClick(t.view(), Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(t.view(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(t.table->selectedRows(), (QList<int>{8, 9, 10}));
        QTest::keyClick(t.view(), Qt::Key_Return);
        QCOMPARE(t.activated, QList<qint64>{10});
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at(1));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at(1));
        QCOMPARE(t.activated, (QList<qint64>{10, 1}));

        // One row at a time when asked; new rows drop the selection.
        t.table->setSelection(DataTable::Selection::Single);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at(3));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, at(4));
        QCOMPARE(t.table->selectedRows(), QList<int>{4});
        t.list.setValue(AsyncValue<QList<Member>>::data(members().mid(0, 10)));
        QVERIFY(t.table->selectedRows().isEmpty());
    }

    // The cells of every kind of component in both themes, one row selected; written to
    // KELZA_SHOTS_DIR when set, to look at.
    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        for (const int width : {600, 800, 1300}) {
            QTest::addRow("%d light", width) << width << false;
            QTest::addRow("%d dark", width) << width << true;
        }
    }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        testing::useFixtureTheme(dark ? Brightness::Dark : Brightness::Light);
        ComponentTable t(6);
        t.table->setRowHeight(64);
        t.table->setSelection(DataTable::Selection::Single);
        t.active.insert(2);
        t.list.setValue(AsyncValue<QList<Member>>::data(members().mid(0, 6)));
        t.list.resize(width, 480);
        QVERIFY(QTest::qWaitForWindowExposed(&t.list));
        QTest::mouseClick(t.view()->viewport(), Qt::LeftButton, {}, t.cellRect(1, ComponentTable::Name).center());
        const QImage shot = t.list.grab().toImage();
        QVERIFY(!shot.isNull());
        if (const QByteArray folder = qgetenv("KELZA_SHOTS_DIR"); !folder.isEmpty())
            shot.save(QStringLiteral("%1/table-%2-%3.png")
                          .arg(QString::fromLocal8Bit(folder))
                          .arg(width)
                          .arg(dark ? u"dark" : u"light"));
        testing::useFixtureTheme();
    }

    // A person cell without a name (a player without a team) shows the dash, not a tile.
    void avatarWithoutNameShowsTheDash()
    {
        RecordList<Member> list([](const Member &m) { return m.id; });
        DataTable *table =
            list.showTable({{.title = QStringLiteral("Équipe"), .kind = CellKind::Avatar, .text = [](const Member &m) {
                                 return m.name;
                             }}});
        list.setValue(AsyncValue<QList<Member>>::data({{1, QStringLiteral("AS Lagune")}, {2, QString()}}));
        list.resize(400, 300);
        list.show();
        QCOMPARE(table->shownText(1, 0), QStringLiteral("—"));
        const QImage image = table->view()->viewport()->grab().toImage();
        const auto tilePixels = [&](int row) {
            const QRect cell = table->view()->visualRect(list.tableModel()->index(row, 0));
            int count = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    count += image.pixelColor(x, y) == currentTheme().colorScheme.primary;
            return count;
        };
        QVERIFY(tilePixels(0) > 100);
        QCOMPARE(tilePixels(1), 0);
    }

    // A badge may carry a glyph of its row's own (a status's), drawn before the label in the
    // badge's colour; a row giving none keeps the column's.
    void badgeGlyphOfEachRow_data()
    {
        QTest::addColumn<QString>("columnIcon");
        QTest::addColumn<QList<bool>>("drawsGlyph"); // rows with "block", with "", with "check"
        QTest::newRow("no glyph of the column") << QString() << QList<bool>{true, false, true};
        QTest::newRow("the column's glyph as fallback") << QStringLiteral("star") << QList<bool>{true, true, true};
    }

    void badgeGlyphOfEachRow()
    {
        QFETCH(QString, columnIcon);
        QFETCH(QList<bool>, drawsGlyph);
        const QStringList icons{QStringLiteral("block"), QString(), QStringLiteral("check")};
        RecordList<Member> list([](const Member &m) { return m.id; });
        DataTable *table = list.showTable({{.title = QStringLiteral("Statut"),
                                            .kind = CellKind::Badge,
                                            .text = [](const Member &) { return QStringLiteral("Actif"); },
                                            .color = [](const Member &, const ThemeData &t) { return t.status.danger; },
                                            .badgeIcon = columnIcon,
                                            .rowBadgeIcon = [icons](const Member &m) { return icons.at(m.id); }}});
        list.setValue(AsyncValue<QList<Member>>::data({{0}, {1}, {2}}));
        list.resize(400, 300);
        list.show();
        QCOMPARE(list.tableModel()->data(list.tableModel()->index(0, 0), TableModel::BadgeIconRole).toString(),
                 QStringLiteral("block"));
        const QImage image = table->view()->viewport()->grab().toImage();
        // The pill's width: the span of the row's pixels that differ from the panel.
        const auto pillWidth = [&](int row) {
            const QRect cell = table->view()->visualRect(list.tableModel()->index(row, 0));
            int left = cell.right(), right = cell.left();
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixelColor(x, cell.center().y()) != image.pixelColor(cell.right() - 1, cell.center().y())) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            return right - left;
        };
        // Row 0 always draws a glyph: a pill with one is that wide, a pill without is narrower.
        const int withGlyph = pillWidth(0);
        for (int row = 0; row < icons.size(); ++row) {
            if (drawsGlyph.at(row))
                QCOMPARE(pillWidth(row), withGlyph);
            else
                QVERIFY(pillWidth(row) < withGlyph);
        }
    }

    // A shared column with a least width (a status whose badges must show whole) keeps it when
    // its share would be narrower, and the other shared columns split what is left by their
    // stretch; with room enough every column has its share, the least width changing nothing.
    void leastWidthOfASharedColumn_data()
    {
        QTest::addColumn<int>("tableWidth");
        QTest::addColumn<bool>("atLeast"); // whether the status's share falls short of 120
        QTest::newRow("narrow") << 600 << true;
        QTest::newRow("wide") << 1900 << false;
    }

    void leastWidthOfASharedColumn()
    {
        QFETCH(int, tableWidth);
        QFETCH(bool, atLeast);
        RecordList<Member> list([](const Member &m) { return m.id; });
        const auto name = [](const Member &m) { return m.name; };
        DataTable *table = list.showTable({{.title = QStringLiteral("Nom"), .stretch = 4, .text = name},
                                           {.title = QStringLiteral("Statut"),
                                            .kind = CellKind::Badge,
                                            .stretch = 1,
                                            .minimumWidth = 120,
                                            .text = [](const Member &) { return QStringLiteral("Suspendu"); }},
                                           {.title = QStringLiteral("Équipe"), .stretch = 3, .text = name},
                                           {.title = QStringLiteral("Gérer"), .width = 100, .text = name}});
        list.setValue(AsyncValue<QList<Member>>::data({{0}, {1}}));
        list.resize(tableWidth, 300);
        list.show();
        QTableView *view = table->view();
        const int shared = view->viewport()->width() - 100;
        const int status = atLeast ? 120 : shared / 8;
        const int nameWidth = atLeast ? (shared - 120) * 4 / 7 : shared * 4 / 8;
        QCOMPARE(view->columnWidth(3), 100);
        QCOMPARE(view->columnWidth(1), status);
        QCOMPARE(view->columnWidth(0), nameWidth);
        QCOMPARE(view->columnWidth(2), shared - status - nameWidth);
    }

    // A shared column whose share is narrower than its heading takes the heading's width where
    // every heading fits the table; in a table too narrow for them all, the shares are as their
    // stretch says.
    void headingsShowWholeWhereTheyFit_data()
    {
        QTest::addColumn<int>("tableWidth");
        QTest::addColumn<bool>("whole");
        QTest::newRow("room for every heading") << 900 << true;
        QTest::newRow("too narrow for them") << 150 << false;
    }

    void headingsShowWholeWhereTheyFit()
    {
        QFETCH(int, tableWidth);
        QFETCH(bool, whole);
        RecordList<Member> list([](const Member &m) { return m.id; });
        const auto name = [](const Member &m) { return m.name; };
        DataTable *table = list.showTable({{.title = QStringLiteral("Nom"), .stretch = 12, .text = name},
                                           {.title = QStringLiteral("Catégorie"), .stretch = 1, .text = name},
                                           {.title = QStringLiteral("Équipe"), .stretch = 1, .text = name}});
        list.setValue(AsyncValue<QList<Member>>::data({{0}, {1}}));
        list.resize(tableWidth, 300);
        list.show();
        QTableView *view = table->view();
        const int shared = view->viewport()->width();
        for (int column = 0; column < 3; ++column)
            QCOMPARE(table->headingFits(column), whole || column == 0);
        if (!whole)
            QCOMPARE(view->columnWidth(0), shared * 12 / 14);
    }

    // A text column as wide as textColumnWidth says writes its longest text whole, in bold as
    // in plain: its cell shows what a much wider column shows, where a pixel less cuts it.
    void textColumnWidthWritesTheTextWhole_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::newRow("plain") << false;
        QTest::newRow("bold") << true;
    }

    void textColumnWidthWritesTheTextWhole()
    {
        QFETCH(bool, bold);
        const QStringList texts{QStringLiteral("Féminin"), QStringLiteral("Masculin")};
        const int needed = DataTable::textColumnWidth(texts, bold);
        const auto cellAt = [bold](int width) {
            RecordList<Member> list([](const Member &m) { return m.id; });
            const auto name = [](const Member &m) { return m.name; };
            DataTable *table =
                list.showTable({{.title = QStringLiteral("Genre"), .width = width, .text = name, .bold = bold},
                                {.title = QStringLiteral("Reste"), .stretch = 1, .text = name}});
            list.setValue(AsyncValue<QList<Member>>::data({{.id = 1, .name = QStringLiteral("Masculin")}}));
            list.resize(600, 200);
            list.show();
            QTableView *view = table->view();
            return view->viewport()->grab(view->visualRect(view->model()->index(0, 0))).toImage();
        };
        const QImage wide = cellAt(needed + 200);
        const auto sameStart = [&wide](const QImage &cell) {
            for (int y = 0; y < cell.height(); ++y)
                for (int x = 0; x < cell.width() - AppSpacing::sm; ++x)
                    if (cell.pixel(x, y) != wide.pixel(x, y))
                        return false;
            return true;
        };
        QVERIFY(sameStart(cellAt(needed)));
        QVERIFY(!sameStart(cellAt(needed - 2)));
    }

    // An avatar's picture is decoded to cover its cell, not at its own size: a large photo
    // on every row of a page would otherwise be held whole.
    void avatarPictureDecodedToItsCell()
    {
        const test::PendingWorkDrain drain;
        const test::TemporaryFolder folder;
        test::LoopbackServer server;
        test::ScriptedResponse photo;
        photo.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/jpeg")}};
        photo.body = test::encodedImage(test::markedImage(QSize(1200, 900)), "JPEG");
        server.setRoute("GET", QStringLiteral("/storage/photo.jpg"), photo);
        const QUrl address = server.url(QStringLiteral("/storage/photo.jpg"));
        media::NetworkImageLoaderOptions options;
        options.diskCacheDirectory = folder.filePath(QStringLiteral("images"));
        media::NetworkImageLoader loader(nullptr, options);

        RecordList<Member> list{[](const Member &m) { return m.id; }};
        DataTable *table =
            list.showTable({{.title = QStringLiteral("Membre"),
                             .kind = CellKind::Avatar,
                             .text = [](const Member &m) { return m.name; },
                             .image = [address](const Member &) { return std::optional<QString>(address.toString()); },
                             .initials = [](const Member &m) { return m.name.left(2); },
                             .avatarSize = 36}});
        table->setImageLoader(&loader);
        list.setValue(AsyncValue<QList<Member>>::data({{1, QStringLiteral("Awa")}}));
        list.resize(600, 300);
        table->grab(); // the painted cell asks for its picture

        // The same place shares the table's download and decoding.
        const QImage shown = test::awaitTask(loader.load(address, QSize(36, 36)));
        QCOMPARE(shown.size(), QSize(48, 36));
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(loader.cachedImage(address).isNull());
    }

    void paleBadgesRead_data()
    {
        QTest::addColumn<QColor>("status");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("kept");
        QTest::newRow("navy, dark") << QColor(0x0B2540) << true << false;
        QTest::newRow("slate, dark") << QColor(0x64748B) << true << false;
        QTest::newRow("navy, light") << QColor(0x0B2540) << false << true;
    }

    // A pale badge's label reads on its pill; a colour that already reads is kept.
    void paleBadgesRead()
    {
        QFETCH(QColor, status);
        QFETCH(bool, dark);
        QFETCH(bool, kept);
        ThemeData theme = testing::fixtureTheme(dark ? Brightness::Dark : Brightness::Light);
        theme.card.color = theme.colorScheme.surface;
        const QColor label = paleBadgeLabel(status, theme);
        const QColor pill = blend(theme.card.color, withAlpha(status, 28));
        QVERIFY2(contrastRatio(label, pill) >= 4.5, qPrintable(label.name()));
        QCOMPARE(label == status, kept);
    }
};

KELZA_TEST_MAIN(TestDataTable)
#include "tst_data_table.moc"
