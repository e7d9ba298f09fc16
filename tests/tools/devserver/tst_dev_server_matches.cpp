#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrlQuery>

#include <algorithm>

using namespace kelza::devserver::test;

namespace {

const QStringList runningEvents = {QStringLiteral("Début de match"), QStringLiteral("Reprise de match")};

qint64 idOf(const QJsonObject &object)
{
    return object.value(QStringLiteral("id")).toInteger();
}

qint64 intOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toInteger();
}

QList<QJsonObject> objects(const QJsonArray &array)
{
    QList<QJsonObject> list;
    for (const QJsonValue &value : array)
        list.append(value.toObject());
    return list;
}

// The peer with the demo's teams and matches at hand.
class MatchesPeer : public SignedInPeer
{
public:
    void signIn(const QString &email, const QString &password)
    {
        token = call("POST", QStringLiteral("/auth/login"),
                     {{QStringLiteral("EmailOuTelephone"), email}, {QStringLiteral("pass"), password}})
                    .object()
                    .value(QStringLiteral("token"))
                    .toString();
    }

    QJsonObject team(const QString &name) const
    {
        for (const QJsonObject &team : records(QStringLiteral("teams"))) {
            if (team.value(QStringLiteral("nom")).toString() == name)
                return team;
        }
        return {};
    }

    QJsonObject overview(qint64 matchId)
    {
        return call("GET", QStringLiteral("/matches/%1/overview").arg(matchId)).object();
    }

    QList<QJsonObject> listed(const QString &query)
    {
        return objects(
            call("GET", QStringLiteral("/matches?") + query).object().value(QStringLiteral("data")).toArray());
    }

    // The proposal of the friendly `matchId`, accepted by its addressee; the manager signed in
    // again afterwards.
    void acceptProposalOf(qint64 matchId, const QString &email, const QString &password)
    {
        qint64 proposal = 0;
        for (const QJsonObject &sent : records(QStringLiteral("propositions")))
            proposal = sent.value(QStringLiteral("id_entre")).toInteger() == matchId ? idOf(sent) : proposal;
        signIn(email, password);
        call("PUT", QStringLiteral("/propositions/%1").arg(proposal), {{QStringLiteral("statut"), 1}});
        signIn(managerEmail, managerPassword);
    }

    // A match of two of the manager's own teams, to come.
    QJsonObject createOwnMatch()
    {
        return call("POST", QStringLiteral("/matches"),
                    {{QStringLiteral("id_equipe_domicile"), idOf(team(QStringLiteral("ES Plateau Seniors")))},
                     {QStringLiteral("id_equipe_exterieur"), idOf(team(QStringLiteral("ES Plateau Juniors")))},
                     {QStringLiteral("date_debut"), QStringLiteral("2027-01-10")},
                     {QStringLiteral("heure_debut"), QStringLiteral("16:00")},
                     {QStringLiteral("id_arbitre_principal"), 0}})
            .object();
    }

    // A multipart photo upload with its text fields, in the client's order.
    Reply uploadPhoto(const QByteArray &image, const QList<std::pair<QByteArray, QByteArray>> &fields)
    {
        const QByteArray boundary = "kelzaPhoto42";
        QByteArray body = "--" + boundary +
            "\r\nContent-Disposition: form-data; name=\"fichier\"; filename=\"photo.png\"\r\n"
            "Content-Type: image/png\r\n\r\n" +
            image + "\r\n";
        for (const auto &[name, value] : fields) {
            body +=
                "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        }
        body += "--" + boundary + "--\r\n";
        return send("POST", QStringLiteral("/api/media"), body, "multipart/form-data; boundary=" + boundary);
    }

    // The last match-level event of the match that is valid.
    static QString lastMatchEvent(const QJsonObject &match)
    {
        QString last;
        for (const QJsonObject &event : objects(match.value(QStringLiteral("game_events")).toArray())) {
            if (intOf(event, "id_equipe") == 0 && event.value(QStringLiteral("statut")).toInt(1) == 1)
                last = event.value(QStringLiteral("jeu")).toString();
        }
        return last;
    }
};

} // namespace

class TestDevServerMatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void demoShowsEveryStateOfAMatch()
    {
        MatchesPeer peer;
        const QList<QJsonObject> matches = peer.records(QStringLiteral("matches"));
        QSet<int> statuses;
        int running = 0, paused = 0, withCancelledEvents = 0;
        for (const QJsonObject &match : matches) {
            statuses.insert(match.value(QStringLiteral("statut")).toInt());
            const QList<QJsonObject> events = objects(match.value(QStringLiteral("game_events")).toArray());
            withCancelledEvents += std::any_of(events.cbegin(), events.cend(),
                                               [](const QJsonObject &e) { return intOf(e, "statut") == 0; });
            if (match.value(QStringLiteral("statut")).toInt() != 1)
                continue;
            (runningEvents.contains(MatchesPeer::lastMatchEvent(match)) ? running : paused) += 1;
        }
        QCOMPARE(statuses, (QSet<int>{0, 1, 2, 3}));
        QVERIFY(running >= 2);
        QVERIFY(paused >= 1);
        QVERIFY(withCancelledEvents >= 3);
    }

    // Every demo match's events come as a console records them: in the order of the clock,
    // the start first and the end last, of the types the console knows; its valid goals make
    // its score.
    void demoEventsFollowTheClock()
    {
        MatchesPeer peer;
        const QStringList known = {QStringLiteral("Buts Marqués"),
                                   QStringLiteral("Passes Décisives"),
                                   QStringLiteral("Tirs Cadrés"),
                                   QStringLiteral("Tirs non Cadrés"),
                                   QStringLiteral("Tirs au But"),
                                   QStringLiteral("Coups Francs"),
                                   QStringLiteral("Corners"),
                                   QStringLiteral("Cartons Jaunes"),
                                   QStringLiteral("Cartons Rouges"),
                                   QStringLiteral("Fautes Comises"),
                                   QStringLiteral("Passes Réussies"),
                                   QStringLiteral("Passes Longues Réussies"),
                                   QStringLiteral("Passes Courtes Réussies"),
                                   QStringLiteral("Centres Réussis"),
                                   QStringLiteral("Centres Ratés"),
                                   QStringLiteral("Interceptions"),
                                   QStringLiteral("Tacles Réussis"),
                                   QStringLiteral("Tacles Ratés"),
                                   QStringLiteral("Duel Gagné"),
                                   QStringLiteral("Duel Perdu"),
                                   QStringLiteral("Début de match"),
                                   QStringLiteral("Pause"),
                                   QStringLiteral("Reprise de match"),
                                   QStringLiteral("Fin de match")};
        auto seconds = [](const QJsonObject &event) {
            const QStringList parts = event.value(QStringLiteral("temps")).toString().split(QLatin1Char(':'));
            return parts.size() == 2 ? parts.at(0).toInt() * 60 + parts.at(1).toInt() : -1;
        };
        int played = 0;
        for (const QJsonObject &match : peer.records(QStringLiteral("matches"))) {
            const QList<QJsonObject> events = objects(match.value(QStringLiteral("game_events")).toArray());
            if (events.isEmpty())
                continue;
            ++played;
            const QString name = QStringLiteral("match %1").arg(idOf(match));
            QCOMPARE(events.first().value(QStringLiteral("jeu")).toString(), QStringLiteral("Début de match"));
            QCOMPARE(seconds(events.first()), 0);
            if (intOf(match, "statut") == 3)
                QCOMPARE(events.last().value(QStringLiteral("jeu")).toString(), QStringLiteral("Fin de match"));
            for (qsizetype i = 0; i < events.size(); ++i) {
                QVERIFY2(known.contains(events.at(i).value(QStringLiteral("jeu")).toString()), qPrintable(name));
                QVERIFY2(seconds(events.at(i)) >= 0, qPrintable(name));
                if (i > 0)
                    QVERIFY2(seconds(events.at(i)) >= seconds(events.at(i - 1)), qPrintable(name));
            }
            for (const QJsonObject &score : objects(match.value(QStringLiteral("scores")).toArray())) {
                const auto goals = std::count_if(events.cbegin(), events.cend(), [&](const QJsonObject &event) {
                    return intOf(event, "id_equipe") == intOf(score, "id_equipe") &&
                        event.value(QStringLiteral("statut")).toInt(1) == 1 &&
                        event.value(QStringLiteral("jeu")).toString() == QStringLiteral("Buts Marqués");
                });
                QCOMPARE(goals, intOf(score, "buts"));
            }
        }
        QVERIFY(played >= 10);
    }

    // No one plays on both sides of a demo match, and none of its officials plays in it.
    void demoMatchesKeepTheirSidesApart()
    {
        MatchesPeer peer;
        const QStringList officialKeys = {
            QStringLiteral("id_arbitre_principal"),   QStringLiteral("id_arbitre_de_touche_1"),
            QStringLiteral("id_arbitre_de_touche_2"), QStringLiteral("id_commentateur_1"),
            QStringLiteral("id_commentateur_2"),      QStringLiteral("id_chronometreur"),
            QStringLiteral("id_annonciateur_public")};
        for (const QJsonObject &match : peer.records(QStringLiteral("matches"))) {
            const QJsonObject overview = peer.overview(idOf(match));
            auto idsOf = [](const QJsonArray &players) {
                QSet<qint64> ids;
                for (const QJsonValue &player : players)
                    ids.insert(idOf(player.toObject()));
                return ids;
            };
            const QSet<qint64> home = idsOf(overview.value(QStringLiteral("selection_domicile")).toArray());
            const QSet<qint64> away = idsOf(overview.value(QStringLiteral("selection_exterieur")).toArray());
            QVERIFY2(!home.intersects(away), qPrintable(QStringLiteral("match %1").arg(idOf(match))));
            for (const QString &key : officialKeys) {
                const qint64 official = match.value(key).toInteger();
                QVERIFY2(official == 0 || (!home.contains(official) && !away.contains(official)),
                         qPrintable(QStringLiteral("match %1, %2").arg(idOf(match)).arg(key)));
            }
        }
    }

    void overviewOfTheRunningDemoMatch()
    {
        MatchesPeer peer;
        const QJsonObject home = peer.team(QStringLiteral("ES Plateau Seniors"));
        const QList<QJsonObject> live = peer.listed(QStringLiteral("status=1&mine=1&per_page=100"));
        const auto running = std::find_if(live.cbegin(), live.cend(), [&](const QJsonObject &m) {
            return intOf(m, "id_equipe_domicile") == idOf(home) && intOf(m, "id_competition") == 0;
        });
        QVERIFY(running != live.cend());
        const QJsonObject overview = peer.overview(idOf(*running));

        QCOMPARE(overview.value(QStringLiteral("match")).toObject(), *running);
        // Counts of valid events only: the cancelled away goal is left out.
        QCOMPARE(overview.value(QStringLiteral("stats_domicile")).toObject(),
                 (QJsonObject{{QStringLiteral("Buts Marqués"), 1}, {QStringLiteral("Corners"), 1}}));
        QCOMPARE(overview.value(QStringLiteral("stats_exterieur")).toObject(),
                 (QJsonObject{{QStringLiteral("Tirs Cadrés"), 1}}));
        QCOMPARE(overview.value(QStringLiteral("possession_domicile")).toDouble(), 66.7);
        QCOMPARE(overview.value(QStringLiteral("possession_exterieur")).toDouble(), 33.3);
        QCOMPARE(overview.value(QStringLiteral("buteurs_domicile")).toArray().size(), 1);
        QVERIFY(overview.value(QStringLiteral("buteurs_exterieur")).toArray().isEmpty());
        QCOMPARE(overview.value(QStringLiteral("evenements")).toArray().size(), 7);

        const QJsonObject officials = overview.value(QStringLiteral("officiels")).toObject();
        QCOMPARE(officials.value(QStringLiteral("arbitre_principal")).toString(), QStringLiteral("Thierry Amani"));
        QCOMPARE(officials.value(QStringLiteral("arbitre_touche_1")).toString(), QStringLiteral("Sékou Camara"));
        QVERIFY(officials.value(QStringLiteral("arbitre_touche_2")).isNull());

        const QJsonArray ranks = overview.value(QStringLiteral("classements")).toArray();
        QCOMPARE(ranks.first().toObject().value(QStringLiteral("buts")).toInt(), 1);
        QCOMPARE(ranks.first().toObject().value(QStringLiteral("team")).toObject().value(QStringLiteral("nom")),
                 QJsonValue(QStringLiteral("ES Plateau Seniors")));

        // Convoked players at home, nobody away.
        const QList<QJsonObject> homeSelection =
            objects(overview.value(QStringLiteral("selection_domicile")).toArray());
        const QList<QJsonObject> awaySelection =
            objects(overview.value(QStringLiteral("selection_exterieur")).toArray());
        QCOMPARE(std::count_if(homeSelection.cbegin(), homeSelection.cend(),
                               [](const QJsonObject &p) { return intOf(p, "statut") == 1; }),
                 3);
        QVERIFY(!awaySelection.isEmpty());
        QVERIFY(std::all_of(awaySelection.cbegin(), awaySelection.cend(),
                            [](const QJsonObject &p) { return intOf(p, "statut") == 0; }));

        // Photos: with and without event, comment and author; likes counted per user.
        const QList<QJsonObject> photos = objects(overview.value(QStringLiteral("medias")).toArray());
        QCOMPARE(photos.size(), 3);
        QCOMPARE(photos.at(0).value(QStringLiteral("event")).toObject().value(QStringLiteral("jeu")).toString(),
                 QStringLiteral("Buts Marqués"));
        QCOMPARE(intOf(photos.at(0), "likes_count"), 3);
        QCOMPARE(photos.at(0).value(QStringLiteral("liked_by_me")), QJsonValue(true));
        QCOMPARE(photos.at(0).value(QStringLiteral("owner")).toObject().value(QStringLiteral("nom")),
                 QJsonValue(QStringLiteral("Koné")));
        QVERIFY(photos.at(1).value(QStringLiteral("event")).isNull());
        QVERIFY(photos.at(1).value(QStringLiteral("commentaire")).isNull());
        QCOMPARE(photos.at(1).value(QStringLiteral("liked_by_me")), QJsonValue(false));
        QVERIFY(photos.at(2).value(QStringLiteral("owner")).isNull());
    }

    void listFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("status 0") << "status=0"
                                  << "statut"
                                  << "0";
        QTest::newRow("status 3") << "status=3"
                                  << "statut"
                                  << "3";
        QTest::newRow("competition") << "competition_id=1"
                                     << "id_competition"
                                     << "1";
        QTest::newRow("category") << "categorie=Junior"
                                  << "categorie"
                                  << "Junior";
        QTest::newRow("gender") << QStringLiteral("genre=F%C3%A9minin") << "genre" << QStringLiteral("Féminin");
    }

    void listFilters()
    {
        QFETCH(QString, query);
        QFETCH(QString, key);
        QFETCH(QString, value);
        MatchesPeer peer;
        const QList<QJsonObject> listed = peer.listed(query + QStringLiteral("&per_page=100"));
        const QList<QJsonObject> all = peer.records(QStringLiteral("matches"));
        const auto expected = std::count_if(all.cbegin(), all.cend(), [&](const QJsonObject &match) {
            return match.value(key).toVariant().toString() == value;
        });
        QVERIFY(expected > 0);
        QCOMPARE(listed.size(), expected);
    }

    void listByNameAndOwnMatches()
    {
        MatchesPeer peer;
        const QList<QJsonObject> all = peer.listed(QStringLiteral("per_page=100"));
        QCOMPARE(all.size(), peer.records(QStringLiteral("matches")).size());
        QVERIFY(all.size() > 10);
        // Without per_page, pages of ten for the sync service.
        QCOMPARE(peer.listed(QString()).size(), 10);

        for (const QJsonObject &match : peer.listed(QStringLiteral("nom=cocody&per_page=100"))) {
            const QString names =
                match.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom")).toString() +
                match.value(QStringLiteral("away_team")).toObject().value(QStringLiteral("nom")).toString();
            QVERIFY2(names.contains(QStringLiteral("Cocody")), qPrintable(names));
        }
        QVERIFY(!peer.listed(QStringLiteral("nom=cocody&per_page=100")).isEmpty());

        QSet<qint64> ownTeams;
        for (const QJsonObject &team : peer.records(QStringLiteral("teams"))) {
            if (intOf(team, "id_utilisateur") == peer.managerId)
                ownTeams.insert(idOf(team));
        }
        const QList<QJsonObject> mine = peer.listed(QStringLiteral("mine=1&per_page=100"));
        QVERIFY(!mine.isEmpty() && mine.size() < all.size());
        for (const QJsonObject &match : mine) {
            QVERIFY(intOf(match, "id_utilisateur") == peer.managerId ||
                    ownTeams.contains(intOf(match, "id_equipe_domicile")) ||
                    ownTeams.contains(intOf(match, "id_equipe_exterieur")));
        }
    }

    void createAndEdit()
    {
        MatchesPeer peer;
        const QJsonObject created = peer.createOwnMatch();
        QCOMPARE(intOf(created, "statut"), 0);
        QCOMPARE(intOf(created, "id_utilisateur"), peer.managerId);
        QCOMPARE(created.value(QStringLiteral("home_team")).toObject().value(QStringLiteral("nom")),
                 QJsonValue(QStringLiteral("ES Plateau Seniors")));
        QVERIFY(created.value(QStringLiteral("id_competition")).isNull());
        QVERIFY(created.value(QStringLiteral("id_arbitre_principal")).isNull());
        // Both teams are the manager's own: no proposal.
        QCOMPARE(
            peer.call("GET", QStringLiteral("/propositions")).object().value(QStringLiteral("data")).toArray().size(),
            6);

        QJsonObject edit{{QStringLiteral("id_equipe_domicile"), intOf(created, "id_equipe_domicile")},
                         {QStringLiteral("id_equipe_exterieur"), intOf(created, "id_equipe_exterieur")},
                         {QStringLiteral("date_debut"), QStringLiteral("2027-01-11")},
                         {QStringLiteral("heure_debut"), QStringLiteral("18:30")},
                         {QStringLiteral("id_competition"), 1},
                         {QStringLiteral("lieu"), 2}};
        const Reply edited = peer.call("PUT", QStringLiteral("/matches/%1").arg(idOf(created)), edit);
        QCOMPARE(edited.status, 200);
        QCOMPARE(edited.object().value(QStringLiteral("heure_debut")).toString(), QStringLiteral("18:30"));
        QCOMPARE(edited.object().value(QStringLiteral("competition")).toObject().value(QStringLiteral("id")).toInt(),
                 1);
        QCOMPARE(edited.object().value(QStringLiteral("field")).toObject().value(QStringLiteral("id")).toInt(), 2);

        edit.insert(QStringLiteral("id_equipe_exterieur"), intOf(created, "id_equipe_domicile"));
        QCOMPARE(peer.call("PUT", QStringLiteral("/matches/%1").arg(idOf(created)), edit).status, 422);
        edit.insert(QStringLiteral("id_equipe_exterieur"), intOf(created, "id_equipe_exterieur"));
        edit.insert(QStringLiteral("heure_debut"), QStringLiteral("1830"));
        QCOMPARE(peer.call("PUT", QStringLiteral("/matches/%1").arg(idOf(created)), edit).status, 422);
    }

    void aFriendlyAgainstAnotherManagersTeamIsProposedToThem_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("matchStatus");
        QTest::addColumn<int>("startAfter");
        QTest::newRow("accepted: the match stays to come") << 1 << 0 << 200;
        QTest::newRow("refused: the match is cancelled") << 2 << 2 << 422;
    }

    void aFriendlyAgainstAnotherManagersTeamIsProposedToThem()
    {
        QFETCH(int, answer);
        QFETCH(int, matchStatus);
        QFETCH(int, startAfter);
        MatchesPeer peer;
        const QJsonObject away = peer.team(QStringLiteral("US Treichville Seniors"));
        const Reply created =
            peer.call("POST", QStringLiteral("/matches"),
                      {{QStringLiteral("id_equipe_domicile"), idOf(peer.team(QStringLiteral("ES Plateau Seniors")))},
                       {QStringLiteral("id_equipe_exterieur"), idOf(away)},
                       {QStringLiteral("date_debut"), QStringLiteral("2027-02-01")},
                       {QStringLiteral("heure_debut"), QStringLiteral("10:00")}});
        QCOMPARE(created.status, 201);
        const qint64 matchId = idOf(created.object());
        const QJsonObject sent = peer.call("GET", QStringLiteral("/propositions"))
                                     .object()
                                     .value(QStringLiteral("data"))
                                     .toArray()
                                     .first()
                                     .toObject();
        QCOMPARE(intOf(sent, "id_entre"), matchId);
        QCOMPARE(intOf(sent, "statut"), 0);
        QCOMPARE(intOf(sent.value(QStringLiteral("proposer")).toObject(), "id"), peer.managerId);
        QCOMPARE(intOf(sent.value(QStringLiteral("proposed")).toObject(), "id"), intOf(away, "id_utilisateur"));
        QCOMPARE(intOf(sent.value(QStringLiteral("match")).toObject(), "id"), matchId);
        // Not agreed yet: the match does not start, and stays to come with its proposal pending.
        const QString start = QStringLiteral("/matches/%1/start").arg(matchId);
        const Reply early = peer.call("POST", start);
        QCOMPARE(early.status, 422);
        QCOMPARE(early.object().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Le match amical attend la réponse de l'équipe adverse."));
        QCOMPARE(intOf(peer.call("GET", QStringLiteral("/matches/%1").arg(matchId)).object(), "statut"), 0);

        // The addressee is notified, finds it received and answers it.
        peer.signIn(adminEmail, adminPassword);
        const QList<QJsonObject> notifications = peer.records(QStringLiteral("notifications"));
        QVERIFY(std::any_of(notifications.cbegin(), notifications.cend(), [&](const QJsonObject &n) {
            return intOf(n, "id_proposition") == idOf(sent) &&
                intOf(n, "id_destinataire") == intOf(away, "id_utilisateur") &&
                n.value(QStringLiteral("categorie")).toString() == QLatin1String("proposition");
        }));
        const QJsonObject received = peer.call("GET", QStringLiteral("/propositions"))
                                         .object()
                                         .value(QStringLiteral("data"))
                                         .toArray()
                                         .first()
                                         .toObject();
        QCOMPARE(idOf(received), idOf(sent));
        QCOMPARE(
            peer.call("PUT", QStringLiteral("/propositions/%1").arg(idOf(sent)), {{QStringLiteral("statut"), answer}})
                .status,
            200);
        QCOMPARE(intOf(peer.call("GET", QStringLiteral("/matches/%1").arg(matchId)).object(), "statut"), matchStatus);
        // A second answer, either way, is refused and changes nothing.
        for (const int again : {1, 2}) {
            QCOMPARE(peer.call("PUT", QStringLiteral("/propositions/%1").arg(idOf(sent)),
                               {{QStringLiteral("statut"), again}})
                         .status,
                     422);
        }
        QCOMPARE(intOf(peer.call("GET", QStringLiteral("/matches/%1").arg(matchId)).object(), "statut"), matchStatus);
        // The proposer sees the answer.
        peer.signIn(managerEmail, managerPassword);
        const QJsonObject answered = peer.call("GET", QStringLiteral("/propositions"))
                                         .object()
                                         .value(QStringLiteral("data"))
                                         .toArray()
                                         .first()
                                         .toObject();
        QCOMPARE(idOf(answered), idOf(sent));
        QCOMPARE(intOf(answered, "statut"), answer);
        // Accepted, the match starts; refused, it is cancelled and does not.
        QCOMPARE(peer.call("POST", start).status, startAfter);
        QCOMPARE(intOf(peer.call("GET", QStringLiteral("/matches/%1").arg(matchId)).object(), "statut"),
                 startAfter == 200 ? 1 : matchStatus);
    }

    void proposalsOfTheDemoManager()
    {
        MatchesPeer peer;
        const QList<QJsonObject> proposals =
            objects(peer.call("GET", QStringLiteral("/propositions")).object().value(QStringLiteral("data")).toArray());
        QSet<std::pair<bool, int>> kinds;
        int withoutMatch = 0;
        for (const QJsonObject &proposal : proposals) {
            const bool received = intOf(proposal.value(QStringLiteral("proposed")).toObject(), "id") == peer.managerId;
            kinds.insert({received, proposal.value(QStringLiteral("statut")).toInt()});
            withoutMatch += proposal.value(QStringLiteral("match")).isNull() ? 1 : 0;
            QVERIFY(!proposal.value(QStringLiteral("proposer"))
                         .toObject()
                         .value(QStringLiteral("nom"))
                         .toString()
                         .isEmpty());
        }
        QCOMPARE(kinds,
                 (QSet<std::pair<bool, int>>{{true, 0}, {true, 1}, {true, 2}, {false, 0}, {false, 1}, {false, 2}}));
        QCOMPARE(withoutMatch, 1);
        QCOMPARE(proposals.size(), 6);
        // Newest first.
        for (qsizetype i = 1; i < proposals.size(); ++i)
            QVERIFY(idOf(proposals.at(i - 1)) > idOf(proposals.at(i)));
    }

    void runningAMatch()
    {
        MatchesPeer peer;
        const QJsonObject created = peer.createOwnMatch();
        const QString path = QStringLiteral("/matches/%1").arg(idOf(created));
        QCOMPARE(peer.call("POST", path + QStringLiteral("/pause")).status, 422);

        const Reply started = peer.call("POST", path + QStringLiteral("/start"));
        QCOMPARE(started.status, 200);
        QCOMPARE(intOf(started.object(), "statut"), 1);
        QCOMPARE(MatchesPeer::lastMatchEvent(started.object()), QStringLiteral("Début de match"));
        QCOMPARE(peer.call("POST", path + QStringLiteral("/start")).status, 422);
        QCOMPARE(peer.call("POST", path + QStringLiteral("/resume")).status, 422);

        const qint64 home = intOf(created, "id_equipe_domicile");
        const qint64 scorer =
            idOf(peer.overview(idOf(created)).value(QStringLiteral("selection_domicile")).toArray().first().toObject());
        const QJsonObject goal{{QStringLiteral("id_utilisateur"), scorer},
                               {QStringLiteral("id_equipe"), home},
                               {QStringLiteral("jeu"), QStringLiteral("Buts Marqués")},
                               {QStringLiteral("temps"), QStringLiteral("10:00")}};
        const Reply first = peer.call("POST", path + QStringLiteral("/events"), goal);
        QCOMPARE(first.status, 201);
        QCOMPARE(first.object().value(QStringLiteral("player")).toObject().value(QStringLiteral("id")).toInteger(),
                 scorer);
        QCOMPARE(peer.call("POST", path + QStringLiteral("/events"), goal).status, 201);
        QJsonObject stranger = goal;
        stranger.insert(QStringLiteral("id_equipe"), 999);
        QCOMPARE(peer.call("POST", path + QStringLiteral("/events"), stranger).status, 422);
        const Reply cancelled = peer.call("PUT", path + QStringLiteral("/events/%1").arg(idOf(first.object())),
                                          {{QStringLiteral("statut"), 0}});
        QCOMPARE(cancelled.status, 200);
        QCOMPARE(intOf(cancelled.object(), "statut"), 0);

        QCOMPARE(MatchesPeer::lastMatchEvent(peer.call("POST", path + QStringLiteral("/pause")).object()),
                 QStringLiteral("Pause"));
        QCOMPARE(peer.call("POST", path + QStringLiteral("/pause")).status, 422);
        QCOMPARE(MatchesPeer::lastMatchEvent(peer.call("POST", path + QStringLiteral("/resume")).object()),
                 QStringLiteral("Reprise de match"));

        const Reply ended = peer.call("POST", path + QStringLiteral("/end"));
        QCOMPARE(ended.status, 200);
        const QJsonObject match = ended.object();
        QCOMPARE(intOf(match, "statut"), 3);
        QCOMPARE(MatchesPeer::lastMatchEvent(match), QStringLiteral("Fin de match"));
        QStringList types;
        for (const QJsonObject &event : objects(match.value(QStringLiteral("game_events")).toArray())) {
            types.append(event.value(QStringLiteral("jeu")).toString());
            QVERIFY(QRegularExpression(QStringLiteral("^\\d{2,}:\\d{2}$"))
                        .match(event.value(QStringLiteral("temps")).toString())
                        .hasMatch());
        }
        QCOMPARE(types,
                 (QStringList{QStringLiteral("Début de match"), QStringLiteral("Buts Marqués"),
                              QStringLiteral("Buts Marqués"), QStringLiteral("Pause"),
                              QStringLiteral("Reprise de match"), QStringLiteral("Fin de match")}));
        // The score rows count the valid goal only.
        const QList<QJsonObject> scores = objects(match.value(QStringLiteral("scores")).toArray());
        QCOMPARE(scores.size(), 2);
        QCOMPARE(intOf(scores.at(0), "id_equipe"), home);
        QCOMPARE(intOf(scores.at(0), "buts"), 1);
        QCOMPARE(intOf(scores.at(1), "buts_encaisses"), 1);
        QCOMPARE(scores.at(0).value(QStringLiteral("resultat")).toString(), QStringLiteral("Victoire"));
        QCOMPARE(peer.call("POST", path + QStringLiteral("/end")).status, 422);
    }

    void refusesHostileEvents_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("status");
        auto temps = [](const char *text) { return QJsonValue(QString::fromUtf8(text)); };
        QTest::newRow("a time") << "temps" << temps("07:30") << 201;
        QTest::newRow("a long extra time") << "temps" << temps("120:05") << 201;
        QTest::newRow("the longest time") << "temps" << temps("999:59") << 201;
        QTest::newRow("a negative time") << "temps" << temps("-5'") << 422;
        QTest::newRow("negative minutes") << "temps" << temps("-5:00") << 422;
        QTest::newRow("a huge time") << "temps" << temps("99999999999'") << 422;
        QTest::newRow("minutes that overflow") << "temps" << temps("153722867280912931:00") << 422;
        QTest::newRow("beyond the longest time") << "temps" << temps("1000:00") << 422;
        QTest::newRow("seconds past 59") << "temps" << temps("45:60") << 422;
        QTest::newRow("minutes alone") << "temps" << temps("45") << 422;
        QTest::newRow("markup") << "temps" << temps("<b>45:00</b>") << 422;
        QTest::newRow("a number") << "temps" << QJsonValue(45) << 422;
        QTest::newRow("a game statistic") << "jeu" << temps("Fautes Comises") << 201;
        QTest::newRow("an unknown type") << "jeu" << temps("Buts marqués") << 422;
        QTest::newRow("a match-level type") << "jeu" << temps("Fin de match") << 422;
        QTest::newRow("a player of neither team") << "id_utilisateur" << QJsonValue(-1) << 422;
        QTest::newRow("an unknown player") << "id_utilisateur" << QJsonValue(99999) << 422;
    }

    void refusesHostileEvents()
    {
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QFETCH(int, status);
        MatchesPeer peer;
        const QJsonObject created = peer.createOwnMatch();
        const QString path = QStringLiteral("/matches/%1").arg(idOf(created));
        QCOMPARE(peer.call("POST", path + QStringLiteral("/start")).status, 200);
        const qint64 home = intOf(created, "id_equipe_domicile");
        const qint64 scorer =
            idOf(peer.overview(idOf(created)).value(QStringLiteral("selection_domicile")).toArray().first().toObject());
        QJsonObject event{{QStringLiteral("id_utilisateur"), scorer},
                          {QStringLiteral("id_equipe"), home},
                          {QStringLiteral("jeu"), QStringLiteral("Buts Marqués")},
                          {QStringLiteral("temps"), QStringLiteral("10:00")}};
        if (field == QLatin1String("id_utilisateur") && value.toInteger() < 0) {
            // A member of a team that does not play this match, and of neither that does.
            const QList<QJsonObject> positions = peer.records(QStringLiteral("positions"));
            QSet<qint64> playing;
            for (const QJsonObject &position : positions) {
                const qint64 team = intOf(position, "id_equipe");
                if (team == home || team == intOf(created, "id_equipe_exterieur"))
                    playing.insert(intOf(position, "id_utilisateur"));
            }
            const auto outsider = std::find_if(positions.cbegin(), positions.cend(), [&](const QJsonObject &position) {
                return !playing.contains(intOf(position, "id_utilisateur"));
            });
            QVERIFY(outsider != positions.cend());
            value = intOf(*outsider, "id_utilisateur");
        }
        event.insert(field, value);
        const Reply answer = peer.call("POST", path + QStringLiteral("/events"), event);
        QCOMPARE(answer.status, status);
        const qsizetype events = peer.overview(idOf(created)).value(QStringLiteral("evenements")).toArray().size();
        // The start of the match, and the event when it was taken.
        QCOMPARE(events, status == 201 ? 2 : 1);
        if (status == 422)
            QVERIFY(answer.object().value(QStringLiteral("errors")).toObject().contains(field));
    }

    // Once the match is over, its events and score stay as they were.
    void aFinishedMatchKeepsItsEvents()
    {
        MatchesPeer peer;
        const QJsonObject created = peer.createOwnMatch();
        const QString path = QStringLiteral("/matches/%1").arg(idOf(created));
        QCOMPARE(peer.call("POST", path + QStringLiteral("/start")).status, 200);
        const qint64 home = intOf(created, "id_equipe_domicile");
        const qint64 scorer =
            idOf(peer.overview(idOf(created)).value(QStringLiteral("selection_domicile")).toArray().first().toObject());
        const QJsonObject goal{{QStringLiteral("id_utilisateur"), scorer},
                               {QStringLiteral("id_equipe"), home},
                               {QStringLiteral("jeu"), QStringLiteral("Buts Marqués")},
                               {QStringLiteral("temps"), QStringLiteral("10:00")}};
        const qint64 goalId = idOf(peer.call("POST", path + QStringLiteral("/events"), goal).object());
        const QJsonObject ended = peer.call("POST", path + QStringLiteral("/end")).object();

        const Reply cancel =
            peer.call("PUT", path + QStringLiteral("/events/%1").arg(goalId), {{QStringLiteral("statut"), 0}});
        QCOMPARE(cancel.status, 422);
        QCOMPARE(cancel.object().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Le match est terminé : ses évènements ne changent plus."));
        QCOMPARE(peer.call("POST", path + QStringLiteral("/events"), goal).status, 422);
        const QJsonObject after = peer.store().find(QStringLiteral("matches"), idOf(created)).value();
        QCOMPARE(after.value(QStringLiteral("game_events")), ended.value(QStringLiteral("game_events")));
        QCOMPARE(intOf(after.value(QStringLiteral("scores")).toArray().first().toObject(), "buts"), 1);
    }

    // A match full of photos whose texts are as long as allowed and made of characters
    // that take the most room in JSON (three bytes each): its overview stays under a megabyte.
    void photosOfAMatchAreBounded()
    {
        MatchesPeer peer;
        const QChar heaviest(0x20AC);
        QCOMPARE(peer.call("PUT", QStringLiteral("/users/%1").arg(peer.managerId),
                           {{QStringLiteral("nom"), QString(100, heaviest)},
                            {QStringLiteral("prenoms"), QString(150, heaviest)}})
                     .status,
                 200);
        const QJsonObject match = peer.records(QStringLiteral("matches")).first();
        const QByteArray matchId = QByteArray::number(idOf(match));
        const QByteArray eventId =
            QByteArray::number(idOf(match.value(QStringLiteral("game_events")).toArray().at(1).toObject()));
        const QByteArray type = QString(32, heaviest).toUtf8();
        const QByteArray comment = QString(1000, heaviest).toUtf8();
        QCOMPARE(
            peer.uploadPhoto(pngBytes,
                             {{"type", QByteArray(20 * 1024 * 1024, 'x')}, {"tables", "matchs"}, {"id_entre", matchId}})
                .status,
            422);
        QCOMPARE(peer.uploadPhoto(pngBytes, {{"type", type + 'x'}, {"tables", "matchs"}, {"id_entre", matchId}}).status,
                 422);
        int uploaded = 0;
        // One photo a second: within the rate of writes.
        const QDateTime start = QDateTime::currentDateTimeUtc();
        for (;;) {
            peer.now = start.addSecs(uploaded);
            const Reply reply = peer.uploadPhoto(pngBytes,
                                                 {{"type", type},
                                                  {"tables", "matchs"},
                                                  {"id_entre", matchId},
                                                  {"id_evenement", eventId},
                                                  {"commentaire", comment}});
            if (reply.status != 201) {
                QCOMPARE(reply.status, 422);
                QVERIFY(reply.object().value(QStringLiteral("errors")).toObject().contains(QStringLiteral("id_entre")));
                break;
            }
            QVERIFY(++uploaded <= 100);
        }
        const Reply overview = peer.call("GET", QStringLiteral("/matches/%1/overview").arg(idOf(match)));
        QCOMPARE(overview.status, 200);
        QCOMPARE(overview.object().value(QStringLiteral("medias")).toArray().size(), 100);
        QVERIFY2(overview.body.size() < 1024 * 1024, QByteArray::number(overview.body.size()).constData());
    }

    // The rankings of a match credit each player's valid goals, assists and cards, most
    // goals first, then most assists.
    void overviewRanksEachPlayersGoalsAssistsAndCards()
    {
        MatchesPeer peer;
        const QJsonObject created =
            peer.call(
                    "POST", QStringLiteral("/matches"),
                    {{QStringLiteral("id_equipe_domicile"), idOf(peer.team(QStringLiteral("ES Plateau Seniors")))},
                     {QStringLiteral("id_equipe_exterieur"), idOf(peer.team(QStringLiteral("US Treichville Seniors")))},
                     {QStringLiteral("date_debut"), QStringLiteral("2027-01-10")},
                     {QStringLiteral("heure_debut"), QStringLiteral("16:00")}})
                .object();
        const QString path = QStringLiteral("/matches/%1").arg(idOf(created));
        peer.acceptProposalOf(idOf(created), adminEmail, adminPassword);
        const QJsonObject before = peer.overview(idOf(created));
        const QList<QJsonObject> home = objects(before.value(QStringLiteral("selection_domicile")).toArray());
        QList<QJsonObject> away = objects(before.value(QStringLiteral("selection_exterieur")).toArray());
        away.removeIf([&home](const QJsonObject &player) {
            return std::any_of(home.cbegin(), home.cend(),
                               [&](const QJsonObject &h) { return idOf(h) == idOf(player); });
        });
        QVERIFY(home.size() >= 2 && !away.isEmpty());
        const QJsonObject scorer = home.at(0);
        const QJsonObject passer = home.at(1);
        const QJsonObject booked = away.at(0);
        QCOMPARE(peer.call("POST", path + QStringLiteral("/start")).status, 200);
        // The id of the recorded event; 0 when it was refused.
        auto record = [&](const QJsonObject &player, const char *team, const QString &type) -> qint64 {
            const Reply reply = peer.call("POST", path + QStringLiteral("/events"),
                                          {{QStringLiteral("id_utilisateur"), idOf(player)},
                                           {QStringLiteral("id_equipe"), intOf(created, team)},
                                           {QStringLiteral("jeu"), type},
                                           {QStringLiteral("temps"), QStringLiteral("10:00")}});
            return reply.status == 201 ? idOf(reply.object()) : 0;
        };
        QVERIFY(record(scorer, "id_equipe_domicile", QStringLiteral("Buts Marqués")));
        QVERIFY(record(passer, "id_equipe_domicile", QStringLiteral("Passes Décisives")));
        QVERIFY(record(passer, "id_equipe_domicile", QStringLiteral("Cartons Jaunes")));
        const qint64 cancelled = record(scorer, "id_equipe_domicile", QStringLiteral("Buts Marqués"));
        QCOMPARE(peer.call("PUT", path + QStringLiteral("/events/%1").arg(cancelled), {{QStringLiteral("statut"), 0}})
                     .status,
                 200);
        QVERIFY(record(booked, "id_equipe_exterieur", QStringLiteral("Cartons Rouges")));
        QVERIFY(record(booked, "id_equipe_exterieur", QStringLiteral("Cartons Jaunes")));
        QVERIFY(record(scorer, "id_equipe_domicile", QStringLiteral("Buts Marqués")));
        QVERIFY(record(passer, "id_equipe_domicile", QStringLiteral("Passes Décisives")));

        auto name = [](const QJsonObject &player) {
            return player.value(QStringLiteral("nom")).toString() + QLatin1Char('/') +
                player.value(QStringLiteral("prenoms")).toString();
        };
        QStringList rows;
        for (const QJsonObject &row :
             objects(peer.overview(idOf(created)).value(QStringLiteral("classements")).toArray())) {
            rows.append(QStringLiteral("%1 %2 %3 %4 %5")
                            .arg(name(row.value(QStringLiteral("player")).toObject()))
                            .arg(intOf(row, "buts"))
                            .arg(intOf(row, "passes"))
                            .arg(intOf(row, "CJ"))
                            .arg(intOf(row, "CR")));
        }
        QCOMPARE(rows,
                 (QStringList{name(scorer) + QStringLiteral(" 2 0 0 0"), name(passer) + QStringLiteral(" 0 2 1 0"),
                              name(booked) + QStringLiteral(" 0 0 1 1")}));
    }

    // Over the demo data, every played match's rankings add up to its valid goals, assists
    // and cards.
    void demoRankingsAddUpToTheValidEvents()
    {
        MatchesPeer peer;
        int assists = 0;
        for (const QJsonObject &match : peer.records(QStringLiteral("matches"))) {
            QMap<QString, int> counted;
            for (const QJsonObject &event : objects(match.value(QStringLiteral("game_events")).toArray())) {
                if (intOf(event, "id_equipe") != 0 && event.value(QStringLiteral("statut")).toInt(1) == 1)
                    counted[event.value(QStringLiteral("jeu")).toString()] += 1;
            }
            QMap<QString, int> ranked;
            for (const QJsonObject &row :
                 objects(peer.overview(idOf(match)).value(QStringLiteral("classements")).toArray())) {
                ranked[QStringLiteral("Buts Marqués")] += intOf(row, "buts");
                ranked[QStringLiteral("Passes Décisives")] += intOf(row, "passes");
                ranked[QStringLiteral("Cartons Jaunes")] += intOf(row, "CJ");
                ranked[QStringLiteral("Cartons Rouges")] += intOf(row, "CR");
            }
            for (auto it = ranked.cbegin(); it != ranked.cend(); ++it)
                QCOMPARE(it.value(), counted.value(it.key()));
            assists += ranked.value(QStringLiteral("Passes Décisives"));
        }
        QVERIFY(assists > 0);
    }

    // The console counts from the time of the last event it recorded; the server's pause and
    // end go on from there, paused periods left out.
    void pauseAndEndStampTheConsolesClock()
    {
        MatchesPeer peer;
        peer.now = QDateTime(QDate(2027, 1, 10), QTime(16, 0), Qt::UTC);
        const QJsonObject created = peer.createOwnMatch();
        const QString path = QStringLiteral("/matches/%1").arg(idOf(created));
        auto lastEvent = [](const Reply &reply) {
            const QJsonObject event = reply.object().value(QStringLiteral("game_events")).toArray().last().toObject();
            return event.value(QStringLiteral("jeu")).toString() + QLatin1Char(' ') +
                event.value(QStringLiteral("temps")).toString();
        };
        QCOMPARE(lastEvent(peer.call("POST", path + QStringLiteral("/start"))), QStringLiteral("Début de match 00:00"));
        // The console, opened again later, went on from its last event: 15:00 after 25 minutes.
        peer.now = peer.now.addSecs(25 * 60);
        const qint64 player =
            idOf(peer.overview(idOf(created)).value(QStringLiteral("selection_domicile")).toArray().first().toObject());
        QCOMPARE(peer.call("POST", path + QStringLiteral("/events"),
                           {{QStringLiteral("id_utilisateur"), player},
                            {QStringLiteral("id_equipe"), intOf(created, "id_equipe_domicile")},
                            {QStringLiteral("jeu"), QStringLiteral("Corners")},
                            {QStringLiteral("temps"), QStringLiteral("15:00")}})
                     .status,
                 201);
        peer.now = peer.now.addSecs(60);
        QCOMPARE(lastEvent(peer.call("POST", path + QStringLiteral("/pause"))), QStringLiteral("Pause 16:00"));
        peer.now = peer.now.addSecs(10 * 60);
        QCOMPARE(lastEvent(peer.call("POST", path + QStringLiteral("/resume"))),
                 QStringLiteral("Reprise de match 16:00"));
        peer.now = peer.now.addSecs(90);
        QCOMPARE(lastEvent(peer.call("POST", path + QStringLiteral("/end"))), QStringLiteral("Fin de match 17:30"));
    }

    // The demo's running friendly stops at the clock its console shows: the time of its last
    // valid event, however long ago the demo data was made.
    void theDemosRunningFriendlyStopsAtItsLastEvent()
    {
        MatchesPeer peer;
        peer.now = QDateTime::currentDateTimeUtc().addDays(3);
        const QJsonObject home = peer.team(QStringLiteral("ES Plateau Seniors"));
        QJsonObject running;
        for (const QJsonObject &match : peer.listed(QStringLiteral("status=1&mine=1&per_page=100"))) {
            if (intOf(match, "id_equipe_domicile") == idOf(home) && intOf(match, "id_competition") == 0)
                running = match;
        }
        QVERIFY(!running.isEmpty());
        const QJsonArray events = running.value(QStringLiteral("game_events")).toArray();
        const QString last = events.last().toObject().value(QStringLiteral("temps")).toString();
        const QJsonObject paused = peer.call("POST", QStringLiteral("/matches/%1/pause").arg(idOf(running))).object();
        const QJsonObject pause = paused.value(QStringLiteral("game_events")).toArray().last().toObject();
        QCOMPARE(pause.value(QStringLiteral("jeu")).toString(), QStringLiteral("Pause"));
        QCOMPARE(pause.value(QStringLiteral("temps")).toString(), last);
    }

    // Editing a match keeps the category, gender and field that the body leaves out.
    void editKeepsWhatTheBodyLeavesOut_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("categorie");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("lieu");
        QTest::newRow("none of them sent") << QJsonObject() << "Cadet" << QStringLiteral("Féminin") << 3;
        QTest::newRow("a new category only") << QJsonObject{{QStringLiteral("categorie"), QStringLiteral("Junior")}}
                                             << "Junior" << QStringLiteral("Féminin") << 3;
        QTest::newRow("every one sent") << QJsonObject{{QStringLiteral("categorie"), QStringLiteral("Senior")},
                                                       {QStringLiteral("genre"), QStringLiteral("Masculin")},
                                                       {QStringLiteral("lieu"), 2}}
                                        << "Senior"
                                        << "Masculin" << 2;
    }

    void editKeepsWhatTheBodyLeavesOut()
    {
        QFETCH(QJsonObject, changes);
        MatchesPeer peer;
        QJsonObject body{{QStringLiteral("id_equipe_domicile"), idOf(peer.team(QStringLiteral("ES Plateau Seniors")))},
                         {QStringLiteral("id_equipe_exterieur"), idOf(peer.team(QStringLiteral("ES Plateau Juniors")))},
                         {QStringLiteral("date_debut"), QStringLiteral("2027-01-10")},
                         {QStringLiteral("heure_debut"), QStringLiteral("16:00")},
                         {QStringLiteral("categorie"), QStringLiteral("Cadet")},
                         {QStringLiteral("genre"), QStringLiteral("Féminin")},
                         {QStringLiteral("lieu"), 3}};
        const QJsonObject created = peer.call("POST", QStringLiteral("/matches"), body).object();
        for (const QString &key : {QStringLiteral("categorie"), QStringLiteral("genre"), QStringLiteral("lieu")})
            body.remove(key);
        body.insert(QStringLiteral("heure_debut"), QStringLiteral("18:00"));
        for (auto it = changes.begin(); it != changes.end(); ++it)
            body.insert(it.key(), it.value());
        const Reply edited = peer.call("PUT", QStringLiteral("/matches/%1").arg(idOf(created)), body);
        QCOMPARE(edited.status, 200);
        const QJsonObject stored = peer.call("GET", QStringLiteral("/matches/%1").arg(idOf(created))).object();
        QCOMPARE(stored.value(QStringLiteral("heure_debut")).toString(), QStringLiteral("18:00"));
        QFETCH(QString, categorie);
        QCOMPARE(stored.value(QStringLiteral("categorie")).toString(), categorie);
        QFETCH(QString, genre);
        QCOMPARE(stored.value(QStringLiteral("genre")).toString(), genre);
        QFETCH(int, lieu);
        QCOMPARE(intOf(stored, "lieu"), lieu);
        QCOMPARE(intOf(stored.value(QStringLiteral("field")).toObject(), "id"), lieu);
    }

    // A screen reads one page of up to 100 matches: the newest are on it, however many there are;
    // the sync service's pull still walks the changes oldest first.
    void theNewestMatchesAreOnTheFirstPage()
    {
        MatchesPeer peer;
        const qsizetype demo = peer.records(QStringLiteral("matches")).size();
        peer.now = QDateTime::currentDateTimeUtc().addDays(1);
        QList<qint64> created;
        while (demo + created.size() < 150) {
            peer.now = peer.now.addSecs(1);
            created.append(idOf(peer.createOwnMatch()));
        }
        const QJsonObject page = peer.call("GET", QStringLiteral("/matches?per_page=100")).object();
        QCOMPARE(intOf(page, "total"), 150);
        const QList<QJsonObject> listed = objects(page.value(QStringLiteral("data")).toArray());
        QCOMPARE(listed.size(), 100);
        QCOMPARE(idOf(listed.first()), created.last());
        for (qsizetype i = 0; i < 100; ++i)
            QCOMPARE(idOf(listed.at(i)), created.at(created.size() - 1 - i));
        const QList<QJsonObject> pulled = peer.listed(QString());
        QCOMPARE(pulled.size(), 10);
        QVERIFY(!created.contains(idOf(pulled.first())));
    }

    void onlyTheTeamsOwnerConvokes()
    {
        MatchesPeer peer;
        const QJsonObject created = peer.createOwnMatch();
        const qint64 home = intOf(created, "id_equipe_domicile");
        const qint64 player =
            idOf(peer.overview(idOf(created)).value(QStringLiteral("selection_domicile")).toArray().first().toObject());
        const QString path = QStringLiteral("/matches/%1/teams/%2/selection/%3").arg(idOf(created)).arg(home);
        QCOMPARE(intOf(peer.call("POST", path.arg(player)).object(), "statut"), 1);
        QCOMPARE(
            intOf(peer.overview(idOf(created)).value(QStringLiteral("selection_domicile")).toArray().first().toObject(),
                  "statut"),
            1);
        QCOMPARE(intOf(peer.call("POST", path.arg(player)).object(), "statut"), 0);
        QCOMPARE(peer.call("POST", path.arg(peer.managerId + 1000)).status, 422);

        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("POST", path.arg(player)).status, 403);
    }

    void officialsByPost()
    {
        MatchesPeer peer;
        const QJsonObject page = peer.call("GET", QStringLiteral("/users?poste=Arbitre&per_page=100")).object();
        QStringList names;
        for (const QJsonObject &user : objects(page.value(QStringLiteral("data")).toArray()))
            names.append(user.value(QStringLiteral("nom")).toString());
        QCOMPARE(names, (QStringList{QStringLiteral("Amani"), QStringLiteral("Camara"), QStringLiteral("Yao")}));
        QCOMPARE(intOf(page, "per_page"), 100);
        for (const QString post : {QStringLiteral("Commentateur"), QStringLiteral("Chronom%C3%A9treur"),
                                   QStringLiteral("Annonceur%20Public")}) {
            QVERIFY(!peer.call("GET", QStringLiteral("/users?poste=") + post)
                         .object()
                         .value(QStringLiteral("data"))
                         .toArray()
                         .isEmpty());
        }
    }

    void photoUploadAndLikes()
    {
        MatchesPeer peer;
        const QJsonObject match = peer.records(QStringLiteral("matches")).first();
        const QList<QJsonObject> events = objects(match.value(QStringLiteral("game_events")).toArray());
        const auto goal = std::find_if(events.cbegin(), events.cend(), [](const QJsonObject &event) {
            return event.value(QStringLiteral("jeu")).toString() == QStringLiteral("Buts Marqués");
        });
        QVERIFY(goal != events.cend());
        const qint64 eventId = idOf(*goal);
        const QByteArray matchId = QByteArray::number(idOf(match));
        const Reply uploaded = peer.uploadPhoto(pngBytes,
                                                {{"type", "photo"},
                                                 {"tables", "matchs"},
                                                 {"id_entre", matchId},
                                                 {"id_evenement", QByteArray::number(eventId)},
                                                 {"commentaire", "Quel but !"}});
        QCOMPARE(uploaded.status, 201);
        const QJsonObject photo = uploaded.object();
        QCOMPARE(photo.value(QStringLiteral("commentaire")).toString(), QStringLiteral("Quel but !"));
        QCOMPARE(intOf(photo.value(QStringLiteral("owner")).toObject(), "id"), peer.managerId);
        QCOMPARE(photo.value(QStringLiteral("event")).toObject().value(QStringLiteral("jeu")).toString(),
                 QStringLiteral("Buts Marqués"));
        QCOMPARE(intOf(photo, "likes_count"), 0);
        const QString file = photo.value(QStringLiteral("fichier")).toString();
        QVERIFY2(file.startsWith(QStringLiteral("media/")) && file.endsWith(QStringLiteral(".png")), qPrintable(file));
        QVERIFY(QFile::exists(peer.storagePath(file)));

        const Reply bare = peer.uploadPhoto(pngBytes, {{"type", "photo"}, {"tables", "matchs"}, {"id_entre", matchId}});
        QCOMPARE(bare.status, 201);
        QVERIFY(bare.object().value(QStringLiteral("event")).isNull());
        QVERIFY(bare.object().value(QStringLiteral("commentaire")).isNull());

        const qsizetype stored = peer.records(QStringLiteral("media")).size();
        QCOMPARE(
            peer.uploadPhoto(pngBytes + QByteArray(5 * 1024 * 1024, 'p'), {{"tables", "matchs"}, {"id_entre", matchId}})
                .status,
            422);
        QCOMPARE(peer.uploadPhoto("GIF8 not an image", {{"tables", "matchs"}, {"id_entre", matchId}}).status, 422);
        QCOMPARE(peer.uploadPhoto(pngBytes, {{"tables", "matchs"}, {"id_entre", "999"}}).status, 422);
        QCOMPARE(
            peer.uploadPhoto(pngBytes, {{"tables", "matchs"}, {"id_entre", matchId}, {"id_evenement", "1"}}).status,
            422);
        QCOMPARE(peer.records(QStringLiteral("media")).size(), stored);

        const QString like = QStringLiteral("/media/%1/like").arg(idOf(photo));
        QCOMPARE(peer.call("POST", like).object(),
                 (QJsonObject{{QStringLiteral("likes_count"), 1}, {QStringLiteral("liked"), true}}));
        peer.signIn(adminEmail, adminPassword);
        QCOMPARE(peer.call("POST", like).object(),
                 (QJsonObject{{QStringLiteral("likes_count"), 2}, {QStringLiteral("liked"), true}}));
        QCOMPARE(peer.call("POST", like).object(),
                 (QJsonObject{{QStringLiteral("likes_count"), 1}, {QStringLiteral("liked"), false}}));
        // The overview shows the count and the viewer's own like.
        const QList<QJsonObject> photos = objects(peer.overview(idOf(match)).value(QStringLiteral("medias")).toArray());
        const auto shown =
            std::find_if(photos.cbegin(), photos.cend(), [&](const QJsonObject &p) { return idOf(p) == idOf(photo); });
        QVERIFY(shown != photos.cend());
        QCOMPARE(intOf(*shown, "likes_count"), 1);
        QCOMPARE(shown->value(QStringLiteral("liked_by_me")), QJsonValue(false));
        QCOMPARE(peer.call("POST", QStringLiteral("/media/99999/like")).status, 404);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerMatches)
#include "tst_dev_server_matches.moc"
