#pragma once

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

namespace kelza {

class ProviderContainer;

namespace ui {

// The error panel of a list or a page that could not be loaded: "Impossible de charger", the
// error's text as errorMessageOf gives it (a Failure's message; "Une erreur est survenue."
// for an error of no registered type) and, when `onRetry` is given, a "Réessayer" button
// that runs it (screens pass the invalidation of the provider that failed).
//
// A panel with a retry runs it by itself each time the server answers again after it was
// found unreachable (serverReturnsProvider), so that no error stays on screen once the server
// is back: it follows the returns of the page (ui::Page) it is shown in, or of the container
// given to followServerReturns.
class ErrorState : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorState(std::exception_ptr error, std::function<void()> onRetry = {}, QWidget *parent = nullptr);

    // Follows the server's returns told by `container` (without a retry: nothing to run).
    void followServerReturns(ProviderContainer &container);
    // Whether the panel follows the returns of its page by itself (the default). A list that
    // follows them itself (ListTemplate::followServerReturns) turns it off for its panel, which
    // then stops following any.
    void setFollowsPage(bool follows);

protected:
    bool event(QEvent *event) override;

private:
    void followPage();
    void retry();

    std::function<void()> m_retry;
    std::shared_ptr<void> m_serverReturns;
    bool m_followsPage = true;
};

} // namespace ui
} // namespace kelza
