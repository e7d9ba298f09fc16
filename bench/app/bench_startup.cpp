// Cold start to the first painted frame: the client against a bare Qt Widgets window,
// launched side by side (alternating), offscreen, each in a temporary HOME holding
// 10,000 cached teams; once with no stored sign-in (the sign-in page comes first) and
// once with a stored one (the shell comes first). Prints the medians and their ratio,
// for the time until the first frame and for the processor time used until then (the
// steadier figure on a machine shared with other work). A plain Qt Widgets sign-in form
// (bench_plain_form) is launched in the same rounds: its ratio is what painting any text
// with stock Qt costs over the bare window.
//
//   bench_startup [rounds] [other client builds...]     (default 21 rounds)
//
// Other builds of bench_startup_client given on the command line are launched in the
// same rounds, so that two versions compare in one run.

#include "core/database/app_database.h"
#include "core/database/database_batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace kelza;

namespace {

constexpr int cachedTeams = 10000;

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

struct Launch
{
    qint64 nanoseconds = 0;
    qint64 readyNanoseconds = 0; // until the application object exists
    qint64 processorNanoseconds = 0; // used by all the process's threads until the first frame
    QByteArray page;
};

std::optional<Launch> launch(const QString &program, const QString &home, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    Launch result;
    QByteArray out;
    while (process.waitForReadyRead(10000)) {
        out += process.readAllStandardOutput();
        if (result.readyNanoseconds == 0 && out.contains("ready\n"))
            result.readyNanoseconds = timer.nsecsElapsed();
        const qsizetype at = out.indexOf("painted ");
        if (at >= 0 && out.indexOf('\n', at) > at) {
            result.nanoseconds = timer.nsecsElapsed();
            const QList<QByteArray> fields = out.mid(at + 8, out.indexOf('\n', at) - at - 8).split(' ');
            result.page = fields.value(0);
            result.processorNanoseconds = fields.value(1).toLongLong();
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

double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : double(values.at(values.size() / 2)) / 1e6;
}

double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

struct Program
{
    QString label;
    QString path;
};

// The programs measured against the bare window: the client built beside this benchmark,
// the plain form, then any given on the command line (another build of the client, to
// compare two versions in one run).
QList<Program> programs = {{QStringLiteral("client"), QStringLiteral(KELZA_BENCH_CLIENT)},
                           {QStringLiteral("plain Qt form"), QStringLiteral(KELZA_BENCH_PLAIN_FORM)}};

struct Series
{
    QList<qint64> nanoseconds;
    QList<qint64> readyNanoseconds;
    QList<qint64> processorNanoseconds;
    QList<double> ratios; // to the bare window launched in the same round
    QList<double> processorRatios;
    QByteArray page;
};

bool measure(const char *title, bool signedIn, int rounds)
{
    QTemporaryDir clientHome;
    QTemporaryDir bareHome;
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!prepareHome(clientHome.path(), signedIn) || !prepareHome(bareHome.path(), signedIn)) {
        std::printf("%s: the temporary HOME could not be prepared\n", title);
        return false;
    }
    Series bare;
    QList<Series> clients(programs.size());
    // One warm-up launch of each fills the system's file cache; it is not counted.
    for (int round = -1; round < rounds; ++round) {
        const std::optional<Launch> b = launch(QStringLiteral(KELZA_BENCH_BARE), bareHome.path(), runtime.path());
        if (!b) {
            std::printf("%s: the bare window painted nothing\n", title);
            return false;
        }
        if (round >= 0) {
            bare.nanoseconds << b->nanoseconds;
            bare.readyNanoseconds << b->readyNanoseconds;
            bare.processorNanoseconds << b->processorNanoseconds;
        }
        for (qsizetype i = 0; i < programs.size(); ++i) {
            const std::optional<Launch> c = launch(programs.at(i).path, clientHome.path(), runtime.path());
            if (!c) {
                std::printf("%s: %s painted nothing\n", title, qPrintable(programs.at(i).path));
                return false;
            }
            if (round < 0)
                continue;
            clients[i].nanoseconds << c->nanoseconds;
            clients[i].readyNanoseconds << c->readyNanoseconds;
            clients[i].processorNanoseconds << c->processorNanoseconds;
            clients[i].ratios << double(c->nanoseconds) / double(b->nanoseconds);
            clients[i].processorRatios << double(c->processorNanoseconds) / double(b->processorNanoseconds);
            clients[i].page = c->page;
        }
    }
    std::printf("%s: bare window %.1f ms (%.1f ms until the application object exists), processor %.1f ms\n", title,
                median(bare.nanoseconds), median(bare.readyNanoseconds), median(bare.processorNanoseconds));
    for (qsizetype i = 0; i < programs.size(); ++i) {
        const Series &c = clients.at(i);
        std::printf("  %-28s first frame %-18s %6.1f ms (%.1f ms until the application object exists)   ratio "
                    "%.2f;   processor %.1f ms, ratio %.2f\n",
                    qPrintable(programs.at(i).label.right(28)), c.page.constData(), median(c.nanoseconds),
                    median(c.readyNanoseconds), medianOf(c.ratios), median(c.processorNanoseconds),
                    medianOf(c.processorRatios));
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 21;
    for (int i = 2; i < argc; ++i)
        programs.append({QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i])});
    std::printf("cold start to the first painted frame, medians of %d rounds, %d cached teams; ratio: median of each "
                "round's client time over the bare window launched just before it\n",
                rounds, cachedTeams);
    const bool ok =
        measure("no stored sign-in (sign-in page)", false, rounds) && measure("stored sign-in (shell)", true, rounds);
    return ok ? 0 : 1;
}
