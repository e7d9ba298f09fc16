#pragma once

#include "features/admin/data/models/admin_models.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <memory>

namespace kelza {

class Clock;
class DashboardBody;

namespace ui {
class AsyncView;
class ProgressBar;
} // namespace ui

// The first page of the administration ("/admin"): the platform's figures that the server
// computes, as count tiles and ten cards. The skeleton shows only before a first answer; a
// refresh (F5, the refresh button) or a retry keeps the dashboard or the error panel shown,
// with a progress line, until the new answer replaces it; a failed refresh shows the error
// panel. Tiles, events and activities open their pages over the dashboard.
class AdminDashboardScreen : public AdminScaffold
{
    Q_OBJECT

public:
    explicit AdminDashboardScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~AdminDashboardScreen() override;

    ui::AsyncView *view() const { return m_view; }
    // The dashboard shown, or null.
    DashboardBody *body() const { return m_body; }
    // Whether the progress line of a refresh shows.
    bool isRefreshing() const;

private:
    void render(const AsyncValue<AdminDashboard> &dashboard);
    void reload();
    void fitMargins(bool wide);

    std::shared_ptr<const Clock> m_clock;
    ui::ProgressBar *m_progress;
    ui::AsyncView *m_view;
    QWidget *m_bodyHost;
    DashboardBody *m_body = nullptr;
    ProviderSubscription<AsyncValue<AdminDashboard>> m_dashboard;
};

} // namespace kelza
