#include "platform/media/network_image_loader.h"
#include "support/loopback_server.h"
#include "support/peak_memory.h"
#include "support/pending_work.h"
#include "support/sample_images.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QNetworkAccessManager>
#include <QTest>

using namespace kelza;
using kelza::media::NetworkImageLoader;
using kelza::media::NetworkImageLoaderOptions;
using kelza::test::LoopbackServer;
using kelza::test::ScriptedResponse;

namespace {

QByteArray pngOf(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ScriptedResponse picture(const QByteArray &bytes)
{
    ScriptedResponse response;
    response.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
    response.body = bytes;
    return response;
}

template<typename T>
std::shared_ptr<test::detail::TaskBox<T>> startTask(QCoro::Task<T> task)
{
    auto box = std::make_shared<test::detail::TaskBox<T>>();
    test::detail::captureOutcome(std::move(task), box);
    return box;
}

} // namespace

class TestNetworkImageLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }
    void init();
    void cleanup();

    void loadsThenServesFromMemoryThenFromDisk();
    void sendsNoCredentials();
    void refusesAddressesThatAreNotHttp_data();
    void refusesAddressesThatAreNotHttp();
    void failedDownloadsGiveNoPictureAndAreNotKept_data();
    void failedDownloadsGiveNoPictureAndAreNotKept();
    void redirectsStayOnHttp_data();
    void redirectsStayOnHttp();
    void simultaneousLoadsShareOneDownload();
    void manyAddressesEachLoadedTwiceAtOnce();
    void loaderGoneDuringADownload();
    void hugePicturesAreDecodedToTheirPlace_data();
    void hugePicturesAreDecodedToTheirPlace();

private:
    NetworkImageLoaderOptions options() const;

    std::unique_ptr<test::TemporaryFolder> m_folder;
    std::unique_ptr<LoopbackServer> m_server;
    QByteArray m_png;
};

void TestNetworkImageLoader::init()
{
    m_folder = std::make_unique<test::TemporaryFolder>();
    m_server = std::make_unique<LoopbackServer>();
    m_png = pngOf(QSize(8, 6), Qt::red);
    m_server->setRoute("GET", QStringLiteral("/storage/a.png"), picture(m_png));
}

void TestNetworkImageLoader::cleanup()
{
    test::drainPendingWork();
    m_server.reset();
    m_folder.reset();
}

NetworkImageLoaderOptions TestNetworkImageLoader::options() const
{
    NetworkImageLoaderOptions options;
    options.diskCacheDirectory = m_folder->filePath(QStringLiteral("images"));
    options.maxDownloadBytes = 64 * 1024;
    return options;
}

void TestNetworkImageLoader::loadsThenServesFromMemoryThenFromDisk()
{
    const QUrl address = m_server->url(QStringLiteral("/storage/a.png"));
    {
        NetworkImageLoader loader(nullptr, options());
        QVERIFY(loader.cachedImage(address).isNull());
        const QImage first = test::awaitTask(loader.load(address));
        QCOMPARE(first.size(), QSize(8, 6));
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(loader.cachedImage(address).size(), QSize(8, 6));

        QCOMPARE(test::awaitTask(loader.load(address)).size(), QSize(8, 6));
        QCOMPARE(m_server->requests().size(), 1);

        loader.clearMemoryCache();
        QVERIFY(loader.cachedImage(address).isNull());
        QCOMPARE(test::awaitTask(loader.load(address)).size(), QSize(8, 6));
        QCOMPARE(m_server->requests().size(), 1);
    }
    // A new run finds the picture on disk.
    NetworkImageLoader later(nullptr, options());
    QCOMPARE(test::awaitTask(later.load(address)).size(), QSize(8, 6));
    QCOMPARE(m_server->requests().size(), 1);
}

void TestNetworkImageLoader::sendsNoCredentials()
{
    NetworkImageLoader loader(nullptr, options());
    const QUrl address = m_server->url(QStringLiteral("/storage/a.png"));
    QVERIFY(!test::awaitTask(loader.load(address)).isNull());
    const auto requests = m_server->requests();
    QCOMPARE(requests.size(), 1);
    QVERIFY(!requests.first().hasHeader("Authorization"));
    QVERIFY(!requests.first().hasHeader("Cookie"));
}

void TestNetworkImageLoader::refusesAddressesThatAreNotHttp_data()
{
    QTest::addColumn<QString>("address");
    const QString png = QDir::temp().filePath(QStringLiteral("kelza-local.png"));
    QFile file(png);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pngOf(QSize(2, 2), Qt::blue));
    file.close();
    QTest::newRow("local file") << QUrl::fromLocalFile(png).toString();
    QTest::newRow("data") << QStringLiteral("data:image/png;base64,") +
            QString::fromLatin1(pngOf(QSize(2, 2), Qt::red).toBase64());
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/a.png");
    QTest::newRow("relative") << QStringLiteral("storage/a.png");
    QTest::newRow("empty") << QString();
}

void TestNetworkImageLoader::refusesAddressesThatAreNotHttp()
{
    QFETCH(QString, address);
    NetworkImageLoader loader(nullptr, options());
    QVERIFY(test::awaitTask(loader.load(QUrl(address))).isNull());
    QVERIFY(m_server->requests().isEmpty());
}

void TestNetworkImageLoader::failedDownloadsGiveNoPictureAndAreNotKept_data()
{
    QTest::addColumn<ScriptedResponse>("answer");
    QTest::newRow("not found") << ScriptedResponse::json(404, "{\"message\":\"absent\"}");
    QTest::newRow("server error with a picture") << [] {
        ScriptedResponse answer = picture(pngOf(QSize(2, 2), Qt::red));
        answer.status = 500;
        return answer;
    }();
    QTest::newRow("not a picture") << ScriptedResponse::html(200, "<html>bonjour</html>");
    QTest::newRow("text said to be a picture") << picture("pas une image");
    QTest::newRow("SVG naming a local file") << [] {
        ScriptedResponse answer = picture(test::svgImage());
        answer.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/svg+xml")}};
        return answer;
    }();
    QTest::newRow("over the size limit") << picture(pngOf(QSize(2, 2), Qt::red) + QByteArray(70 * 1024, 'x'));
    QTest::newRow("connection dropped") << ScriptedResponse::dropped();
}

void TestNetworkImageLoader::failedDownloadsGiveNoPictureAndAreNotKept()
{
    QFETCH(ScriptedResponse, answer);
    m_server->setRoute("GET", QStringLiteral("/storage/b.png"), answer);
    const QUrl address = m_server->url(QStringLiteral("/storage/b.png"));
    NetworkImageLoader loader(nullptr, options());
    QVERIFY(test::awaitTask(loader.load(address)).isNull());
    QVERIFY(loader.cachedImage(address).isNull());

    // Nothing was kept: once the server serves the picture, it is downloaded.
    m_server->setRoute("GET", QStringLiteral("/storage/b.png"), picture(m_png));
    m_server->clearRequests();
    QCOMPARE(test::awaitTask(loader.load(address)).size(), QSize(8, 6));
    QCOMPARE(m_server->requestsTo(QStringLiteral("/storage/b.png")).size(), 1);
}

void TestNetworkImageLoader::redirectsStayOnHttp_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("loaded");
    // A location starting with "/" is on the test server.
    QTest::newRow("to another http address") << QStringLiteral("/storage/a.png") << true;
    QTest::newRow("to a local file") << QStringLiteral("file:///etc/hostname") << false;
}

void TestNetworkImageLoader::redirectsStayOnHttp()
{
    QFETCH(QString, location);
    QFETCH(bool, loaded);
    if (location.startsWith(QLatin1Char('/')))
        location = m_server->url(location).toString();
    m_server->setRoute("GET", QStringLiteral("/storage/moved.png"), ScriptedResponse::redirect(302, location.toUtf8()));
    NetworkImageLoader loader(nullptr, options());
    const QImage image = test::awaitTask(loader.load(m_server->url(QStringLiteral("/storage/moved.png"))));
    QCOMPARE(!image.isNull(), loaded);
}

void TestNetworkImageLoader::simultaneousLoadsShareOneDownload()
{
    QNetworkAccessManager manager;
    NetworkImageLoader loader(&manager, options());
    const QUrl address = m_server->url(QStringLiteral("/storage/a.png"));
    auto first = startTask(loader.load(address));
    auto second = startTask(loader.load(address));
    QTRY_VERIFY(first->done && second->done);
    QCOMPARE(first->outcome.get().size(), QSize(8, 6));
    QCOMPARE(second->outcome.get().size(), QSize(8, 6));
    QCOMPARE(m_server->requests().size(), 1);
}

// Several downloads ending in one turn, each with a second caller waiting for it (a list
// showing the same pictures twice).
void TestNetworkImageLoader::manyAddressesEachLoadedTwiceAtOnce()
{
    QNetworkAccessManager manager;
    NetworkImageLoader loader(&manager, options());
    QList<QUrl> addresses;
    for (int i = 0; i < 4; ++i) {
        const QString path = QStringLiteral("/storage/%1.png").arg(i);
        m_server->setRoute("GET", path, picture(pngOf(QSize(8 + i, 6), Qt::red)));
        addresses << m_server->url(path);
    }
    std::vector<decltype(startTask(loader.load(addresses.first())))> loads;
    for (int round = 0; round < 2; ++round) {
        for (const QUrl &address : addresses)
            loads.push_back(startTask(loader.load(address)));
    }
    QTRY_VERIFY(std::all_of(loads.begin(), loads.end(), [](const auto &load) { return load->done; }));
    for (std::size_t i = 0; i < loads.size(); ++i)
        QCOMPARE(loads[i]->outcome.get().size(), QSize(8 + int(i % 4), 6));
    QCOMPARE(m_server->requests().size(), 4);
}

// The loads of a loader destroyed mid-download end with no picture once the event loop
// turns, instead of waiting for ever (their coroutines would leak).
void TestNetworkImageLoader::loaderGoneDuringADownload()
{
    ScriptedResponse slow = picture(m_png);
    slow.delay = std::chrono::seconds(30);
    m_server->setRoute("GET", QStringLiteral("/storage/slow.png"), slow);
    const QUrl address = m_server->url(QStringLiteral("/storage/slow.png"));
    auto loader = std::make_unique<NetworkImageLoader>(nullptr, options());
    const auto first = startTask(loader->load(address));
    const auto second = startTask(loader->load(address));
    QTRY_COMPARE(m_server->requests().size(), 1);

    loader.reset();
    QTRY_VERIFY(first->done && second->done);
    QVERIFY(first->outcome.get().isNull());
    QVERIFY(second->outcome.get().isNull());
}

void TestNetworkImageLoader::hugePicturesAreDecodedToTheirPlace_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    // 49 megapixels of one colour in about 200 kB: 196 MB once decoded at full size.
    QTest::newRow("decompression bomb") << test::decompressionBomb(7000) << QSize(96, 96);
    QTest::newRow("8000 x 6000 photo") << test::encodedImage(test::markedImage(QSize(8000, 6000)), "JPEG", 60)
                                       << QSize(128, 96);
}

// A picture far larger than the avatar showing it costs the client no more than a few
// megabytes however many pixels it holds.
void TestNetworkImageLoader::hugePicturesAreDecodedToTheirPlace()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    m_server->setRoute("GET", QStringLiteral("/storage/huge"), picture(bytes));
    NetworkImageLoaderOptions limits = options();
    limits.maxDownloadBytes = 10 * 1024 * 1024;
    NetworkImageLoader loader(nullptr, limits);

    test::PeakMemory memory;
    const QImage image = test::awaitTask(loader.load(m_server->url(QStringLiteral("/storage/huge")), QSize(96, 96)));
    const qint64 growth = memory.growth();
    QCOMPARE(image.size(), shown);
    QVERIFY2(growth < 50 * 1024 * 1024, QByteArray::number(growth).constData());
}

KELZA_TEST_GUILESS_MAIN(TestNetworkImageLoader)
#include "tst_network_image_loader.moc"
