#include "plans_api.h"

#include "admin_api.h"
#include "json_fields.h"
#include "upload_parts.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelza::devserver {

namespace {

HttpResponse planNotFound()
{
    return HttpResponse::message(404, QStringLiteral("Formule introuvable."));
}

// Writes the values of `body` that are present into `plan`: the name trimmed and required, the
// price a number from 0 to the highest price, the description trimmed (empty as null), the
// status a whole number from 0 to the highest code.
// The refusal when a value is wrong.
std::optional<HttpResponse> applyPlanValues(const QJsonObject &body, QJsonObject &plan)
{
    if (body.contains(QStringLiteral("nom"))) {
        const QString name = body.value(QStringLiteral("nom")).toString().trimmed();
        if (name.isEmpty())
            return HttpResponse::validation(QStringLiteral("nom"), QStringLiteral("Le nom de la formule est requis."));
        plan.insert(QStringLiteral("nom"), name);
    }
    if (body.contains(QStringLiteral("prix"))) {
        const QJsonValue price = body.value(QStringLiteral("prix"));
        if (!price.isDouble() || !(price.toDouble() >= 0 && price.toDouble() <= PlansApi::maxPrice))
            return HttpResponse::validation(QStringLiteral("prix"),
                                            QStringLiteral("Le prix doit être un nombre de 0 à 1 000 000 000."));
        plan.insert(QStringLiteral("prix"), price.toDouble());
    }
    if (body.contains(QStringLiteral("description"))) {
        const QJsonValue description = body.value(QStringLiteral("description"));
        if (!description.isNull() && !description.isString())
            return HttpResponse::validation(QStringLiteral("description"),
                                            QStringLiteral("La description doit être un texte."));
        plan.insert(QStringLiteral("description"), orNull(description.toString().trimmed()));
    }
    if (body.contains(QStringLiteral("statut"))) {
        const QJsonValue statut = body.value(QStringLiteral("statut"));
        const double code = statut.toDouble();
        if (!statut.isDouble() || code != std::floor(code) || code < 0 || code > PlansApi::highestStatus)
            return HttpResponse::validation(QStringLiteral("statut"),
                                            QStringLiteral("Le statut doit valoir 0, 1 ou 2."));
        plan.insert(QStringLiteral("statut"), int(code));
    }
    return std::nullopt;
}

QList<QJsonObject> plansById(const ServerContext &context)
{
    QList<QJsonObject> plans = context.store.all(PlansApi::table);
    std::sort(plans.begin(), plans.end(),
              [](const QJsonObject &a, const QJsonObject &b) { return recordId(a) < recordId(b); });
    return plans;
}

} // namespace

void PlansApi::registerRoutes(Router &router)
{
    const auto adminOnly = &AdminApi::adminOnly;
    router.add("GET", QStringLiteral("/admin/plans"), Access::SignedIn,
               adminOnly([this](const ApiCall &) { return all(); }));
    router.add("GET", QStringLiteral("/plans"), Access::SignedIn, [this](const ApiCall &) { return active(); });
    router.add("POST", QStringLiteral("/plans"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return create(call); }));
    router.add("PUT", QStringLiteral("/plans/{id}"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return update(call); }));
    router.add("DELETE", QStringLiteral("/plans/{id}"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return remove(call); }));
    router.add("POST", QStringLiteral("/plans/{id}/image"), Access::SignedIn,
               adminOnly([this](const ApiCall &call) { return uploadImage(call); }));
}

HttpResponse PlansApi::all() const
{
    QJsonArray list;
    for (const QJsonObject &plan : plansById(m_context))
        list.append(plan);
    return HttpResponse::json(200, list);
}

HttpResponse PlansApi::active() const
{
    QJsonArray list;
    for (const QJsonObject &plan : plansById(m_context)) {
        if (plan.value(QStringLiteral("statut")).toInt() == activeStatus)
            list.append(plan);
    }
    return HttpResponse::json(200, list);
}

HttpResponse PlansApi::create(const ApiCall &call)
{
    const QJsonObject body = call.body();
    for (const QString &required : {QStringLiteral("nom"), QStringLiteral("prix")}) {
        if (!body.contains(required))
            return HttpResponse::validation(required,
                                            required == u"nom" ? QStringLiteral("Le nom de la formule est requis.")
                                                               : QStringLiteral("Le prix est requis."));
    }
    QJsonObject plan{{QStringLiteral("description"), QJsonValue::Null},
                     {QStringLiteral("image"), QJsonValue::Null},
                     {QStringLiteral("statut"), 1}};
    if (auto refusal = applyPlanValues(body, plan))
        return *refusal;
    const QString now = m_context.nowText();
    plan.insert(QStringLiteral("created_at"), now);
    plan.insert(QStringLiteral("updated_at"), now);
    return HttpResponse::json(201, m_context.store.insert(table, plan));
}

HttpResponse PlansApi::update(const ApiCall &call)
{
    auto plan = m_context.store.find(table, call.ids.first());
    if (!plan)
        return planNotFound();
    if (auto refusal = applyPlanValues(call.body(), *plan))
        return *refusal;
    plan->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, *plan);
    return HttpResponse::json(200, *plan);
}

HttpResponse PlansApi::remove(const ApiCall &call)
{
    if (!m_context.store.remove(table, call.ids.first()))
        return planNotFound();
    return HttpResponse::message(200, QStringLiteral("Formule supprimée."));
}

HttpResponse PlansApi::uploadImage(const ApiCall &call)
{
    auto plan = m_context.store.find(table, call.ids.first());
    if (!plan)
        return planNotFound();
    if (m_mediaRoot.isEmpty())
        return HttpResponse::message(503, QStringLiteral("Le stockage des fichiers n'est pas disponible."));
    const std::optional<QByteArray> image = filePart(call.request, "image");
    if (!image || image->isEmpty())
        return HttpResponse::validation(QStringLiteral("image"), QStringLiteral("L'image est requise."));
    if (image->size() > maxImageBytes)
        return HttpResponse::validation(QStringLiteral("image"), QStringLiteral("L'image ne doit pas dépasser 5 Mo."));
    // Told by its bytes, never by the name it was sent under.
    const QString extension = imageExtension(*image);
    if (extension.isEmpty())
        return HttpResponse::validation(QStringLiteral("image"),
                                        QStringLiteral("L'image doit être une image PNG, JPEG, GIF ou WebP."));
    const QString relativePath = QStringLiteral("plans/plan_%1_%2.%3")
                                     .arg(recordId(*plan))
                                     .arg(m_context.now().toMSecsSinceEpoch())
                                     .arg(extension);
    if (!storeMediaFile(m_mediaRoot, relativePath, *image))
        return HttpResponse::message(500, QStringLiteral("L'image n'a pas pu être enregistrée."));
    plan->insert(QStringLiteral("image"), relativePath);
    plan->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(table, *plan);
    return HttpResponse::json(200, *plan);
}

} // namespace kelza::devserver
