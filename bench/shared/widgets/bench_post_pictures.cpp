// A news post of 670 pictures from the media host (19,430 characters, as the server accepts)
// opened in the post view, against a bare QTextBrowser that downloads the same pictures the
// view shows from the same loopback server, decodes them and lays the post out once, in the
// same run. The post view shows the first pictures only; the bare side does that same work.
// Each round starts with an empty picture cache on both sides. A side is done when every
// picture it shows is laid out and its event loop ran a further 100 ms. It prints, over the
// rounds, the median and the range of the longest turn of the event loop on each side (goal
// for the post view: at most 100 ms) and their ratio, then the same of the process's CPU time;
// the two sides alternate which goes first.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_post_pictures [rounds]

#include "features/news/presentation/news_html_style.h"
#include "platform/media/network_image_loader.h"
#include "shared/utils/html_sanitizer.h"
#include "shared/widgets/safe_html_view.h"
#include "support/cpu_time.h"
#include "support/loopback_server.h"
#include "support/rounds.h"
#include "support/sample_images.h"
#include "support/screen_complete.h"
#include "support/stall_watch.h"
#include "support/test_environment.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextBrowser>
#include <QTextDocument>

#include <cstdio>
#include <memory>

using namespace kelza;

namespace {

constexpr int kPictures = 670;
constexpr int kColumnWidth = 720;

QString pictureName(int index)
{
    return QStringLiteral("news/foto-%1.png").arg(index, 3, 10, QLatin1Char('0'));
}

QString postHtml()
{
    QString html;
    for (int i = 0; i < kPictures; ++i)
        html += QStringLiteral("<img src=\"%1\">").arg(pictureName(i));
    return html;
}

void serve(test::LoopbackServer &server)
{
    test::ScriptedResponse picture;
    picture.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
    picture.body = test::encodedImage(test::markedImage(QSize(640, 360)), "PNG");
    for (int i = 0; i < kPictures; ++i)
        server.setRoute("GET", QStringLiteral("/storage/") + pictureName(i), picture);
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Turns
{
    double longestMs = 0;
    double cpuMs = 0;
};

// The post view over a loader with an empty cache.
Turns openInThePostView(const QString &mediaBase, const QString &post)
{
    test::TemporaryFolder folder;
    media::NetworkImageLoaderOptions options;
    options.diskCacheDirectory = folder.filePath(QStringLiteral("images"));
    media::NetworkImageLoader loader(nullptr, options);
    SafeHtmlView view(&loader, &newsHtmlStyle, SafeHtmlView::Sizing::FitsContent, nullptr, mediaBase);
    view.resize(kColumnWidth, 600);
    view.show();
    bench::StallWatch stalls;
    const double cpuBefore = bench::cpuMs();
    stalls.start();
    view.setPostHtml(post);
    const bool complete = bench::completeScreen(
        view,
        [&view] {
            const QSet<QUrl> &asked = view.requestedPictures();
            return !asked.isEmpty() && std::all_of(asked.begin(), asked.end(), [&view](const QUrl &address) {
                return view.loadResource(QTextDocument::ImageResource, address).isValid();
            });
        },
        false);
    settle(100);
    const Turns turns{double(stalls.stop()), bench::cpuMs() - cpuBefore};
    if (!complete)
        std::fprintf(stderr, "the post view did not show its pictures\n");
    return turns;
}

// The bare side: the pictures the post view shows, downloaded, decoded and laid out once.
Turns openInABareBrowser(const QString &shownHtml, const QList<QUrl> &pictures)
{
    QNetworkAccessManager network;
    QTextBrowser browser;
    browser.resize(kColumnWidth, 600);
    browser.show();
    bench::StallWatch stalls;
    const double cpuBefore = bench::cpuMs();
    stalls.start();
    int arrived = 0;
    for (const QUrl &address : pictures) {
        QNetworkReply *reply = network.get(QNetworkRequest(address));
        QObject::connect(reply, &QNetworkReply::finished, &browser, [&browser, &arrived, reply, address] {
            QImage image;
            image.loadFromData(reply->readAll());
            reply->deleteLater();
            browser.document()->addResource(QTextDocument::ImageResource, address,
                                            image.scaledToWidth(qMin(image.width(), kColumnWidth)));
            ++arrived;
        });
    }
    bench::completeScreen(
        browser, [&] { return arrived == pictures.size(); }, false);
    browser.setHtml(shownHtml);
    settle(100);
    return Turns{double(stalls.stop()), bench::cpuMs() - cpuBefore};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::prepareTestEnvironment();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    test::LoopbackServer server;
    serve(server);
    const QString mediaBase = server.baseUrl().toString();
    const QString post = postHtml();
    QList<QUrl> shown;
    const QString shownHtml = sanitizeHtml(post, [&shown, onHost = mediaHostPictures(mediaBase)](const QString &src) {
        std::optional<QUrl> address = onHost(src);
        if (address)
            shown.append(*address);
        return address;
    });
    std::printf("post of %d pictures, %lld characters; %lld shown\n", kPictures, qlonglong(post.size()),
                qlonglong(shown.size()));

    bench::Rounds longest;
    bench::Rounds cpu;
    for (int round = 0; round < rounds; ++round) {
        Turns view;
        Turns bare;
        longest.round([&] { return (view = openInThePostView(mediaBase, post)).longestMs; },
                      [&] { return (bare = openInABareBrowser(shownHtml, shown)).longestMs; });
        cpu.add(view.cpuMs, bare.cpuMs);
    }
    longest.print("longest turn (goal: post view at most 100 ms)", "post view", "bare browser");
    cpu.print("CPU time", "post view", "bare browser");
    return 0;
}
