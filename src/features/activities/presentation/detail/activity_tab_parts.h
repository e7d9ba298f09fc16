#pragma once

#include "features/activities/data/models/activity.h"
#include "features/activities/presentation/detail/activity_run.h"
#include "shared/models/person_ref.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace kelza {

class ActivitiesRepository;
class AppAvatar;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

// What a tab acting on the activity works with: the activity, the signed-in user (-1: nobody),
// the page's action runner, the repository and the picture loader.
struct ActivityTabInputs
{
    Activity activity;
    qint64 userId = -1;
    ActivityRun run;
    std::shared_ptr<ActivitiesRepository> repository;
    std::shared_ptr<media::NetworkImageLoader> imageLoader;

    static ActivityTabInputs of(ProviderContainer &container, ActivityRun run);
    // Takes the activity and the user shown now; true when the organiser, the user or the
    // activity changed identity, which the cards of a tab read.
    bool take(const Activity &shown, qint64 user);
};

// The parts the tabs of an activity's page share.
namespace activity_tab_parts {

// A header row: `title` taking the free width, then `end` when given.
QWidget *header(const QString &title, QWidget *end = nullptr);
// The column of a card's content, inside `content`.
QVBoxLayout *cardColumn(QWidget *content);
// The circular picture of `person`, or "?" without person.
AppAvatar *personAvatar(media::NetworkImageLoader *loader, const std::optional<PersonRef> &person, int size);
// Puts `list` as the only content of `tab`, edge to edge, at the top.
void fill(QWidget *tab, QWidget *list);
} // namespace activity_tab_parts
} // namespace kelza
