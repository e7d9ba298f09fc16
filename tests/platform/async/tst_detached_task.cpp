#include "platform/async/detached_task.h"
#include "platform/json/json_type_error.h"

#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QObject>
#include <QStringList>
#include <QTest>

#include <stdexcept>

using namespace kelza;
using kelza::test::VirtualSleeper;

namespace {

QStringList capturedLog;

void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog.append(message);
}

struct NotAnException
{
    int code;
};

enum class Thrown { Integer, PlainStruct, StdError, JsonError, Nothing };

QCoro::Task<> work(Sleeper &sleeper, bool waitFirst, Thrown thrown)
{
    if (waitFirst)
        co_await sleeper.sleep(std::chrono::milliseconds(100));
    switch (thrown) {
    case Thrown::Integer:
        throw 42;
    case Thrown::PlainStruct:
        throw NotAnException{7};
    case Thrown::StdError:
        throw std::runtime_error("token=s3cr3t");
    case Thrown::JsonError:
        throw json::JsonTypeError("id: expected an integer, got a string");
    case Thrown::Nothing:
        co_return;
    }
}

} // namespace

class TestDetachedTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void init()
    {
        capturedLog.clear();
        qInstallMessageHandler(captureMessage);
    }

    void cleanup() { qInstallMessageHandler(nullptr); }

    void logsEveryEscapingExceptionByClassOnly_data()
    {
        QTest::addColumn<Thrown>("thrown");
        QTest::addColumn<bool>("waitFirst");
        QTest::addColumn<QString>("loggedClass");

        QTest::newRow("int before any wait") << Thrown::Integer << false << "int";
        QTest::newRow("int after a wait") << Thrown::Integer << true << "int";
        QTest::newRow("unknown type") << Thrown::PlainStruct << true << "NotAnException";
        QTest::newRow("standard error") << Thrown::StdError << true << "std::runtime_error";
        QTest::newRow("JSON type error") << Thrown::JsonError << true << "kelza::json::JsonTypeError";
    }
    void logsEveryEscapingExceptionByClassOnly()
    {
        QFETCH(Thrown, thrown);
        QFETCH(bool, waitFirst);
        QFETCH(QString, loggedClass);

        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        startDetached(work(sleeper, waitFirst, thrown), "background refresh");
        sleeper.completeAll();

        QCOMPARE(capturedLog.size(), 1);
        QVERIFY(capturedLog.first().startsWith("background refresh"));
        QVERIFY2(capturedLog.first().contains(loggedClass), qPrintable(capturedLog.first()));
        QVERIFY(!capturedLog.first().contains("s3cr3t"));
    }

    void logsNothingOnSuccess()
    {
        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        startDetached(work(sleeper, true, Thrown::Nothing), "background refresh");
        sleeper.completeAll();
        QVERIFY(capturedLog.isEmpty());
    }
};

KELZA_TEST_GUILESS_MAIN(TestDetachedTask)
#include "tst_detached_task.moc"
