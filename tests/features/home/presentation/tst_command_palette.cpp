/*
 * Tests the command palette at two levels: the plain functions, where buildNavGroups() feeds
 * paletteEntries() and the result goes through filterPaletteEntries(), and the dialog built from
 * the same groups. The dialog tests put text into its search field, then read back the shown
 * entries, the rows, the dialog result and the chosen path. Keyboard and mouse tests show the
 * palette first, while the listing, filter and placement tests read it without showing it. Many
 * expected results depend on whether the query is found in an entry's label or in the name of its
 * group.
 */
#include "core/constants/app_theme.h"
#include "features/home/presentation/widgets/command_palette.h"
#include "features/home/presentation/widgets/palette_row.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>

using namespace kelza;

namespace {

QStringList labelsOf(const QList<PaletteEntry> &entries)
{
    QStringList labels;
    for (const PaletteEntry &entry : entries)
        labels.append(entry.item.label);
    return labels;
}

QStringList pathsOf(const QList<PaletteEntry> &entries)
{
    QStringList paths;
    for (const PaletteEntry &entry : entries)
        paths.append(entry.item.path);
    return paths;
}

// Types one character after the other (QTest::keyClicks only sends ASCII).
void type(CommandPalette &palette, const QString &text)
{
    // Each insert is an edit of its own, so the palette passes through the shorter queries too:
    // "mat" arrives as "m", "ma", "mat".
    for (const QChar character : text)
        palette.searchField()->lineEdit()->insert(character);
}

QList<PaletteRow *> rowsOf(const CommandPalette &palette)
{
    QList<PaletteRow *> rows;
    for (PaletteRow *row : palette.findChildren<PaletteRow *>()) {
        // isHidden() rather than !isVisible(): several tests never show the palette, and a child
        // of an unshown parent is not visible even when nothing has hidden it.
        if (!row->isHidden())
            rows.append(row);
    }
    return rows;
}

} // namespace

class TestCommandPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Redirects the standard paths to test locations, so that a run does not touch the user's
        // own files.
        QStandardPaths::setTestModeEnabled(true);
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    void emptyQueryListsEveryEntry_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("count");
        QTest::newRow("member") << false << 19;
        // Six more than a member: the entries listed as adminGroup in filters_data().
        QTest::newRow("administrator") << true << 25;
    }
    void emptyQueryListsEveryEntry()
    {
        QFETCH(bool, admin);
        QFETCH(int, count);
        CommandPalette palette(buildNavGroups(admin));
        QCOMPARE(palette.shownEntries().size(), count);
        QCOMPARE(rowsOf(palette).size(), count);
        QCOMPARE(palette.shownEntries().first().group, QStringLiteral("Général"));
        QCOMPARE(palette.shownEntries().first().item.label, QStringLiteral("Accueil"));
    }

    void filters_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("paths");
        const QStringList teamsGroup{"/teams", "/my-team", "/activities", "/plans"};
        const QStringList adminGroup{"/admin",        "/admin/users", "/admin/teams", "/admin/competitions",
                                     "/admin/fields", "/admin/plans"};
        // The query is matched against group names as well, so entries such as /calendar come
        // along with /matches, in navigation order.
        QTest::newRow("group name") << false << "mat"
                                    << QStringList{"/matches", "/calendar", "/rankings", "/propositions"};
        QTest::newRow("capitals, member") << false << "ÉQUIPES" << teamsGroup;
        // /admin/teams is kept by its own label. The other administration entries stay out,
        // because neither their labels nor their group's name holds the query.
        QTest::newRow("capitals, administrator") << true << "ÉQUIPES" << (teamsGroup + QStringList{"/admin/teams"});
        // Case is ignored but accents count: "ÉQUIPES" finds the teams group, while "equipe" finds
        // nothing.
        QTest::newRow("no accent folding") << false << "equipe" << QStringList{};
        QTest::newRow("accented") << false << "équipe" << teamsGroup;
        QTest::newRow("admin for administrators") << true << "admin" << adminGroup;
        QTest::newRow("admin for members") << false << "admin" << QStringList{};
        // The trailing blank is part of the query. "Mon équipe" matches by its label, and the four
        // account entries follow it.
        QTest::newRow("blank counts") << false << "mon "
                                      << QStringList{"/my-team", "/profile", "/career", "/card", "/settings"};
    }
    void filters()
    {
        QFETCH(bool, admin);
        QFETCH(QString, query);
        QFETCH(QStringList, paths);
        // The function is checked before the widget: a failure here points at the filter itself,
        // one further down at how the palette applies it.
        QCOMPARE(pathsOf(filterPaletteEntries(paletteEntries(buildNavGroups(admin)), query)), paths);

        CommandPalette palette(buildNavGroups(admin));
        type(palette, query);
        QCOMPARE(pathsOf(palette.shownEntries()), paths);
        QCOMPARE(rowsOf(palette).size(), paths.size());
    }

    void groupOnlyMatchKeepsEntry()
    {
        // "Mon équipe" stays only through its group when typing the group's name.
        const auto kept = filterPaletteEntries(paletteEntries(buildNavGroups(false)), QStringLiteral("équipes"));
        // The label has no final "s", so "équipes" is not found in it; the group's name alone can
        // keep this entry.
        QVERIFY(labelsOf(kept).contains(QStringLiteral("Mon équipe")));
    }

    void enterOpensFirstEntry()
    {
        CommandPalette palette(buildNavGroups(false));
        palette.show();
        type(palette, QStringLiteral("mat"));
        // The key goes to the line edit, not to the dialog, as it would for a user who is still
        // typing. "/matches" is the first of the four paths that "mat" leaves.
        QTest::keyClick(palette.searchField()->lineEdit(), Qt::Key_Return);
        QCOMPARE(palette.result(), int(QDialog::Accepted));
        QCOMPARE(palette.chosenPath(), QStringLiteral("/matches"));
    }

    void noResultShowsTextAndEnterDoesNothing()
    {
        CommandPalette palette(buildNavGroups(false));
        palette.show();
        type(palette, QStringLiteral("zzz"));
        QList<QLabel *> labels = palette.findChildren<QLabel *>();
        const auto it = std::find_if(labels.begin(), labels.end(),
                                     [](QLabel *label) { return label->text() == QStringLiteral("Aucun résultat"); });
        // Must come before the dereference below: the iterator is end() when no label carries the
        // text.
        QVERIFY(it != labels.end());
        QVERIFY((*it)->isVisible());
        QTest::keyClick(palette.searchField()->lineEdit(), Qt::Key_Return);
        QVERIFY(palette.isVisible());
        QVERIFY(!palette.chosenPath());
    }

    void clickingALineChoosesIt()
    {
        // Needs the administrator's groups, since the single entry that "util" finds is
        // /admin/users.
        CommandPalette palette(buildNavGroups(true));
        palette.show();
        type(palette, QStringLiteral("util"));
        QTRY_COMPARE(rowsOf(palette).size(), 1); // new rows of a shown list show at the next turn
        const auto rows = rowsOf(palette);
        QTest::mouseClick(rows.first(), Qt::LeftButton);
        QCOMPARE(palette.chosenPath(), QStringLiteral("/admin/users"));
        QVERIFY(!palette.isVisible());
    }

    void escapeDismissesWithoutPath()
    {
        CommandPalette palette(buildNavGroups(false));
        palette.show();
        QTest::keyClick(palette.searchField()->lineEdit(), Qt::Key_Escape);
        QVERIFY(!palette.isVisible());
        // Closing alone would not tell Escape from Enter, so the result and the missing path are
        // checked too.
        QCOMPARE(palette.result(), int(QDialog::Rejected));
        QVERIFY(!palette.chosenPath());
    }

    void placedAtTopCentreOfWindow()
    {
        QWidget window;
        window.setGeometry(100, 50, 1200, 800);
        CommandPalette palette(buildNavGroups(false));
        palette.placeOver(window);
        QCOMPARE(palette.width(), 520);
        QCOMPARE(palette.height(), 440);
        const QPoint origin = window.mapToGlobal(QPoint(0, 0));
        // Centred across the window: (1200 - 520) / 2 = 340 from its left edge. Subtracting the
        // origin makes the check independent of where the window stands on the screen.
        QCOMPARE(palette.x() - origin.x(), (1200 - 520) / 2);
        QCOMPARE(palette.y() - origin.y(), 80);

        window.resize(400, 300);
        palette.placeOver(window);
        // Too small for 520 by 440, so the palette shrinks: 400 - 48 = 352 wide, and 300 - 80 - 24
        // = 196 high, which keeps the offset of 80 at the top and leaves 24 below.
        QCOMPARE(palette.width(), 400 - 48);
        QCOMPARE(palette.height(), 300 - 80 - 24);
    }
};

KELZA_TEST_MAIN(TestCommandPalette)
#include "tst_command_palette.moc"
