/*
 * Checks the fixed football tables and the helpers that turn names, dates and moments into glyphs,
 * colours and French text. The tables are checked by size, order and a few sample entries, the
 * helpers by rows of input and expected output. The time zone is set once before the other tests,
 * because the date helpers work in local time and their results would otherwise depend on the
 * machine.
 */
#include "shared/utils/football_constants.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QSet>
#include <QTest>

#include <ctime>

using namespace kelza;
using namespace kelza::football_constants;

class TestFootballConstants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Ahead of universal time, so that a late universal evening is the next local day.
        qputenv("TZ", "Europe/Paris");
        // Makes the C library read TZ again, so it has to follow the change of the variable.
        tzset();
    }

    void postsTable()
    {
        QList<QPair<QString, qsizetype>> counts;
        for (const PostGroup &group : footballPositions())
            counts.append({group.type, group.posts.size()});
        const QList<QPair<QString, qsizetype>> expected{{"Joueurs", 10},
                                                        {"Personnel Technique", 13},
                                                        {"Personnel Administratif", 16},
                                                        {"Postes Honorifiques", 4},
                                                        {"Postes Match", 8}};
        QCOMPARE(counts, expected);
        const QStringList all = allPositions();
        // The sum of the groups above: 10 + 13 + 16 + 4 + 8 = 51.
        QCOMPARE(all.size(), 51);
        // A set drops duplicates, so a post listed twice would bring the size below 51.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 51);
        QCOMPARE(all.first(), "Gardien de But");
        // The first group has 10 posts, so index 9 is its last one as long as the groups are
        // joined in table order.
        QCOMPARE(all.at(9), "Remplaçant");
        QVERIFY(all.contains("Médecin de l'Équipe"));
        QVERIFY(all.contains("Coordonnateur de la Sécurité"));
        QCOMPARE(all.last(), "Responsable des Installations de Match");
    }

    void categoriesAndSkills()
    {
        QCOMPARE(ageCategories(),
                 QStringList({"Sous minimes", "Minime", "Cadet", "Junior", "Senior", "Élite", "Major"}));
        QCOMPARE(skillTaxonomy().size(), 2);
        QStringList labels;
        int skills = 0;
        for (const SkillType &type : skillTaxonomy()) {
            for (const SkillGroup &group : type.groups) {
                // The type goes in front because codes such as STA and DEF occur under both types.
                labels << type.type + u'/' + group.label;
                skills += int(group.skills.size());
            }
        }
        QCOMPARE(labels,
                 QStringList({"Techniques/OFF (Offensive)", "Techniques/DEF (Défensive)", "Techniques/TEC (Téchnique)",
                              "Techniques/STA (Endurance)", "Techniques/POW (Puissance)", "Techniques/SPD (Vitesse)",
                              "Physiques/STA (Stamina)", "Physiques/DEF (Defensive)", "Physiques/SPD (Speed)",
                              "Physiques/TEC (Technique)", "Physiques/POW (Power)"}));
        QCOMPARE(skills, 26 + 11);
        // Second type, second group: "Physiques/DEF" in the list above.
        QCOMPARE(skillTaxonomy().at(1).groups.at(1).skills, QStringList({"Défense", "Équilibre du corps"}));
    }

    void skillIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("glyph");
        // Holds two keywords, "vitesse" and "passe". The one for passes must win, although it
        // comes later in the name; "Vitesse de dribble" below still gets the speed glyph.
        QTest::newRow("passe before vitesse") << "Vitesse de passe courte"
                                              << "swap_calls";
        QTest::newRow("tir") << "Puissance de tir"
                             << "gps_fixed";
        QTest::newRow("technique de tir") << "Technique de tir"
                                          << "gps_fixed";
        QTest::newRow("effet") << "Effet"
                               << "gps_fixed";
        QTest::newRow("tête") << "Tête"
                              << "height";
        // Shares "Contrôle" with "Contrôle de balle" below but gets another glyph, so that word
        // must not decide before "aérien" is looked for.
        QTest::newRow("aérien") << "Contrôle aérien"
                                << "height";
        QTest::newRow("condition") << "Condition physique"
                                   << "favorite_border";
        QTest::newRow("force") << "Force musculaire"
                               << "fitness_center";
        QTest::newRow("vitesse") << "Vitesse de dribble"
                                 << "speed";
        QTest::newRow("accélération") << "Accélération"
                                      << "speed";
        QTest::newRow("agilité") << "Agilité"
                                 << "directions_run";
        // Lowering only ASCII letters would leave the "É" as it is, and a keyword in small letters
        // would not match.
        QTest::newRow("capital É lowered") << "Équilibre du corps"
                                           << "shield_outlined";
        QTest::newRow("gardien") << "Gardien de but"
                                 << "shield_outlined";
        QTest::newRow("balle") << "Contrôle de balle"
                               << "sports_soccer";
        QTest::newRow("souplesse") << "Souplesse"
                                   << "self_improvement";
        QTest::newRow("no keyword") << "Coordination"
                                    << "bolt";
        // Begins like "Agilité" but gets the same glyph as a name without a keyword, so a match on
        // the first letters would be too loose.
        QTest::newRow("agressivité") << "Agressivité"
                                     << "bolt";
    }

    void skillIcon()
    {
        QFETCH(QString, name);
        QFETCH(QString, glyph);
        QCOMPARE(football_constants::skillIcon(name), glyph);
    }

    void gameEvents()
    {
        QCOMPARE(gameEventIcon("Buts Marqués"), "sports_soccer");
        QCOMPARE(gameEventIcon("Tirs au But"), "gps_fixed");
        QCOMPARE(gameEventIcon("Arrêts du Gardien"), "pan_tool_outlined");
        QCOMPARE(gameEventIcon("Centres Réussis"), "swap_calls");
        // Event names are matched with their case, unlike skill names: in small letters the goal
        // event no longer gets its ball.
        QCOMPARE(gameEventIcon("buts marqués"), "timer_outlined");
        QCOMPARE(gameEventColor("Buts Marqués"), QColor("#22A559"));
        QCOMPARE(gameEventColor("Cartons Jaunes"), QColor("#F59E0B"));
        // A shot off target shares its red with the red card, so a colour does not identify an
        // event.
        QCOMPARE(gameEventColor("Tirs non Cadrés"), QColor("#E53E4D"));
        QCOMPARE(gameEventColor("Cartons Rouges"), QColor("#E53E4D"));
        QCOMPARE(gameEventColor("Corners"), QColor("#2E90FA"));
    }

    void formatDateFr_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("expected");
        // No date and an empty text both show a dash.
        QTest::newRow("none") << std::optional<QString>() << "—";
        QTest::newRow("empty") << std::optional<QString>("") << "—";
        QTest::newRow("date") << std::optional<QString>("2024-03-05") << "5 mars 2024";
        QTest::newRow("accented month") << std::optional<QString>("2024-08-15T10:00:00") << "15 août 2024";
        // Paris is one hour ahead in winter, so 23:30 universal time is 00:30 on the next day.
        // Here that changes the day, the month and the year at once.
        QTest::newRow("late universal evening") << std::optional<QString>("2024-12-31T23:30:00Z") << "1 janvier 2025";
        // Text that cannot be read as a date is shown unchanged.
        QTest::newRow("not a date") << std::optional<QString>("bientôt") << "bientôt";
    }

    void formatDateFr()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, expected);
        QCOMPARE(football_constants::formatDateFr(text), expected);
    }

    void timeAgo_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("expected");
        // The column holds qint64 and QTest insists on the exact type in each row, hence this type
        // here and the LL suffixes below.
        const qint64 day = 24 * 3600;
        QTest::newRow("730 days") << 730 * day << "2 ans";
        QTest::newRow("365 days") << 365 * day << "1 an";
        // One day short of a year, so it is counted in months of 30 days: 364 / 30 gives 12 whole
        // months.
        QTest::newRow("364 days") << 364 * day << "12 mois";
        QTest::newRow("30 days") << 30 * day << "1 mois";
        // One day short of a month stays in days.
        QTest::newRow("29 days") << 29 * day << "29 jours";
        QTest::newRow("2 days") << 2 * day << "2 jours";
        // Whole days are counted, not calendar dates: 36 hours make one full day, hence "hier".
        QTest::newRow("36 hours") << 36 * 3600LL << "hier";
        QTest::newRow("23 hours") << 23 * 3600LL << "il y a 23 heures";
        // 90 minutes hold one whole hour, and a single hour has its own wording.
        QTest::newRow("90 minutes") << 90 * 60LL << "il y a une heure";
        QTest::newRow("one minute") << 60LL << "il y a 1 minutes";
        QTest::newRow("59 seconds") << 59LL << "à l'instant";
        // A moment still to come gives a negative age, which reads as just now.
        QTest::newRow("tomorrow") << -day << "à l'instant";
    }

    void timeAgo()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, expected);
        // A fixed present keeps the results the same whenever the test runs. A local time is
        // written without an offset, so timeAgo() has to read the text back as local time for the
        // ages to hold.
        const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::LocalTime);
        const QString moment = now.addSecs(-secondsAgo).toString(Qt::ISODate);
        QCOMPARE(football_constants::timeAgo(moment, now), expected);
    }

    void timeAgoOfNoDate()
    {
        QCOMPARE(football_constants::timeAgo(std::nullopt), QString());
        // Unreadable text gives an empty result here, while formatDateFr() hands it back
        // unchanged.
        QCOMPARE(football_constants::timeAgo(QStringLiteral("hier")), QString());
    }
};

KELZA_TEST_GUILESS_MAIN(TestFootballConstants)
#include "tst_football_constants.moc"
