// Cold start to the first painted frame, offscreen, against two references: a bare main window
// showing one label (bench_bare_window: it pays what drawing any text costs, as every real
// window does) and a plain Qt form drawing the faces the client's sign-in page draws in its
// first frame (bench_plain_form, given the faces the client reports), so that the second
// ratio shows the client's own cost beyond its typography.
//
//   bench_startup [--rounds N] [--no-callgrind] [other client builds...]      (21 rounds)
//   bench_startup --prepare-homes DIR     only writes DIR/signed-out and DIR/signed-in, the two
//                                         HOMEs below, to profile a client by hand in them
//
// Three scenarios, each program in a temporary HOME holding 10,000 cached teams:
// - signed out: no stored sign-in, the sign-in page comes first;
// - signed in: a stored sign-in, the shell comes first;
// - signed out on a session bus that lacks the notification service (a private bus where
//   nothing is activatable), beside the same client with no session bus at all; what the bus
//   adds is the median of each round's difference between the two.
// Each round launches the two references, the client and any other client builds given on the
// command line, in a shuffled order. Printed: median wall times, the median of each round's
// ratio to the one-label window launched in the same round, median processor times and the
// median time the main thread was blocked (see first_frame_probe.h). Then each program runs
// under callgrind (three times, median): the instructions executed until the first frame,
// which other work on the machine does not disturb, and their ratio to the one-label
// window's; last, each client's three ratios to the plain form in the same faces.
// Wall time on a shared machine is noisy: pin with `taskset -c N bench_startup` to steady it.

#include "core/database/app_database.h"
#include "core/database/database_batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>
#include <random>

using namespace kelza;

namespace {

constexpr int cachedTeams = 10000;
constexpr int callgrindRuns = 3;

QByteArray teamJson(int id)
{
    return QStringLiteral(R"({"id":%1,"nom":"Équipe %1","statut":1,"id_utilisateur":42,)"
                          R"("updated_at":"2024-03-05T12:00:00.000000Z","description":"%2"})")
        .arg(id)
        .arg(QStringLiteral("Équipe de démonstration ").repeated(30))
        .toUtf8();
}

QCoro::Task<bool> writeTeams(AppDatabase *db)
{
    const QDateTime at = QDateTime::currentDateTimeUtc();
    DatabaseBatch batch;
    for (int i = 1; i <= cachedTeams; ++i)
        batch.insertOrUpdate(
            CachedEntityValues::insert(QStringLiteral("team"), QString::number(i), teamJson(i), at.addSecs(-i)));
    try {
        co_await db->write(std::move(batch));
    } catch (...) {
        co_return false;
    }
    co_return true;
}

// A HOME as the client leaves it after a run: the local store with the teams, and the
// signed-in user in the preferences when `signedIn`.
bool prepareHome(const QString &home, bool signedIn)
{
    const QString documents = QDir(home).filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents);
    {
        const QString file = QDir(documents).filePath(AppDatabase::fileName);
        AppDatabase db([file] { return file; });
        if (!QCoro::waitFor(writeTeams(&db)))
            return false;
    }
    if (signedIn) {
        QSettings settings(QDir(home).filePath(QStringLiteral(".config/KELZA/KELZA.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("current_user_json"),
                          QStringLiteral(R"({"id":1,"nom":"Diallo","prenoms":"Aminata","email":"admin@kelza.test",)"
                                         R"("telephone":"+2250700000001","is_admin":true})"));
    }
    return true;
}

// A session bus of the benchmark's own where no service is activatable; gone with the object.
class PrivateBus
{
public:
    PrivateBus()
    {
        m_daemon.setProgram(QStringLiteral("dbus-daemon"));
        m_daemon.setArguments({QStringLiteral("--config-file=" KELZA_PRIVATE_BUS_CONFIG), QStringLiteral("--nofork"),
                               QStringLiteral("--print-address=1")});
        m_daemon.start();
        if (m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(2000))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

struct Program
{
    QString label;
    QString path;
    QString home;
    QString bus; // empty: no session bus
    QStringList arguments = {};
};

QProcessEnvironment environmentFor(const Program &program, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), program.home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    if (program.bus.isEmpty())
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    else
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), program.bus);
    return env;
}

struct Launch
{
    qint64 nanoseconds = 0;
    qint64 processorNanoseconds = 0; // used by all the process's threads until the first frame
    qint64 blockedNanoseconds = 0; // the main thread neither running nor waiting for a processor
    QByteArray page;
};

std::optional<Launch> launch(const Program &program, const QString &runtime)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(program, runtime));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program.path, program.arguments);
    Launch result;
    QByteArray out;
    while (process.waitForReadyRead(10000)) {
        out += process.readAllStandardOutput();
        const qsizetype at = out.indexOf("painted ");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            result.nanoseconds = timer.nsecsElapsed();
            const QList<QByteArray> fields = out.mid(at + 8, out.indexOf('\n', at) - at - 8).split(' ');
            result.page = fields.value(0);
            result.processorNanoseconds = fields.value(1).toLongLong();
            result.blockedNanoseconds = fields.value(2).toLongLong();
            break;
        }
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    if (result.nanoseconds == 0)
        return std::nullopt;
    return result;
}

// The instructions the program executes until its first frame (it ends right after it).
std::optional<qint64> instructions(const Program &program, const QString &runtime)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(program, runtime));
    process.start(QStringLiteral("valgrind"),
                  QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=/dev/null"),
                              program.path} +
                      program.arguments);
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    if (!process.readAllStandardOutput().contains("painted "))
        return std::nullopt;
    static const QRegularExpression collected(QStringLiteral("Collected : (\\d+)"));
    const QRegularExpressionMatch match = collected.match(QString::fromUtf8(process.readAllStandardError()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

// The faces ("family:pixels:weight:italic:first text") the program's first frame draws text in.
QStringList facesOfFirstFrame(const Program &program, const QString &runtime)
{
    QProcess process;
    QProcessEnvironment env = environmentFor(program, runtime);
    env.insert(QStringLiteral("KELZA_BENCH_PRINT_FACES"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program.path, program.arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    QStringList faces;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("face "))
            faces << QString::fromUtf8(line.mid(5));
    }
    return faces;
}

template<typename T>
T median(QList<T> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? T{} : values.at(values.size() / 2);
}

// Of two programs launched in the same rounds: each round's runs shared the machine's load
// of the moment.
qint64 medianDifference(const QList<qint64> &of, const QList<qint64> &from)
{
    QList<qint64> differences;
    for (qsizetype round = 0; round < of.size() && round < from.size(); ++round)
        differences << of.at(round) - from.at(round);
    return median(differences);
}

double ms(qint64 nanoseconds)
{
    return double(nanoseconds) / 1e6;
}

struct Series
{
    QList<qint64> nanoseconds;
    QList<qint64> processorNanoseconds;
    QList<qint64> blockedNanoseconds;
    QList<double> ratios; // to the reference launched in the same round
    QList<double> processorRatios;
    QByteArray page;
};

struct Options
{
    int rounds = 21;
    bool callgrind = true;
    bool secondReference = true; // the second program is a reference too
    QString homesToPrepare;
    QStringList otherClients;
};

std::mt19937 &shuffler()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// Runs the programs (the first is the reference) in shuffled rounds and prints their figures;
// gives each one's figures, round by round.
std::optional<QList<Series>> measure(const char *title, const QList<Program> &programs, const QString &runtime,
                                     const Options &options)
{
    QList<Series> series(programs.size());
    QList<qsizetype> order(programs.size());
    std::iota(order.begin(), order.end(), 0);
    // One warm-up round fills the system's file cache; it is not counted.
    for (int round = -1; round < options.rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffler());
        QList<std::optional<Launch>> launches(programs.size());
        for (const qsizetype i : std::as_const(order)) {
            launches[i] = launch(programs.at(i), runtime);
            if (!launches[i]) {
                std::printf("%s: %s painted nothing\n", title, qPrintable(programs.at(i).path));
                return std::nullopt;
            }
        }
        if (round < 0)
            continue;
        const Launch &reference = *launches.first();
        for (qsizetype i = 0; i < programs.size(); ++i) {
            const Launch &l = *launches.at(i);
            series[i].nanoseconds << l.nanoseconds;
            series[i].processorNanoseconds << l.processorNanoseconds;
            series[i].blockedNanoseconds << l.blockedNanoseconds;
            series[i].ratios << double(l.nanoseconds) / double(reference.nanoseconds);
            series[i].processorRatios << double(l.processorNanoseconds) / double(reference.processorNanoseconds);
            series[i].page = l.page;
        }
    }
    std::printf("%s\n", title);
    std::printf("  %-36s %-18s %9s %7s %11s %7s %9s %14s %7s\n", "program", "first frame", "wall ms", "ratio",
                "processor", "ratio", "blocked", "instructions", "ratio");
    std::optional<qint64> referenceInstructions;
    QList<std::optional<qint64>> counts(programs.size());
    QList<Series> figures;
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const Series &s = series.at(i);
        QString counted = QStringLiteral("-");
        QString countRatio = QStringLiteral("-");
        if (options.callgrind) {
            QList<qint64> runs;
            for (int run = 0; run < callgrindRuns; ++run) {
                if (const std::optional<qint64> count = instructions(programs.at(i), runtime))
                    runs << *count;
            }
            if (!runs.isEmpty()) {
                const qint64 count = median(runs);
                counts[i] = count;
                if (i == 0)
                    referenceInstructions = count;
                counted = QStringLiteral("%1 M").arg(double(count) / 1e6, 0, 'f', 1);
                if (referenceInstructions)
                    countRatio = QString::number(double(count) / double(*referenceInstructions), 'f', 2);
            }
        }
        std::printf("  %-36s %-18s %9.1f %7.2f %11.1f %7.2f %9.1f %14s %7s\n",
                    qPrintable(programs.at(i).label.right(36)), s.page.constData(), ms(median(s.nanoseconds)),
                    median(s.ratios), ms(median(s.processorNanoseconds)), median(s.processorRatios),
                    ms(median(s.blockedNanoseconds)), qPrintable(counted), qPrintable(countRatio));
        figures << s;
    }
    if (options.secondReference && programs.size() > 2) {
        const Series &reference = series.at(1);
        for (qsizetype i = 2; i < programs.size(); ++i) {
            QList<double> wall;
            QList<double> processor;
            for (qsizetype round = 0; round < series.at(i).nanoseconds.size(); ++round) {
                wall << double(series.at(i).nanoseconds.at(round)) / double(reference.nanoseconds.at(round));
                processor << double(series.at(i).processorNanoseconds.at(round)) /
                        double(reference.processorNanoseconds.at(round));
            }
            const QString countRatio = counts.at(i) && counts.at(1)
                ? QString::number(double(*counts.at(i)) / double(*counts.at(1)), 'f', 2)
                : QStringLiteral("-");
            std::printf("  %s against the %s: wall %.2f, processor %.2f, instructions %s\n",
                        qPrintable(programs.at(i).label), qPrintable(programs.at(1).label), median(wall),
                        median(processor), qPrintable(countRatio));
        }
    }
    std::fflush(stdout);
    return figures;
}

Options parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == u"--rounds" && i + 1 < arguments.size())
            options.rounds = std::max(1, arguments.at(++i).toInt());
        else if (arguments.at(i) == u"--no-callgrind")
            options.callgrind = false;
        else if (arguments.at(i) == u"--prepare-homes" && i + 1 < arguments.size())
            options.homesToPrepare = arguments.at(++i);
        else
            options.otherClients << arguments.at(i);
    }
    if (QStandardPaths::findExecutable(QStringLiteral("valgrind")).isEmpty())
        options.callgrind = false;
    return options;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const Options options = parse(QCoreApplication::arguments());
    if (!options.homesToPrepare.isEmpty()) {
        const QDir homes(options.homesToPrepare);
        const bool prepared = prepareHome(homes.filePath(QStringLiteral("signed-out")), false) &&
            prepareHome(homes.filePath(QStringLiteral("signed-in")), true);
        std::printf(prepared ? "prepared\n" : "the HOMEs could not be prepared\n");
        return prepared ? 0 : 1;
    }
    QTemporaryDir signedOutHome;
    QTemporaryDir signedInHome;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!prepareHome(signedOutHome.path(), false) || !prepareHome(signedInHome.path(), true)) {
        std::printf("the temporary HOME could not be prepared\n");
        return 1;
    }
    std::printf("cold start to the first painted frame; medians of %d shuffled rounds; ratio: median of each round's "
                "time over the reference's in the same round; instructions: callgrind, median of %d runs\n",
                options.rounds, callgrindRuns);

    // The second reference draws the faces of the client's sign-in page.
    const QStringList faces = facesOfFirstFrame(
        {QStringLiteral("client"), QStringLiteral(KELZA_BENCH_CLIENT), signedOutHome.path(), {}}, runtime.path());
    std::printf("faces of the sign-in page's first frame (family:pixels:weight:italic:first text): %s\n",
                qPrintable(faces.join(QStringLiteral(", "))));
    const auto programsFor = [&options, &faces](const QString &home, const QString &bus) {
        QList<Program> programs{
            {QStringLiteral("bare window with a label (reference)"), QStringLiteral(KELZA_BENCH_BARE), home, bus},
            {QStringLiteral("plain Qt form in those faces (reference)"), QStringLiteral(KELZA_BENCH_PLAIN_FORM), home,
             bus, faces},
            {QStringLiteral("client"), QStringLiteral(KELZA_BENCH_CLIENT), home, bus}};
        for (const QString &other : options.otherClients)
            programs.append({other, other, home, bus});
        return programs;
    };
    bool ok =
        measure("no stored sign-in (sign-in page)", programsFor(signedOutHome.path(), {}), runtime.path(), options)
            .has_value() &&
        measure("stored sign-in (shell), 10,000 cached teams", programsFor(signedInHome.path(), {}), runtime.path(),
                options)
            .has_value();

    const PrivateBus bus;
    if (ok && !bus.address().isEmpty()) {
        QList<Program> programs{
            {QStringLiteral("bare window with a label (reference)"),
             QStringLiteral(KELZA_BENCH_BARE),
             signedOutHome.path(),
             {}},
            {QStringLiteral("client, no session bus"), QStringLiteral(KELZA_BENCH_CLIENT), signedOutHome.path(), {}},
            {QStringLiteral("client, bus without notifications"), QStringLiteral(KELZA_BENCH_CLIENT),
             signedOutHome.path(), bus.address()}};
        for (const QString &other : options.otherClients) {
            programs.append({other + QStringLiteral(", no bus"), other, signedOutHome.path(), {}});
            programs.append({other + QStringLiteral(", bus"), other, signedOutHome.path(), bus.address()});
        }
        Options wallOnly = options;
        wallOnly.callgrind = false;
        wallOnly.secondReference = false;
        const std::optional<QList<Series>> figures =
            measure("no stored sign-in, with and without a session bus lacking the notification service", programs,
                    runtime.path(), wallOnly);
        ok = figures.has_value();
        for (qsizetype i = 1; ok && i + 1 < figures->size(); i += 2) {
            const Series &withoutBus = figures->at(i);
            const Series &withBus = figures->at(i + 1);
            std::printf("  %s: the bus without notifications adds %.1f ms to the first frame, %.1f ms to the main "
                        "thread's blocked time (medians of each round's difference)\n",
                        qPrintable(programs.at(i).label.section(u',', 0, 0)),
                        ms(medianDifference(withBus.nanoseconds, withoutBus.nanoseconds)),
                        ms(medianDifference(withBus.blockedNanoseconds, withoutBus.blockedNanoseconds)));
        }
    }
    return ok ? 0 : 1;
}
