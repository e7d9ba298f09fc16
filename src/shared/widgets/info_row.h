#pragma once

#include <QWidget>

#include <optional>

namespace kelza {

// A label and its value on one row, under an icon: the label in a column 120 wide, then
// `valueView` when given, else `value`, or "—" when the value is missing or empty.
// Takes ownership of `valueView`.
class InfoRow : public QWidget
{
    Q_OBJECT

public:
    InfoRow(const QString &icon, const QString &label, const std::optional<QString> &value = std::nullopt,
            QWidget *valueView = nullptr, QWidget *parent = nullptr);

    // The value as shown, or the value view.
    QWidget *valueWidget() const { return m_value; }

private:
    QWidget *m_value;
};

} // namespace kelza
