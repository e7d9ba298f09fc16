#pragma once

#include "core/database/local_first_repository.h"
#include "core/network/failure.h"
#include "core/sync/syncable_resource.h"
#include "features/teams/data/models/member_stats.h"
#include "features/teams/data/models/team.h"
#include "features/teams/data/models/team_dashboard.h"
#include "features/teams/data/models/team_member.h"
#include "features/teams/data/models/team_statistics.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <optional>

namespace kelza {

class Clock;

// The account createMember() registered, when adding it to the team then failed: the
// failure of that addition, with the new user's id and temporary password, so that the
// password can still be shown and the addition tried again.
class MemberNotAddedFailure final : public Failure
{
public:
    MemberNotAddedFailure(const Failure &failure, qint64 userId, QString temporaryPassword)
        : Failure(failure)
        , m_userId(userId)
        , m_temporaryPassword(std::move(temporaryPassword))
    { }

    qint64 userId() const { return m_userId; }
    const QString &temporaryPassword() const { return m_temporaryPassword; }

private:
    qint64 m_userId;
    QString m_temporaryPassword;
};

// Who createMember() registers.
struct NewMember
{
    QString nom;
    QString prenoms;
    QString email;
    QString telephone;
    std::optional<QString> categorie;
};

// The teams: the list lives in the cache (rows of the entity type "team", filled by the
// sync service's pull of "/teams"); one team is fetched and cached on demand; creating
// and editing a team are local-first writes. The members a detail brings are kept apart
// (rows of the entity type "team_members"), since a pull of "/teams" replaces the team's
// row by one without them. Statistics, the dashboard and the logo go to the server
// directly and are not cached, except the team a logo upload answers.
//
// Unless said otherwise, a transport error reaches the caller as a Failure and any other
// error unchanged. A team created offline (a negative id) is never asked of the server:
// every call about it but detail() throws the Failure notSentMessage without a request.
class TeamsRepository final : public LocalFirstRepository<Team>
{
public:
    static inline const QString entityTypeName = QStringLiteral("team");
    // The members of a team as its last detail brought them: {"id": team, "members": [...]}.
    static inline const QString membersEntityTypeName = QStringLiteral("team_members");
    // The characters of a temporary password: letters without i, l, o, I, L, O, then 2 to 9.
    static inline const QString passwordAlphabet =
        QStringLiteral("abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ23456789");
    static constexpr qsizetype passwordLength = 8;
    // The failure of a register answer without the new user's id.
    static inline const QString missingAccountIdMessage =
        QStringLiteral("Le compte a été créé mais son identifiant est introuvable.");

    // Both must outlive the repository; `clock` gives "now" (the system clock when none).
    TeamsRepository(AppDatabase &db, ApiClient &api, const Clock *clock = nullptr);

    // What is asked of the server about a team created offline, before the sync has sent it.
    static inline const QString notSentMessage =
        QStringLiteral("Équipe pas encore envoyée au serveur : elle le sera au retour du réseau.");

    // The team from the server, cached with its members. Errors reach the caller unconverted.
    QCoro::Task<Team> fetchDetail(qint64 teamId);
    // The team from the server, cached; the cached team when the server cannot be reached
    // (no answer) and for a team created offline, which is read from the cache only. With
    // no cached team, the error of the request (or notSentMessage) is thrown; an answer of
    // the server that is an error is thrown unconverted.
    QCoro::Task<Team> detail(qint64 teamId);
    // The cached team, also one created offline (cached under a temporary key), with the
    // members its last detail brought when its row holds none; none when not cached.
    QCoro::Task<std::optional<Team>> cached(qint64 teamId);
    // The members of a team; an empty answer gives none. An element that is no object
    // throws json::JsonTypeError.
    QCoro::Task<QList<TeamMember>> members(qint64 teamId);
    // The server's team, or the optimistic one (negative id) when the server cannot be
    // reached. What the local-first write throws reaches the caller unchanged.
    QCoro::Task<Team> create(QString nom, std::optional<QString> lieu);
    // The server's team, or, when the server cannot be reached, the cached team with the
    // new "nom" and "lieu" (the rest kept). Errors as create().
    QCoro::Task<Team> update(qint64 teamId, QString nom, std::optional<QString> lieu);
    // Sends the image file as the team's logo; the answered team is cached and returned.
    // An answer without a team object throws json::JsonTypeError.
    QCoro::Task<Team> uploadLogo(qint64 teamId, QString filePath);
    // Adds the user to the team, or updates the membership: "id_utilisateur", "poste",
    // "categorie" and "type" when given, then every entry of `extra`, replacing a key of
    // the same name.
    QCoro::Task<> addMember(qint64 teamId, qint64 userId, std::optional<QString> categorie, QString poste,
                            std::optional<QString> type = std::nullopt, boost::json::object extra = {});
    QCoro::Task<> removeMember(qint64 teamId, qint64 userId);
    // Registers an account with a new temporary password and adds it to the team as
    // "Joueur"; gives the password, which is kept nowhere. An answer without the new
    // user's id throws the Failure missingAccountIdMessage and adds nobody; a failing
    // addition throws MemberNotAddedFailure.
    QCoro::Task<QString> createMember(qint64 teamId, NewMember member);
    QCoro::Task<MemberStatsBundle> memberStats(qint64 teamId);
    QCoro::Task<TeamStatistics> statistics(qint64 teamId);
    QCoro::Task<TeamDashboard> dashboard(qint64 teamId);

    // passwordLength characters drawn uniformly from passwordAlphabet by the system's
    // secure generator.
    static QString temporaryPassword();

    // The resource the sync service pulls for this repository.
    static SyncableResource syncResource();

    using LocalFirstRepository<Team>::all;
    using LocalFirstRepository<Team>::findById;
    using LocalFirstRepository<Team>::watchAll;

private:
    // Keeps the members of the cached row of the team, when it holds a list of them.
    QCoro::Task<> keepMembers(qint64 teamId);
    // The members kept for the team; none when none were kept.
    QCoro::Task<QList<TeamMember>> keptMembers(qint64 teamId);
    // GET of `path` read as an object (an empty answer as an empty one).
    QCoro::Task<boost::json::object> getObject(QString path);
};

} // namespace kelza
