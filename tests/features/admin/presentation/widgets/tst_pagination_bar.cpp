#include "core/constants/app_theme.h"
#include "features/admin/presentation/widgets/pagination_bar.h"
#include "platform/ui/button.h"
#include "platform/ui/chip.h"
#include "platform/ui/theme_manager.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// The buttons as they read, left to right: "<", the numbers (the selected one in brackets),
// "…" for a gap, ">"; a disabled arrow in lower case.
QString shownButtons(const PaginationBar &bar)
{
    QStringList shown{bar.previousButton()->isEnabled() ? QStringLiteral("<") : QStringLiteral("(<)")};
    const QList<ui::Chip *> chips = bar.pageButtons();
    int chip = 0;
    for (const qint64 number : ui::PageBar::window(ui::PageBar::Window::Ends, bar.page(), bar.lastPage())) {
        if (number == ui::PageBar::kGap) {
            shown << QStringLiteral("…");
            continue;
        }
        const ui::Chip *button = chips.at(chip++);
        shown << (button->isChecked() ? QStringLiteral("[%1]") : QStringLiteral("%1")).arg(button->text());
    }
    shown << (bar.nextButton()->isEnabled() ? QStringLiteral(">") : QStringLiteral("(>)"));
    return shown.join(u' ');
}

} // namespace

class TestPaginationBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowAndRange_data()
    {
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("lastPage");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("buttons");
        QTest::newRow("first") << qint64(1) << qint64(10) << qint64(150) << QStringLiteral("1–15 sur 150")
                               << QStringLiteral("(<) [1] 2 3 … 10 >");
        QTest::newRow("fourth") << qint64(4) << qint64(10) << qint64(150) << QStringLiteral("46–60 sur 150")
                                << QStringLiteral("< 1 2 3 [4] 5 6 … 10 >");
        QTest::newRow("middle") << qint64(5) << qint64(10) << qint64(150) << QStringLiteral("61–75 sur 150")
                                << QStringLiteral("< 1 … 3 4 [5] 6 7 … 10 >");
        QTest::newRow("last") << qint64(10) << qint64(10) << qint64(150) << QStringLiteral("136–150 sur 150")
                              << QStringLiteral("< 1 … 8 9 [10] (>)");
        QTest::newRow("last cut short") << qint64(3) << qint64(3) << qint64(31) << QStringLiteral("31–31 sur 31")
                                        << QStringLiteral("< 1 2 [3] (>)");
        QTest::newRow("second of three") << qint64(2) << qint64(3) << qint64(40) << QStringLiteral("16–30 sur 40")
                                         << QStringLiteral("< 1 [2] 3 >");
        QTest::newRow("one page") << qint64(1) << qint64(1) << qint64(4) << QStringLiteral("1–4 sur 4")
                                  << QStringLiteral("(<) [1] (>)");
        QTest::newRow("stale page") << qint64(12) << qint64(10) << qint64(150) << QStringLiteral("166–150 sur 150")
                                    << QStringLiteral("< 1 … 10 (>)");
    }

    void windowAndRange()
    {
        QFETCH(qint64, page);
        QFETCH(qint64, lastPage);
        QFETCH(qint64, total);
        QFETCH(QString, range);
        QFETCH(QString, buttons);
        PaginationBar bar;
        bar.setPage(page, lastPage, total, 15);
        bar.show();
        QVERIFY(bar.isVisible());
        QCOMPARE(bar.rangeText(), range);
        QCOMPARE(shownButtons(bar), buttons);
    }

    // An empty list shows no bar at all.
    void nothingWithoutRows()
    {
        QWidget window;
        auto *bar = new PaginationBar({}, &window);
        bar->setPage(1, 1, 0, 15);
        window.show();
        QVERIFY(!bar->isVisibleTo(&window));
    }

    // Each button reports its page, the current one included; the arrows the neighbours.
    void buttonsReport()
    {
        QList<qint64> asked;
        PaginationBar bar([&asked](qint64 page) { asked.append(page); });
        bar.setPage(5, 10, 150, 15);
        bar.show();
        for (ui::Chip *chip : bar.pageButtons())
            chip->click();
        bar.previousButton()->click();
        bar.nextButton()->click();
        QCOMPARE(asked, (QList<qint64>{1, 3, 4, 5, 6, 7, 10, 4, 6}));
    }

    // The buttons are white boxes 36 pixels square with a thin border and 2 pixels round them;
    // the current page's is filled with the accent.
    void buttonsAreBoxes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void buttonsAreBoxes()
    {
        QFETCH(bool, dark);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        const ui::ThemeData &theme = ui::currentTheme();
        PaginationBar bar([](qint64) {});
        bar.setPage(2, 3, 40, 15);
        bar.resize(600, 80);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(bar.isBoxed());
        QList<QAbstractButton *> buttons{bar.previousButton()};
        for (ui::Chip *chip : bar.pageButtons())
            buttons.append(chip);
        buttons.append(bar.nextButton());
        for (const QAbstractButton *button : buttons) {
            QCOMPARE(button->height(), 40);
            QCOMPARE(button->width(), 40);
        }
        const QImage current = bar.pageButtons().at(1)->grab().toImage();
        QCOMPARE(current.pixelColor(10, 30), theme.colorScheme.primary);
        const QImage other = bar.pageButtons().at(0)->grab().toImage();
        QCOMPARE(other.pixelColor(10, 30), theme.card.color);
        // The border, at the box's edge, 2 pixels in.
        QCOMPARE(other.pixelColor(20, 2), theme.divider.color);
    }

    // A disabled arrow reports nothing.
    void disabledArrowsAreSilent()
    {
        QList<qint64> asked;
        PaginationBar bar([&asked](qint64 page) { asked.append(page); });
        bar.setPage(1, 1, 3, 15);
        bar.show();
        QTest::mouseClick(bar.previousButton(), Qt::LeftButton);
        QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
        QVERIFY(asked.isEmpty());
    }
};

KELZA_TEST_MAIN(TestPaginationBar)
#include "tst_pagination_bar.moc"
