#pragma once

#include <QString>

#include <optional>

namespace kelza {

// The price typed in the plan form: blanks around it and every space inside it (the no-break
// spaces of a written amount too) are ignored and a comma counts as the decimal point. None
// for an empty text, a text that is no decimal number, a value that is not finite and a
// negative one.
std::optional<double> planPriceFromText(const QString &text);

// The price as the form shows it for editing: the digits alone for a whole number ("5000"),
// else the shortest decimal that reads back as the same price ("4999.5").
QString planPriceText(double price);

} // namespace kelza
