#include "core/constants/app_theme.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_main.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

// Counts the sizes a widget is given; past `most` it hides the window, which ends a layout
// that would never settle.
class ResizeWatch : public QObject
{
public:
    ResizeWatch(QWidget *watched, int most)
        : m_most(most)
    {
        watched->installEventFilter(this);
    }
    void restart() { m_count = 0; }
    bool overrun() const { return m_overrun; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && ++m_count > m_most && !m_overrun) {
            m_overrun = true;
            static_cast<QWidget *>(watched)->window()->hide();
        }
        return false;
    }

private:
    int m_most;
    int m_count = 0;
    bool m_overrun = false;
};

} // namespace

class TestMultiLineField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }

    // A paste past the limit (counted as the field is told) is kept whole. A field that keeps
    // no space under it (a composer) grows to say by how much, then to count what is left, and
    // gives the space back once the text is far from the limit.
    void pastePastTheLimitIsKeptAndSaid()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *field = new MultiLineField(QString(), 1);
        field->setMaxLines(5);
        field->setReservesErrorSpace(false);
        field->setMaxLength(100, [](const QString &text) { return 2 * text.size(); });
        layout->addWidget(field);
        layout->addStretch();
        page.resize(300, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int bare = field->height();
        field->editor()->setFocus();
        field->editor()->insertPlainText(QString(60, u'a'));
        QCOMPARE(field->text(), QString(60, u'a'));
        QCOMPARE(field->errorText(), u"100 caractères maximum : 20 de trop"_qs);
        QVERIFY(!field->checkLength());
        QTRY_VERIFY(field->height() > bare);
        for (int key = 0; key < 10; ++key)
            QTest::keyClick(field->editor(), Qt::Key_Backspace);
        QCOMPARE(field->errorText(), QString());
        QCOMPARE(field->counterText(), u"0 caractère restant"_qs);
        QVERIFY(field->checkLength());
        QVERIFY(field->height() > bare);
        field->editor()->selectAll();
        QTest::keyClicks(field->editor(), QStringLiteral("court"));
        QCOMPARE(field->counterText(), QString());
        QTRY_COMPARE(field->height(), bare);
    }

    // Under an editor that fills the page's height (the post composer), the message or the
    // counter takes its room from the editor: it shows within the field.
    void lineUnderAFillingEditorIsShown()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *filling = new MultiLineField(QString(), 3);
        filling->setFillsHeight(true);
        filling->setMaxLength(10);
        layout->addWidget(filling, 1);
        page.resize(400, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY(filling->editor()->height() > 200);
        const int bare = filling->editor()->height();
        filling->editor()->setFocus();
        filling->editor()->insertPlainText(QString(9, u'a'));
        QVERIFY(!filling->counterText().isEmpty());
        QTRY_VERIFY(filling->editor()->height() < bare);
        QCOMPARE(filling->heightForWidth(filling->width()), filling->height());
        filling->editor()->insertPlainText(QString(9, u'a'));
        QVERIFY(filling->hasError());
        QTRY_COMPARE(filling->heightForWidth(filling->width()), filling->height());
        filling->editor()->clear();
        QTRY_COMPARE(filling->editor()->height(), bare);
    }

    // Filling, the editor takes the height the page gives and gives it back; never less
    // than its lines.
    void editorFillsTheHeightItIsGiven()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *fixedField = new MultiLineField(QStringLiteral("Fixe"), 3);
        auto *filling = new MultiLineField(QString(), 3);
        filling->setFillsHeight(true);
        layout->addWidget(fixedField);
        layout->addWidget(filling, 1);
        page.resize(400, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int linesHeight = fixedField->editor()->height();
        QTRY_VERIFY(filling->editor()->height() > 3 * linesHeight);
        QVERIFY(filling->editor()->geometry().bottom() <= filling->height());
        QCOMPARE(fixedField->editor()->height(), linesHeight);

        page.resize(400, 300);
        QTRY_VERIFY(filling->editor()->height() < 300);
        QVERIFY(filling->editor()->height() >= linesHeight);
        filling->setFillsHeight(false);
        page.resize(400, 700);
        QTRY_COMPARE(filling->editor()->height(), linesHeight);
    }

    // A growing field follows its text's lines, wrapped ones included, between its own lines
    // and its most.
    void growsWithItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("one line") << u"Bonjour"_qs << 1;
        QTest::newRow("three lines") << u"a\nb\nc"_qs << 3;
        QTest::newRow("seven lines, five shown") << u"1\n2\n3\n4\n5\n6\n7"_qs << 5;
        QTest::newRow("a long line wrapped") << u"mot "_qs.repeated(40) << 5;
    }

    void growsWithItsText()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *field = new MultiLineField(QString(), 1);
        field->setMaxLines(5);
        layout->addWidget(field);
        layout->addStretch();
        page.resize(300, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int oneLine = field->editor()->height();
        field->setText(text);
        QCOMPARE(field->shownLines(), lines);
        // The editor is given the height of its lines.
        const int lineSpacing = field->editor()->fontMetrics().lineSpacing();
        QTRY_VERIFY(field->editor()->height() >= lines * lineSpacing);
        QVERIFY(field->editor()->height() < (lines + 1) * lineSpacing);
        QVERIFY(lines == 1 || field->editor()->height() > oneLine);
        field->setText(QString());
        QTRY_COMPARE(field->editor()->height(), oneLine);
    }

    // At every width, a growing field settles: its lines are counted at the width the text has
    // without a scroll bar, so the scroll bar that shows or goes never changes the lines it
    // asks for again and again. Below its most lines, no scroll bar; never a sideways one.
    void settlesAtEveryWidth()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *field = new MultiLineField(QStringLiteral("Description"), 4);
        field->setMaxLines(8);
        field->setText(QStringLiteral(
            "Le club et toutes ses équipes, les statistiques détaillées de chaque joueur et de chaque match, la "
            "messagerie de groupe, les actualités du club, les compétitions amicales et officielles, et un "
            "accompagnement prioritaire toute la saison."));
        layout->addWidget(field);
        layout->addStretch();
        page.resize(160, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Past its most lines, it scrolls.
        QTRY_VERIFY(field->editor()->verticalScrollBar()->isVisible());
        QCOMPARE(field->shownLines(), 8);
        ResizeWatch watch(field->editor()->viewport(), 20);
        for (int width = 160; width <= 700 && !watch.overrun(); ++width) {
            watch.restart();
            page.resize(width, 600);
            for (int turn = 0; turn < 4; ++turn)
                QCoreApplication::processEvents();
            QVERIFY2(!watch.overrun(), qPrintable(QStringLiteral("never settles at %1 px").arg(width)));
            QVERIFY2(!field->editor()->horizontalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("horizontal scroll bar at %1 px").arg(width)));
            if (field->shownLines() < 8)
                QVERIFY2(!field->editor()->verticalScrollBar()->isVisible(),
                         qPrintable(QStringLiteral("scroll bar at %1 px").arg(width)));
        }
    }
};

KELZA_TEST_MAIN(TestMultiLineField)
#include "tst_multi_line_field.moc"
