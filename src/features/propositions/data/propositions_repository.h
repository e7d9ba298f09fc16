#pragma once

#include "features/matches/data/models/match_game.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

class ApiClient;

// One side of a proposal. An "id" that is not a number, or an "avatar" that is not text,
// throws json::JsonTypeError; a number that is not finite or does not fit reads as 0.
struct PropositionUser
{
    qint64 id = 0;
    // prenoms then nom, trimmed.
    QString name;
    std::optional<QString> avatar;

    // The empty person (id 0, no name, no avatar) when `json` is none.
    static PropositionUser fromJson(const boost::json::object *json);

    bool operator==(const PropositionUser &) const = default;
};

// A friendly match one manager proposed to another.
struct Proposition
{
    qint64 id = 0;
    // The proposed match; 0 when missing.
    qint64 idEntre = 0;
    // 0 pending, 1 accepted, 2 refused.
    qint64 statut = 0;
    PropositionUser proposer;
    PropositionUser proposed;
    // None when "match" is no object.
    std::optional<MatchGame> match;

    // "id" is required: missing, not a number, or a number that is not finite or does not
    // fit throws json::JsonTypeError; "id_entre" and "statut" must be numbers when present
    // (one that does not fit reads as 0); "tables" and "created_at" must be text when
    // present; a "match" object must read as a match.
    static Proposition fromJson(const boost::json::object &json);

    bool operator==(const Proposition &) const = default;
};

// The proposals of the signed-in user, and answering one. A transport error reaches the
// caller as a Failure; any other error passes unchanged.
class PropositionsRepository
{
public:
    // The client must outlive the repository.
    explicit PropositionsRepository(ApiClient &api);

    // Those the user sent and received, in the server's order.
    QCoro::Task<QList<Proposition>> list();
    // Accepts or refuses the proposal.
    QCoro::Task<> answer(qint64 id, bool accept);

private:
    ApiClient &m_api;
};

} // namespace kelza
