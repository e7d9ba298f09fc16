/*
 * Checks the activity widgets one by one, without a server or a screen: the date badge, the date
 * line, the status buttons and the card that combines them. Activities are parsed from small JSON
 * texts, so absent, null and empty fields go through the same parsing as filled ones. Widgets
 * whose colours or positions are measured are shown first and the events processed, because layout
 * and painting happen only then; the others are read straight after construction. The theme is
 * state shared between tests, so the test that changes it puts the light one back.
 */
#include "activity_records.h"

#include "core/constants/app_theme.h"
#include "features/activities/presentation/widgets/activity_card.h"
#include "features/activities/presentation/widgets/activity_date_text.h"
#include "features/activities/presentation/widgets/activity_status_actions.h"
#include "features/activities/presentation/widgets/date_badge_tile.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

// Keeps the order of the buttons, so comparing with an expected list also fixes which one comes
// first.
QStringList labelsOf(const ActivityStatusActions &actions)
{
    QStringList labels;
    for (const ui::Button *button : actions.buttons())
        labels.append(button->text());
    return labels;
}

} // namespace

class TstActivityWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The day has no leading zero, so "2026-03-07" gives "7", and the month is a capitalised
    // French short form with its accents. An unreadable date and a missing one look alike: "--"
    // with no month.
    void badgeShowsTheDayOverTheMonth_data()
    {
        QTest::addColumn<std::optional<QString>>("date");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");

        QTest::newRow("7 March") << std::optional<QString>("2026-03-07") << "7"
                                 << "MAR";
        QTest::newRow("February") << std::optional<QString>("2026-02-21") << "21"
                                  << "FÉV";
        QTest::newRow("August") << std::optional<QString>("2026-08-01") << "1"
                                << "AOÛT";
        QTest::newRow("December") << std::optional<QString>("2026-12-31") << "31"
                                  << "DÉC";
        QTest::newRow("unreadable") << std::optional<QString>("bientôt") << "--"
                                    << "";
        QTest::newRow("missing") << std::optional<QString>() << "--"
                                 << "";
    }

    void badgeShowsTheDayOverTheMonth()
    {
        QFETCH(std::optional<QString>, date);
        QFETCH(QString, day);
        QFETCH(QString, month);

        // The last argument sets the side of the square, which must hold whatever the date,
        // including when no month is shown.
        const DateBadgeTile badge(date, ui::ColorRole::fixed(Qt::blue), 56);
        QCOMPARE(badge.dayText(), day);
        QCOMPARE(badge.monthText(), month);
        QCOMPARE(badge.size(), QSize(56, 56));
    }

    // The day and the month read on the badge's tint, whatever the status and the theme.
    void cardBadgeReadsInEitherTheme_data()
    {
        // Crosses the four statuses with both themes, giving eight rows, since a tint readable in
        // one theme may fail in the other.
        QTest::addColumn<int>("statut");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            for (const int statut : {0, 1, 2, 3})
                QTest::addRow("status %d, %s", statut, dark ? "dark" : "light") << statut << dark;
        }
    }

    void cardBadgeReadsInEitherTheme()
    {
        QFETCH(int, statut);
        QFETCH(bool, dark);
        // An immediate switch leaves no transition running, so the colours grabbed below are the
        // final ones.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        const Activity activity = activityOf(activityJson(1, 7, statut, QStringLiteral("2026-12-17")));
        // Away from the window's corner, where the pointer would hover it.
        QWidget window;
        window.resize(440, 280);
        auto *card = new ActivityCard(
            nullptr, activity, [] {}, nullptr, &window);
        card->setGeometry(40, 40, 360, 200);
        window.show();
        // Lets the card lay itself out and take its colours before the badge is located and the
        // window grabbed.
        QCoreApplication::processEvents();
        const auto *badge = card->findChild<DateBadgeTile *>();
        // The image is in device pixels while widget positions are logical, so the sampled point
        // is scaled: at a ratio of 2, point (70, 50) is read at (140, 100).
        const QImage rendered = window.grab().toImage();
        // Above the day: the tint alone.
        const QColor tint =
            rendered.pixelColor(badge->mapTo(&window, QPoint(badge->width() / 2, 3)) * rendered.devicePixelRatio());
        for (const QString &name : {QStringLiteral("badgeDay"), QStringLiteral("badgeMonth")}) {
            // Taken from the label's style rather than from the image, where smoothed glyph edges
            // mix the text colour with the tint.
            const QColor text = badge->findChild<ui::Label *>(name)->shownStyle().color;
            const qreal ratio = ui::contrastRatio(text, tint);
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1 %2 on %3: %4").arg(name, text.name(), tint.name()).arg(ratio)));
        }
        // The theme outlives this test, so later ones would otherwise inherit the dark one after a
        // dark row.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void dateLineAddsTheTimeWhenThereIsOne_data()
    {
        // Holds the raw JSON value with its own quotes, which lets the last row pass null where
        // the others pass a string.
        QTest::addColumn<QByteArray>("heure");
        QTest::addColumn<QString>("line");

        // Seconds are cut off, but the hour is not padded: "09:30:00" becomes 09:30, while "9:30"
        // stays as it is. An empty time and null both leave out the whole "à" part.
        QTest::newRow("with seconds") << QByteArray(R"("09:30:00")") << "Le samedi 7 mars 2026 à 09:30";
        QTest::newRow("hours and minutes") << QByteArray(R"("17:30")") << "Le samedi 7 mars 2026 à 17:30";
        QTest::newRow("shorter") << QByteArray(R"("9:30")") << "Le samedi 7 mars 2026 à 9:30";
        QTest::newRow("empty") << QByteArray(R"("")") << "Le samedi 7 mars 2026";
        QTest::newRow("none") << QByteArray("null") << "Le samedi 7 mars 2026";
    }

    void dateLineAddsTheTimeWhenThereIsOne()
    {
        QFETCH(QByteArray, heure);
        QFETCH(QString, line);

        const Activity activity =
            activityOf(R"({"id": 1, "id_utilisateur": 2, "titre": "A", "date": "2026-03-07", "heure": )" + heure + "}");
        QCOMPARE(activity_date_text::dateLine(activity), line);
    }

    void dateLineOfAnUnreadableDayKeepsItsPrefix()
    {
        // There is no date key at all. The day between the prefix and the time is then empty,
        // which leaves the two spaces in the expected text.
        const Activity activity = activityOf(R"({"id": 1, "id_utilisateur": 2, "titre": "A", "heure": "10:00"})");
        QCOMPARE(activity_date_text::dateLine(activity), "Le  à 10:00");
    }

    // In a tile taller than its content the status stays under the title; the actions, when
    // there are some, stand at the tile's foot.
    void aTallTileKeepsItsStatusUnderItsTitle_data()
    {
        QTest::addColumn<bool>("withActions");
        QTest::newRow("without actions") << false;
        QTest::newRow("with actions") << true;
    }

    void aTallTileKeepsItsStatusUnderItsTitle()
    {
        QFETCH(bool, withActions);
        const Activity activity = activityOf(activityJson(1, 7, 0, QStringLiteral("2026-03-07")));
        // Created without a parent and handed to the card. The position check below maps from the
        // actions to the card, which requires the card to have become their ancestor.
        auto *actions = withActions ? new ActivityStatusActions(
                                          activity, [](qint64) {}, true)
                                    : nullptr;
        ActivityCard card(
            nullptr, activity, [] {}, actions);
        // The height exceeds what the content needs, so there is spare room whose place in the
        // layout can be measured.
        card.resize(360, 260);
        card.show();
        QCoreApplication::processEvents();
        const auto *title = card.findChild<QLabel *>(QStringLiteral("activityTitle"));
        const auto *status = card.findChild<StatusBadge *>(QStringLiteral("activityStatus"));
        const int titleBottom = title->mapTo(&card, QPoint(0, title->height())).y();
        const int statusTop = status->mapTo(&card, QPoint(0, 0)).y();
        // The gap runs from the title's bottom edge to the status's top edge. Spare height placed
        // between them would push it past 60.
        QVERIFY2(statusTop - titleBottom < 60, qPrintable(QString::number(statusTop - titleBottom)));
        if (withActions) {
            const int actionsBottom = actions->mapTo(&card, QPoint(0, actions->height())).y();
            // The actions may end at most 16 pixels above the card's bottom edge, so the spare
            // height has to lie above them.
            QVERIFY2(card.height() - actionsBottom <= 16, qPrintable(QString::number(card.height() - actionsBottom)));
        }
    }

    // Targets are the statuses the buttons pass on, in button order: from 0, "Commencer" gives 1
    // and "Annuler" gives 2. A status outside the known range, such as 4, offers nothing.
    void statusActionsFollowTheStatus_data()
    {
        QTest::addColumn<int>("statut");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<qint64>>("targets");

        QTest::newRow("to come") << 0 << QStringList{"Commencer", "Annuler"} << QList<qint64>{1, 2};
        QTest::newRow("in progress") << 1 << QStringList{"Terminer"} << QList<qint64>{3};
        QTest::newRow("cancelled") << 2 << QStringList() << QList<qint64>();
        QTest::newRow("finished") << 3 << QStringList() << QList<qint64>();
        QTest::newRow("unknown") << 4 << QStringList() << QList<qint64>();
    }

    void statusActionsFollowTheStatus()
    {
        QFETCH(int, statut);
        QFETCH(QStringList, labels);
        QFETCH(QList<qint64>, targets);

        const Activity activity =
            activityOf(QByteArrayLiteral(R"({"id": 1, "id_utilisateur": 2, "titre": "A", "statut": )") +
                       QByteArray::number(statut) + "}");
        // The compact form may change the look but not the labels or the targets, so both forms
        // run the same checks.
        for (const bool compact : {true, false}) {
            QList<qint64> chosen;
            ActivityStatusActions actions(
                activity, [&chosen](qint64 next) { chosen.append(next); }, compact);
            QCOMPARE(labelsOf(actions), labels);
            // click() emits its signal before returning, so the chosen statuses can be compared
            // right after the loop without waiting.
            for (ui::Button *button : actions.buttons())
                button->click();
            QCOMPARE(chosen, targets);
            // Without buttons the widget is limited to zero size, so it takes up no room in a
            // layout that holds it.
            if (labels.isEmpty())
                QCOMPARE(actions.maximumSize(), QSize(0, 0));
        }
    }

    void cardShowsWhatTheActivityHas()
    {
        const Activity full = activityOf(R"({"id": 1, "id_utilisateur": 2, "titre": "Stage", "lieu": "Bassam",
            "date": "2026-03-07", "heure": "08:00", "statut": 1,
            "owner": {"id": 2, "nom": "Koné", "prenoms": "Ibrahim"}, "team": {"id": 3, "nom": "ES Plateau"}})");
        int taps = 0;
        ActivityCard card(nullptr, full, [&taps] { ++taps; });
        QVERIFY(card.findChild<QWidget *>(QStringLiteral("activityPlace")));
        QVERIFY(card.findChild<QWidget *>(QStringLiteral("teamLogo")));
        // The first names come before the family name, the reverse of their order in the JSON.
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("ownerName"))->text(), "Ibrahim Koné");
        QCOMPARE(card.findChild<StatusBadge *>(QStringLiteral("activityStatus"))->label(), "Activité en cours");
        QCOMPARE(card.findChild<DateBadgeTile *>()->dayText(), "7");

        // The place is an empty string rather than absent, and must count as none. The date line
        // stays even though this activity has no date.
        const Activity bare = activityOf(R"({"id": 1, "id_utilisateur": 2, "titre": "Stage", "lieu": ""})");
        ActivityCard plain(nullptr, bare, [] {});
        QVERIFY(!plain.findChild<QWidget *>(QStringLiteral("activityPlace")));
        QVERIFY(!plain.findChild<QWidget *>(QStringLiteral("teamLogo")));
        QVERIFY(!plain.findChild<QWidget *>(QStringLiteral("ownerName")));
        QVERIFY(!plain.findChild<QWidget *>(QStringLiteral("ownerAvatar")));
        QVERIFY(plain.findChild<QWidget *>(QStringLiteral("activityDate")));
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so its moc output is included right after
// the main function.
KELZA_TEST_MAIN(TstActivityWidgets)
#include "tst_activity_widgets.moc"
