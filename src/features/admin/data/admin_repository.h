#pragma once

#include "features/admin/data/models/admin_entity.h"
#include "features/admin/data/models/admin_manage_target.h"
#include "features/admin/data/models/admin_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace kelza {

class ApiClient;

// What the users table asks for; absent and empty texts are not sent.
struct AdminUsersQuery
{
    std::optional<QString> search;
    std::optional<QString> genre;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    QString sort = QStringLiteral("nom");
    QString order = QStringLiteral("asc");
    qint64 page = 1;
    qint64 perPage = 15;
};

// What the competitions table asks for; always in ascending order, six a page.
struct AdminCompetitionsQuery
{
    QString search;
    std::optional<qint64> statut;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    qint64 page = 1;
};

// The server's administration endpoints: the four paged tables, the dashboard, status changes,
// blocking, the administrator role and the record the status editor shows. Nothing is cached
// or queued: every call goes to the server. A transport error reaches the caller as its
// Failure; an answer the readers refuse as json::JsonTypeError.
class AdminRepository
{
public:
    // The client must outlive the repository.
    explicit AdminRepository(ApiClient &api);

    QCoro::Task<PagedResult<AdminUserRow>> fetchUsers(AdminUsersQuery query = {});
    // 15 rows a page.
    QCoro::Task<PagedResult<AdminTeamRow>> fetchTeams(QString search, QString order, qint64 page);
    // 12 rows a page.
    QCoro::Task<PagedResult<AdminFieldRow>> fetchFields(QString search, QString order, qint64 page);
    QCoro::Task<PagedResult<AdminCompetitionRow>> fetchCompetitions(AdminCompetitionsQuery query);
    QCoro::Task<AdminDashboard> fetchDashboard();

    QCoro::Task<> updateStatus(AdminEntity entity, qint64 id, qint64 statut);
    QCoro::Task<> setUserBlocked(qint64 userId, bool blocked);
    QCoro::Task<> grantAdmin(qint64 userId);
    QCoro::Task<> revokeAdmin(qint64 userId);

    // The record of that kind and id as the status editor shows it. A user's administrator flag
    // is looked up in the users table when the record has an e-mail but no "is_admin" at all.
    QCoro::Task<AdminManageTarget> fetchTarget(AdminEntity entity, qint64 id);

    // A query without its absent values and empty texts; 0, flags and blanks stay.
    using Query = QList<std::pair<QString, std::optional<QString>>>;
    static QList<std::pair<QString, QString>> cleaned(const Query &query);

private:
    template<typename Row, typename Reader>
    QCoro::Task<PagedResult<Row>> readPage(QString path, Query query, Reader reader);
    QCoro::Task<> send(QByteArray method, QString path, std::optional<boost::json::object> body);
    QCoro::Task<AdminManageTarget> readTarget(AdminEntity entity, qint64 id);

    ApiClient &m_api;
};

} // namespace kelza
