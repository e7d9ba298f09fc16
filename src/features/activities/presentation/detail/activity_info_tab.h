#pragma once

#include "features/activities/data/models/activity.h"
#include "features/activities/presentation/detail/activity_run.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QVBoxLayout;

namespace kelza {

class ActivitiesRepository;
class ProviderContainer;
class StatTile;

namespace media {
class NetworkImageLoader;
}

// The "Activité" tab of an activity's page: the header card (the banner with the date badge or
// the team, the description, the organiser, the place, date, category and gender, the status
// strip) and, beside it from 900 px or below it, the figures (invited, present, absent, tasks)
// over the user's actions: "Mettre à jour" and the status buttons for the organiser, "Participer"
// or "Se désinscrire" for everybody else while the activity is neither cancelled nor finished.
// Shown again, each of the three parts is built again only when what it shows changed.
class ActivityInfoTab : public QWidget
{
    Q_OBJECT

public:
    // From this width the header card and the figures stand side by side.
    static constexpr int sideBySideFrom = 900;

    ActivityInfoTab(ProviderContainer &container, std::function<void(const Activity &)> onEdit, ActivityRun run,
                    QWidget *parent = nullptr);

    // Shows `activity` as the user `userId` (-1: nobody) sees it, with `taskCount` tasks.
    void setActivity(const Activity &activity, qint64 userId, qint64 taskCount);

    QList<StatTile *> tiles() const { return m_tiles; }
    bool isSideBySide() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What decides the actions offered.
    struct ActionFacts
    {
        bool organiser = false;
        qint64 statut = 0;
        bool participant = false;

        bool operator==(const ActionFacts &) const = default;
    };

    QWidget *headerCard(const Activity &activity);
    QWidget *banner(const Activity &activity);
    QWidget *figureTiles(const QList<qint64> &figures);
    QWidget *actions(const ActionFacts &facts);

    std::shared_ptr<ActivitiesRepository> m_repository;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    std::function<void(const Activity &)> m_onEdit;
    ActivityRun m_run;
    QBoxLayout *m_layout;
    // The figures over the actions.
    QVBoxLayout *m_side;
    // The activity shown, and what each part was built from.
    Activity m_activity;
    std::optional<Activity> m_headerFacts;
    QList<qint64> m_figures;
    std::optional<ActionFacts> m_actionFacts;
    QWidget *m_header = nullptr;
    QWidget *m_tileGrid = nullptr;
    QWidget *m_actions = nullptr;
    QList<StatTile *> m_tiles;
};

} // namespace kelza
