/*
 * Tests the sync banner on a small page of its own. setStatus() takes a status with an optional
 * reason and retry time, and the tests read back the resulting text, colours and visibility. The
 * theme is shared state that outlives the temporary ThemeManager objects used to set it, so
 * cleanup() restores the light theme after each test. The contrast test compares the colour really
 * shown by the label with the strip behind it, while the text test compares complete French
 * sentences.
 */
#include "core/constants/app_theme.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "support/test_main.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

// A page holding only the banner, at the top.
struct BannerPage
{
    BannerPage()
    {
        auto *layout = new QVBoxLayout(&page);
        // The layout gives the banner to the page as a child, so the page deletes it and the
        // struct needs no destructor.
        layout->addWidget(banner);
    }

    QWidget page;
    SyncBanner *banner = new SyncBanner;
};

} // namespace

class TestSyncBanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
    // Runs after every data row too, so a dark row cannot pass its theme on to the next.
    void cleanup() { ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate); }

    // The strip keeps the status colour; its text reads on it in both appearances (amber
    // text on the pale amber strip of the light theme is deepened), and follows a theme change.
    void textReadsOnTheStrip_data()
    {
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("unchanged"); // the status colour already reads
        QTest::newRow("syncing light") << SyncStatus::syncing << false << false;
        QTest::newRow("offline light") << SyncStatus::offline << false << false;
        QTest::newRow("error light") << SyncStatus::error << false << false;
        QTest::newRow("syncing dark") << SyncStatus::syncing << true << true;
        QTest::newRow("offline dark") << SyncStatus::offline << true << true;
        // The one dark row where the status colour does not read well enough and the text must
        // differ from it.
        QTest::newRow("error dark") << SyncStatus::error << true << false;
    }
    void textReadsOnTheStrip()
    {
        QFETCH(SyncStatus, status);
        QFETCH(bool, dark);
        QFETCH(bool, unchanged);
        BannerPage f;
        QWidget &page = f.page;
        SyncBanner *banner = f.banner;
        banner->setStatus(status);
        page.show();
        // Set after the banner has its status and is shown, so in the dark rows the text colour
        // has to follow a change of theme rather than be right from the start.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        const QColor text = banner->findChild<ui::Label *>()->shownStyle().color;
        // 4.5 is the usual WCAG minimum for normal text. On failure the message names both
        // colours.
        QVERIFY2(ui::contrastRatio(text, banner->background()) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(text.name(), banner->background().name())));
        // Checked in both directions: the text must differ from the status colour where that does
        // not read, and must stay equal to it where it does.
        QCOMPARE(text == banner->color(), unchanged);
    }

    // Offline and error say why, when the sync is tried again and that a click tries now.
    void textsAndColours_data()
    {
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QDateTime>("retryAt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        // The banner prints just the time of day, so this becomes "18:04:15" in the texts below.
        const QDateTime retryAt = QDateTime(QDate(2026, 3, 2), QTime(18, 4, 15));
        const QString clickNow = QStringLiteral("Cliquez pour réessayer maintenant.");
        // A running sync has neither a retry time nor the invitation to click.
        QTest::newRow("syncing") << SyncStatus::syncing << QString() << QDateTime() << "Synchronisation en cours..."
                                 << QColor(0x2E90FA);
        QTest::newRow("offline") << SyncStatus::offline << QString() << retryAt
                                 << "Mode hors-ligne : les modifications seront synchronisées plus tard. "
                                    "Nouvel essai à 18:04:15. " +
                clickNow << QColor(0xF59E0B);
        // The reason has no full stop of its own, so the banner adds one before the next sentence.
        QTest::newRow("unreachable server")
            << SyncStatus::error << QStringLiteral("Serveur injoignable") << retryAt
            << "Erreur de synchronisation : Serveur injoignable. Nouvel essai à 18:04:15. " + clickNow
            << QColor(0xE53E4D);
        // This reason already ends in a full stop, which must not be doubled. Without a retry
        // time, the "Nouvel essai" sentence drops out.
        QTest::newRow("server's message")
            << SyncStatus::error << QStringLiteral("Maintenance en cours.") << QDateTime()
            << "Erreur de synchronisation : Maintenance en cours. " + clickNow << QColor(0xE53E4D);
        // Without a reason the colon goes too, and the sentence ends right after
        // "synchronisation".
        QTest::newRow("no reason") << SyncStatus::error << QString() << QDateTime()
                                   << "Erreur de synchronisation. " + clickNow << QColor(0xE53E4D);
    }
    void textsAndColours()
    {
        QFETCH(SyncStatus, status);
        QFETCH(QString, reason);
        QFETCH(QDateTime, retryAt);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        BannerPage f;
        QWidget &page = f.page;
        SyncBanner *banner = f.banner;
        page.show();
        // The table marks "no retry time" with an invalid QDateTime, which is turned into an empty
        // optional here.
        banner->setStatus(status, reason, retryAt.isValid() ? std::optional(retryAt) : std::nullopt);
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), text);
        QCOMPARE(banner->color(), color);
    }

    void idleTakesNoSpace()
    {
        BannerPage f;
        QWidget &page = f.page;
        SyncBanner *banner = f.banner;
        page.show();
        // The banner is made visible first, so that its disappearance below is the work of the
        // idle status and not just its initial state.
        banner->setStatus(SyncStatus::offline);
        QVERIFY(banner->isVisible());
        banner->setStatus(SyncStatus::idle);
        QVERIFY(!banner->isVisible());
        // The text is cleared as well, so no offline message stays behind in the hidden banner.
        QCOMPARE(banner->text(), QString());
    }
};

KELZA_TEST_MAIN(TestSyncBanner)
#include "tst_sync_banner.moc"
