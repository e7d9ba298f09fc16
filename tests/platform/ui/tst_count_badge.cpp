#include "kit_theme_fixture.h"

#include "platform/ui/count_badge.h"
#include "platform/ui/tab_bar.h"
#include "support/test_main.h"

#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

class TestCountBadge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void text_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::newRow("0 hides the badge") << 0 << QStringLiteral("0") << false;
        QTest::newRow("1") << 1 << QStringLiteral("1") << true;
        QTest::newRow("999") << 999 << QStringLiteral("999") << true;
        QTest::newRow("1000") << 1000 << QStringLiteral("999+") << true;
        QTest::newRow("1200") << 1200 << QStringLiteral("999+") << true;
    }

    void text()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        QCOMPARE(countBadgeText(count), text);
        QWidget parent;
        auto *badge = new CountBadge(&parent);
        badge->setCount(count);
        parent.show();
        QCOMPARE(badge->isVisible(), visible);
        QCOMPARE(badge->text(), text);
    }

    void widerForMoreDigits()
    {
        QVERIFY(countBadgeSize(1000).width() > countBadgeSize(7).width());
        QCOMPARE(countBadgeSize(0), QSize(0, 0));
    }

    // A tab's count follows its label and widens the tab only while above 0.
    void tabCounts_data()
    {
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("shown");
        QTest::newRow("none") << QList<int>{0} << 0;
        QTest::newRow("one") << QList<int>{5} << 5;
        QTest::newRow("changed") << QList<int>{5, 12} << 12;
        QTest::newRow("back to zero") << QList<int>{5, 0} << 0;
        QTest::newRow("negative") << QList<int>{-2} << 0;
    }

    void tabCounts()
    {
        QFETCH(QList<int>, counts);
        QFETCH(int, shown);
        TabBar tabs;
        tabs.addTab(QStringLiteral("Messages privés"));
        tabs.addTab(QStringLiteral("Groupes"));
        tabs.show();
        const int bare = tabs.tabRect(0).width();
        for (const int count : counts)
            tabs.setTabCount(0, count);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tabs.tabCount(0), shown);
        QCOMPARE(tabs.tabCount(1), 0);
        const auto badges = tabs.findChildren<CountBadge *>();
        QCOMPARE(badges.size(), shown > 0 ? 1 : 0);
        if (shown > 0) {
            QCOMPARE(badges.first()->text(), QString::number(shown));
            QVERIFY(badges.first()->isVisible());
            QVERIFY(tabs.tabRect(0).width() >= bare + countBadgeSize(shown).width());
            QVERIFY(tabs.tabRect(0).contains(badges.first()->geometry().center()));
        } else {
            QCOMPARE(tabs.tabRect(0).width(), bare);
        }
        tabs.setTabCount(7, 3); // out of range: nothing
    }
};

KELZA_TEST_MAIN(TestCountBadge)
#include "tst_count_badge.moc"
