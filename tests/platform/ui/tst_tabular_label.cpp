#include "kit_theme_fixture.h"

#include "platform/ui/tabular_label.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza::ui;

class TestTabularLabel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testing::useFixtureTheme(); }

    // A clock keeps its width from one second to the next, whatever its digits.
    void digitsTakeTheSameWidth()
    {
        TabularLabel label(QStringLiteral("11:11"), [](const ThemeData &t) { return t.textTheme.titleLarge; });
        const QSize ones = label.sizeHint();
        label.setText(QStringLiteral("00:08"));
        QCOMPARE(label.text(), QStringLiteral("00:08"));
        QCOMPARE(label.sizeHint(), ones);
        QVERIFY(ones.width() >= label.fontMetrics().horizontalAdvance(QStringLiteral("00:08")));
        label.setText(QStringLiteral("100:05"));
        QVERIFY(label.sizeHint().width() > ones.width());
    }
};

KELZA_TEST_MAIN(TestTabularLabel)
#include "tst_tabular_label.moc"
