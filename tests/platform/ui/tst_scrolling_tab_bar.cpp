#include "kit_theme_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/scrolling_tab_bar.h"
#include "platform/ui/tab_bar.h"
#include "support/test_main.h"

#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

namespace {

// Five tabs with long labels in a bar `width` wide.
struct Tabs
{
    explicit Tabs(int width)
        : tabs(new TabBar)
        , bar(tabs)
    {
        for (const char *label :
             {"Tableau de bord", "Gestion des membres", "Ajouter un membre", "Performances", "Compétitions"})
            tabs->addTab(QString::fromUtf8(label));
        bar.resize(width, bar.sizeHint().height());
        bar.show();
        QCoreApplication::sendPostedEvents();
    }

    // The part of tab `index` shown, in the bar's coordinates.
    QRect shownPart(int index) const
    {
        const QRect tab = tabs->tabRect(index).translated(tabs->mapTo(&bar, QPoint(0, 0)));
        const QWidget *viewport = tabs->parentWidget();
        return tab.intersected(QRect(viewport->mapTo(&bar, QPoint(0, 0)), viewport->size()));
    }

    TabBar *tabs;
    ScrollingTabBar bar;
};

} // namespace

class TestScrollingTabBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void roomForEveryTabShowsNoArrow()
    {
        Tabs wide(1300);
        QVERIFY(!wide.bar.overflows());
        QVERIFY(!wide.bar.backButton()->isVisible());
        QVERIFY(!wide.bar.forwardButton()->isVisible());
        QCOMPARE(wide.shownPart(4), wide.tabs->tabRect(4).translated(wide.tabs->mapTo(&wide.bar, QPoint(0, 0))));
    }

    void arrowsScrollTheTabs()
    {
        Tabs narrow(420);
        QVERIFY(narrow.bar.overflows());
        Button *back = narrow.bar.backButton();
        Button *forward = narrow.bar.forwardButton();
        QVERIFY(back->isVisible() && forward->isVisible());
        // The kit's icon buttons, as large as the tabs are high: not the toolkit's small arrows.
        QVERIFY(forward->width() >= 32);
        QVERIFY(!back->isEnabled());
        QVERIFY(forward->isEnabled());
        QVERIFY(narrow.shownPart(4).isEmpty());

        QTest::mouseClick(forward, Qt::LeftButton);
        QVERIFY(narrow.bar.scrollOffset() > 0);
        QVERIFY(back->isEnabled());
        while (forward->isEnabled())
            QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(narrow.shownPart(4).width(), narrow.tabs->tabRect(4).width());
        while (back->isEnabled())
            QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(narrow.bar.scrollOffset(), 0);
    }

    void theChosenTabComesIntoView()
    {
        Tabs narrow(420);
        narrow.tabs->setCurrentIndex(4);
        QCOMPARE(narrow.shownPart(4).width(), narrow.tabs->tabRect(4).width());
        narrow.tabs->setCurrentIndex(0);
        QCOMPARE(narrow.bar.scrollOffset(), 0);
    }
};

KELZA_TEST_MAIN(TestScrollingTabBar)
#include "tst_scrolling_tab_bar.moc"
