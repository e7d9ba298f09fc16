#include "kit_theme_fixture.h"

#include "platform/ui/color_math.h"
#include "platform/ui/link_tile.h"
#include "support/test_main.h"

#include <QImage>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

namespace {

// How many pixels of `image` within the columns [from, to) lie near `color`.
int pixelsNear(const QImage &image, int from, int to, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = qMax(0, from); x < qMin(image.width(), to); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green()) +
                    qAbs(pixel.blue() - color.blue()) <
                30;
        }
    }
    return count;
}

// How many pixels of `image` within the columns [from, to) stand out from `background`.
int inkPixelsInLinkTile(const QImage &image, int from, int to, const QColor &background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = qMax(0, from); x < qMin(image.width(), to); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            count += qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green()) +
                    qAbs(pixel.blue() - background.blue()) >
                150;
        }
    }
    return count;
}

// The tile alone on a page of the theme's surface colour, as in a card.
QImage face(LinkTile &tile, int width)
{
    QWidget page;
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, currentTheme().colorScheme.surface);
    page.setPalette(palette);
    page.setAutoFillBackground(true);
    tile.setParent(&page);
    page.resize(width, tile.sizeHint().height());
    tile.setGeometry(page.rect());
    const QImage image = page.grab().toImage();
    tile.setParent(nullptr);
    return image;
}

} // namespace

class TestLinkTile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cleanup() { testing::useFixtureTheme(); }

    void drawsItsToneFromTheThemeShown_data()
    {
        QTest::addColumn<LinkTile::Tone>("tone");
        QTest::addColumn<Brightness>("brightness");
        QTest::newRow("accent, light") << LinkTile::Tone::Accent << Brightness::Light;
        QTest::newRow("accent, dark") << LinkTile::Tone::Accent << Brightness::Dark;
        QTest::newRow("danger, light") << LinkTile::Tone::Danger << Brightness::Light;
        QTest::newRow("danger, dark") << LinkTile::Tone::Danger << Brightness::Dark;
    }

    void drawsItsToneFromTheThemeShown()
    {
        QFETCH(LinkTile::Tone, tone);
        QFETCH(Brightness, brightness);
        // Built under the light theme: the theme shown when it is painted is the one drawn.
        testing::useFixtureTheme();
        LinkTile tile(QStringLiteral("timeline"), QStringLiteral("Parcours"), tone);
        testing::useFixtureTheme(brightness);
        const ThemeData &theme = currentTheme();
        const QColor accent = tone == LinkTile::Tone::Danger ? theme.colorScheme.error : theme.colorScheme.primary;
        const QColor label = tone == LinkTile::Tone::Danger ? accent : theme.listTile.titleStyle.color;
        const QImage image = face(tile, 320);
        const int badgeEnd = 60, chevronStart = 320 - 40;

        // The glyph in the accent on a square tinted with it.
        const QColor tint = blend(theme.colorScheme.surface, withAlpha(accent, 31));
        QVERIFY2(pixelsNear(image, 0, badgeEnd, tint) > 500, qPrintable(tint.name()));
        QVERIFY(pixelsNear(image, 0, badgeEnd, accent) > 15);
        // The label between the badge and the chevron, the chevron at the end.
        QVERIFY(pixelsNear(image, badgeEnd, chevronStart, label) > 20);
        QVERIFY(inkPixelsInLinkTile(image, chevronStart, 320, theme.colorScheme.surface) > 10);
    }

    void aLongLabelStopsBeforeTheChevron()
    {
        LinkTile longer(QStringLiteral("apps"),
                        QStringLiteral("Activités, terrains, calendrier, compétitions et matchs"));
        LinkTile shorter(QStringLiteral("apps"), QStringLiteral("Activités"));
        const int width = longer.minimumSizeHint().width() + 60;
        QVERIFY(longer.sizeHint().width() > width);
        const QImage cut = face(longer, width);
        QVERIFY(inkPixelsInLinkTile(cut, 60, width - 40, currentTheme().colorScheme.surface) > 20);
        // The end of the row, from just before the chevron, is the same as with a short label.
        const QRect end(width - 34, 0, 34, cut.height());
        QCOMPARE(cut.copy(end), face(shorter, width).copy(end));
    }

    void mouseAndSpaceActivate()
    {
        QWidget page;
        auto *tile =
            new LinkTile(QStringLiteral("settings"), QStringLiteral("Paramètres"), LinkTile::Tone::Accent, &page);
        tile->resize(tile->sizeHint());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy clicked(tile, &QAbstractButton::clicked);
        QTest::mouseClick(tile, Qt::LeftButton);
        tile->setFocus();
        QTest::keyClick(tile, Qt::Key_Space);
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(tile->accessibleName(), QStringLiteral("Paramètres"));
    }
};

KELZA_TEST_MAIN(TestLinkTile)
#include "tst_link_tile.moc"
