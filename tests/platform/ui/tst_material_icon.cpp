#include "kit_theme_fixture.h"

#include "platform/system/fonts.h"
#include "platform/ui/icon_ligatures.h"
#include "platform/ui/material_icon.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QStandardPaths>
#include <QTest>
#include <QTextLayout>

using namespace kelza::ui;

namespace {

// The pixels a glyph inks in a 48-pixel square: their count and bounding box.
struct Ink
{
    int count = 0;
    QRect box;
};

Ink inkOf(const QString &name)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintMaterialIcon(painter, QRectF(0, 0, 48, 48), name, Qt::black);
    }
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                ++ink.count;
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

QImage iconImage(const QString &name, const QRectF &rect)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintMaterialIcon(painter, rect, name, Qt::black);
    return image;
}

// The name written in the icon font, 24 pixels high, centred in `rect` scaled to its square:
// the font's ligature turns it into the icon.
QImage nameAsText(const QString &name, const QRectF &rect)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const qreal size = qFloor(qMin(rect.width(), rect.height()));
    painter.translate(rect.center());
    painter.scale(size / 24, size / 24);
    painter.setFont(materialIconFont(24));
    painter.setPen(Qt::black);
    const qreal scale = 24 / size;
    painter.drawText(
        QRectF(-rect.width() * scale / 2, -rect.height() * scale / 2, rect.width() * scale, rect.height() * scale),
        Qt::AlignCenter, name);
    return image;
}

// The outline of the name written in the icon font, centred by its text box in `rect`'s square.
QImage nameAsOutline(const QString &name, const QRectF &rect)
{
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = materialIconFont(24);
    const QFontMetricsF metrics(font);
    QPainterPath path;
    path.addText(0, 0, font, name);
    const qreal size = qFloor(qMin(rect.width(), rect.height()));
    const QRectF box(0, -metrics.ascent(), metrics.horizontalAdvance(name), metrics.height());
    const QTransform place = QTransform::fromTranslate(-box.center().x(), -box.center().y()) *
        QTransform::fromScale(size / 24, size / 24) * QTransform::fromTranslate(rect.center().x(), rect.center().y());
    const qreal width = qMax(1.0, qMin(rect.width(), rect.height()) / 18.0);
    painter.strokePath(place.map(path), QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return image;
}

// The glyph the font's shaping gives `name`.
quint32 shapedGlyph(const QString &name)
{
    QTextLayout layout(name, materialIconFont(24));
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 && runs.first().glyphIndexes().size() == 1 ? runs.first().glyphIndexes().first() : 0;
}

const QStringList someIcons{QStringLiteral("home"),           QStringLiteral("search"),
                            QStringLiteral("lock_outline"),   QStringLiteral("alternate_email"),
                            QStringLiteral("sports_soccer"),  QStringLiteral("groups"),
                            QStringLiteral("visibility_off"), QStringLiteral("settings"),
                            QStringLiteral("chevron_right"),  QStringLiteral("cloud_off")};

} // namespace

class TestMaterialIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
        // The family drawn as text is then the same file the glyphs are read from.
        QCOMPARE(kelza::fonts::registerApplicationFonts(), QStringList());
    }

    void ligaturesGiveTheGlyphShapingGives()
    {
        const IconLigatures ligatures(QRawFont(kelza::fonts::iconFontFile(), 24));
        for (const QString &name : someIcons) {
            const quint32 shaped = shapedGlyph(name);
            QVERIFY2(shaped != 0, qPrintable(name));
            QCOMPARE(ligatures.glyphFor(name), std::optional<quint32>(shaped));
        }
        for (const char *none : {"hom", "homes", "no_such_icon", "", "é"})
            QCOMPARE(ligatures.glyphFor(QString::fromUtf8(none)), std::nullopt);
    }

    void iconsLookAsTheirNamesWrittenInTheFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRectF>("rect");
        for (const QRectF &rect : {QRectF(0, 0, 48, 48), QRectF(4, 6, 18, 18), QRectF(2.5, 3, 20, 26),
                                   QRectF(10, 10, 24, 24), QRectF(0, 8, 40, 30)}) {
            for (const QString &name : someIcons) {
                QTest::addRow("%s %gx%g at %g,%g", qPrintable(name), rect.width(), rect.height(), rect.x(), rect.y())
                    << name << rect;
            }
        }
        QTest::addRow("no ligature") << QStringLiteral("no_such_icon") << QRectF(0, 0, 48, 48);
    }

    void iconsLookAsTheirNamesWrittenInTheFont()
    {
        QFETCH(QString, name);
        QFETCH(QRectF, rect);
        QCOMPARE(iconImage(name, rect), nameAsText(name, rect));
        QCOMPARE(iconImage(name + QStringLiteral("_outlined"), rect), nameAsOutline(name, rect));
    }

    void outlinedNamesDrawTheFilledGlyphsOutline_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("home") << QStringLiteral("home");
        QTest::newRow("groups") << QStringLiteral("groups");
        QTest::newRow("settings") << QStringLiteral("settings");
    }
    void outlinedNamesDrawTheFilledGlyphsOutline()
    {
        QFETCH(QString, base);
        const Ink filled = inkOf(base);
        const Ink outlined = inkOf(base + QStringLiteral("_outlined"));
        QVERIFY(filled.count > 100);
        QVERIFY(outlined.count > 20);
        // Where the filled glyph is, give or take the stroke: not the name spelt out.
        const QMargins gap(outlined.box.left() - filled.box.left(), outlined.box.top() - filled.box.top(),
                           filled.box.right() - outlined.box.right(), filled.box.bottom() - outlined.box.bottom());
        for (int side : {gap.left(), gap.top(), gap.right(), gap.bottom()})
            QVERIFY2(qAbs(side) <= 3, qPrintable(QStringLiteral("%1 %2").arg(side).arg(base)));
    }
};

QTEST_MAIN(TestMaterialIcon)
#include "tst_material_icon.moc"
