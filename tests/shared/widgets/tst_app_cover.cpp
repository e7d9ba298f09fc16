/*
 * Checks the cover widget by rendering it into images and reading single pixels, and by measuring
 * where its overlay lands. Covers without an address show a placeholder and need no loader; the
 * picture test uses a PictureServer for one address that loads and one that fails.
 */
#include "picture_server.h"

#include "core/constants/app_theme.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_cover.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>

using namespace kelza;

namespace {

// Samples close to the bottom edge, where the shade shows: row 157 of a 160-pixel cover.
QColor bottomMiddle(QWidget &widget)
{
    const QImage image = widget.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() - 3);
}

} // namespace

class TestAppCover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void shadeOnlyWithAnOverlay()
    {
        AppCover plain(nullptr, std::nullopt, 160);
        plain.resize(300, 160);
        AppCover shaded(nullptr, std::nullopt, 160, new QWidget);
        shaded.resize(300, 160);
        QVERIFY(!plain.isLoadingPicture());
        // The placeholder is the same under both; only the overlay's shade darkens it.
        const QColor bare = bottomMiddle(plain);
        const QColor dark = bottomMiddle(shaded);
        QVERIFY2(dark.lightness() < bare.lightness(), qPrintable(dark.name() + QLatin1Char(' ') + bare.name()));
        const QImage top = plain.grab().toImage();
        // Near the top the two covers must match, so the shade may not reach that far up.
        QCOMPARE(shaded.grab().toImage().pixelColor(150, 1), top.pixelColor(150, 1));
    }

    void overlaySitsAboveTheBottomEdge()
    {
        // Never deleted here: the cover becomes its parent, as checked below, and deletes it.
        auto *title = new QLabel(QStringLiteral("Coupe"));
        AppCover cover(nullptr, std::nullopt, 160, title);
        cover.resize(300, 160);
        cover.show();
        QCOMPARE(title->parentWidget(), &cover);
        QCOMPARE(title->geometry().left(), 16);
        QCOMPARE(title->geometry().width(), 300 - 32);
        // QRect::bottom() is the last row inside, so 1 is added to get the edge: 160 - 14 = 146.
        QCOMPARE(title->geometry().bottom() + 1, 160 - 14);
    }

    void pictureOrPlaceholder()
    {
        test::PictureServer server;
        AppCover missing(&server.loader(), server.missingUrl(), 120);
        missing.resize(200, 120);
        AppCover found(&server.loader(), server.pictureUrl(), 120);
        found.resize(200, 120);
        QTRY_VERIFY(!missing.isLoadingPicture() && !found.isLoadingPicture());
        QVERIFY(!missing.showsPicture());
        QVERIFY(found.showsPicture());
        // The picture is only 4 by 4 pixels, so magenta at the centre shows that it was scaled up.
        QCOMPARE(found.grab().toImage().pixelColor(100, 60), QColor(Qt::magenta));
        QVERIFY(missing.grab().toImage().pixelColor(100, 110) != QColor(Qt::magenta));
    }
};

KELZA_TEST_MAIN(TestAppCover)
#include "tst_app_cover.moc"
