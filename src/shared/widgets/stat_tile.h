#pragma once

#include "platform/ui/card.h"

#include <optional>

namespace kelza {

class ScaledDownLabel;

// A statistic on a card: an icon on a pale square of `color`, the value (shrunk to fit
// the width rather than wrapped), its label and an optional hint, each on one line.
class StatTile : public ui::Card
{
    Q_OBJECT

public:
    StatTile(const QString &label, const QString &value, const QString &icon, ui::ColorRole color,
             const std::optional<QString> &hint = std::nullopt, QWidget *parent = nullptr);

    ScaledDownLabel *valueLabel() const { return m_value; }

private:
    ScaledDownLabel *m_value;
};

} // namespace kelza
