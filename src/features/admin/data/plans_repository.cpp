/*
 * Lists, creates, changes and deletes subscription plans over the API client, turning transport
 * errors into failures. Creating and updating only build a body, then share one save path: it
 * sends the body, reads the plan back and, if a picture was given, uploads it under that plan's
 * id. The picture therefore goes in a second request, which can fail after the first has
 * succeeded.
 */
#include "features/admin/data/plans_repository.h"

#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "features/admin/data/admin_endpoints.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

namespace kelza {

namespace {

const QString plansPath = QStringLiteral("/plans");

QString planPath(qint64 id)
{
    return plansPath + QLatin1Char('/') + QString::number(id);
}

// The plan an answer holds; an empty body is no plan.
Plan planOf(const std::optional<boost::json::value> &answer)
{
    // A null value takes the place of an empty body, so that case meets the same reader instead of
    // giving a default Plan. As a named constant it also lets the conditional pick a reference
    // without copying the answer.
    static const boost::json::value none;
    return Plan::fromJson(json::objectValue(answer ? *answer : none));
}

} // namespace

PlansRepository::PlansRepository(ApiClient &api)
    : m_api(api)
{ }

QCoro::Task<QList<Plan>> PlansRepository::fetchAll()
{
    // The list is read from its own path, not from the one used to create, update and delete.
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/admin/plans")));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    // An answer without a body counts as no plans, not as an error.
    if (!answer.data)
        co_return QList<Plan>();
    co_return json::readRecordList(json::arrayValue(*answer.data), "", &Plan::fromJson);
}

QCoro::Task<Plan> PlansRepository::create(QString nom, double prix, QString description,
                                          std::optional<PickedFile> image, qint64 statut)
{
    boost::json::object body{{"nom", json::toJsonString(nom)}, {"prix", prix}};
    if (!description.isEmpty())
        body["description"] = json::toJsonString(description);
    // Set after the optional description so that the keys keep a fixed order: nom, prix,
    // description, statut.
    body["statut"] = statut;
    return saved("POST", plansPath, std::move(body), std::move(image));
}

QCoro::Task<Plan> PlansRepository::update(qint64 id, qint64 statut, std::optional<QString> nom,
                                          std::optional<double> prix, std::optional<QString> description,
                                          std::optional<PickedFile> image)
{
    // A value not given is left out of the body, which differs from one given empty. For example
    // update(7, 0) sends PUT /plans/7 with only "statut" 0.
    boost::json::object body;
    if (nom)
        body["nom"] = json::toJsonString(*nom);
    if (prix)
        body["prix"] = *prix;
    if (description)
        body["description"] = json::toJsonString(*description);
    body["statut"] = statut;
    return saved("PUT", planPath(id), std::move(body), std::move(image));
}

// Takes its arguments by value because the coroutine uses them after suspending, when the caller's
// own variables may be gone.
QCoro::Task<Plan> PlansRepository::saved(QByteArray method, QString path, boost::json::object body,
                                         std::optional<PickedFile> image)
{
    auto saving = transportErrorsAsFailures(
        m_api.request<boost::json::value>(std::move(path), boost::json::value(std::move(body)), method));
    const ApiResponse<boost::json::value> answer = co_await saving;
    // The upload needs this id: a plan being created has none until the server answers.
    const Plan plan = planOf(answer.data);
    if (!image)
        co_return plan;
    std::optional<Failure> uploadFailure;
    try {
        // On success the caller gets the plan read from the upload's answer, not the one from the
        // save.
        co_return co_await uploadImage(plan.id, std::move(*image));
    } catch (const Failure &failure) {
        uploadFailure = failure;
    }
    // The plan exists on the server: the caller must not save it again.
    throw PlanPictureFailure(*uploadFailure, plan);
}

QCoro::Task<Plan> PlansRepository::uploadImage(qint64 id, PickedFile image)
{
    http::MultipartForm form;
    form.addFile(QStringLiteral("image"), image.path, image.fileName);
    auto uploading =
        transportErrorsAsFailures(m_api.uploadFile<boost::json::value>(AdminEndpoints::planImage(id), form));
    const ApiResponse<boost::json::value> answer = co_await uploading;
    co_return planOf(answer.data);
}

QCoro::Task<> PlansRepository::deletePlan(qint64 id)
{
    // The answer's body is ignored; a refusal reaches the caller as the failure thrown by the
    // await.
    auto deleting = transportErrorsAsFailures(m_api.deleteResource<boost::json::value>(planPath(id)));
    co_await deleting;
}

} // namespace kelza
