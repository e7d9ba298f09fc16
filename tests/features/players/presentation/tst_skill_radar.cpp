/*
 * Checks how a list of skills becomes the six radar averages, the axis titles and the drawn
 * widget. The static functions are tested first, from data tables, and then whole radars are built
 * to see that emptiness, height and titles agree with those averages. The axis order is fixed as
 * OFF, DEF, TEC, STA, POW, SPD, and both the expected averages and the title lists rely on it.
 */
#include "features/players/presentation/skill_radar.h"
#include "support/people_widgets_fixture.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// Sets only the three fields these tests vary. The group is optional because a skill without one
// must also be accepted, and it must then feed no axis.
Skill skill(double value, std::optional<QString> group, const QString &type = QStringLiteral("Techniques"))
{
    Skill s;
    s.valeur = value;
    s.categorie = std::move(group);
    s.type = type;
    return s;
}

} // namespace

class TestSkillRadar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::preparePeopleWidgets(); }

    void averages_data()
    {
        using Averages = SkillRadar::Averages;
        QTest::addColumn<QList<Skill>>("skills");
        QTest::addColumn<Averages>("expected");
        QTest::newRow("none") << QList<Skill>{} << Averages{};
        QTest::newRow("one per axis") << QList<Skill>{skill(80, u"OFF (Offensive)"_qs),
                                                      skill(50, u"DEF (Défensive)"_qs)}
                                      << Averages{80, 50, 0, 0, 0, 0};
        // The axis holds the mean, not the sum: (70 + 75) / 2 = 72.5, kept unrounded here.
        QTest::newRow("mean of one axis")
            << QList<Skill>{skill(70, u"OFF (Offensive)"_qs), skill(75, u"OFF (Offensive)"_qs)}
            << Averages{72.5, 0, 0, 0, 0, 0};
        // Type and the words after the code play no part in the grouping: 60 and 80 both land on
        // STA and give 70.
        QTest::newRow("both types feed one axis")
            << QList<Skill>{skill(60, u"STA (Stamina)"_qs, u"Physiques"_qs), skill(80, u"STA (Endurance)"_qs)}
            << Averages{0, 0, 0, 70, 0, 0};
        QTest::newRow("code alone") << QList<Skill>{skill(40, u"SPD"_qs)} << Averages{0, 0, 0, 0, 0, 40};
        // The code must match exactly. Lower case, a missing group, an unknown code and a leading
        // space are all skipped without an error, so only POW receives a value.
        QTest::newRow("ignored labels") << QList<Skill>{skill(90, u"off (offensive)"_qs), skill(90, std::nullopt),
                                                        skill(90, u"GK (Gardien)"_qs), skill(90, u" OFF"_qs),
                                                        skill(30, u"POW (Power)"_qs)}
                                        << Averages{0, 0, 0, 0, 30, 0};
    }

    void averages()
    {
        using Averages = SkillRadar::Averages;
        QFETCH(QList<Skill>, skills);
        QFETCH(Averages, expected);
        QCOMPARE(SkillRadar::averages(skills), expected);
    }

    void titleRounding_data()
    {
        QTest::addColumn<double>("average");
        QTest::addColumn<QString>("title");
        // Halves round away from zero, on both sides: 72.5 gives 73 and -0.5 gives -1.
        QTest::newRow("half up") << 72.5 << "OFF 73";
        QTest::newRow("below half") << 72.49 << "OFF 72";
        QTest::newRow("zero") << 0.0 << "OFF 0";
        QTest::newRow("half of one") << 0.5 << "OFF 1";
        QTest::newRow("negative half") << -0.5 << "OFF -1";
    }

    void titleRounding()
    {
        QFETCH(double, average);
        QFETCH(QString, title);
        QCOMPARE(SkillRadar::axisTitle(u"OFF"_qs, average), title);
    }

    void emptyBoxOrChart_data()
    {
        QTest::addColumn<QList<Skill>>("skills");
        QTest::addColumn<bool>("empty");
        QTest::newRow("no skill") << QList<Skill>{} << true;
        QTest::newRow("only unknown axes") << QList<Skill>{skill(80, u"GK (Gardien)"_qs)} << true;
        // Emptiness depends on the averages, not on the number of skills, so a known axis whose
        // mean is 0 still shows the empty box.
        QTest::newRow("evaluated at zero") << QList<Skill>{skill(0, u"OFF (Offensive)"_qs)} << true;
        QTest::newRow("one value") << QList<Skill>{skill(80, u"OFF (Offensive)"_qs)} << false;
    }

    void emptyBoxOrChart()
    {
        QFETCH(QList<Skill>, skills);
        QFETCH(bool, empty);
        SkillRadar radar(skills);
        radar.resize(400, radar.sizeHint().height());
        QCOMPARE(radar.isEmpty(), empty);
        QCOMPARE(radar.height(), empty ? SkillRadar::kEmptyHeight : SkillRadar::kDefaultSize);
        QCOMPARE(radar.titles().isEmpty(), empty);
        // It draws either way.
        QVERIFY(!radar.grab().isNull());
    }

    void titlesFollowTheData()
    {
        SkillRadar radar({skill(80, u"OFF (Offensive)"_qs), skill(50, u"DEF (Défensive)"_qs)});
        QCOMPARE(radar.titles(), QStringList({"OFF 80", "DEF 50", "TEC 0", "STA 0", "POW 0", "SPD 0"}));
        // No resize follows setSkills here, so the widget itself must change its height when it
        // passes between box and chart.
        radar.setSkills({});
        QVERIFY(radar.isEmpty());
        QCOMPARE(radar.height(), SkillRadar::kEmptyHeight);
        radar.setSkills({skill(70, u"TEC (Technique)"_qs)});
        QCOMPARE(radar.titles().at(2), QStringLiteral("TEC 70"));
        QCOMPARE(radar.height(), SkillRadar::kDefaultSize);
    }
};

KELZA_TEST_MAIN(TestSkillRadar)
#include "tst_skill_radar.moc"
