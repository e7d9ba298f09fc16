#include "platform/ui/search_field.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/theme_manager.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/virtual_sleeper.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace kelza;
using namespace std::chrono_literals;

class TestSearchField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
    void init() { m_sleeper = std::make_shared<test::VirtualSleeper>(test::VirtualSleeper::Mode::Manual); }
    void cleanup()
    {
        m_sleeper->completeAll();
        m_sleeper.reset();
        m_reports.clear();
    }

    void keystrokesWithinTheDelayReportOnce()
    {
        auto field = searchField();
        QTest::keyClicks(field->lineEdit(), u"  Ko"_qs);
        m_sleeper->advance(300ms);
        QTest::keyClicks(field->lineEdit(), u"ne "_qs);
        m_sleeper->advance(399ms);
        QVERIFY(m_reports.isEmpty());
        m_sleeper->advance(1ms);
        QCOMPARE(m_reports, QStringList{u"Kone"_qs});
        m_sleeper->completeAll();
        QCOMPARE(m_reports.size(), 1);
    }

    void editsApartReportEachTime()
    {
        auto field = searchField();
        QTest::keyClicks(field->lineEdit(), u"A"_qs);
        m_sleeper->advance(401ms);
        QTest::keyClicks(field->lineEdit(), u"w"_qs);
        m_sleeper->advance(400ms);
        // Back to the text already reported: it is reported again.
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        m_sleeper->advance(400ms);
        QCOMPARE(m_reports, QStringList({u"A"_qs, u"Aw"_qs, u"A"_qs}));
    }

    void enterReportsAtOnce()
    {
        auto field = searchField();
        QTest::keyClicks(field->lineEdit(), u" Awa "_qs);
        m_sleeper->advance(100ms);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_reports, QStringList{u"Awa"_qs});
        m_sleeper->completeAll();
        QCOMPARE(m_reports, QStringList{u"Awa"_qs});
        // After the report, Enter sends the same text again.
        QTest::keyClick(field->lineEdit(), Qt::Key_Enter);
        QCOMPARE(m_reports, QStringList({u"Awa"_qs, u"Awa"_qs}));
    }

    void clearButton()
    {
        auto field = searchField();
        ui::Button *clear = field->clearButton();
        QVERIFY(!clear->isVisible());
        QCOMPARE(clear->iconSize(), QSize(18, 18));
        QTest::keyClicks(field->lineEdit(), u"D"_qs);
        QVERIFY(clear->isVisible());
        QTest::keyClicks(field->lineEdit(), u"ia"_qs);
        m_sleeper->advance(100ms);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(m_reports, QStringList{QString()});
        QCOMPARE(field->text(), QString());
        QVERIFY(!clear->isVisible());
        m_sleeper->completeAll();
        QCOMPARE(m_reports, QStringList{QString()});
    }

    void initialTextIsShownWithoutAReport()
    {
        auto field = searchField(u"Awa"_qs);
        QCOMPARE(field->text(), u"Awa"_qs);
        QVERIFY(field->clearButton()->isVisible());
        QCOMPARE(m_sleeper->pendingCount(), 0);
        m_sleeper->completeAll();
        QVERIFY(m_reports.isEmpty());
        QTest::keyClicks(field->lineEdit(), u"h"_qs);
        m_sleeper->advance(400ms);
        QCOMPARE(m_reports, QStringList{u"Awah"_qs});
    }

    void showsItsHintAndIsDense()
    {
        auto field = searchField();
        QCOMPARE(field->lineEdit()->placeholderText(), u"Rechercher ici"_qs);
        QVERIFY(field->isDense());
        QTest::keyClicks(field->lineEdit(), u"x"_qs);
        QCOMPARE(field->lineEdit()->placeholderText(), QString());
    }

    void deletedWhilePendingReportsNothing()
    {
        auto field = searchField();
        QTest::keyClicks(field->lineEdit(), u"Kone"_qs);
        m_sleeper->advance(200ms);
        field.reset();
        m_sleeper->completeAll();
        QVERIFY(m_reports.isEmpty());
    }

    // A receiver that rebuilds its page may delete the field from within a delayed report.
    void aDelayedReportMayDeleteTheField()
    {
        QPointer<ui::DebouncedSearchField> field;
        field = new ui::DebouncedSearchField(
            QString(), u"Rechercher ici"_qs,
            [this, &field](const QString &text) {
                m_reports << text;
                delete field.data();
            },
            ui::DebouncedSearchField::kDebounce, m_sleeper);
        field->show();
        QTest::keyClicks(field->lineEdit(), u"Awa"_qs);
        m_sleeper->completeAll();
        QVERIFY(!field);
        QCOMPARE(m_reports, QStringList{u"Awa"_qs});
    }

    // Typing alone reports nothing; Enter and the arrow apply the text, trimmed.
    void onEnterAppliesOnEnterOrTheArrow_data()
    {
        QTest::addColumn<bool>("byArrow");
        QTest::newRow("enter") << false;
        QTest::newRow("arrow") << true;
    }
    void onEnterAppliesOnEnterOrTheArrow()
    {
        QFETCH(bool, byArrow);
        auto field = fieldOf({.mode = ui::SearchField::Mode::OnEnter, .applyButton = true});
        QTest::keyClicks(field->lineEdit(), u" Lions "_qs);
        m_sleeper->completeAll();
        QVERIFY(m_reports.isEmpty());
        QVERIFY(!field->clearButton()->isVisible());
        if (byArrow)
            QTest::mouseClick(field->applyButton(), Qt::LeftButton);
        else
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_reports, QStringList{u"Lions"_qs});
        // The same search applied again goes out again (a reload).
        QTest::mouseClick(field->applyButton(), Qt::LeftButton);
        QCOMPARE(m_reports, QStringList({u"Lions"_qs, u"Lions"_qs}));
    }

    // In OnEnter the cross follows the search applied, not the text typed.
    void onEnterClearFollowsTheAppliedSearch()
    {
        auto field = fieldOf({.mode = ui::SearchField::Mode::OnEnter});
        QVERIFY(!field->applyButton());
        QTest::keyClicks(field->lineEdit(), u"Lions"_qs);
        QVERIFY(!field->clearButton()->isVisible());
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QVERIFY(field->clearButton()->isVisible());
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
        QVERIFY(field->clearButton()->isVisible());
        QTest::mouseClick(field->clearButton(), Qt::LeftButton);
        QCOMPARE(m_reports, QStringList({u"Lions"_qs, QString()}));
        QCOMPARE(field->text(), QString());
        QVERIFY(!field->clearButton()->isVisible());
        QTest::keyClicks(field->lineEdit(), u"   "_qs);
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        QCOMPARE(m_reports.last(), QString());
        QVERIFY(!field->clearButton()->isVisible());
    }

    // Live reports every keystroke, and the cross reports "" once.
    void liveReportsEveryEdit()
    {
        auto field = fieldOf({.mode = ui::SearchField::Mode::Live});
        QTest::keyClicks(field->lineEdit(), u"Pa "_qs);
        QCOMPARE(m_reports, QStringList({u"P"_qs, u"Pa"_qs, u"Pa"_qs}));
        QVERIFY(field->clearButton()->isVisible());
        QTest::mouseClick(field->clearButton(), Qt::LeftButton);
        QCOMPARE(m_reports.size(), 4);
        QCOMPARE(m_reports.last(), QString());
        QVERIFY(!field->clearButton()->isVisible());
        QCOMPARE(m_sleeper->pendingCount(), 0);
    }

    void buttonsAreTheOnesAsked_data()
    {
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("apply");
        QTest::newRow("icon, cross") << true << true << false;
        QTest::newRow("icon, arrow") << true << false << true;
        QTest::newRow("bare") << false << false << false;
        QTest::newRow("all") << true << true << true;
    }
    void buttonsAreTheOnesAsked()
    {
        QFETCH(bool, icon);
        QFETCH(bool, clear);
        QFETCH(bool, apply);
        auto field = fieldOf({.mode = ui::SearchField::Mode::OnEnter,
                              .hint = u"Rechercher…"_qs,
                              .searchIcon = icon,
                              .clearButton = clear,
                              .applyButton = apply});
        QCOMPARE(field->clearButton() != nullptr, clear);
        QCOMPARE(field->applyButton() != nullptr, apply);
        if (apply) {
            QVERIFY(field->applyButton()->isVisible());
            QCOMPARE(field->applyButton()->toolTip(), u"Rechercher"_qs);
        }
        QCOMPARE(field->lineEdit()->placeholderText(), u"Rechercher…"_qs);
        // The text starts after the glyph when there is one.
        auto bare = fieldOf({.mode = ui::SearchField::Mode::OnEnter, .searchIcon = false});
        QCOMPARE(field->lineEdit()->x() > bare->lineEdit()->x(), icon);
    }

private:
    std::unique_ptr<ui::SearchField> fieldOf(ui::SearchField::Options options)
    {
        auto field = std::make_unique<ui::SearchField>(std::move(options));
        connect(field.get(), &ui::SearchField::searched, this, [this](const QString &text) { m_reports << text; });
        field->resize(320, field->sizeHint().height());
        field->show();
        return field;
    }

    std::unique_ptr<ui::DebouncedSearchField> searchField(const QString &initial = {})
    {
        auto field = std::make_unique<ui::DebouncedSearchField>(
            initial, u"Rechercher ici"_qs, [this](const QString &text) { m_reports << text; },
            ui::DebouncedSearchField::kDebounce, m_sleeper);
        field->resize(320, field->sizeHint().height());
        field->show();
        return field;
    }

    std::shared_ptr<test::VirtualSleeper> m_sleeper;
    QStringList m_reports;
};

KELZA_TEST_MAIN(TestSearchField)
#include "tst_search_field.moc"
