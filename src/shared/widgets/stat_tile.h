#pragma once

#include "platform/ui/card.h"

#include <optional>

namespace kelza {

class ScaledDownLabel;

namespace ui {
class Label;
}

// A statistic on a card: an icon on a pale square of `color`, the value (shrunk to fit
// the width rather than wrapped), its label and an optional hint, each on one line (the label
// on two when it wraps).
class StatTile : public ui::Card
{
    Q_OBJECT

public:
    StatTile(const QString &label, const QString &value, const QString &icon, ui::ColorRole color,
             const std::optional<QString> &hint = std::nullopt, QWidget *parent = nullptr);

    ScaledDownLabel *valueLabel() const { return m_value; }
    ui::Label *label() const { return m_label; }
    // Whether the label wraps its words on two lines rather than being cut on one; the tile
    // then keeps room for both lines, so that tiles side by side keep one height.
    void setLabelWraps(bool wraps);
    // Makes the label and the hint wrap their words onto a second line where the tile is
    // narrow (the second line cut with an ellipsis), the tile's height following them.
    void wrapTexts();

private:
    ScaledDownLabel *m_value;
    ui::Label *m_label;
    ui::Label *m_hint = nullptr;
    QString m_labelText;
};

} // namespace kelza
