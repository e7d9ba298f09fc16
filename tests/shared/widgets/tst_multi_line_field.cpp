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
};

KELZA_TEST_MAIN(TestMultiLineField)
#include "tst_multi_line_field.moc"
