#include "kit_theme_fixture.h"

#include "platform/ui/tab_views.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

class TestTabViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    // Only the selected view shows, whenever views are set and tabs selected.
    void showsTheSelectedView()
    {
        TabViews tabs(3, 1);
        auto *first = new QLabel(QStringLiteral("Description"));
        auto *second = new QLabel(QStringLiteral("Équipes"));
        tabs.setView(0, first);
        tabs.setView(1, second);
        tabs.show();
        QVERIFY(!first->isVisible());
        QVERIFY(second->isVisible());
        QCOMPARE(tabs.current(), second);

        tabs.select(0);
        QVERIFY(first->isVisible());
        QVERIFY(!second->isVisible());
        tabs.select(2);
        QCOMPARE(tabs.selected(), 2);
        QCOMPARE(tabs.current(), nullptr);
        QVERIFY(!first->isVisible());
        tabs.select(7);
        QCOMPARE(tabs.selected(), 2);
    }

    // A replaced view goes, later; the new one takes the tab and its visibility.
    void replacingDeletesTheOldViewLater()
    {
        TabViews tabs(2);
        QPointer<QLabel> old = new QLabel(QStringLiteral("avant"));
        tabs.setView(0, old);
        tabs.show();
        auto *replacement = new QLabel(QStringLiteral("après"));
        tabs.setView(0, replacement);
        QVERIFY(old);
        QVERIFY(!old->isVisible());
        QVERIFY(replacement->isVisible());
        QCOMPARE(tabs.view(0), replacement);
        QTRY_VERIFY(!old);
        QCOMPARE(tabs.view(5), nullptr);
    }
};

KELZA_TEST_MAIN(TestTabViews)
#include "tst_tab_views.moc"
