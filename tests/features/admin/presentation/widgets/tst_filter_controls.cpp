#include "features/admin/presentation/widgets/filter_bar.h"
#include "features/admin/presentation/widgets/filter_dropdown.h"
#include "features/admin/presentation/widgets/order_toggle.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <optional>

using namespace kelza;

namespace {

using Post = admin::FilterDropdown<int>;

QList<Post::Entry> posts()
{
    return {{QStringLiteral("Tous les postes"), std::nullopt},
            {QStringLiteral("Joueurs"), std::nullopt, true},
            {QStringLiteral("Gardien"), 1, false, QStringLiteral("sports_handball")},
            {QStringLiteral("Défenseur"), 2},
            {QStringLiteral("Staff"), std::nullopt, true},
            {QStringLiteral("Entraîneur"), 3}};
}

struct DropdownFixture
{
    explicit DropdownFixture(std::optional<int> value)
        : dropdown(
              QStringLiteral("Poste"), posts(), value, [this](std::optional<int> chosen) { reports.append(chosen); },
              220)
    {
        dropdown.show();
    }

    Post dropdown;
    QList<std::optional<int>> reports;
};

} // namespace

class TestFilterControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dropdownShowsItsValue_data()
    {
        QTest::addColumn<std::optional<int>>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << std::optional<int>() << QStringLiteral("Tous les postes");
        QTest::newRow("a value") << std::optional<int>(3) << QStringLiteral("Entraîneur");
        QTest::newRow("a value no entry holds") << std::optional<int>(9) << QString();
    }

    void dropdownShowsItsValue()
    {
        QFETCH(std::optional<int>, value);
        QFETCH(QString, shown);
        DropdownFixture f(value);
        QCOMPARE(f.dropdown.comboBox()->currentText(), shown);
        QCOMPARE(f.dropdown.width(), 220);
        f.dropdown.setValue(2);
        QCOMPARE(f.dropdown.value(), std::optional<int>(2));
        QVERIFY(f.reports.isEmpty());
    }

    // The drop-down keeps its width unless its longest entry needs more to show whole.
    void widthShowsTheLongestEntryWhole_data()
    {
        QTest::addColumn<QString>("longest");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wider");
        QTest::newRow("short entries") << QStringLiteral("Tous") << 220 << false;
        QTest::newRow("an entry longer than the width") << QStringLiteral("Toutes les catégories") << 150 << true;
    }

    void widthShowsTheLongestEntryWhole()
    {
        QFETCH(QString, longest);
        QFETCH(int, width);
        QFETCH(bool, wider);
        Post dropdown(QStringLiteral("Catégorie"), {{longest, std::nullopt}, {QStringLiteral("Cadet"), 1}},
                      std::nullopt, {}, width);
        dropdown.show();
        QCOMPARE(dropdown.width() > width, wider);
        QComboBox *combo = dropdown.comboBox();
        QCOMPARE(combo->currentText(), longest);
        QVERIFY(combo->fontMetrics().horizontalAdvance(longest) <= combo->width());
    }

    // The keyboard steps over the headings; the mouse cannot choose them.
    void headingsCannotBeChosen()
    {
        DropdownFixture f(2);
        QComboBox *combo = f.dropdown.comboBox();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("Entraîneur"));
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Up);
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->currentText(), QStringLiteral("Tous les postes"));
        QCOMPARE(f.reports, (QList<std::optional<int>>{3, 2, 1, std::nullopt}));

        f.reports.clear();
        // The list takes a release at once, not only after a double click's time.
        QApplication::setDoubleClickInterval(0);
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        QCoreApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(4, 0)).center());
        QVERIFY(f.reports.isEmpty());
        QCOMPARE(f.dropdown.value(), std::nullopt);
        if (!list->isVisible()) {
            combo->showPopup();
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            QCoreApplication::processEvents();
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
        QCOMPARE(f.reports, (QList<std::optional<int>>{2}));
        QCOMPARE(f.dropdown.value(), std::optional<int>(2));
    }

    void dropdownEntriesKeepTheirGlyph()
    {
        DropdownFixture f(std::nullopt);
        QVERIFY(!f.dropdown.comboBox()->itemIcon(2).isNull());
        QVERIFY(f.dropdown.comboBox()->itemIcon(3).isNull());
    }

    void orderToggleReports()
    {
        QList<bool> reports;
        admin::OrderToggle order(false, [&reports](bool ascending) { reports.append(ascending); });
        order.show();
        QCOMPARE(order.segment(0)->text(), QStringLiteral("Croissant"));
        QCOMPARE(order.segment(1)->text(), QStringLiteral("Décroissant"));
        QVERIFY(!order.ascending());
        QVERIFY(order.segment(1)->isChecked());
        QTest::mouseClick(order.segment(0), Qt::LeftButton);
        QTest::mouseClick(order.segment(0), Qt::LeftButton);
        QTest::mouseClick(order.segment(1), Qt::LeftButton);
        order.setAscending(true);
        QCOMPARE(reports, (QList<bool>{true, false}));
        QVERIFY(order.ascending());
    }

    // The strip wraps its controls onto another line when short of room.
    void barWraps()
    {
        auto *first = new QPushButton(QStringLiteral("Premier"));
        auto *second = new QPushButton(QStringLiteral("Second"));
        admin::FilterBar bar({first, second});
        bar.addControl(new QPushButton(QStringLiteral("Troisième")), 300);
        bar.resize(1000, bar.heightForWidth(1000));
        bar.show();
        QCoreApplication::processEvents();
        QCOMPARE(first->y(), second->y());
        const int oneLine = bar.heightForWidth(1000);
        QVERIFY(bar.heightForWidth(320) > oneLine);
    }
};

KELZA_TEST_MAIN(TestFilterControls)
#include "tst_filter_controls.moc"
