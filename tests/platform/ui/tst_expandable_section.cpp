#include "kit_theme_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/expandable_section.h"
#include "support/test_main.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace kelza::ui;

class TestExpandableSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { testing::useFixtureTheme(); }

    void closedWhenBuiltAndToggledByItsHeader()
    {
        QWidget window;
        auto *body = new QLabel(QStringLiteral("Contenu"));
        auto *section = new ExpandableSection(QStringLiteral("Statistiques de jeu"), body, &window);
        window.resize(400, 300);
        window.show();
        QSignalSpy changed(section, &ExpandableSection::expandedChanged);
        QCOMPARE(section->header()->text(), QStringLiteral("Statistiques de jeu"));
        QVERIFY(!section->isExpanded());
        QVERIFY(!body->isVisible());
        const int closedHeight = section->sizeHint().height();

        QTest::mouseClick(section->header(), Qt::LeftButton);
        QVERIFY(section->isExpanded());
        QVERIFY(body->isVisible());
        QVERIFY(section->sizeHint().height() > closedHeight);
        QTest::keyClick(section->header(), Qt::Key_Space);
        QVERIFY(!section->isExpanded());
        QVERIFY(!body->isVisible());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(changed.at(1).at(0).toBool(), false);

        // Setting the state it has already changes nothing.
        section->setExpanded(false);
        QCOMPARE(changed.count(), 2);
    }
};

KELZA_TEST_MAIN(TestExpandableSection)
#include "tst_expandable_section.moc"
