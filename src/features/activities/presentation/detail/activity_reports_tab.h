#pragma once

#include "features/activities/data/models/activity_report.h"

#include <QWidget>

#include <memory>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}
namespace ui {
template<typename Row>
class RecordList;
} // namespace ui

// The "Rapports" tab of an activity's page: the performance reports of the activity, read from
// the server on their own (their error panel reads them again, and them only), one card each:
// the player, how long ago, the performance and its value, its type and category.
class ActivityReportsTab : public QWidget
{
    Q_OBJECT

public:
    ActivityReportsTab(ProviderContainer &container, qint64 activityId, QWidget *parent = nullptr);

    ui::RecordList<ActivityReport> *list() const { return m_list; }

private:
    QWidget *card(const ActivityReport &report);

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ui::RecordList<ActivityReport> *m_list;
};

} // namespace kelza
