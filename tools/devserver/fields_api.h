#pragma once

#include "router.h"
#include "server_context.h"

#include <QJsonObject>
#include <QString>

namespace kelza::devserver {

// The playing fields beyond their list: one field, creating (managers) and editing (the
// owner or an administrator), the photo, the fields near a point and the default field.
class FieldsApi
{
public:
    inline static const QString table = QStringLiteral("fields");
    // The field the default-field request answers carries this key set to true.
    inline static const QString defaultKey = QStringLiteral("par_defaut");

    // Photos go under <mediaRoot>/fields; no uploads when it is empty.
    FieldsApi(ServerContext &context, QString mediaRoot)
        : m_context(context)
        , m_mediaRoot(std::move(mediaRoot))
    { }

    void registerRoutes(Router &router);

    // The largest photo accepted.
    static constexpr qsizetype maxPhotoBytes = 5 * 1024 * 1024;
    // The earth's mean radius, for the distances of the nearby search.
    static constexpr double earthRadiusKm = 6371.0;

private:
    HttpResponse detail(const ApiCall &call) const;
    HttpResponse create(const ApiCall &call);
    HttpResponse nearby(const ApiCall &call) const;
    HttpResponse defaultField() const;
    // The handler of a call on the field it names, reached only when the field exists and
    // the caller owns it or is an administrator.
    RouteHandler editing(HttpResponse (FieldsApi::*handler)(const ApiCall &, QJsonObject field));

    HttpResponse update(const ApiCall &call, QJsonObject field);
    HttpResponse uploadPhoto(const ApiCall &call, QJsonObject field);

    ServerContext &m_context;
    QString m_mediaRoot;
};

} // namespace kelza::devserver
