#include "kit_theme_fixture.h"

#include "platform/ui/count_badge.h"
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
};

KELZA_TEST_MAIN(TestCountBadge)
#include "tst_count_badge.moc"
