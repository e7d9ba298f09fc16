/*
 * Checks the avatar widget and the colours derived from a name. One group of tests drives
 * AppAvatar through its states, blank address, failed load and loaded picture, using a
 * PictureServer created before the avatars so that it outlives them. The other group follows a
 * name to its palette entry and checks that the entry is the same across processes, spellings and
 * the table column, and how the dark theme alters it. The light theme set in initTestCase is the
 * base for the fixed colours.
 */
#include "avatar_palette_indexes.h"
#include "picture_server.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/table_cells.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QDir>
#include <QProcess>
#include <QTest>

using namespace kelza;

class TestAppAvatar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        // Applied without a transition, so no test reads colours halfway through a change.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void blankAddressShowsTheInitialsAtOnce_data()
    {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::newRow("none") << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("   "));
    }

    void blankAddressShowsTheInitialsAtOnce()
    {
        QFETCH(std::optional<QString>, url);
        test::PictureServer server;
        AppAvatar avatar(&server.loader(), url, QStringLiteral("  jean  paul dupont "), 48);
        // Checked right after construction with no event loop in between: a blank address must
        // never start a load.
        QVERIFY(!avatar.isLoadingPicture());
        QVERIFY(!avatar.showsPicture());
        QCOMPARE(avatar.initials(), QStringLiteral("JP"));
        QCOMPARE(avatar.size(), QSize(48, 48));
    }

    void failingAddressKeepsTheInitials()
    {
        test::PictureServer server;
        AppAvatar avatar(&server.loader(), server.missingUrl(), QStringLiteral("Jean Dupont"), 48);
        // The load starts in the constructor, but its answer needs the event loop, which first
        // runs in QTRY_VERIFY below. That makes the loading state certain to be seen here.
        QVERIFY(avatar.isLoadingPicture());
        QVERIFY(!avatar.showsPicture());
        QTRY_VERIFY(!avatar.isLoadingPicture());
        // Loading has ended, so this tells a failed load from one that is still pending.
        QVERIFY(!avatar.showsPicture());
        QCOMPARE(avatar.initials(), QStringLiteral("JD"));
    }

    void pictureReplacesTheInitials()
    {
        test::PictureServer server;
        AppAvatar avatar(&server.loader(), server.pictureUrl(), QStringLiteral("Jean Dupont"), 40);
        avatar.show();
        QTRY_VERIFY(avatar.showsPicture());
        // Once faded in, the picture covers the tile.
        QTRY_COMPARE(avatar.grab().toImage().pixelColor(20, 20), QColor(Qt::magenta));

        // A picture already in memory shows at once.
        AppAvatar again(&server.loader(), server.pictureUrl(), QStringLiteral("Jean Dupont"), 40);
        // No events are processed since the second avatar was built, so the picture can only have
        // come straight from the loader's memory.
        QVERIFY(!again.isLoadingPicture());
        QVERIFY(again.showsPicture());
    }

    // Qt seeds qHash differently in each process by default. An index based on it would be steady
    // within one run and still change the colours at the next start, which only a second process
    // can reveal.
    void sameNameSameColoursInAnotherProcess()
    {
        QProcess child;
        // The child program has to be built into the same folder as this test.
        child.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("avatar_palette_child")));
        // Also false when the child could not be started, so a missing program fails here and not
        // in the comparison.
        QVERIFY(child.waitForFinished(30000));
        // trimmed() removes the line break that puts adds.
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), test::avatarPaletteIndexes());
        // The names spread over the palette.
        const QStringList indexes = test::avatarPaletteIndexes().split(QLatin1Char(','));
        // An index that was the same for every name would pass the comparison above, so at least
        // three different entries are required.
        QVERIFY(QSet<QString>(indexes.begin(), indexes.end()).size() > 2);
    }

    void paletteEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        // Fixed values: the hash does not depend on the run or the machine.
        QTest::newRow("empty name") << QString() << QColor(0x0B2540) << QColor(0x16324F);
        QTest::newRow("Jean Dupont") << QStringLiteral("Jean Dupont") << QColor(0xF59E0B) << QColor(0xD97706);
        QTest::newRow("Kofi Annan") << QStringLiteral("Kofi Annan") << QColor(0x16A34A) << QColor(0x0D6B32);
        QTest::newRow("FC Lomé") << QStringLiteral("FC Lomé") << QColor(0x2E90FA) << QColor(0x1D4ED8);
    }

    void paletteEntries()
    {
        QFETCH(QString, name);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        const AvatarColors colors = avatarColorsFor(name);
        QCOMPARE(colors.first, first);
        QCOMPARE(colors.second, second);
        // With no address there is nothing to load, so the avatar can do without a loader.
        AppAvatar avatar(nullptr, std::nullopt, name, 32, true);
        QCOMPARE(avatar.colors(), colors);
    }

    // One person or team has one colour wherever its name comes from: blanks and the way its
    // accents are written do not change it, in the avatar as in a table's picture column.
    void oneColourForANameFromAnySource_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sameName");
        QTest::newRow("blanks around and inside")
            << QStringLiteral("ES Plateau Seniors") << QStringLiteral("  ES  Plateau\tSeniors ");
        // The first text has é as one character, the second has e followed by a combining accent.
        // They look alike but differ as strings, so they must be normalised before hashing.
        QTest::newRow("accent decomposed") << QStringLiteral("FC Lomé") << QStringLiteral("FC Lome\u0301");
        QTest::newRow("accents of a person")
            << QStringLiteral("Éloïse Martin") << QStringLiteral("E\u0301loi\u0308se Martin");
    }

    void oneColourForANameFromAnySource()
    {
        QFETCH(QString, name);
        QFETCH(QString, sameName);
        // The same name is followed along three ways, the bare index, the avatar and the table
        // column, and all must end at one colour pair.
        QCOMPARE(avatarPaletteIndex(sameName), avatarPaletteIndex(name));
        const AvatarColors colors = avatarColorsFor(name);
        QCOMPARE(AppAvatar(nullptr, std::nullopt, sameName, 32, true).colors(), colors);
        // The row type is the name itself: the first function returns it as the name, the second
        // says that the row has no picture.
        const ui::TableColumn<QString> column = avatarColumn<QString>(
            QStringLiteral("Équipe"), [](const QString &row) { return row; },
            [](const QString &) { return std::optional<QString>(); });
        QCOMPARE(column.gradient(sameName, ui::currentTheme()), std::pair(colors.first, colors.second));
    }

    // On the dark theme's cards every gradient stands out (3:1 for its lighter end): the navy
    // one is lifted, the others keep their colours; the light theme keeps the palette.
    void darkThemeTilesStandOut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lifted");
        // The empty name falls on the navy pair, as paletteEntries_data shows, which makes it the
        // sample for the entry that is too dark.
        QTest::newRow("navy") << QString() << true;
        QTest::newRow("amber") << QStringLiteral("Jean Dupont") << false;
        QTest::newRow("green") << QStringLiteral("Kofi Annan") << false;
        QTest::newRow("blue") << QStringLiteral("FC Lomé") << false;
    }

    void darkThemeTilesStandOut()
    {
        QFETCH(QString, name);
        QFETCH(bool, lifted);
        const ui::ThemeData dark = AppTheme::darkTheme();
        const AvatarColors palette = avatarColorsFor(name, AppTheme::lightTheme());
        const AvatarColors shown = avatarColorsFor(name, dark);
        // Either end of the gradient may be the lighter one, so it is picked by luminance and not
        // by position.
        const QColor lighter =
            ui::relativeLuminance(shown.first) >= ui::relativeLuminance(shown.second) ? shown.first : shown.second;
        QVERIFY2(ui::contrastRatio(lighter, dark.colorScheme.surface) >= 3.0, qPrintable(lighter.name()));
        // Works both ways: the navy pair has to change, and the others must come out exactly as in
        // the light theme.
        QCOMPARE(shown != palette, lifted);
        // Lifted, the initials still read on it.
        if (lifted)
            QVERIFY(ui::contrastRatio(dark.brand.onGradient, shown.first) >= 4.5);
    }

    // A name made only of blanks has no word to take a letter from, but must still show a sign and
    // get a colour pair.
    void emptyNameShowsAQuestionMark()
    {
        AppAvatar avatar(nullptr, std::nullopt, QStringLiteral("   "), 32);
        QCOMPARE(avatar.initials(), QStringLiteral("?"));
        QCOMPARE(avatar.colors(), avatarColorsFor(QStringLiteral("   ")));
    }
};

KELZA_TEST_MAIN(TestAppAvatar)

#include "tst_app_avatar.moc"
