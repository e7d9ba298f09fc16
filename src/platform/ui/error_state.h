#pragma once

#include <QWidget>

#include <exception>
#include <functional>

namespace kelza::ui {

// The error panel of a list that could not be loaded: "Impossible de charger", the
// error's text as errorMessageOf gives it (a Failure's message; "Une erreur est survenue."
// for an error of no registered type) and, when `onRetry` is given, a "Réessayer" button
// that runs it (screens pass the invalidation of the provider that failed).
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorState(std::exception_ptr error, std::function<void()> onRetry = {}, QWidget *parent = nullptr);
};

} // namespace kelza::ui
