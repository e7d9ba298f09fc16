#include "platform/ui/button.h"
#include "platform/ui/data_table.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace kelza::ui;

namespace {

struct Member
{
    qint64 id;
    QString name;
};

constexpr int kRows = 10000;

// Members 0 to 9999; names run backwards ("m09999" for id 0) so that sorting by name
// reverses the data's order.
QList<Member> members()
{
    QList<Member> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.append({i, QStringLiteral("m%1").arg(kRows - 1 - i, 5, 10, QLatin1Char('0'))});
    return rows;
}

RecordTableModel<Member> *makeModel()
{
    auto *model = new RecordTableModel<Member>({
        {{QStringLiteral("Nom"), 3, true}, [](const Member &m) { return m.name; }},
        {{QStringLiteral("Numéro"), 1, true},
         [](const Member &m) { return QString::number(m.id); },
         [](const Member &a, const Member &b) { return a.id < b.id; }},
        {{QStringLiteral("Note"), 1, false}, [](const Member &) { return QStringLiteral("-"); }},
    });
    model->setRows(members());
    model->setPageSize(50);
    return model;
}

QString shownName(const QAbstractItemModel &model, int row)
{
    return model.data(model.index(row, 0)).toString();
}

} // namespace

class TestDataTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesCutTheRows()
    {
        std::unique_ptr<RecordTableModel<Member>> model(makeModel());
        QCOMPARE(model->totalRows(), kRows);
        QCOMPARE(model->pageCount(), 200);
        QCOMPARE(model->rowCount(), 50);
        QCOMPARE(model->recordAt(0).id, 0);
        model->setPage(199);
        QCOMPARE(model->recordAt(49).id, kRows - 1);
        model->setPage(500); // beyond the end: the last page
        QCOMPARE(model->page(), 199);
        model->setPageSize(3000);
        QCOMPARE(model->pageCount(), 4);
        model->setPage(3);
        QCOMPARE(model->rowCount(), 1000); // the last page holds the rest
    }

    // Sorting orders all 10,000 rows, not only the page shown, and goes to the first page.
    void sortingOrdersEveryRow()
    {
        std::unique_ptr<RecordTableModel<Member>> model(makeModel());
        model->setPage(7);
        model->sort(0, Qt::AscendingOrder);
        QCOMPARE(model->page(), 0);
        QCOMPARE(shownName(*model, 0), QStringLiteral("m00000"));
        QCOMPARE(model->recordAt(0).id, kRows - 1);
        model->setPage(199);
        QCOMPARE(shownName(*model, 49), QStringLiteral("m09999"));

        model->sort(1, Qt::DescendingOrder);
        QCOMPARE(model->recordAt(0).id, kRows - 1);
        model->sort(1, Qt::AscendingOrder);
        QCOMPARE(model->recordAt(0).id, 0);

        // A column without an order does not sort.
        model->sort(2, Qt::DescendingOrder);
        QCOMPARE(model->recordAt(0).id, 0);
    }

    void newRowsKeepTheSortOrder()
    {
        std::unique_ptr<RecordTableModel<Member>> model(makeModel());
        model->sort(1, Qt::DescendingOrder);
        model->setRows({{1, "a"}, {3, "b"}, {2, "c"}});
        QCOMPARE(model->recordAt(0).id, 3);
        QCOMPARE(model->recordAt(2).id, 1);
    }

    void tableSortsPagesAndSharesItsWidth()
    {
        std::unique_ptr<RecordTableModel<Member>> model(makeModel());
        DataTable table(model.get());
        table.resize(800, 600);
        table.show();
        QCOMPARE(table.pageText(), QStringLiteral("Page 1 sur 200"));
        QVERIFY(!table.previousButton()->isEnabled());

        QTest::mouseClick(table.nextButton(), Qt::LeftButton);
        QCOMPARE(model->page(), 1);
        QCOMPARE(table.pageText(), QStringLiteral("Page 2 sur 200"));
        QVERIFY(table.previousButton()->isEnabled());

        table.view()->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(table.pageText(), QStringLiteral("Page 1 sur 200"));
        QCOMPARE(shownName(*table.view()->model(), 0), QStringLiteral("m00000"));

        // Widths follow the stretch factors 3 : 1 : 1.
        const int width = table.view()->viewport()->width();
        QVERIFY(qAbs(table.view()->columnWidth(0) - width * 3 / 5) <= 1);
        QVERIFY(qAbs(table.view()->columnWidth(1) - width / 5) <= 1);
        QCOMPARE(table.view()->columnWidth(0) + table.view()->columnWidth(1) + table.view()->columnWidth(2), width);
    }
};

QTEST_MAIN(TestDataTable)
#include "tst_data_table.moc"
