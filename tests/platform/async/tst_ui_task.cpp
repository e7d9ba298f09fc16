#include "platform/async/ui_task.h"
#include "platform/json/json_type_error.h"

#include "support/test_environment.h"
#include "support/virtual_sleeper.h"

#include <QObject>
#include <QStringList>
#include <QTest>

#include <memory>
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

struct Caller
{
    bool busy = true;
    QStringList shown;

    UiTaskErrorHandling handling(QString text = {})
    {
        return {[this] { busy = false; }, [this](const QString &t) { shown.append(t); }, std::move(text)};
    }
};

} // namespace

class TestUiTask : public QObject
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

    void catchesEveryEscapingException_data()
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
    void catchesEveryEscapingException()
    {
        QFETCH(Thrown, thrown);
        QFETCH(bool, waitFirst);
        QFETCH(QString, loggedClass);

        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        QObject context;
        Caller caller;
        startUiTask(&context, work(sleeper, waitFirst, thrown), caller.handling());
        sleeper.completeAll();

        QVERIFY(!caller.busy);
        QCOMPARE(caller.shown, QStringList({QStringLiteral("Une erreur est survenue.")}));
        QCOMPARE(capturedLog.size(), 1);
        QVERIFY2(capturedLog.first().contains(loggedClass), qPrintable(capturedLog.first()));
        QVERIFY(!capturedLog.first().contains("s3cr3t"));
    }

    void showsTheCallersTextWhenGiven()
    {
        VirtualSleeper sleeper;
        QObject context;
        Caller caller;
        startUiTask(&context, work(sleeper, true, Thrown::PlainStruct),
                    caller.handling(QStringLiteral("Impossible de charger l'équipe.")));
        QCOMPARE(caller.shown, QStringList({QStringLiteral("Impossible de charger l'équipe.")}));
    }

    void leavesAGoneCallerAlone()
    {
        VirtualSleeper sleeper(VirtualSleeper::Mode::Manual);
        auto context = std::make_unique<QObject>();
        auto caller = std::make_unique<Caller>();
        startUiTask(context.get(), work(sleeper, true, Thrown::StdError), caller->handling());
        context.reset();
        caller.reset(); // the callbacks now point at freed memory: they must not run

        sleeper.completeAll();
        QCOMPARE(capturedLog.size(), 1);
    }

    void doesNothingOnSuccess()
    {
        VirtualSleeper sleeper;
        QObject context;
        Caller caller;
        startUiTask(&context, work(sleeper, true, Thrown::Nothing), caller.handling());
        QVERIFY(caller.busy);
        QVERIFY(caller.shown.isEmpty());
        QVERIFY(capturedLog.isEmpty());
    }

    void swallowsAThrowingErrorHandler()
    {
        VirtualSleeper sleeper;
        QObject context;
        startUiTask(&context, work(sleeper, true, Thrown::Integer),
                    UiTaskErrorHandling{[] { throw NotAnException{1}; }, {}, {}});
        QCOMPARE(capturedLog.size(), 2);
    }

    void detachedTasksOnlyLog()
    {
        VirtualSleeper sleeper;
        startDetached(work(sleeper, true, Thrown::StdError), "background refresh");
        QCOMPARE(capturedLog.size(), 1);
        QVERIFY(capturedLog.first().startsWith("background refresh"));
        QVERIFY(!capturedLog.first().contains("s3cr3t"));
    }
};

QTEST_GUILESS_MAIN(TestUiTask)
#include "tst_ui_task.moc"
