#include "kit_theme_fixture.h"

#include "platform/ui/navigation_item.h"
#include "platform/ui/tab_bar.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

class TestNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void barReportsTheChosenItem_data()
    {
        QTest::addColumn<NavigationItem::Place>("place");
        QTest::newRow("bottom bar") << NavigationItem::Place::Bar;
        QTest::newRow("rail") << NavigationItem::Place::Rail;
    }

    void barReportsTheChosenItem()
    {
        QFETCH(NavigationItem::Place, place);
        NavigationBar bar(place);
        bar.addItem(QStringLiteral("home_outlined"), QStringLiteral("home"), QStringLiteral("Accueil"));
        bar.addItem(QStringLiteral("groups_outlined"), QStringLiteral("groups"), QStringLiteral("Équipes"));
        bar.setCurrentIndex(0);
        bar.resize(bar.sizeHint().expandedTo(QSize(400, 0)));
        bar.show();
        QSignalSpy chosen(&bar, &NavigationBar::itemChosen);
        QTest::mouseClick(bar.item(1), Qt::LeftButton);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);
        QCOMPARE(bar.currentIndex(), 1);
        bar.setCurrentIndex(-1);
        QCOMPARE(bar.currentIndex(), -1);
        QVERIFY(!bar.item(0)->isChecked() && !bar.item(1)->isChecked());
    }

    // The selected item draws its glyph in the selected colour on the indicator.
    void selectedItemUsesTheSelectedColours()
    {
        ThemeData theme = testing::fixtureTheme();
        theme.navigationBar.selectedIconColor = QColor(0x16A34A);
        theme.navigationBar.indicatorColor = QColor(0x16, 0xA3, 0x4A, 30);
        theme.navigationBar.unselectedIconColor = QColor(0x95A1AD);
        theme.navigationBar.background = Qt::white;
        ThemeManager().setTheme(theme, ThemeManager::Transition::Immediate);
        NavigationItem item(NavigationItem::Place::Bar, QStringLiteral("groups"), {}, QStringLiteral("Équipes"));
        item.resize(item.sizeHint());
        auto countColour = [&item](const QColor &c) {
            const QImage image = item.grab().toImage();
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y) == c;
            return n;
        };
        QCOMPARE(countColour(QColor(0x16A34A)), 0);
        QVERIFY(countColour(QColor(0x95A1AD)) > 10);
        item.setChecked(true);
        QVERIFY(countColour(QColor(0x16A34A)) > 10);
        testing::useFixtureTheme();
    }

    void tabBarAddsTabs()
    {
        TabBar tabs;
        tabs.addTab(QStringLiteral("Tableau de bord"), QStringLiteral("dashboard"));
        tabs.addTab(QStringLiteral("Membres"));
        QCOMPARE(tabs.count(), 2);
        QVERIFY(!tabs.tabIcon(0).isNull());
        QVERIFY(tabs.tabIcon(1).isNull());
    }
};

KELZA_TEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
