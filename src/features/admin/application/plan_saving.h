#pragma once

#include "features/admin/data/models/plan.h"
#include "shared/models/picked_file.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

namespace kelza {

class ProviderContainer;

// What the plan form saves.
struct PlanDraft
{
    // Trimmed by savePlan.
    QString nom;
    double prix = 0;
    // Trimmed by savePlan.
    QString description;
    bool active = true;
    std::optional<PickedFile> picture;
};

// A plan saved by savePlan().
struct SavedPlan
{
    Plan plan;
    // Why the picture was not sent, the plan being saved all the same; null when it was sent
    // or there was none.
    std::exception_ptr pictureFailure;
};

// Creates the plan (no `editedId`) or updates it, with its status 1 when active, else 0, then
// sends its picture when one is given. A failing picture does not throw, since the plan is
// saved: it comes back in pictureFailure with the plan as the server saved it, which the
// caller updates from then on (it is never created twice). The plans list is read again
// after every save, a failed picture included; a failed save throws and changes nothing.
QCoro::Task<SavedPlan> savePlan(ProviderContainer *container, std::optional<qint64> editedId, PlanDraft draft);

// Activates an inactive plan and deactivates an active one, sending the status alone, then
// reads the plans list again.
QCoro::Task<> togglePlanStatus(ProviderContainer *container, Plan plan);

// Deletes the plan, then reads the plans list again.
QCoro::Task<> deletePlan(ProviderContainer *container, qint64 id);

} // namespace kelza
