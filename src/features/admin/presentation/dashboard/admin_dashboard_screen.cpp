/*
 * Shows the administration dashboard and keeps it in step with adminDashboardProvider. Data flows
 * one way: reload() invalidates the provider, the subscription brings each new state to render(),
 * and render() picks the skeleton, the error panel or the body. The body is built when the first
 * figures arrive and then updated in place. It also reports whether it is wide, which fitMargins()
 * turns into the page's side margins.
 */
#include "features/admin/presentation/dashboard/admin_dashboard_screen.h"

#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/dashboard/dashboard_body.h"
#include "features/admin/presentation/dashboard/dashboard_skeleton.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/system/clock_provider.h"
#include "platform/ui/async_view.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kDashboardErrorHeight = 380; // kit: allow the box of the error panel

} // namespace

AdminDashboardScreen::AdminDashboardScreen(ProviderContainer &container, QWidget *parent)
    : AdminScaffold(container, AdminSection::dashboard, parent)
    , m_clock(container.read(clockProvider))
    , m_progress(new ui::ProgressBar)
    , m_view(new ui::AsyncView)
    , m_bodyHost(new QWidget)
{
    setRefresh([this] { reload(); });
    m_progress->setObjectName(QStringLiteral("refreshProgress"));
    // An empty range makes a Qt progress bar show endless motion instead of a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->hide();
    addSection(m_progress, AppSpacing::xs);

    m_view->setObjectName(QStringLiteral("dashboardView"));
    // While the first figures load, the shapes of the page.
    m_view->setStandardStates(dashboardSkeleton(), [this] { reload(); });
    // render() later adds the body through m_bodyHost->layout(), so the host needs this layout
    // before the first render.
    auto *host = new QVBoxLayout(m_bodyHost);
    host->setContentsMargins(0, 0, 0, 0);
    m_view->setDataView(m_bodyHost);
    addSection(m_view);
    // Starts with the narrow margins, as no body exists yet to report its width.
    fitMargins(false);

    m_dashboard = container.listen(this, adminDashboardProvider,
                                   [this](const AsyncValue<AdminDashboard> &dashboard) { render(dashboard); });
    // Renders the state already there, after the view and its host are ready.
    render(m_dashboard.read());
}

AdminDashboardScreen::~AdminDashboardScreen() = default;

// isHidden() reads the bar's own flag, so the answer holds even while the page itself is not on
// screen, when isVisible() would be false.
bool AdminDashboardScreen::isRefreshing() const
{
    return !m_progress->isHidden();
}

// A value is tested before an error, so figures stay on the page when a state carries both.
void AdminDashboardScreen::render(const AsyncValue<AdminDashboard> &dashboard)
{
    // Read before the view changes below, since both the bar and the last step depend on what was
    // showing until now.
    const bool errorShown = m_view->face() == ui::AsyncView::Face::Error;
    m_progress->setVisible(dashboard.isReloading() || (dashboard.isLoading() && errorShown));
    if (dashboard.hasValue()) {
        if (m_body) {
            m_body->setDashboard(dashboard.value());
        } else {
            // Built once with m_bodyHost as its parent, which therefore deletes it; later figures
            // go through setDashboard().
            m_body = new DashboardBody(
                dashboard.value(), [this](const QString &path) { Navigation(container()).open(path); },
                container().read(networkImageLoaderProvider).get(), *m_clock, m_bodyHost);
            connect(m_body, &DashboardBody::wideChanged, this, &AdminDashboardScreen::fitMargins);
            m_bodyHost->layout()->addWidget(m_body);
        }
        m_view->showData();
        return;
    }
    if (dashboard.hasError()) {
        m_view->showError(dashboard.error());
        // Comes after showError(), when the current view is the error panel; set earlier, the
        // height would land on whatever view was showing before.
        m_view->currentView()->setFixedHeight(kDashboardErrorHeight);
        return;
    }
    // A retry keeps the error panel until its answer; only a first load shows the skeleton.
    if (!errorShown)
        m_view->showLoading();
}

void AdminDashboardScreen::reload()
{
    container().invalidate(adminDashboardProvider);
}

void AdminDashboardScreen::fitMargins(bool wide)
{
    const int side = wide ? AppSpacing::xl : AppSpacing::md;
    setBodyMargins(QMargins(side, AppSpacing::md, side, AppSpacing::xxl));
}

} // namespace kelza
