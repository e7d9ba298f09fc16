/*
 * Checks the match badges, the event colours and the snack bar by building the real widgets and
 * reading back their label, colour, width and icon. Qt Test runs the private slots in order and
 * calls init before each test function and each data row, so they start in the light theme. The
 * theme is shared state: a test that goes through both themes ends in the dark one, and the next
 * init sets it back.
 */
#include "match_widgets_fixture.h"

#include "core/constants/app_theme.h"

#include "platform/ui/color_math.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/label_badge.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/match_status_badge.h"
#include "support/test_main.h"

#include <QPointer>
#include <QTest>

using namespace kelza;

class TestMatchBadges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init() { test::useTheme(false); }

    void statusBadges_data()
    {
        // The column types must match the types given to QFETCH and those streamed into the rows,
        // hence the qint64 casts: a plain 0 would be an int and stop the test at run time.
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<bool>("solid");
        QTest::newRow("to come") << qint64(0) << u"À venir"_qs << QColor(0x2E90FA) << false;
        QTest::newRow("live") << qint64(1) << u"EN DIRECT"_qs << QColor(0xE53E4D) << true;
        QTest::newRow("cancelled") << qint64(2) << u"Annulé"_qs << QColor(0x95A1AD) << false;
        QTest::newRow("finished") << qint64(3) << u"Terminé"_qs << QColor(0x22A559) << false;
        // Codes outside 0 to 3, on either side, take the look of a match to come: 7 and -1 both
        // give the blue badge.
        QTest::newRow("above the codes") << qint64(7) << u"À venir"_qs << QColor(0x2E90FA) << false;
        QTest::newRow("negative") << qint64(-1) << u"À venir"_qs << QColor(0x2E90FA) << false;
    }

    void statusBadges()
    {
        QFETCH(qint64, statut);
        QFETCH(QString, label);
        QFETCH(QColor, color);
        QFETCH(bool, solid);
        // The expected values are the same in both themes, so a colour adapted to the dark theme
        // would fail here. The badge is built after the switch, inside the loop.
        for (const bool dark : {false, true}) {
            test::useTheme(dark);
            const MatchStatusBadge badge(statut);
            QCOMPARE(badge.label(), label);
            QCOMPARE(badge.color(), color);
            QCOMPARE(badge.isSolid(), solid);
            // Only the live badge carries its dot.
            QCOMPARE(!badge.icon().isEmpty(), solid);
        }
    }

    void longLabelsAreCut()
    {
        LabelBadge badge(u"Championnat régional des jeunes talents du district nord-ouest"_qs,
                         ui::ColorRole::fixed(QColor(0x16A34A)), u"emoji_events"_qs);
        badge.show();
        // The long text reaches the width limit exactly and its shown form ends in an ellipsis,
        // while "U17" stays narrower and is shown whole.
        QCOMPARE(badge.width(), LabelBadge::kMaxWidth);
        QVERIFY(badge.shownLabel().endsWith(u'…'));
        LabelBadge shortBadge(u"U17"_qs, ui::ColorRole::fixed(QColor(0x16324F)));
        shortBadge.show();
        QVERIFY(shortBadge.width() < LabelBadge::kMaxWidth);
        QCOMPARE(shortBadge.shownLabel(), u"U17"_qs);
    }

    // On a dark picture the badge is white whatever colour it was given, in both themes.
    void onDarkIsWhite()
    {
        for (const bool dark : {false, true}) {
            test::useTheme(dark);
            const LabelBadge badge(u"Photo"_qs, ui::ColorRole::fixed(QColor(0x16A34A)), {}, true);
            QCOMPARE(badge.color(), QColor(Qt::white));
            const LabelBadge normal(u"Photo"_qs, ui::ColorRole::fixed(QColor(0x16A34A)));
            QCOMPARE(normal.color(), QColor(0x16A34A));
        }
    }

    // Every event colour reads on a card in both themes; one that already reads is kept.
    void eventColoursReadOnCards()
    {
        const QList<QColor> colours = {AppColors::success,      AppColors::info,    AppColors::navy,
                                       AppColors::danger,       AppColors::warning, AppExtraColors::navySoft,
                                       AppColors::textSecondary};
        for (const bool dark : {false, true}) {
            test::useTheme(dark);
            const ui::ThemeData &theme = ui::currentTheme();
            for (const QColor &colour : colours)
                QVERIFY(ui::contrastRatio(match_palette::eventOnCard(colour, theme), theme.card.color) >= 3.0);
        }
        // The loop above ends in the dark theme, so the light one must be set again before
        // checking that navy comes back unchanged.
        test::useTheme(false);
        QCOMPARE(match_palette::eventOnCard(AppColors::navy, ui::currentTheme()), AppColors::navy);
    }

    // The bar shown goes before the next one; an error bar is red with readable text.
    void snackReplacesTheBarShown()
    {
        QWidget window;
        window.resize(800, 600);
        auto *page = new QWidget(&window);
        window.show();
        // A QPointer turns null when its object is deleted, so the test can watch the first bar go
        // without holding a dangling pointer.
        QPointer<ui::SnackBar> first = ui::showSnack(page, u"Photo publiée avec succès."_qs);
        QVERIFY(first && !first->isError());
        ui::SnackBar *error = ui::showSnack(page, u"Connexion impossible."_qs, true);
        // The bar may go only once events have run, so this keeps running the event loop until the
        // pointer is null. The search for the remaining bars comes after it, or it could still
        // find the first one.
        QTRY_VERIFY(!first);
        QCOMPARE(window.findChildren<ui::SnackBar *>(), QList<ui::SnackBar *>{error});
        QVERIFY(error->isError());
        const QColor background = error->background();
        QVERIFY(qAbs(background.hue() - QColor(0xE53E4D).hue()) <= 2);
        QVERIFY(ui::contrastRatio(error->foreground(), background) >= 4.5);
    }
};

// Q_OBJECT in a .cpp file needs the generated moc file included after the class, as on the line
// below.
KELZA_TEST_MAIN(TestMatchBadges)
#include "tst_match_badges.moc"
