#include "features/admin/presentation/widgets/admin_data_table.h"
#include "features/admin/presentation/widgets/name_cell.h"
#include "platform/ui/theme_manager.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace kelza;

namespace {

struct Member
{
    qint64 id = 0;
    QString name;
    QString email;
    int age = 0;
};

enum Column { Name, Age, Notes };

QList<AdminColumn<Member>> memberColumns()
{
    return {
        {.label = QStringLiteral("Membre"),
         .cell = NameCell<Member>{.title = [](const Member &m) { return m.name; },
                                  .subtitle = [](const Member &m) { return std::optional<QString>(m.email); }},
         .flex = 3,
         .sortKey = QStringLiteral("nom")},
        {.label = QStringLiteral("Âge"),
         .cell = {.kind = ui::CellKind::Number, .text = [](const Member &m) { return QString::number(m.age); }},
         .width = 80,
         .sortKey = QStringLiteral("age")},
        {.label = QStringLiteral("Notes"),
         .cell = {.kind = ui::CellKind::Text, .text = [](const Member &) { return QStringLiteral("—"); }}},
    };
}

// In the server's order, which is no order of names or ages.
QList<Member> members()
{
    return {{1, QStringLiteral("Zoé"), QStringLiteral("zoe@club.fr"), 30},
            {2, QStringLiteral("<b>Awa</b>"), QString(), 19},
            {3, QStringLiteral("Moussa"), QStringLiteral("m@club.fr"), 41}};
}

struct Fixture
{
    Fixture()
    {
        table.setRows(members());
        table.onSort([this](const QString &key) { sorts.append(key); });
        table.onTap([this](const Member &m) { taps.append(m.id); });
        table.resize(700, 400);
        table.show();
    }

    void clickHeader(int column)
    {
        QHeaderView *header = table.view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }

    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const Member &m : table.rowsModel()->rows())
            ids.append(m.id);
        return ids;
    }

    AdminDataTable<Member> table{memberColumns()};
    QStringList sorts;
    QList<qint64> taps;
};

} // namespace

class TestAdminDataTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headerShowsTheAppliedOrder_data()
    {
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<int>("active");
        QTest::newRow("name ascending") << std::optional<QString>(QStringLiteral("nom")) << true << int(Name);
        QTest::newRow("age descending") << std::optional<QString>(QStringLiteral("age")) << false << int(Age);
        QTest::newRow("no order") << std::optional<QString>() << true << -1;
        QTest::newRow("a key of no column") << std::optional<QString>(QStringLiteral("created_at")) << true << -1;
    }

    // The active column's arrow sits just after its label, not at the far end of the column.
    void sortArrowFollowsTheLabel()
    {
        Fixture f;
        f.table.setSort(QStringLiteral("nom"), true);
        const QHeaderView *header = f.table.view()->horizontalHeader();
        QTRY_VERIFY(header->sectionSize(Name) > 400);
        const QImage image = header->viewport()->grab().toImage();
        const QColor accent = ui::currentTheme().colorScheme.primary;
        const int left = header->sectionViewportPosition(Name);
        int rightmostAccent = -1;
        for (int x = left; x < left + header->sectionSize(Name); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - accent.red()) + qAbs(pixel.green() - accent.green()) +
                        qAbs(pixel.blue() - accent.blue()) <
                    40)
                    rightmostAccent = x;
            }
        }
        QVERIFY(rightmostAccent > left);
        QVERIFY2(rightmostAccent < left + 150, qPrintable(QString::number(rightmostAccent - left)));
    }

    void headerShowsTheAppliedOrder()
    {
        QFETCH(std::optional<QString>, key);
        QFETCH(bool, ascending);
        QFETCH(int, active);
        Fixture f;
        f.table.setSort(key, ascending);
        QCOMPARE(f.table.sortColumn(), active);
        if (active >= 0)
            QCOMPARE(f.table.sortOrder(), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Sortable: the columns with a key, whatever is active.
        QVERIFY(f.table.model()->columnInfo(Name).sortable);
        QVERIFY(f.table.model()->columnInfo(Age).sortable);
        QVERIFY(!f.table.model()->columnInfo(Notes).sortable);
        QCOMPARE(f.table.model()->headerData(Age, Qt::Horizontal).toString(), QStringLiteral("Âge"));
    }

    // A tap reports the key and changes nothing by itself: the owner applies it, the rows keep
    // the server's order; a header without a key ignores taps.
    void tapsReportKeys()
    {
        Fixture f;
        f.table.setSort(QStringLiteral("nom"), true);
        f.clickHeader(Name);
        f.clickHeader(Age);
        f.clickHeader(Notes);
        QCOMPARE(f.sorts, (QStringList{QStringLiteral("nom"), QStringLiteral("age")}));
        QCOMPARE(f.table.sortColumn(), int(Name));
        QCOMPARE(f.table.sortOrder(), Qt::AscendingOrder);
        QCOMPARE(f.shownIds(), (QList<qint64>{1, 2, 3}));
        f.table.setSort(QStringLiteral("age"), true);
        QCOMPARE(f.table.sortColumn(), int(Age));
        QCOMPARE(f.shownIds(), (QList<qint64>{1, 2, 3}));
    }

    void rowsActivateByMouseAndEnter()
    {
        Fixture f;
        QTableView *view = f.table.view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(2, Age)).center());
        view->setFocus();
        view->setCurrentIndex(view->model()->index(1, Name));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(f.taps, (QList<qint64>{3, 2}));
    }

    // Names are shown as typed, markup included; an empty subtitle shows no second line.
    void textsAsTyped()
    {
        Fixture f;
        QCOMPARE(f.table.shownText(1, Name), QStringLiteral("<b>Awa</b>"));
        QCOMPARE(f.table.model()->data(f.table.model()->index(1, Name), ui::TableModel::SecondaryTextRole).toString(),
                 QString());
        QCOMPARE(f.table.model()->data(f.table.model()->index(0, Name), ui::TableModel::SecondaryTextRole).toString(),
                 QStringLiteral("zoe@club.fr"));
        // The tool tip of the cell repeats the name as written.
        QTableView *view = f.table.view();
        const QPoint at = view->visualRect(view->model()->index(1, Name)).center();
        QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("<p>&lt;b&gt;Awa&lt;/b&gt;</p>"));
        QToolTip::hideText();
    }
};

KELZA_TEST_MAIN(TestAdminDataTable)
#include "tst_admin_data_table.moc"
