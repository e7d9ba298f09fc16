#pragma once

#include "features/activities/data/models/activity.h"
#include "features/activities/presentation/detail/activity_run.h"

#include <QList>
#include <QWidget>

#include <functional>

class QBoxLayout;

namespace kelza {

class ProviderContainer;
class StatTile;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class Button;
}

// The "Activité" tab of an activity's page: the header card (the banner with the date badge or
// the team, the description, the organiser, the place, date, category and gender, the status
// strip) and, beside it from 900 px or below it, the figures (invited, present, absent, tasks)
// over the user's actions: "Mettre à jour" and the status buttons for the organiser, "Participer"
// or "Se désinscrire" for everybody else while the activity is neither cancelled nor finished.
class ActivityInfoTab : public QWidget
{
    Q_OBJECT

public:
    // From this width the header card and the figures stand side by side.
    static constexpr int sideBySideFrom = 900;

    ActivityInfoTab(ProviderContainer &container, const Activity &activity, qint64 userId, qint64 taskCount,
                    std::function<void(const Activity &)> onEdit, ActivityRun run, QWidget *parent = nullptr);

    QList<StatTile *> tiles() const { return m_tiles; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *headerCard(media::NetworkImageLoader *loader, const Activity &activity);
    QWidget *banner(media::NetworkImageLoader *loader, const Activity &activity);
    QWidget *figures(ProviderContainer &container, const Activity &activity, qint64 userId, qint64 taskCount,
                     std::function<void(const Activity &)> onEdit, ActivityRun run);
    QWidget *actions(ProviderContainer &container, const Activity &activity, qint64 userId,
                     std::function<void(const Activity &)> onEdit, ActivityRun run);

    QBoxLayout *m_layout;
    QList<StatTile *> m_tiles;
};

} // namespace kelza
