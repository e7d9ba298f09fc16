#pragma once

#include "platform/providers/async_value.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/async_view.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;

namespace kelza::ui {

// The template every list screen follows, around its data view (a LazyList, a LazyGrid or a
// DataTable): a skeleton while the provider loads, the error with "Réessayer" (which
// invalidates the provider) when it failed, the empty state when it holds nothing, and the
// data otherwise. F5 and refreshAction() invalidate the provider; the rows stay visible while
// it reloads.
//
//   auto *list = new ui::ListTemplate;
//   list->setSkeleton(6, 72);
//   list->setEmptyState(QStringLiteral("groups"), QStringLiteral("Aucune équipe"));
//   list->setDataView(m_rows);
//   list->watch(container, teamsListProvider, [this](const QList<Team> &teams) { showTeams(teams); });
class ListTemplate : public QWidget
{
    Q_OBJECT

public:
    explicit ListTemplate(QWidget *parent = nullptr);

    // The skeleton shown while the first load runs: `count` boxes `itemHeight` high.
    void setSkeleton(int count, int itemHeight);
    // The view of the data; the template owns it.
    void setDataView(QWidget *view);
    // The empty state's glyph, title and optional message.
    void setEmptyState(const QString &icon, const QString &title, const std::optional<QString> &message = {});

    // Shows the provider's value now and after every change; `render` fills the data view.
    // The listening ends with this widget.
    template<typename P, typename Render>
    void watch(ProviderContainer &container, const P &provider, Render render)
    {
        setRefresh([&container, provider] { container.invalidate(provider); });
        auto subscription = std::make_shared<ProviderSubscription<typename P::State>>(container.listen(
            this, provider, [this, render](const typename P::State &value) { display(value, render); }));
        m_subscription = subscription;
        display(subscription->read(), render);
    }

    // What "Réessayer", F5 and the refresh action do.
    void setRefresh(std::function<void()> refresh);
    void refresh();
    // "Actualiser" (F5), for a toolbar.
    QAction *refreshAction() const { return m_refreshAction; }

    AsyncView::Face face() const { return m_view->face(); }

private:
    template<typename T, typename Render>
    void display(const AsyncValue<T> &value, const Render &render)
    {
        m_view->showValue(value, render, [](const T &data) { return data.isEmpty(); });
    }

    AsyncView *m_view;
    QAction *m_refreshAction;
    std::function<void()> m_refresh;
    std::shared_ptr<void> m_subscription;
};

} // namespace kelza::ui
