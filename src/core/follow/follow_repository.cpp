#include "core/follow/follow_repository.h"

#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "platform/json/json_reader.h"

namespace kelza {

namespace {

const QString kFollowPath = QStringLiteral("/follow");

boost::json::value bodyOf(const FollowKey &key)
{
    return boost::json::object{{"tables", key.tables.toStdString()}, {"id_entre", key.id}};
}

} // namespace

FollowRepository::FollowRepository(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{ }

QCoro::Task<FollowStatus> FollowRepository::status(FollowKey key)
{
    const http::QueryParameters query{{QStringLiteral("tables"), key.tables},
                                      {QStringLiteral("id_entre"), QString::number(key.id)}};
    const ApiResponse<boost::json::value> response =
        co_await converted(m_client->get(QStringLiteral("/follow/status"), query));
    if (!response.data)
        co_return FollowStatus::fromJson({});
    co_return FollowStatus::fromJson(json::objectValue(*response.data));
}

QCoro::Task<> FollowRepository::follow(FollowKey key)
{
    co_await converted(m_client->post(kFollowPath, bodyOf(key)));
}

QCoro::Task<> FollowRepository::unfollow(FollowKey key)
{
    co_await converted(m_client->deleteResource(kFollowPath, bodyOf(key)));
}

} // namespace kelza
