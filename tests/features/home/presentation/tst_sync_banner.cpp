#include "core/constants/app_theme.h"
#include "features/home/presentation/widgets/sync_banner.h"

#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

class TestSyncBanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void textsAndColours_data()
    {
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("syncing") << SyncStatus::syncing << "Synchronisation en cours..." << QColor(0x2E90FA);
        QTest::newRow("offline") << SyncStatus::offline
                                 << "Mode hors-ligne : les modifications seront synchronisées plus tard."
                                 << QColor(0xF59E0B);
        QTest::newRow("error") << SyncStatus::error << "Erreur de synchronisation." << QColor(0xE53E4D);
    }
    void textsAndColours()
    {
        QFETCH(SyncStatus, status);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *banner = new SyncBanner;
        layout->addWidget(banner);
        page.show();
        banner->setStatus(status);
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), text);
        QCOMPARE(banner->color(), color);
    }

    void idleTakesNoSpace()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *banner = new SyncBanner;
        layout->addWidget(banner);
        page.show();
        banner->setStatus(SyncStatus::offline);
        QVERIFY(banner->isVisible());
        banner->setStatus(SyncStatus::idle);
        QVERIFY(!banner->isVisible());
        QCOMPARE(banner->text(), QString());
    }
};

QTEST_MAIN(TestSyncBanner)
#include "tst_sync_banner.moc"
