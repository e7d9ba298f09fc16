/*
 * Checks the decoding of picture bytes into an image of limited size, or into a reason for
 * refusal. Formats are tried through the task returned by decodeImage, while scaling, rotation and
 * size limits go through decodeCovering, which calls decodeImageFrom directly. The sample pictures
 * have corners of known colour, so a result can be checked for orientation as well as size. Two
 * tests also measure memory, because a correct result could still come from decoding the whole
 * picture first.
 */
#include "platform/media/image_decoding.h"
#include "support/peak_memory.h"
#include "support/sample_images.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QTest>

using namespace kelza;
using namespace kelza::media;

// Lets the enum serve as a test data column. The macro has to stand outside any namespace and
// before the first use of the type as a column.
Q_DECLARE_METATYPE(kelza::media::ImageRefusal)

namespace {

// Decodes to the smallest size that still covers the box. The scale is chosen in a callback that
// receives the size of the picture, and the buffer lives on the stack until decoding has returned.
DecodedImage decodeCovering(const QByteArray &bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeImageFrom(buffer, [box](QSize size) { return coverScale(size, box); });
}

} // namespace

class TestImageDecoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptsOnlyKnownPictureFormats_data();
    void acceptsOnlyKnownPictureFormats();
    void scalesDownToCoverTheBoxNeverUp_data();
    void scalesDownToCoverTheBoxNeverUp();
    void turnedPhotoIsScaledThenUpright();
    void refusesTooManyPixelsBeforeDecoding();
};

void TestImageDecoding::acceptsOnlyKnownPictureFormats_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ImageRefusal>("refusal");
    const QImage picture = test::markedImage(QSize(40, 20));
    QTest::newRow("png") << test::encodedImage(picture, "PNG") << ImageRefusal::None;
    QTest::newRow("jpeg") << test::encodedImage(picture, "JPEG") << ImageRefusal::None;
    QTest::newRow("webp") << test::encodedImage(picture, "WEBP") << ImageRefusal::None;
    QTest::newRow("gif") << test::tinyGif() << ImageRefusal::None;
    QTest::newRow("svg, which may name local files") << test::svgImage() << ImageRefusal::UnsupportedFormat;
    // A real picture in a format that is not accepted, which is reported differently from bytes
    // that are no picture at all.
    QTest::newRow("bmp") << test::encodedImage(picture, "BMP") << ImageRefusal::UnsupportedFormat;
    QTest::newRow("text") << QByteArray("ceci n'est pas une image\n") << ImageRefusal::NotAnImage;
    QTest::newRow("nothing") << QByteArray() << ImageRefusal::NotAnImage;
    // The first 60 bytes hold the signature and the header, 33 bytes together, but not the whole
    // picture. The format is recognised and the failure comes later.
    QTest::newRow("png cut short") << test::encodedImage(picture, "PNG").left(60) << ImageRefusal::Unreadable;
}

void TestImageDecoding::acceptsOnlyKnownPictureFormats()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ImageRefusal, refusal);
    const DecodedImage decoded = test::awaitTask(decodeImage(bytes, QSize()));
    QCOMPARE(decoded.refusal, refusal);
    QCOMPARE(decoded.image.isNull(), refusal != ImageRefusal::None);
}

void TestImageDecoding::scalesDownToCoverTheBoxNeverUp_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    QTest::addColumn<bool>("fullSize");
    const QImage wide = test::markedImage(QSize(1200, 600));
    // The larger of the two ratios wins: 100/1200 for the width, 100/600 for the height. One sixth
    // of 1200 × 600 is 200 × 100.
    QTest::newRow("png covering a square")
        << test::encodedImage(wide, "PNG") << QSize(100, 100) << QSize(200, 100) << false;
    QTest::newRow("jpeg covering a strip")
        << test::encodedImage(wide, "JPEG") << QSize(600, 50) << QSize(600, 300) << false;
    QTest::newRow("webp, scaled after decoding")
        << test::encodedImage(wide, "WEBP") << QSize(120, 120) << QSize(240, 120) << false;
    // The width would need a factor of 2, so the picture keeps its size and counts as full size.
    QTest::newRow("box larger than the picture")
        << test::encodedImage(wide, "PNG") << QSize(2400, 100) << QSize(1200, 600) << true;
    QTest::newRow("no box") << test::encodedImage(wide, "PNG") << QSize() << QSize(1200, 600) << true;
}

void TestImageDecoding::scalesDownToCoverTheBoxNeverUp()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    QFETCH(bool, fullSize);
    const DecodedImage decoded = decodeCovering(bytes, box);
    QCOMPARE(decoded.image.size(), expected);
    QCOMPARE(decoded.fullSize, fullSize);
    // Still the same picture: red in its top left corner, blue in the bottom right one.
    QVERIFY(decoded.image.pixelColor(2, 2).red() > 200);
    QVERIFY(decoded.image.pixelColor(expected.width() - 3, expected.height() - 3).blue() > 200);
}

// A phone photo stored sideways with the quarter turn to apply in its EXIF block: decoded
// scaled (a full decode of 8000 × 6000 would pass the reader's memory limit), then upright.
void TestImageDecoding::turnedPhotoIsScaledThenUpright()
{
    const QByteArray photo =
        test::withExifOrientation(test::encodedImage(test::markedImage(QSize(8000, 6000)), "JPEG", 60), 6);
    test::PeakMemory memory;
    const DecodedImage decoded = decodeCovering(photo, QSize(300, 300));
    // Read before the checks below, so that their own allocations do not count.
    const qint64 growth = memory.growth();
    QCOMPARE(decoded.refusal, ImageRefusal::None);
    // Upright, the photo is 6000 × 8000. Covering 300 × 300 takes the larger ratio, 300/6000, so
    // one twentieth gives 300 × 400.
    QCOMPARE(decoded.image.size(), QSize(300, 400));
    // A quarter turn clockwise takes the stored top left corner to the top right.
    QVERIFY(decoded.image.pixelColor(296, 3).red() > 200);
    // The upright top left corner comes from the stored bottom left one. An unturned picture would
    // be red here.
    QVERIFY(decoded.image.pixelColor(3, 3).blue() > 200);
    // At four bytes a pixel a full decode would take 192 MB, far above this bound.
    QVERIFY2(growth < 50 * 1024 * 1024, QByteArray::number(growth).constData());
}

void TestImageDecoding::refusesTooManyPixelsBeforeDecoding()
{
    // 100 megapixels in a few kilobytes: one bit a pixel.
    QImage huge(10000, 10000, QImage::Format_Mono);
    huge.fill(1);
    const QByteArray bytes = test::encodedImage(huge, "PNG");
    // Releases the 12.5 MB of source pixels before the measurement starts.
    huge = QImage();
    test::PeakMemory memory;
    const DecodedImage decoded = decodeCovering(bytes, QSize(64, 64));
    QCOMPARE(decoded.refusal, ImageRefusal::TooLarge);
    QVERIFY(decoded.image.isNull());
    // Even at one bit a pixel the decoded picture takes 12.5 MB, so this bound fails if the pixels
    // are decoded before the refusal.
    QVERIFY2(memory.growth() < 10 * 1024 * 1024, QByteArray::number(memory.growth()).constData());

    // A GIF or WebP reader holds every pixel before scaling: those stop lower.
    const QByteArray webp = test::encodedImage(test::markedImage(QSize(5000, 4000)), "WEBP");
    // 20 megapixels are too many here, although the 48 megapixel JPEG above is accepted: the limit
    // depends on the format.
    QCOMPARE(decodeCovering(webp, QSize(64, 64)).refusal, ImageRefusal::TooLarge);
}

KELZA_TEST_GUILESS_MAIN(TestImageDecoding)
#include "tst_image_decoding.moc"
