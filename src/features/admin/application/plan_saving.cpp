/*
 * Carries out the writes on a plan through the repository read from the container, then
 * invalidates the plans list. The invalidation must follow the awaited write, or the list could be
 * fetched before the server has changed. An exception from a write skips it, except a picture
 * failure, which savePlan catches.
 */
#include "features/admin/application/plan_saving.h"

#include "features/admin/application/admin_providers.h"
#include "features/admin/data/plans_repository.h"
#include "platform/providers/provider_container.h"

namespace kelza {

namespace {

constexpr qint64 kPlanActive = 1;
constexpr qint64 kPlanInactive = 0;

} // namespace

QCoro::Task<SavedPlan> savePlan(ProviderContainer *container, std::optional<qint64> editedId, PlanDraft draft)
{
    const std::shared_ptr<PlansRepository> repository = container->read(plansRepositoryProvider);
    const qint64 statut = draft.active ? kPlanActive : kPlanInactive;
    const QString nom = draft.nom.trimmed();
    const QString description = draft.description.trimmed();
    SavedPlan saved;
    try {
        // The status is the second argument of update but the last one of create.
        auto saving = editedId ? repository->update(*editedId, statut, nom, draft.prix, description, draft.picture)
                               : repository->create(nom, draft.prix, description, draft.picture, statut);
        saved.plan = co_await saving;
    } catch (const PlanPictureFailure &failure) {
        saved.plan = failure.savedPlan();
        // The exception must be captured inside the handler, as std::current_exception() returns
        // null once it has been left.
        saved.pictureFailure = std::current_exception();
    }
    // The container outlives every screen: the list is read again even when the form is gone.
    container->invalidate(plansListProvider);
    co_return saved;
}

QCoro::Task<> togglePlanStatus(ProviderContainer *container, Plan plan)
{
    const std::shared_ptr<PlansRepository> repository = container->read(plansRepositoryProvider);
    // Any status other than 1 counts as inactive here and is switched to 1.
    auto updating = repository->update(plan.id, plan.statut == kPlanActive ? kPlanInactive : kPlanActive);
    co_await updating;
    container->invalidate(plansListProvider);
}

QCoro::Task<> deletePlan(ProviderContainer *container, qint64 id)
{
    const std::shared_ptr<PlansRepository> repository = container->read(plansRepositoryProvider);
    auto deleting = repository->deletePlan(id);
    co_await deleting;
    container->invalidate(plansListProvider);
}

} // namespace kelza
