/*
 * Checks how a skill value turns into a colour band, a text and a bar fraction, and how the grid
 * lays tiles out by width. The static functions are compared with a data table, and a real tile
 * confirms that its label shows the same text. The grid is then shown just below and at the width
 * where a third column appears.
 */
#include "features/players/presentation/widgets/skill_tile.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestSkillTile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }

    void bandAndText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<SkillTile::Band>("band");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fill");
        QTest::newRow("75") << 75.0 << SkillTile::Band::Strong << u"75"_qs << 0.75;
        QTest::newRow("74.5") << 74.5 << SkillTile::Band::Good << u"74.5"_qs << 0.745;
        QTest::newRow("50") << 50.0 << SkillTile::Band::Good << u"50"_qs << 0.5;
        // The band comes from the raw value and the text from a rounded one: 49.99 reads "50.0"
        // yet stays Fair, because Good starts at 50.
        QTest::newRow("49.99") << 49.99 << SkillTile::Band::Fair << u"50.0"_qs << 0.4999;
        QTest::newRow("30") << 30.0 << SkillTile::Band::Fair << u"30"_qs << 0.3;
        QTest::newRow("29") << 29.0 << SkillTile::Band::Weak << u"29"_qs << 0.29;
        // Only the fill is clamped to 0..1. The text keeps the value as given, so 120 reads "120"
        // with a full bar and -5 reads "-5" with an empty one.
        QTest::newRow("120") << 120.0 << SkillTile::Band::Strong << u"120"_qs << 1.0;
        QTest::newRow("-5") << -5.0 << SkillTile::Band::Weak << u"-5"_qs << 0.0;
    }

    void bandAndText()
    {
        QFETCH(double, value);
        QFETCH(SkillTile::Band, band);
        QFETCH(QString, text);
        QFETCH(double, fill);
        QCOMPARE(SkillTile::bandOf(value), band);
        QCOMPARE(SkillTile::valueText(value), text);
        QCOMPARE(SkillTile::fillFraction(value), fill);
        SkillTile tile(u"Vitesse"_qs, value);
        QCOMPARE(tile.findChild<QLabel *>(u"skillValue"_qs)->text(), text);
    }

    void bandsTakeTheThemeStatusColours()
    {
        const ui::ThemeData &theme = ui::currentTheme();
        QCOMPARE(SkillTile::bandColor(SkillTile::Band::Strong, theme), theme.status.success);
        QCOMPARE(SkillTile::bandColor(SkillTile::Band::Good, theme), theme.status.info);
        QCOMPARE(SkillTile::bandColor(SkillTile::Band::Fair, theme), theme.status.warning);
        QCOMPARE(SkillTile::bandColor(SkillTile::Band::Weak, theme), theme.colorScheme.error);
    }

    void gridColumnsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("639") << 639 << 2;
        QTest::newRow("640") << 640 << 3;
    }

    void gridColumnsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QList<Skill> skills;
        // Four skills leave a second row to check with two columns as well as with three.
        for (int i = 0; i < 4; ++i)
            skills.append(Skill{i, {}, {}, u"Skill %1"_qs.arg(i), 10.0 * i, {}, {}, {}});
        SkillGrid grid(skills);
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        const QList<SkillTile *> tiles = grid.findChildren<SkillTile *>();
        QCOMPARE(tiles.size(), 4);
        // There is one gap fewer than there are columns: two columns lose one spacing, three lose
        // two, and the rest is shared by integer division.
        const int tileWidth = (width - SkillGrid::kSpacing * (columns - 1)) / columns;
        for (const SkillTile *tile : tiles)
            QCOMPARE(tile->width(), tileWidth);
        // The tile after the first row starts a new line.
        QVERIFY(tiles.at(columns)->y() > tiles.at(0)->y());
        QCOMPARE(tiles.at(columns - 1)->y(), tiles.at(0)->y());
    }
};

KELZA_TEST_MAIN(TestSkillTile)
#include "tst_skill_tile.moc"
