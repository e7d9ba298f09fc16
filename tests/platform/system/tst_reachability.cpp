#include "platform/system/reachability_network_monitor.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using Reachability = QNetworkInformation::Reachability;
using Medium = QNetworkInformation::TransportMedium;
using OptionalMedium = std::optional<Medium>;

class TstReachability : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void kindsFollowThePlatformReport_data()
    {
        QTest::addColumn<Reachability>("reachability");
        QTest::addColumn<OptionalMedium>("medium");
        QTest::addColumn<ConnectionKinds>("expected");

        const ConnectionKinds none{ConnectionKind::None};
        QTest::newRow("disconnected") << Reachability::Disconnected << OptionalMedium(Medium::WiFi) << none;
        QTest::newRow("unknown counts as reachable")
            << Reachability::Unknown << OptionalMedium() << ConnectionKinds{ConnectionKind::Other};
        QTest::newRow("local network only")
            << Reachability::Local << OptionalMedium(Medium::Ethernet) << ConnectionKinds{ConnectionKind::Ethernet};
        QTest::newRow("online over wifi")
            << Reachability::Online << OptionalMedium(Medium::WiFi) << ConnectionKinds{ConnectionKind::Wifi};
        QTest::newRow("online over cellular")
            << Reachability::Online << OptionalMedium(Medium::Cellular) << ConnectionKinds{ConnectionKind::Mobile};
        QTest::newRow("online, medium not reported")
            << Reachability::Online << OptionalMedium() << ConnectionKinds{ConnectionKind::Other};
        QTest::newRow("online, medium unknown")
            << Reachability::Site << OptionalMedium(Medium::Unknown) << ConnectionKinds{ConnectionKind::Other};
    }

    void kindsFollowThePlatformReport()
    {
        QFETCH(Reachability, reachability);
        QFETCH(OptionalMedium, medium);
        QFETCH(ConnectionKinds, expected);
        QCOMPARE(connectionKindsFor(reachability, medium), expected);
    }

    // Whatever backend this machine has (or none), the monitor answers with one kind.
    void monitorAnswersWithOrWithoutBackend()
    {
        NetworkReachabilityMonitor monitor;
        QCOMPARE(monitor.currentKinds().size(), 1);
    }
};

KELZA_TEST_GUILESS_MAIN(TstReachability)
#include "tst_reachability.moc"
