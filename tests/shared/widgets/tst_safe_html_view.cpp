#include "core/constants/app_theme.h"
#include "features/news/presentation/news_html_style.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/safe_html_view.h"
#include "support/loopback_server.h"
#include "support/sample_images.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Records the addresses the system would have been asked to open.
class OpenedLinks : public QObject
{
    Q_OBJECT

public:
    OpenedLinks()
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~OpenedLinks() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

ScriptedResponse pngResponse(const QImage &image)
{
    ScriptedResponse picture;
    picture.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/png")});
    picture.body = test::encodedImage(image, "PNG");
    return picture;
}

// The media host (a loopback server with one large picture), another host, and a loader
// of their pictures over a temporary cache folder.
struct PostViewFixture
{
    PostViewFixture()
        : loader(nullptr, loaderOptions(folder))
    {
        mediaHost.setRoute("GET", QStringLiteral("/storage/news/big.png"),
                           pngResponse(test::markedImage(QSize(900, 300))));
        otherHost.setRoute("GET", QStringLiteral("/storage/news/big.png"),
                           pngResponse(test::markedImage(QSize(900, 300))));
    }

    static media::NetworkImageLoaderOptions loaderOptions(const test::TemporaryFolder &folder)
    {
        media::NetworkImageLoaderOptions options;
        options.diskCacheDirectory = folder.filePath(QStringLiteral("images"));
        return options;
    }

    QString mediaBase() const { return mediaHost.baseUrl().toString(); }
    QString otherBase() const { return otherHost.baseUrl().toString(); }

    std::unique_ptr<SafeHtmlView> view(SafeHtmlView::Sizing sizing, int width = 320)
    {
        auto shown = std::make_unique<SafeHtmlView>(&loader, &newsHtmlStyle, sizing, nullptr, mediaBase());
        shown->resize(width, 400);
        shown->show();
        return shown;
    }

    test::TemporaryFolder folder;
    test::LoopbackServer mediaHost;
    test::LoopbackServer otherHost;
    media::NetworkImageLoader loader;
};

// The first fragment of the document that holds `text`.
QTextCharFormat formatOf(QTextDocument *document, const QString &text)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
        }
    }
    return {};
}

QTextBlock blockOf(QTextDocument *document, const QString &text)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block;
    }
    return {};
}

const QString kPostWithPicture =
    QStringLiteral("<p>Avant</p><p><img src=\"news/big.png\" alt=\"affiche\"></p><p>Après</p>");

// Whether `view` lays out the post's picture: the 900 × 300 picture, scaled into a
// 320-pixel column, makes the post about 106 pixels higher than without it.
bool showsThePicture(SafeHtmlView &view, const QString &mediaBase)
{
    SafeHtmlView withoutPictures(nullptr, &newsHtmlStyle, SafeHtmlView::Sizing::FitsContent, nullptr, mediaBase);
    withoutPictures.resize(view.size());
    withoutPictures.setPostHtml(kPostWithPicture);
    return view.document()->size().height() > withoutPictures.document()->size().height() + 90;
}

} // namespace

class TestSafeHtmlView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    // Whatever a post names, only the media host is asked for pictures.
    void hostilePostLoadsFromTheMediaHostOnly()
    {
        PostViewFixture f;
        const QString post =
            QStringLiteral(
                "<p>Début</p><img src=\"news/big.png\" alt=\"permise\">"
                "<img src=\"%1/storage/news/big.png\" alt=\"autre hôte\">"
                "<img src=\"file:///dev/zero\" alt=\"fichier\"><img src=\"qrc:/assets/x.png\" alt=\"ressource\">"
                "<img src=\"data:image/png;base64,iVBORw0KGgo=\" alt=\"données\">"
                "<link rel=stylesheet href=\"%1/x.css\"><style>@import url(%1/y.css);</style>"
                "<iframe src=\"%1/frame\"></iframe><p style=\"background-image: url(%1/z.png)\">Fin</p>")
                .arg(f.otherBase());
        auto view = f.view(SafeHtmlView::Sizing::Scrolls);
        view->setPostHtml(post);
        const QUrl allowed(f.mediaBase() + QStringLiteral("/storage/news/big.png"));
        QTRY_COMPARE(f.mediaHost.requests().size(), 1);
        QCOMPARE(f.mediaHost.requests().first().path, QStringLiteral("/storage/news/big.png"));
        QTRY_VERIFY(!view->document()->resource(QTextDocument::ImageResource, allowed).isNull() ||
                    view->loadResource(QTextDocument::ImageResource, allowed).isValid());
        QCOMPARE(view->requestedPictures(), QSet<QUrl>{allowed});
        QTest::qWait(50);
        QCOMPARE(f.otherHost.requests().size(), 0);
        const QString text = view->toPlainText();
        for (const char *alt : {"autre hôte", "fichier", "ressource", "données"})
            QVERIFY2(text.contains(QString::fromUtf8(alt)), alt);
        QVERIFY(!text.contains(QStringLiteral("@import")));
        QVERIFY(text.contains(QStringLiteral("Fin")));
    }

    void resourcesOutsideTheLoadedPicturesAreNeverRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QUrl>("address");
        QTest::newRow("local file") << int(QTextDocument::ImageResource)
                                    << QUrl(QStringLiteral("file:///etc/hostname"));
        QTest::newRow("bundled") << int(QTextDocument::ImageResource)
                                 << QUrl(QStringLiteral("qrc:/assets/branding/logo_full_transparent.png"));
        QTest::newRow("style sheet") << int(QTextDocument::StyleSheetResource)
                                     << QUrl(QStringLiteral("file:///etc/hostname"));
        QTest::newRow("relative") << int(QTextDocument::ImageResource) << QUrl(QStringLiteral("hostname"));
    }
    void resourcesOutsideTheLoadedPicturesAreNeverRead()
    {
        QFETCH(int, type);
        QFETCH(QUrl, address);
        PostViewFixture f;
        auto view = f.view(SafeHtmlView::Sizing::Scrolls);
        view->setPostHtml(QStringLiteral("<p>t</p>"));
        QVERIFY(view->loadResource(type, address).isNull());
        QVERIFY(view->document()->resource(type, address).isNull());
        QVERIFY(view->requestedPictures().isEmpty());
    }

    // A click on a link neither moves the view nor opens the system browser.
    void linksDoNothingWhenClicked_data()
    {
        QTest::addColumn<QString>("href");
        QTest::newRow("web") << "https://kelza.test/page";
        QTest::newRow("mail") << "mailto:club@kelza.test";
        QTest::newRow("script") << "javascript:alert(1)";
        QTest::newRow("file") << "file:///etc/passwd";
    }
    void linksDoNothingWhenClicked()
    {
        QFETCH(QString, href);
        PostViewFixture f;
        OpenedLinks links;
        auto view = f.view(SafeHtmlView::Sizing::Scrolls);
        view->setPostHtml(QStringLiteral("<p><a href=\"%1\">cliquez ici pour voir</a></p>").arg(href));
        QTextCursor cursor(view->document());
        cursor.setPosition(3);
        const QPoint inLink = view->cursorRect(cursor).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, inLink);
        QTest::keyClick(view.get(), Qt::Key_Tab);
        QTest::keyClick(view.get(), Qt::Key_Return);
        QTest::qWait(20);
        QVERIFY(links.opened.isEmpty());
        QVERIFY(view->source().isEmpty());
        QVERIFY(!view->isBackwardAvailable());
        QVERIFY(view->toPlainText().contains(QStringLiteral("cliquez ici")));
    }

    void styledTagsTakeTheirFormat()
    {
        PostViewFixture f;
        auto view = f.view(SafeHtmlView::Sizing::FitsContent);
        view->setPostHtml(QStringLiteral("<h1>Un</h1><h2>Deux</h2><h3>Trois</h3><p>Corps <strong>fort</strong> "
                                         "<a href=\"https://kelza.test\">lien</a></p>"));
        QTextDocument *document = view->document();
        const QColor navy = AppColors::navy;
        const QList<std::tuple<QString, int, int>> sizes{{QStringLiteral("Un"), 22, 800},
                                                         {QStringLiteral("Deux"), 19, 700},
                                                         {QStringLiteral("Trois"), 17, 700},
                                                         {QStringLiteral("Corps"), 15, 400},
                                                         {QStringLiteral("fort"), 15, 700}};
        for (const auto &[text, size, weight] : sizes) {
            const QTextCharFormat format = formatOf(document, text);
            QCOMPARE(format.font().pixelSize(), size);
            QCOMPARE(format.fontWeight(), weight);
            QCOMPARE(format.foreground().color(), navy);
        }
        const QTextCharFormat link = formatOf(document, QStringLiteral("lien"));
        QCOMPARE(link.foreground().color(), AppColors::primary);
        QVERIFY(link.fontUnderline());
        QCOMPARE(blockOf(document, QStringLiteral("Un")).blockFormat().bottomMargin(), 8.0);
        QCOMPARE(blockOf(document, QStringLiteral("Deux")).blockFormat().bottomMargin(), 6.0);
        QCOMPARE(blockOf(document, QStringLiteral("Corps")).blockFormat().bottomMargin(), 8.0);
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QCOMPARE(block.blockFormat().lineHeight(), 150.0);
            QCOMPARE(block.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        }
    }

    // The body reads on the page in both themes, also after a switch.
    void bodyContrastsInBothThemes()
    {
        PostViewFixture f;
        auto view = f.view(SafeHtmlView::Sizing::FitsContent);
        view->setPostHtml(QStringLiteral("<p>Corps <strong>fort</strong></p><h2>Titre</h2>"));
        for (const ui::ThemeData &theme : {AppTheme::darkTheme(), AppTheme::lightTheme()}) {
            ui::ThemeManager().setTheme(theme, ui::ThemeManager::Transition::Immediate);
            QTRY_COMPARE(formatOf(view->document(), QStringLiteral("Corps")).foreground().color(),
                         theme.colorScheme.onSurface);
            for (const QString &text : {QStringLiteral("Corps"), QStringLiteral("fort"), QStringLiteral("Titre")}) {
                const QColor color = formatOf(view->document(), text).foreground().color();
                QCOMPARE(color, theme.colorScheme.onSurface);
                QVERIFY2(ui::contrastRatio(color, theme.colorScheme.surface) >= 4.5, qPrintable(text));
                QVERIFY2(ui::contrastRatio(color, theme.scaffoldBackground) >= 4.5, qPrintable(text));
            }
        }
    }

    void fitsItsContentOrScrolls()
    {
        PostViewFixture f;
        const QString longPost = QStringLiteral("<p>%1</p>").arg(QString(QStringLiteral("mot ")).repeated(400));
        auto column = f.view(SafeHtmlView::Sizing::FitsContent);
        column->setPostHtml(longPost);
        QTRY_COMPARE(column->height(), qCeil(column->document()->size().height()));
        QVERIFY(column->height() > 400);
        QCOMPARE(column->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        auto preview = f.view(SafeHtmlView::Sizing::Scrolls);
        preview->setPostHtml(longPost);
        QCOMPARE(preview->height(), 400);
        QTRY_VERIFY(preview->verticalScrollBar()->maximum() > 0);
    }

    // A picture the loader already holds (one the feed or another post loaded) is in the
    // post as soon as it shows, and nothing is asked of the media host again.
    void pictureAlreadyInMemoryShowsWithThePost()
    {
        PostViewFixture f;
        const QUrl address(f.mediaBase() + QStringLiteral("/storage/news/big.png"));
        QVERIFY(!test::awaitTask(f.loader.load(address)).isNull());
        auto view = f.view(SafeHtmlView::Sizing::FitsContent);
        view->setPostHtml(kPostWithPicture);
        QVERIFY(showsThePicture(*view, f.mediaBase()));
        QCoreApplication::processEvents();
        QVERIFY(view->toPlainText().contains(QStringLiteral("Après")));
        QCOMPARE(f.mediaHost.requests().size(), 1);
    }

    // The same post opened twice in a row: the second time its picture comes from memory.
    void samePostOpenedTwiceShowsItsPictureBothTimes()
    {
        PostViewFixture f;
        for (int opening = 0; opening < 2; ++opening) {
            auto view = f.view(SafeHtmlView::Sizing::FitsContent);
            view->setPostHtml(kPostWithPicture);
            QTRY_VERIFY(showsThePicture(*view, f.mediaBase()));
        }
        QCOMPARE(f.mediaHost.requests().size(), 1);
    }

    // However often pictures arrive, a theme changes or the width changes within one turn,
    // the post is laid out again once, on the next turn.
    void changesOfOneTurnRenderOnce()
    {
        PostViewFixture f;
        auto view = f.view(SafeHtmlView::Sizing::FitsContent);
        view->setPostHtml(kPostWithPicture);
        QTRY_VERIFY(showsThePicture(*view, f.mediaBase()));
        QCoreApplication::processEvents();
        QSignalSpy changes(view->document(), &QTextDocument::contentsChange);
        view->setPostHtml(kPostWithPicture);
        const qsizetype changesOfOneRender = changes.size();
        QVERIFY(changesOfOneRender > 0);
        changes.clear();

        ui::ThemeManager().setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
        view->resize(500, 400);
        view->resize(400, 400);
        QCOMPARE(changes.size(), 0);
        QTRY_COMPARE(changes.size(), changesOfOneRender);
        QTest::qWait(20);
        QCOMPARE(changes.size(), changesOfOneRender);
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    // Under a picture comes the space that comes under a line of text, not a blank band of half
    // the picture's height, whether the picture is alone in its paragraph or after words.
    void noBlankBandUnderAPicture_data()
    {
        QTest::addColumn<QString>("paragraph");
        QTest::newRow("alone") << QStringLiteral("<p><img src=\"/storage/news/big.png\" alt=\"a\"></p>");
        QTest::newRow("after words") << QStringLiteral("<p>Affiche <img src=\"/storage/news/big.png\" alt=\"a\"></p>");
    }

    void noBlankBandUnderAPicture()
    {
        QFETCH(QString, paragraph);
        PostViewFixture f;
        auto view = f.view(SafeHtmlView::Sizing::FitsContent, 600);
        view->setPostHtml(QStringLiteral("<p>Un</p><p>Deux</p>") + paragraph + QStringLiteral("<p>Trois</p>"));
        const QUrl address(f.mediaBase() + QStringLiteral("/storage/news/big.png"));
        QTRY_VERIFY(view->loadResource(QTextDocument::ImageResource, address).isValid());
        const int pictureHeight = view->loadResource(QTextDocument::ImageResource, address).value<QImage>().height();
        QCOMPARE(pictureHeight, 200);
        QTextDocument *document = view->document();
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        const QTextBlock one = blockOf(document, QStringLiteral("Un"));
        const QTextBlock two = blockOf(document, QStringLiteral("Deux"));
        const QTextBlock picture = two.next();
        const QTextBlock three = blockOf(document, QStringLiteral("Trois"));
        const auto top = [layout](const QTextBlock &block) { return layout->blockBoundingRect(block).top(); };
        // The picture stands on the last line of its paragraph.
        QTRY_VERIFY(picture.layout()->lineCount() > 0 &&
                    picture.layout()->lineAt(picture.layout()->lineCount() - 1).height() >= pictureHeight);
        const QTextLine pictureLine = picture.layout()->lineAt(picture.layout()->lineCount() - 1);
        const qreal underText = top(two) - top(one) - one.layout()->lineAt(0).height();
        const qreal underPicture = top(three) - top(picture) - pictureLine.y() - pictureHeight;
        QVERIFY2(underPicture <= underText + 1,
                 qPrintable(QStringLiteral("%1 under the picture, %2 under a line").arg(underPicture).arg(underText)));
        // Lines of text keep their proportional height.
        QCOMPARE(three.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
        QTRY_COMPARE(view->height(), qCeil(document->size().height()));
    }

    void picturesAreScaledToTheColumn()
    {
        PostViewFixture f;
        auto view = f.view(SafeHtmlView::Sizing::FitsContent, 300);
        view->setPostHtml(QStringLiteral("<p><img src=\"/storage/news/big.png\" alt=\"a\"></p>"));
        const QUrl address(f.mediaBase() + QStringLiteral("/storage/news/big.png"));
        QTRY_VERIFY(view->loadResource(QTextDocument::ImageResource, address).isValid());
        const QImage shown = view->loadResource(QTextDocument::ImageResource, address).value<QImage>();
        QVERIFY(shown.width() <= 300);
        QTRY_VERIFY(view->height() >= shown.height());
        view->resize(600, 400);
        QTRY_COMPARE(view->loadResource(QTextDocument::ImageResource, address).value<QImage>().width(), 600);
    }
};

KELZA_TEST_MAIN(TestSafeHtmlView)
#include "tst_safe_html_view.moc"
