#include "shared/widgets/image_picker.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace kelza;

class TestImagePicker : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString imageFile(const QString &name, QSize size, const char *format, bool transparent = false)
    {
        QImage image(size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(transparent ? QColor(0, 0, 0, 0) : QColor(QStringLiteral("#2E90FA")));
        QPainter(&image).fillRect(0, 0, size.width() / 2, size.height() / 2, QColor(QStringLiteral("#16A34A")));
        const QString path = m_dir.filePath(name);
        if (!image.save(path, format))
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void prepares_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<QByteArray>("format");

        QTest::newRow("small png stays its size")
            << imageFile("small.png", {120, 80}, "png", true) << QSize(120, 80) << QByteArray("png");
        QTest::newRow("jpeg") << imageFile("photo.jpg", {640, 480}, "jpg") << QSize(640, 480) << QByteArray("jpeg");
        QTest::newRow("exactly 800 wide stays")
            << imageFile("edge.png", {800, 300}, "png") << QSize(800, 300) << QByteArray("jpeg");
        QTest::newRow("2000 px scaled to 800, aspect kept")
            << imageFile("wide.png", {2000, 1000}, "png") << QSize(800, 400) << QByteArray("jpeg");
        QTest::newRow("tall and wide jpeg scaled")
            << imageFile("big.jpg", {1600, 2400}, "jpg") << QSize(800, 1200) << QByteArray("jpeg");
        QTest::newRow("png under a jpeg name")
            << imageFile("named.jpg", {300, 200}, "png") << QSize(300, 200) << QByteArray("jpeg");
    }

    void prepares()
    {
        QFETCH(QString, source);
        QFETCH(QSize, expected);
        QFETCH(QByteArray, format);

        QString error;
        const std::optional<ui::PickedImage> picked = ui::prepareImage(source, &error);
        QVERIFY2(picked.has_value(), qPrintable(error));
        QCOMPARE(picked->size, expected);
        QVERIFY(picked->filePath != source);
        QImageReader reader(picked->filePath);
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.read().size(), expected);
        QFile::remove(picked->filePath);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("source");
        const QString text = m_dir.filePath(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ceci n'est pas une image\n");
        file.close();
        const QString empty = m_dir.filePath(QStringLiteral("empty.jpg"));
        QFile emptyFile(empty);
        QVERIFY(emptyFile.open(QIODevice::WriteOnly));
        emptyFile.close();
        QTest::newRow("text renamed .png") << text;
        QTest::newRow("empty file") << empty;
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("absent.png"));
    }

    void refuses()
    {
        QFETCH(QString, source);
        QString error;
        QVERIFY(!ui::prepareImage(source, &error).has_value());
        QCOMPARE(error, QStringLiteral("Ce fichier n'est pas une image."));
    }
};

QTEST_MAIN(TestImagePicker)
#include "tst_image_picker.moc"
