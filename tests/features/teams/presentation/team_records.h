#pragma once

// Teams and users as the server sends them, and a team page's fixture, for the teams
// screens' tests.

#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/failure.h"
#include "features/teams/data/teams_repository.h"
#include "support/screen_fixture.h"
#include "support/task_runner.h"

#include <QByteArray>
#include <QString>

#include <boost/json/parse.hpp>

#include <memory>

namespace kelza::test {

// The owner of the team below.
constexpr qint64 kOwnerId = 7;

// A team row.
inline QByteArray teamJson(qint64 id, const QString &nom, qint64 owner, const QByteArray &extra = {})
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"id_utilisateur\":" + QByteArray::number(owner) +
        ",\"nom\":\"" + nom.toUtf8() + "\"";
    if (!extra.isEmpty())
        json += "," + extra;
    return json + "}";
}

// A user of the platform.
inline QByteArray userJson(qint64 id, const QString &prenoms, const QString &nom, const QString &genre = {},
                           const QString &categorie = {}, qint64 teamId = 5)
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) + ",\"prenoms\":\"" + prenoms.toUtf8() + "\",\"nom\":\"" +
        nom.toUtf8() + "\"";
    if (!genre.isEmpty())
        json += ",\"genre\":\"" + genre.toUtf8() + "\"";
    if (!categorie.isEmpty())
        json += ",\"positions\":[{\"id\":" + QByteArray::number(100 + id) +
            ",\"id_utilisateur\":" + QByteArray::number(id) + ",\"id_equipe\":" + QByteArray::number(teamId) +
            ",\"poste\":\"Ailier droit\",\"categorie\":\"" + categorie.toUtf8() + "\"}]";
    return json + "}";
}

// Team 5 owned by kOwnerId with `members` (user objects joined by commas) and `extra`
// keys (",\"competitions\":[...]").
inline QByteArray teamJson(const QByteArray &members, const QByteArray &extra = {})
{
    return "{\"id\":5,\"id_utilisateur\":" + QByteArray::number(kOwnerId) +
        ",\"nom\":\"AS Lagune\",\"lieu\":\"Abidjan\",\"owner\":{\"id\":7,\"nom\":\"Koné\",\"prenoms\":\"Issa\"},"
        "\"members\":[" +
        members + "]" + extra + "}";
}

// A team page over the loopback server: manual waits, no pictures, no member statistics and
// nobody following the team.
inline std::unique_ptr<ScreenFixture> teamPageFixture()
{
    auto fixture =
        std::make_unique<ScreenFixture>(ScreenFixtureOptions{.waits = VirtualSleeper::Mode::Manual, .pictures = false});
    fixture->server.setRoute("GET", QStringLiteral("/api/teams/5/member-stats"), ScriptedResponse::json(200, "{}"));
    fixture->server.setRoute("GET", QStringLiteral("/api/follow/status"),
                             ScriptedResponse::json(200, R"({"following":false,"followers_count":3})"));
    return fixture;
}

} // namespace kelza::test
