#pragma once

#include <QDate>
#include <QDialog>
#include <QTime>

#include <QCoro/QCoroTask>

#include <optional>

class QCalendarWidget;
class QSpinBox;

namespace kelza::ui {

// A modal calendar offering the days from `first` to `last`, opened on `initial`, under
// the caller's help text (also its title; "Sélectionner une date" when none is given), with
// French month and day names and the buttons "Annuler" and "OK".
class DatePickerDialog : public QDialog
{
    Q_OBJECT

public:
    DatePickerDialog(const QDate &initial, const QDate &first, const QDate &last, QWidget *parent,
                     const QString &helpText = {});
    QDate selectedDate() const;
    void setSelectedDate(const QDate &date);

private:
    QCalendarWidget *m_calendar;
};

// A modal hour and minute choice, opened on `initial`, under the caller's help text (also
// its title) when one is given.
class TimePickerDialog : public QDialog
{
    Q_OBJECT

public:
    TimePickerDialog(const QTime &initial, QWidget *parent, const QString &helpText = {});
    QTime selectedTime() const;
    void setSelectedTime(const QTime &time);
    // Opens under `anchor` (the field that asked), or above it when the screen has no room
    // below, rather than over the middle of the window.
    void placeUnder(const QWidget *anchor);

private:
    QSpinBox *m_hour;
    QSpinBox *m_minute;
};

// Shows the picker and gives the chosen date, or nothing when it was cancelled (or its
// parent went away). `initial` is brought within [first, last]; `helpText` says what is
// chosen ("Date de naissance").
QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial, QDate first, QDate last,
                                           QString helpText = {});
// The same for a time; with `anchor`, the picker opens under that field.
QCoro::Task<std::optional<QTime>> pickTime(QWidget *parent, QTime initial, QString helpText = {},
                                           QWidget *anchor = nullptr);

} // namespace kelza::ui
