#include "core/constants/app_theme.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_main.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

class TestMultiLineField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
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
    // A growing field is as tall as its text's lines within its range: one line empty, more
    // as lines are added, at most the maximum (the rest scrolls), and back down when emptied.
    void growsWithItsTextWithinItsRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("one line") << QStringLiteral("Bravo") << 1;
        QTest::newRow("three lines") << QStringLiteral("a\nb\nc") << 3;
        QTest::newRow("four lines") << QStringLiteral("a\nb\nc\nd") << 4;
        QTest::newRow("beyond the maximum") << QStringLiteral("a\nb\nc\nd\ne\nf") << 4;
    }
    void growsWithItsTextWithinItsRange()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *field = new MultiLineField(QString(), 1);
        field->setGrowsTo(4);
        layout->addWidget(field);
        layout->addStretch(1);
        page.resize(400, 500);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int oneLine = field->editor()->height();
        field->setText(text);
        QTRY_COMPARE(field->shownLines(), lines);
        const int lineSpacing = field->editor()->fontMetrics().lineSpacing();
        // Within a pixel: the font's line spacing is rounded.
        QTRY_VERIFY(qAbs(field->editor()->height() - (oneLine + (lines - 1) * lineSpacing)) <= 1);
        field->setText({});
        QTRY_COMPARE(field->editor()->height(), oneLine);
    }
};

KELZA_TEST_MAIN(TestMultiLineField)
#include "tst_multi_line_field.moc"
