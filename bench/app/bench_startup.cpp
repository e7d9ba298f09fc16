// Cold start to the first painted frame: the client against a bare Qt Widgets window,
// launched side by side (alternating), offscreen, each in a temporary HOME holding
// 10,000 cached teams; once with no stored sign-in (the sign-in page comes first) and
// once with a stored one (the shell comes first). Prints the medians and their ratio.
//
//   bench_startup [rounds]     (default 21)

#include "core/database/app_database.h"
#include "core/database/database_batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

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
            result.page = out.mid(at + 8, out.indexOf('\n', at) - at - 8);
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
    QList<qint64> client;
    QList<qint64> bare;
    QList<qint64> clientReady;
    QList<qint64> bareReady;
    QByteArray page;
    // One warm-up launch of each fills the system's file cache; it is not counted.
    for (int round = -1; round < rounds; ++round) {
        const std::optional<Launch> b = launch(QStringLiteral(KELZA_BENCH_BARE), bareHome.path(), runtime.path());
        const std::optional<Launch> c = launch(QStringLiteral(KELZA_BENCH_CLIENT), clientHome.path(), runtime.path());
        if (!b || !c) {
            std::printf("%s: a launch painted nothing\n", title);
            return false;
        }
        if (round < 0)
            continue;
        bare << b->nanoseconds;
        client << c->nanoseconds;
        bareReady << b->readyNanoseconds;
        clientReady << c->readyNanoseconds;
        page = c->page;
    }
    const double clientMs = median(client);
    const double bareMs = median(bare);
    std::printf("%-34s first frame %-18s client %7.1f ms   bare window %7.1f ms   ratio %.2f\n", title,
                page.constData(), clientMs, bareMs, clientMs / bareMs);
    std::printf("%-34s   of which until the application object exists: client %.1f ms, bare window %.1f ms\n", "",
                median(clientReady), median(bareReady));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 21;
    std::printf("cold start to the first painted frame, medians of %d paired launches, %d cached teams\n", rounds,
                cachedTeams);
    const bool ok =
        measure("no stored sign-in (sign-in page)", false, rounds) && measure("stored sign-in (shell)", true, rounds);
    return ok ? 0 : 1;
}
