#include "features/matches/data/models/match_overview.h"

#include <QStringList>

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "shared/utils/json_text_form.h"
#include "shared/utils/whole_number.h"

#include <boost/json/object.hpp>

#include <cmath>
#include <utility>

namespace kelza {

namespace {

// The readers of this file; whole numbers are read as the photos read them, the competition
// answers have readers of their own.

// Real: a number; a text read as a real, else 0; 0 for anything else and for a value that
// is not finite.
double realNumberOf(const boost::json::object &json, boost::json::string_view key)
{
    const boost::json::value *value = json.if_contains(key);
    if (!value)
        return 0;
    double real = 0;
    if (value->is_number()) {
        real = value->to_number<double>();
    } else if (value->is_string()) {
        bool ok = false;
        real = json::toQString(value->get_string()).toDouble(&ok);
        if (!ok)
            return 0;
    }
    return std::isfinite(real) ? real : 0;
}

// The object under the key; an empty one for anything else.
const boost::json::object &objectUnder(const boost::json::object &json, boost::json::string_view key)
{
    static const boost::json::object empty;
    const boost::json::value *value = json.if_contains(key);
    return value && value->is_object() ? value->get_object() : empty;
}

// The object elements of the list under the key, in order, each read by `reader`; other
// elements are skipped, anything but a list gives an empty list. A reader that throws (a
// strict one) is named with the element's place.
template<typename Reader>
auto recordsOf(const boost::json::object &json, boost::json::string_view key, Reader reader)
    -> QList<decltype(reader(std::declval<const boost::json::object &>()))>
{
    QList<decltype(reader(std::declval<const boost::json::object &>()))> records;
    const boost::json::value *value = json.if_contains(key);
    if (!value || !value->is_array())
        return records;
    const boost::json::array &elements = value->get_array();
    for (std::size_t index = 0; index < elements.size(); ++index) {
        if (!elements[index].is_object())
            continue;
        try {
            records.append(reader(elements[index].get_object()));
        } catch (const json::JsonTypeError &error) {
            json::detail::rethrowUnder(error, json::detail::elementPath(key, qsizetype(index)));
        }
    }
    return records;
}

// A record of the object under the key (an empty one when it is no object), its strict
// reader's errors named with the key.
template<typename Reader>
auto recordOf(const boost::json::object &json, boost::json::string_view key, Reader reader)
{
    try {
        return reader(objectUnder(json, key));
    } catch (const json::JsonTypeError &error) {
        json::detail::rethrowUnder(error, json::detail::keyPath(key));
    }
}

// Counts by key, each value read as a whole number.
QMap<QString, qint64> countsOf(const boost::json::object &json, boost::json::string_view key)
{
    QMap<QString, qint64> counts;
    for (const auto &entry : objectUnder(json, key))
        counts.insert(json::toQString(entry.key()), wholeNumberOf(&entry.value()));
    return counts;
}

// nom, one blank, prenoms, trimmed: surname first in the selections and rankings.
QString surnameThenFirstNames(const boost::json::object &person)
{
    return (jsonTextForm(person, "nom") + u' ' + jsonTextForm(person, "prenoms")).trimmed();
}

// prenoms then nom, an empty part left out, one blank between: the order of the players named
// in the events.
QString firstNamesThenSurname(const boost::json::object &person)
{
    QStringList parts;
    for (const char *key : {"prenoms", "nom"}) {
        if (const QString part = jsonTextForm(person, key); !part.isEmpty())
            parts.append(part);
    }
    return parts.join(u' ');
}

} // namespace

MatchOfficials MatchOfficials::fromJson(const boost::json::object &json)
{
    MatchOfficials officials;
    officials.arbitrePrincipal = json::readOptionalString(json, "arbitre_principal");
    officials.arbitreTouche1 = json::readOptionalString(json, "arbitre_touche_1");
    officials.arbitreTouche2 = json::readOptionalString(json, "arbitre_touche_2");
    officials.commentateur1 = json::readOptionalString(json, "commentateur_1");
    officials.commentateur2 = json::readOptionalString(json, "commentateur_2");
    officials.chronometreur = json::readOptionalString(json, "chronometreur");
    officials.annonciateurPublic = json::readOptionalString(json, "annonciateur_public");
    return officials;
}

SelectedPlayer SelectedPlayer::fromJson(const boost::json::object &json)
{
    SelectedPlayer player;
    player.id = wholeNumberOf(json, "id");
    player.name = surnameThenFirstNames(json);
    player.fullName = firstNamesThenSurname(json);
    player.avatar = json::readOptionalString(json, "avatar");
    player.poste = json::readOptionalString(json, "poste");
    if (const boost::json::value *age = json.if_contains("age"); age && !age->is_null())
        player.age = wholeNumberOf(age);
    player.statut = wholeNumberOf(json, "statut");
    return player;
}

MatchPlayerRank MatchPlayerRank::fromJson(const boost::json::object &json)
{
    using Texts = std::pair<std::optional<QString>, std::optional<QString>>;
    MatchPlayerRank rank;
    rank.name = surnameThenFirstNames(objectUnder(json, "player"));
    rank.avatar = recordOf(
        json, "player", [](const boost::json::object &player) { return json::readOptionalString(player, "avatar"); });
    const Texts team = recordOf(json, "team", [](const boost::json::object &team) {
        return Texts(json::readOptionalString(team, "nom"), json::readOptionalString(team, "logo"));
    });
    rank.teamName = team.first.value_or(QString());
    rank.teamLogo = team.second;
    rank.buts = wholeNumberOf(json, "buts");
    rank.passes = wholeNumberOf(json, "passes");
    rank.CJ = wholeNumberOf(json, "CJ");
    rank.CR = wholeNumberOf(json, "CR");
    return rank;
}

MatchOverview MatchOverview::fromJson(const boost::json::object &json)
{
    MatchOverview overview;
    overview.match = recordOf(json, "match", &MatchGame::fromJson);
    overview.events = recordsOf(json, "evenements", &GameEvent::fromJson);
    overview.officials = recordOf(json, "officiels", &MatchOfficials::fromJson);
    overview.homeStats = countsOf(json, "stats_domicile");
    overview.awayStats = countsOf(json, "stats_exterieur");
    overview.homePossession = realNumberOf(json, "possession_domicile");
    overview.awayPossession = realNumberOf(json, "possession_exterieur");
    overview.homeScorers = recordsOf(json, "buteurs_domicile", &GamePlayerRef::fromJson);
    overview.awayScorers = recordsOf(json, "buteurs_exterieur", &GamePlayerRef::fromJson);
    overview.rankings = recordsOf(json, "classements", &MatchPlayerRank::fromJson);
    overview.media = recordsOf(json, "medias", &MediaItem::fromJson);
    overview.homeSelection = recordsOf(json, "selection_domicile", &SelectedPlayer::fromJson);
    overview.awaySelection = recordsOf(json, "selection_exterieur", &SelectedPlayer::fromJson);
    return overview;
}

} // namespace kelza
