/*
 * Exercises the date and time pickers in two ways: dialogs built directly, to inspect range, texts
 * and child widgets, and the pickDate and pickTime coroutines, run as a caller would use them. In
 * the coroutine tests the call shows the dialog before returning, the test finds it among the
 * top-level windows, drives or destroys it, then waits for the result to arrive. Accepting must
 * give the chosen value, while cancelling or losing the parent window must give an empty optional.
 * The expected wording is French.
 */
#include "kit_theme_fixture.h"

#include "platform/ui/date_time_pickers.h"
#include "support/test_main.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <memory>
#include <optional>

using namespace kelza::ui;

namespace {

// The outer optional says whether the coroutine has finished, the inner one what it returned: an
// empty outer means still waiting, an engaged outer holding nullopt means finished with nothing
// picked. The task is taken by value so that it lives in this coroutine's frame across the
// suspension. The target of out must outlive the wait, so callers declare it before the task.
template<typename T>
QCoro::Task<> keep(QCoro::Task<std::optional<T>> task, std::optional<std::optional<T>> *out)
{
    *out = co_await std::move(task);
}

// Returns the first visible top-level widget of type D, or null if there is none. Hidden dialogs
// are skipped, and with two visible ones of the same type the choice would be arbitrary, so a test
// keeps one open at a time.
template<typename D>
D *openDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *d = qobject_cast<D *>(w); d && d->isVisible())
            return d;
    }
    return nullptr;
}

} // namespace

class TestDateTimePickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode redirects the standard paths, keeping the user's real settings and data out of
        // the run.
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void datePickerOffersOnlyTheRange()
    {
        const QDate first(2026, 1, 1), last(2026, 12, 31);
        // A start date outside the range is clamped to the nearer end: 5 May 2020 becomes 1
        // January 2026, and 5 May 2030 becomes 31 December 2026.
        DatePickerDialog early(QDate(2020, 5, 5), first, last, nullptr);
        QCOMPARE(early.selectedDate(), first);
        DatePickerDialog late(QDate(2030, 5, 5), first, last, nullptr);
        QCOMPARE(late.selectedDate(), last);
        DatePickerDialog inside(QDate(2026, 6, 15), first, last, nullptr);
        QCOMPARE(inside.selectedDate(), QDate(2026, 6, 15));
        auto *calendar = inside.findChild<QCalendarWidget *>();
        QCOMPARE(calendar->minimumDate(), first);
        QCOMPARE(calendar->maximumDate(), last);
    }

    void pickDateGivesTheChosenDayOrNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<QDate>>("expected");
        QTest::newRow("accepted") << true << std::optional<QDate>(QDate(2026, 3, 9));
        QTest::newRow("cancelled") << false << std::optional<QDate>();
    }

    void pickDateGivesTheChosenDayOrNothing()
    {
        QFETCH(bool, accept);
        QFETCH(std::optional<QDate>, expected);
        QWidget window;
        window.show();
        std::optional<std::optional<QDate>> result;
        auto task = keep(pickDate(&window, QDate(2026, 3, 1), QDate(2026, 1, 1), QDate(2026, 12, 31)), &result);
        auto *dialog = openDialog<DatePickerDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedDate(), QDate(2026, 3, 1));
        // The 9th differs from the initial 1st, so the accepted row passes only if the new
        // selection reaches the result.
        dialog->setSelectedDate(QDate(2026, 3, 9));
        accept ? dialog->accept() : dialog->reject();
        // Spins the event loop until the coroutine has stored its result; only then may the outer
        // optional be dereferenced.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, expected);
    }

    void pickersShowTheCallersHelpText_data()
    {
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::newRow("date") << true << u"Date de naissance"_qs << u"Date de naissance"_qs << u"Date de naissance"_qs;
        QTest::newRow("date, no help text")
            << true << QString() << u"Sélectionner une date"_qs << u"Sélectionner une date"_qs;
        // Help text replaces both the window title and the label. Without it the time picker's two
        // defaults differ, which is why title and line are separate columns.
        QTest::newRow("time") << false << u"Heure du match"_qs << u"Heure du match"_qs << u"Heure du match"_qs;
        QTest::newRow("time, no help text")
            << false << QString() << u"Sélectionner une heure"_qs << u"Saisir l'heure"_qs;
    }

    void pickersShowTheCallersHelpText()
    {
        QFETCH(bool, date);
        QFETCH(QString, help);
        QFETCH(QString, title);
        QFETCH(QString, line);
        std::unique_ptr<QDialog> dialog;
        if (date)
            dialog = std::make_unique<DatePickerDialog>(QDate(2026, 3, 1), QDate(2026, 1, 1), QDate(2026, 12, 31),
                                                        nullptr, help);
        else
            dialog = std::make_unique<TimePickerDialog>(QTime(9, 0), nullptr, help);
        QCOMPARE(dialog->windowTitle(), title);
        QStringList texts;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY2(texts.contains(line), qPrintable(texts.join(u'|')));
        QStringList buttons;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            buttons.append(button->text());
        QVERIFY2(buttons.contains(u"Annuler"_qs) && buttons.contains(u"OK"_qs), qPrintable(buttons.join(u'|')));
    }

    // The calendar names the months and days in French.
    void calendarSpeaksFrench()
    {
        DatePickerDialog dialog(QDate(2026, 3, 1), QDate(2026, 1, 1), QDate(2026, 12, 31), nullptr);
        auto *calendar = dialog.findChild<QCalendarWidget *>();
        QCOMPARE(calendar->locale().language(), QLocale::French);
        QStringList texts;
        for (const QWidget *child : calendar->findChildren<QWidget *>()) {
            // The calendar shows its month on a button, so the name is sought among button texts;
            // March 2026 must read "mars".
            if (const auto *button = qobject_cast<const QAbstractButton *>(child))
                texts.append(button->text());
        }
        QVERIFY2(texts.contains(u"mars"_qs), qPrintable(texts.join(u'|')));
    }

    void pickerClosedWithItsWindowGivesNothing()
    {
        auto *window = new QWidget;
        window->show();
        std::optional<std::optional<QTime>> result;
        auto task = keep(pickTime(window, QTime(18, 30)), &result);
        auto *dialog = openDialog<TimePickerDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedTime(), QTime(18, 30));
        // Deleting the window while the picker is open must still complete the coroutine, with
        // nothing picked. The dialog pointer must not be used after this.
        delete window;
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, std::optional<QTime>());
    }

    // Hours and minutes read as a clock writes them.
    void timePartsShowTwoDigits_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("on the hour") << QTime(9, 0) << QStringList{"09", "00"};
        QTest::newRow("five past") << QTime(18, 5) << QStringList{"18", "05"};
        QTest::newRow("midnight") << QTime(0, 0) << QStringList{"00", "00"};
        QTest::newRow("late") << QTime(23, 59) << QStringList{"23", "59"};
    }

    void timePartsShowTwoDigits()
    {
        QFETCH(QTime, time);
        QFETCH(QStringList, texts);
        TimePickerDialog dialog(time, nullptr);
        QStringList shown;
        // The exact list comparison requires two spin boxes, with the hour found before the
        // minute: 18:05 gives "18", "05".
        for (const QSpinBox *box : dialog.findChildren<QSpinBox *>())
            shown.append(box->text());
        QCOMPARE(shown, texts);
        QCOMPARE(dialog.selectedTime(), time);
    }

    // Given the field that asked, the picker opens under it, not over the fields beside.
    void timePickerOpensUnderItsField()
    {
        QWidget window;
        auto *field = new QPushButton(QStringLiteral("Heure"), &window);
        field->setGeometry(40, 30, 200, 40);
        window.resize(600, 500);
        window.show();
        // Global positions are dependable only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::optional<std::optional<QTime>> result;
        auto task = keep(pickTime(&window, QTime(9, 0), {}, field), &result);
        auto *dialog = openDialog<TimePickerDialog>();
        QVERIFY(dialog);
        // The field's bottom-left corner is (0, 40) in its own coordinates, thus (40, 70) in the
        // window, before mapping to the screen.
        QCOMPARE(dialog->pos(), field->mapToGlobal(QPoint(0, field->height())));
        dialog->reject();
        // Lets the coroutine finish while the window and result still exist.
        QTRY_VERIFY(result.has_value());
    }

    void pickTimeGivesTheChosenTime()
    {
        QWidget window;
        window.show();
        std::optional<std::optional<QTime>> result;
        auto task = keep(pickTime(&window, QTime(9, 0)), &result);
        auto *dialog = openDialog<TimePickerDialog>();
        dialog->setSelectedTime(QTime(20, 45));
        dialog->accept();
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, std::optional<QTime>(QTime(20, 45)));
    }
};

KELZA_TEST_MAIN(TestDateTimePickers)
#include "tst_date_time_pickers.moc"
