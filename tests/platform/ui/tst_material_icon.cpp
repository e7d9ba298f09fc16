#include "kit_theme_fixture.h"

#include "platform/ui/material_icon.h"

#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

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

} // namespace

class TestMaterialIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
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
