#include "features/teams/presentation/dashboard/team_charts.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QFile>
#include <QTest>

using namespace kelza;

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool libraryLoaded(const QByteArray &name)
{
    QFile maps(u"/proc/self/maps"_qs);
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("the mapped files of the process cannot be read");
    return maps.readAll().contains(name);
}

const QByteArrayList kChartLibraries{"kelza_charts", "libQt6Charts", "libQt6OpenGLWidgets"};

} // namespace

// The chart libraries are loaded by the first chart the client draws, never before.
class TestChartsLoading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void theFirstChartLoadsTheChartLibraries()
    {
        for (const QByteArray &library : kChartLibraries)
            QVERIFY2(!libraryLoaded(library), library.constData());
        ResultsBarChart chart({});
        for (const QByteArray &library : kChartLibraries)
            QVERIFY2(libraryLoaded(library), library.constData());
    }
};

KELZA_TEST_MAIN(TestChartsLoading)
#include "tst_charts_loading.moc"
