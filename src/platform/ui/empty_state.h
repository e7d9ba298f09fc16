#pragma once

#include <QWidget>

#include <optional>

namespace kelza::ui {

// What a list shows when it has nothing to show: a round green icon, a title, an
// optional message and an optional action, centred. Takes ownership of `action`.
class EmptyState : public QWidget
{
    Q_OBJECT

public:
    EmptyState(const QString &icon, const QString &title, const std::optional<QString> &message = std::nullopt,
               QWidget *action = nullptr, QWidget *parent = nullptr);
};

} // namespace kelza::ui
