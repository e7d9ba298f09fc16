#pragma once

#include "core/network/failure.h"
#include "features/admin/data/models/plan.h"
#include "shared/models/picked_file.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelza {

class ApiClient;

// The failure of a picture upload that followed a successful save: the upload's message and
// status, and the plan as the server saved it (created or changed without its picture).
class PlanPictureFailure : public Failure
{
public:
    PlanPictureFailure(const Failure &upload, Plan saved)
        : Failure(upload)
        , m_saved(std::move(saved))
    { }

    const Plan &savedPlan() const { return m_saved; }

private:
    Plan m_saved;
};

// The plans the administrators manage. Nothing is cached or queued: every call goes to the
// server. A transport error reaches the caller as its Failure; an answer the reader refuses as
// json::JsonTypeError.
class PlansRepository
{
public:
    // The client must outlive the repository.
    explicit PlansRepository(ApiClient &api);

    // Every plan, active or not, in the server's order.
    QCoro::Task<QList<Plan>> fetchAll();
    // Without an empty description. With a picture, uploaded once the plan exists; when that
    // upload fails the PlanPictureFailure carries the created plan.
    QCoro::Task<Plan> create(QString nom, double prix, QString description, std::optional<PickedFile> image,
                             qint64 statut);
    // Sends the given values (an empty description too) and the status. The picture as for
    // create.
    QCoro::Task<Plan> update(qint64 id, qint64 statut, std::optional<QString> nom = std::nullopt,
                             std::optional<double> prix = std::nullopt,
                             std::optional<QString> description = std::nullopt,
                             std::optional<PickedFile> image = std::nullopt);
    // One part "image" under the file's own name.
    QCoro::Task<Plan> uploadImage(qint64 id, PickedFile image);
    QCoro::Task<> deletePlan(qint64 id);

private:
    QCoro::Task<Plan> saved(QByteArray method, QString path, boost::json::object body, std::optional<PickedFile> image);

    ApiClient &m_api;
};

} // namespace kelza
