#include "kit_theme_fixture.h"

#include "platform/ui/color_math.h"
#include "platform/ui/snack_bar.h"
#include "support/test_main.h"

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

namespace {

// A page of one colour.
class FlatPage : public QWidget
{
public:
    FlatPage(const QColor &color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    { }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

} // namespace

class TestSnackBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void replacesTheBarShown()
    {
        QWidget window;
        window.resize(800, 600);
        auto *page = new QWidget(&window);
        window.show();
        QPointer<SnackBar> first = showSnack(page, QStringLiteral("Premier"));
        QVERIFY(first);
        SnackBar *second = showSnack(page, QStringLiteral("Équipe créée"));
        QTRY_VERIFY(!first);
        QCOMPARE(window.findChildren<SnackBar *>().size(), 1);
        QCOMPARE(SnackBarHost::of(page)->current(), second);
        QCOMPARE(second->message(), QStringLiteral("Équipe créée"));
        QVERIFY(second->isVisible());
        // Floating at the bottom of the window.
        QVERIFY(second->geometry().bottom() < window.height());
        QVERIFY(second->geometry().bottom() > window.height() - 40);
    }

    void errorBarIsRed_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QColor>("background");
        QTest::newRow("confirmation") << false << QColor(0x0B2540);
        QTest::newRow("error") << true << QColor(0xE53E4D);
    }

    void errorBarIsRed()
    {
        QFETCH(bool, error);
        QFETCH(QColor, background);
        ThemeData theme = testing::fixtureTheme();
        theme.snackBar.background = QColor(0x0B2540);
        theme.snackBar.floating = true;
        ThemeManager().setTheme(theme, ThemeManager::Transition::Immediate);
        QWidget window;
        window.resize(600, 400);
        window.show();
        SnackBar *bar = showSnack(&window, QStringLiteral("Une erreur est survenue."), error);
        QCOMPARE(bar->isError(), error);
        QCOMPARE(bar->grab().toImage().pixelColor(bar->width() / 2, 3), background);
        testing::useFixtureTheme();
    }

    // One bar on every page and in both themes: the theme's navy whatever lies under it (a
    // light page, a white card, a picture, the navy sign-in gradient); where the page is as dark
    // as the bar, its edge is what stands out. Its text reads on it either way.
    void looksTheSameOnEveryPage_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("page");
        for (const bool dark : {false, true}) {
            const char *theme = dark ? "dark" : "light";
            QTest::addRow("%s, light page", theme) << dark << QColor(0xF6F7F9);
            QTest::addRow("%s, white card", theme) << dark << QColor(Qt::white);
            QTest::addRow("%s, orange picture", theme) << dark << QColor(0xC2571A);
            QTest::addRow("%s, navy gradient", theme) << dark << QColor(0x0B2540);
            QTest::addRow("%s, deep navy", theme) << dark << QColor(0x05142A);
            QTest::addRow("%s, pitch green", theme) << dark << QColor(0x0F3D2E);
        }
    }

    void looksTheSameOnEveryPage()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, page);
        const QColor navy(0x0B2540);
        ThemeData theme = testing::fixtureTheme(dark ? Brightness::Dark : Brightness::Light);
        theme.snackBar.background = navy;
        theme.snackBar.contentStyle.color = Qt::white;
        theme.snackBar.floating = true;
        ThemeManager().setTheme(theme, ThemeManager::Transition::Immediate);
        QWidget window;
        window.resize(600, 400);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new FlatPage(page, &window));
        window.show();
        SnackBar *bar = showSnack(&window, QStringLiteral("Mot de passe réinitialisé."));
        QCOMPARE(bar->background(), navy);
        QCOMPARE(bar->grab().toImage().pixelColor(bar->width() / 2, 3), navy);
        QVERIFY(contrastRatio(bar->background(), page) >= 3.0 || contrastRatio(blend(page, bar->edge()), page) >= 3.0);
        QVERIFY(contrastRatio(bar->foreground(), bar->background()) >= 4.5);
        testing::useFixtureTheme();
    }

    void outlivesThePageThatShowedIt()
    {
        QWidget window;
        window.resize(800, 600);
        auto *page = new QWidget(&window);
        window.show();
        QPointer<SnackBar> bar = showSnack(page, QStringLiteral("Enregistré"));
        delete page;
        QVERIFY(bar);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->parentWidget(), &window);
    }

    void outlivesTheDialogThatShowedIt()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *dialog = new QDialog(&window);
        auto *content = new QWidget(dialog);
        dialog->show();
        QPointer<SnackBar> bar = showSnack(content, QStringLiteral("Membre ajouté"));
        delete dialog;
        QVERIFY(bar);
        QCOMPARE(bar->parentWidget(), &window);
    }

    void followsTheWindowSize()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        SnackBar *bar = showSnack(&window, QStringLiteral("Copié"));
        window.resize(500, 700);
        QVERIFY(bar->geometry().bottom() > 700 - 40);
        QVERIFY(bar->geometry().right() < 500);
    }
};

KELZA_TEST_MAIN(TestSnackBar)
#include "tst_snack_bar.moc"
