/*
 * Runs LocalNotificationsService over a fake platform that records what it is given. The service
 * receives a factory for the platform, so each test keeps the log on its side and reads it once
 * the tasks have run. show() has no effect until initialize() has been called, and the platform is
 * initialised at most once, even when that fails or is still under way. Platform errors are turned
 * into optional texts so that they can be compared.
 */
#include "core/notifications/local_notifications_service.h"
#include "support/test_main.h"

#include <QCoro/QCoroTimer>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <optional>

using namespace kelza;
using namespace std::chrono_literals;

namespace {

struct Shown
{
    qint64 id;
    QString title;
    QString body;
};

// Belongs to the test and is only referred to by FakePlatform. It is declared before the service
// in each test so that it is destroyed after it.
struct PlatformLog
{
    QList<NotificationSettings> initializations;
    QList<Shown> shown;
};

// Records what reaches the platform; initialisation takes one event-loop turn.
class FakePlatform final : public NotificationPlatform
{
public:
    explicit FakePlatform(PlatformLog &log, bool failing = false)
        : m_log(log)
        , m_failing(failing)
    { }

    QCoro::Task<> initialize(NotificationSettings settings) override
    {
        // Recorded before the wait, so a call that is still suspended already counts.
        m_log.initializations << settings;
        // Even a zero delay suspends the task until the event loop runs. This keeps the first call
        // pending while initializesOnceEvenWhileTheFirstCallWaits() makes its second one.
        co_await QCoro::sleepFor(0ms);
        if (m_failing)
            throw NotificationError(QStringLiteral("no daemon"));
    }

    QCoro::Task<> show(qint64 id, QString title, QString body) override
    {
        if (m_failing)
            throw NotificationError(QStringLiteral("no daemon"));
        m_log.shown << Shown{id, title, body};
        // Nothing is awaited in this method, so this statement is what makes it a coroutine.
        co_return;
    }

private:
    PlatformLog &m_log;
    bool m_failing;
};

// The error message of a task, or nothing when it succeeded.
QCoro::Task<std::optional<QString>> errorOf(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (const NotificationError &error) {
        co_return QString::fromStdString(error.what());
    }
    co_return std::nullopt;
}

// Runs an event loop until the task ends; without one, the delay in FakePlatform::initialize()
// would never finish.
std::optional<QString> run(QCoro::Task<> task)
{
    return QCoro::waitFor(errorOf(std::move(task)));
}

} // namespace

class TestLocalNotificationsService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showBeforeInitializeShowsNothing()
    {
        PlatformLog log;
        LocalNotificationsService service([&] { return std::make_unique<FakePlatform>(log); });

        // A call that comes too early succeeds and is dropped: it is neither reported, nor kept
        // for later, nor a reason to initialise the platform.
        QCOMPARE(run(service.show(1, QStringLiteral("Titre"), QStringLiteral("Corps"))), std::nullopt);
        QVERIFY(log.shown.isEmpty());
        QVERIFY(log.initializations.isEmpty());
    }

    void initializeGivesTheApplicationsIdentity()
    {
        PlatformLog log;
        LocalNotificationsService service([&] { return std::make_unique<FakePlatform>(log); });

        QCOMPARE(run(service.initialize()), std::nullopt);

        QCOMPARE(log.initializations.size(), 1);
        const NotificationSettings &settings = log.initializations.constFirst();
        QCOMPARE(settings.applicationName, QStringLiteral("KELZA"));
        QCOMPARE(settings.applicationIdentity, QStringLiteral("Var.Ozavovir.Aruduzaz"));
        // Only the form is checked: groups of 8, 4, 4, 4 and 12 hexadecimal digits in either case,
        // without braces.
        const QRegularExpression guid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"),
                                      QRegularExpression::CaseInsensitiveOption);
        QVERIFY(guid.match(settings.activatorGuid).hasMatch());
    }

    void initializesOnceEvenWhileTheFirstCallWaits()
    {
        PlatformLog log;
        LocalNotificationsService service([&] { return std::make_unique<FakePlatform>(log); });

        QCoro::Task<> first = service.initialize();
        QCoro::Task<> second = service.initialize();
        // A task starts running when it is created, so the first call has already reached its
        // delay. The second returns at once without waiting for it: its completion does not mean
        // that the platform is ready.
        QVERIFY(second.isReady());
        QVERIFY(!first.isReady());
        QCOMPARE(run(std::move(first)), std::nullopt);
        QCOMPARE(run(service.initialize()), std::nullopt);

        QCOMPARE(log.initializations.size(), 1);
    }

    void showAfterInitializeReachesThePlatform()
    {
        PlatformLog log;
        LocalNotificationsService service([&] { return std::make_unique<FakePlatform>(log); });
        QCOMPARE(run(service.initialize()), std::nullopt);

        QCOMPARE(run(service.show(42, QStringLiteral("Nouveau message"), QStringLiteral("Salut"))), std::nullopt);

        QCOMPARE(log.shown.size(), 1);
        QCOMPARE(log.shown.constFirst().id, 42);
        QCOMPARE(log.shown.constFirst().title, QStringLiteral("Nouveau message"));
        QCOMPARE(log.shown.constFirst().body, QStringLiteral("Salut"));
    }

    void platformErrorsReachTheCaller()
    {
        PlatformLog log;
        LocalNotificationsService service([&] { return std::make_unique<FakePlatform>(log, true); });

        // The error goes to the caller whose call reached the platform.
        QCOMPARE(run(service.initialize()), QStringLiteral("no daemon"));
        // Initialised all the same: later calls go to the platform and report its error.
        QVERIFY(service.isInitialized());
        // A repeated call succeeds without a second attempt, so its success does not prove that
        // the platform works. The log still holds one entry.
        QCOMPARE(run(service.initialize()), std::nullopt);
        QCOMPARE(log.initializations.size(), 1);
        QCOMPARE(run(service.show(1, QStringLiteral("t"), QStringLiteral("b"))), QStringLiteral("no daemon"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestLocalNotificationsService)
#include "tst_local_notifications_service.moc"
