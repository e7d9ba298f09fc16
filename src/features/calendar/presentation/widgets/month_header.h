#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

namespace kelza {

namespace ui {
class Button;
class Label;
class ProgressBar;
} // namespace ui

namespace calendar {

// The month shown ("Mars 2025") between the previous- and next-month buttons, with
// "Aujourd'hui", and a thin loading bar under the title while the month loads.
class MonthHeader : public QWidget
{
    Q_OBJECT

public:
    MonthHeader(std::function<void()> previous, std::function<void()> next, std::function<void()> today,
                QWidget *parent = nullptr);

    void showMonth(const QDate &month, bool loading);

    QString title() const;
    bool isLoading() const;

private:
    ui::Label *m_title;
    ui::ProgressBar *m_loading;
};

} // namespace calendar
} // namespace kelza
