#include "platform/ui/date_time_pickers.h"

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/theme_manager.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace kelza::ui {

namespace {

// The calendar's month and day names are French, as every text of the application.
const QLocale kCalendarLocale(QLocale::French, QLocale::France);

QLabel *helpText(const QString &text)
{
    return new Label(text, [](const ThemeData &t) { return t.textTheme.labelMedium; });
}

void addCancelAndOk(QDialog *dialog, QVBoxLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new Button(Button::Kind::Text, QStringLiteral("Annuler"));
    auto *ok = new Button(Button::Kind::Text, QStringLiteral("OK"));
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    layout->addLayout(row);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
}

// An hour or a minute as a clock writes it: "00", "05", "45".
class TwoDigitSpinBox : public QSpinBox
{
protected:
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); }
};

QSpinBox *timePart(int maximum)
{
    auto *box = new TwoDigitSpinBox;
    box->setRange(0, maximum);
    box->setWrapping(true);
    box->setAlignment(Qt::AlignCenter);
    box->setFont(currentTheme().textTheme.displayMedium.font());
    box->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    box->setMinimumWidth(110);
    return box;
}

} // namespace

DatePickerDialog::DatePickerDialog(const QDate &initial, const QDate &first, const QDate &last, QWidget *parent,
                                   const QString &help)
    : QDialog(parent)
    , m_calendar(new QCalendarWidget)
{
    const QString shownHelp = help.isEmpty() ? QStringLiteral("Sélectionner une date") : help;
    setBackgroundRole(QPalette::Base);
    setModal(true);
    setWindowTitle(shownHelp);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 12);
    layout->addWidget(helpText(shownHelp));
    m_calendar->setLocale(kCalendarLocale);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setGridVisible(false);
    m_calendar->setDateRange(first, last);
    layout->addWidget(m_calendar);
    addCancelAndOk(this, layout);
    setSelectedDate(initial);
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
}

QDate DatePickerDialog::selectedDate() const
{
    return m_calendar->selectedDate();
}

void DatePickerDialog::setSelectedDate(const QDate &date)
{
    m_calendar->setSelectedDate(qBound(m_calendar->minimumDate(), date, m_calendar->maximumDate()));
}

TimePickerDialog::TimePickerDialog(const QTime &initial, QWidget *parent, const QString &help)
    : QDialog(parent)
    , m_hour(timePart(23))
    , m_minute(timePart(59))
{
    setBackgroundRole(QPalette::Base);
    setModal(true);
    setWindowTitle(help.isEmpty() ? QStringLiteral("Sélectionner une heure") : help);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 12);
    layout->addWidget(helpText(help.isEmpty() ? QStringLiteral("Saisir l'heure") : help));
    auto *row = new QHBoxLayout;
    auto *colon = new Label(QStringLiteral(":"), [](const ThemeData &t) { return t.textTheme.displayMedium; });
    row->addWidget(m_hour);
    row->addWidget(colon);
    row->addWidget(m_minute);
    layout->addLayout(row);
    auto *captions = new QHBoxLayout;
    captions->addWidget(helpText(QStringLiteral("Heure")), 1);
    captions->addWidget(helpText(QStringLiteral("Minute")), 1);
    layout->addLayout(captions);
    addCancelAndOk(this, layout);
    setSelectedTime(initial);
}

QTime TimePickerDialog::selectedTime() const
{
    return QTime(m_hour->value(), m_minute->value());
}

void TimePickerDialog::setSelectedTime(const QTime &time)
{
    m_hour->setValue(time.hour());
    m_minute->setValue(time.minute());
}

void TimePickerDialog::placeUnder(const QWidget *anchor)
{
    adjustSize();
    QPoint place = anchor->mapToGlobal(QPoint(0, anchor->height()));
    if (const QScreen *screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // Short of room below the field, the picker opens above it.
        if (place.y() + height() > room.bottom())
            place.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height());
        place.setX(qBound(room.left(), place.x(), qMax(room.left(), room.right() - width())));
        place.setY(qMax(room.top(), place.y()));
    }
    move(place);
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial, QDate first, QDate last, QString helpText)
{
    QPointer<DatePickerDialog> dialog = new DatePickerDialog(initial, first, last, parent, helpText);
    const int result = co_await openAndWait(dialog);
    if (!dialog)
        co_return std::nullopt;
    const QDate chosen = dialog->selectedDate();
    delete dialog;
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

QCoro::Task<std::optional<QTime>> pickTime(QWidget *parent, QTime initial, QString helpText, QWidget *anchor)
{
    QPointer<TimePickerDialog> dialog = new TimePickerDialog(initial, parent, helpText);
    if (anchor)
        dialog->placeUnder(anchor);
    const int result = co_await openAndWait(dialog);
    if (!dialog)
        co_return std::nullopt;
    const QTime chosen = dialog->selectedTime();
    delete dialog;
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return chosen;
}

} // namespace kelza::ui
