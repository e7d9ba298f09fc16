#pragma once

#include "platform/ui/color_role.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace kelza {

namespace ui {
class Label;
}

// A square badge tinted with its colour: the day of the month over the abbreviated month
// ("7" over "MAR"), both in the colour; "--" over nothing when the date cannot be read. Given
// the colour the badge stands on (`ground`), the texts take the nearest tone of the colour that
// reads on the tinted badge, in either theme.
class DateBadgeTile : public QWidget
{
    Q_OBJECT

public:
    DateBadgeTile(const std::optional<QString> &date, ui::ColorRole color, int size, ui::ColorRole ground = {},
                  QWidget *parent = nullptr);

    QString dayText() const;
    QString monthText() const;

    // "JAN" … "DÉC" for months 1 to 12.
    static QString monthAbbreviation(int month);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::ColorRole m_color;
    ui::Label *m_day;
    ui::Label *m_month;
};

} // namespace kelza
