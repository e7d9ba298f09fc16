#pragma once

#include "features/competitions/data/models/competition.h"
#include "features/competitions/data/models/competition_overview.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

class ApiClient;

// The filters of the competition list; empty texts count as absent.
struct CompetitionListFilter
{
    std::optional<qint64> statut;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    std::optional<QString> nom;
    // Only the signed-in user's own competitions.
    bool mine = false;

    friend bool operator==(const CompetitionListFilter &, const CompetitionListFilter &) = default;
};

// What the competition form writes; every value is sent, an absent one as null.
struct CompetitionDraft
{
    std::optional<QString> nom;
    std::optional<QString> description;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    // "YYYY-MM-DD" and "HH:MM".
    std::optional<QString> dateDebut;
    std::optional<QString> heureDebut;
    std::optional<QString> saison;
};

// The search of the linkable resources; empty texts count as absent.
struct ResourceFilter
{
    // The search text, trimmed by the caller.
    QString nom;
    std::optional<QString> genre;
    std::optional<QString> poste;
};

// Every competition request that is neither cached nor queued: the filtered list,
// creating and editing, the cover, the overview, registrations, the players' selection,
// the fixtures, the linked resources and the standings. A transport error reaches the
// caller as its Failure; an answer of the wrong shape throws json::JsonTypeError, which
// is not one.
class CompetitionExtrasRepository
{
public:
    // The resource types of a competition.
    static inline const QString teamsType = QStringLiteral("equipes");
    static inline const QString fieldsType = QStringLiteral("terrains");
    static inline const QString usersType = QStringLiteral("utilisateurs");

    // `api` must outlive the repository.
    explicit CompetitionExtrasRepository(ApiClient &api)
        : m_api(api)
    { }

    // The first page of at most 100 competitions, in the server's order.
    QCoro::Task<QList<Competition>> list(CompetitionListFilter filter);
    // Creates the competition (no id) or replaces its seven values (an id); gives the
    // answered competition, read as it came.
    QCoro::Task<Competition> save(std::optional<qint64> id, CompetitionDraft draft);
    // Sends the picture as the competition's cover; the answer is not read.
    QCoro::Task<> uploadCover(qint64 id, QString filePath);
    QCoro::Task<CompetitionOverview> overview(qint64 id);
    QCoro::Task<> registerTeam(qint64 id, qint64 teamId);
    QCoro::Task<> setSelectionOpen(qint64 id, bool open);
    // Deletes every match of the competition; gives how many went.
    QCoro::Task<qint64> clearMatches(qint64 id);
    // Asks the server for the fixtures; gives how many matches it created.
    QCoro::Task<qint64> schedule(qint64 id, ScheduleParams params);
    // The candidates of one type with their link state; any type but teamsType and
    // usersType is read as fields.
    QCoro::Task<QList<CompetitionResource>> resources(qint64 id, QString type, ResourceFilter filter = {});
    // Links or unlinks the resource; gives whether the server says it is linked now.
    QCoro::Task<bool> toggleResource(qint64 id, QString type, qint64 resourceId);
    QCoro::Task<TeamSelectionInfo> teamSelection(qint64 competitionId, qint64 teamId);
    // Adds the player to the team's selection, or removes them.
    QCoro::Task<> setPlayerSelected(qint64 competitionId, qint64 teamId, qint64 userId, bool selected);
    // The standings of every competition, in the server's order.
    QCoro::Task<QList<CompetitionStandings>> standings();

    // How the rows of a resources answer are built; json::JsonTypeError for an item whose
    // "id" is no number that fits or whose picture is no text.
    static QList<CompetitionResource> resourceRows(const QString &type, const boost::json::object &answer);

private:
    // The answer of a GET, an empty one as an empty object.
    QCoro::Task<boost::json::object> getObject(QString path);

    ApiClient &m_api;
};

} // namespace kelza
