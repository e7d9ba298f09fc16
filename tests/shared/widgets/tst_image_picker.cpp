#include "shared/widgets/image_picker.h"
#include "support/peak_memory.h"
#include "support/sample_images.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kelza;

namespace {

std::optional<QString> refusalOf(const QString &source)
{
    try {
        ui::prepareImage(source);
    } catch (const ui::ImageRefused &refused) {
        return refused.message();
    }
    return std::nullopt;
}

QCoro::Task<std::optional<ui::PickedImage>> preparedOrNone(QString source)
{
    try {
        co_return co_await ui::prepareImageInBackground(std::move(source));
    } catch (const ui::ImageRefused &) {
        co_return std::nullopt;
    }
}

} // namespace

class TestImagePicker : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_preparedDir;

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QString imageFile(const QString &name, QSize size, const char *format, bool transparent = false)
    {
        QImage image = test::markedImage(size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        if (transparent)
            image.setPixelColor(size.width() - 1, size.height() - 1, QColor(0, 0, 0, 0));
        return file(name, test::encodedImage(image, format));
    }

private Q_SLOTS:
    // Prepared copies go to a folder of this test's own, to count them.
    void initTestCase() { qputenv("TMPDIR", QFile::encodeName(m_preparedDir.path())); }

    void prepares_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QByteArray>("format");

        QTest::newRow("small png with transparency stays its size, as a png")
            << imageFile("small.png", {120, 80}, "png", true) << 800 << QSize(120, 80) << QByteArray("png");
        QTest::newRow("jpeg") << imageFile("photo.jpg", {640, 480}, "jpg") << 800 << QSize(640, 480)
                              << QByteArray("jpeg");
        QTest::newRow("exactly 800 wide stays")
            << imageFile("edge.png", {800, 300}, "png") << 800 << QSize(800, 300) << QByteArray("jpeg");
        QTest::newRow("2000 px scaled to 800, aspect kept")
            << imageFile("wide.png", {2000, 1000}, "png") << 800 << QSize(800, 400) << QByteArray("jpeg");
        QTest::newRow("tall and wide jpeg scaled")
            << imageFile("big.jpg", {1600, 2400}, "jpg") << 800 << QSize(800, 1200) << QByteArray("jpeg");
        QTest::newRow("another width") << imageFile("large.jpg", {4000, 3000}, "jpg") << 1920 << QSize(1920, 1440)
                                       << QByteArray("jpeg");
        QTest::newRow("png under a jpeg name")
            << imageFile("named.jpg", {300, 200}, "png") << 800 << QSize(300, 200) << QByteArray("jpeg");
        QTest::newRow("webp") << imageFile("photo.webp", {1000, 500}, "webp") << 800 << QSize(800, 400)
                              << QByteArray("jpeg");
        QTest::newRow("gif") << file("dot.gif", test::tinyGif()) << 800 << QSize(1, 1) << QByteArray("png");
    }

    void prepares()
    {
        QFETCH(QString, source);
        QFETCH(int, maxWidth);
        QFETCH(QSize, expected);
        QFETCH(QByteArray, format);

        QString prepared;
        {
            const ui::PickedImage picked = ui::prepareImage(source, {.maxWidth = maxWidth});
            prepared = picked.filePath();
            QCOMPARE(picked.size(), expected);
            QVERIFY(prepared != source);
            // Announced under the picked file's own name.
            QCOMPARE(picked.fileName(), QFileInfo(source).fileName());
            QImageReader reader(prepared);
            reader.setDecideFormatFromContent(true);
            QCOMPARE(reader.format(), format);
            QCOMPARE(reader.read().size(), expected);
        }
        // The copy goes with the last handle; the chosen file stays.
        QVERIFY(!QFile::exists(prepared));
        QVERIFY(QFile::exists(source));
    }

    // Prepared off the UI thread, the copy still goes with the last handle, before anything
    // else runs (a process that ends right after leaves nothing behind).
    void backgroundCopyGoesWithTheLastHandle()
    {
        const QString source = imageFile(QStringLiteral("background.png"), {40, 30}, "PNG");
        std::optional<ui::PickedImage> picked = test::awaitTask(preparedOrNone(source));
        QVERIFY(picked);
        const QString prepared = picked->filePath();
        QVERIFY(QFile::exists(prepared));
        picked.reset();
        QVERIFY(!QFile::exists(prepared));
        QVERIFY(QDir(m_preparedDir.path()).isEmpty());
    }

    void qualityIsAParameter()
    {
        const QString source = file("noise.png", test::encodedImage(test::markedImage({900, 900}), "PNG"));
        const ui::PickedImage fine = ui::prepareImage(source, {.quality = 95});
        const ui::PickedImage coarse = ui::prepareImage(source, {.quality = 20});
        QVERIFY(QFile(coarse.filePath()).size() < QFile(fine.filePath()).size());
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("message");
        const QString notImage = QStringLiteral("Ce fichier n'est pas une image.");
        QTest::newRow("text renamed .png") << file("notes.png", "ceci n'est pas une image\n") << notImage;
        QTest::newRow("empty file") << file("empty.jpg", {}) << notImage;
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("absent.png")) << notImage;
        QTest::newRow("svg") << file("drawing.svg", test::svgImage())
                             << QStringLiteral("Ce format d'image n'est pas accepté (PNG, JPEG, GIF ou WebP).");
        QTest::newRow("bmp") << imageFile("old.bmp", {20, 20}, "bmp")
                             << QStringLiteral("Ce format d'image n'est pas accepté (PNG, JPEG, GIF ou WebP).");
        QImage huge(9000, 9000, QImage::Format_Mono);
        huge.fill(0);
        QTest::newRow("81 megapixels") << file("huge.png", test::encodedImage(huge, "PNG"))
                                       << QStringLiteral("Cette image est trop grande.");
    }

    void refuses()
    {
        QFETCH(QString, source);
        QFETCH(QString, message);
        QCOMPARE(refusalOf(source), std::optional(message));
        QVERIFY(QDir(m_preparedDir.path()).isEmpty());
    }

    // A phone photo stored sideways: accepted, scaled and upright, prepared off the UI
    // thread without holding its full size.
    void turnedPhotoIsAcceptedUpright()
    {
        const QString source = file(
            "phone.jpg", test::withExifOrientation(test::encodedImage(test::markedImage({8000, 6000}), "JPEG", 60), 6));
        test::PeakMemory memory;
        const std::optional<ui::PickedImage> picked = test::awaitTask(preparedOrNone(source));
        QVERIFY(picked);
        QVERIFY2(memory.growth() < 50 * 1024 * 1024, QByteArray::number(memory.growth()).constData());
        QCOMPARE(picked->size(), QSize(800, 1067));
        const QImage image(picked->filePath());
        QCOMPARE(image.size(), QSize(800, 1067));
        QVERIFY(image.pixelColor(795, 5).red() > 200);
        QVERIFY(image.pixelColor(5, 5).blue() > 200);
    }
};

KELZA_TEST_MAIN(TestImagePicker)
#include "tst_image_picker.moc"
