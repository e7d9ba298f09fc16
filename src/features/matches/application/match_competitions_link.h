#pragma once

#include "platform/providers/providers.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kelza {

// One entry of a match selector: an id and the name shown for it.
struct NamedChoice
{
    qint64 id = 0;
    QString name;

    bool operator==(const NamedChoice &) const = default;
};

// A participant of a competition who may officiate one of its matches.
struct CompetitionOfficial
{
    qint64 id = 0;
    // nom then prenoms, trimmed.
    QString name;
    // The post held ("Arbitre"…), none when the competition names none.
    std::optional<QString> poste;

    bool operator==(const CompetitionOfficial &) const = default;
};

// What the match form offers of one competition: the teams of its standings, its fields
// ("Stade" for one without name) and its participants.
struct CompetitionMatchChoices
{
    QList<NamedChoice> teams;
    QList<NamedChoice> venues;
    QList<CompetitionOfficial> officials;

    bool operator==(const CompetitionMatchChoices &) const = default;
};

// The competitions as the match screens need them. The competitions feature reads the
// matches feature, so the application gives these (app/feature_links.h); reading one
// ungiven is a wiring fault (std::logic_error).

// The cached competitions in the cache's order, empty while they load or after a failure.
extern const Provider<QList<NamedChoice>> cachedCompetitionChoicesProvider;

// The server's first page of competitions without filter, empty while it loads or after a
// failure.
extern const Provider<QList<NamedChoice>> allCompetitionChoicesProvider;

// The choices of one competition's overview; none while it loads or after a failure.
extern const ProviderFamily<std::optional<CompetitionMatchChoices>, qint64> competitionMatchChoicesProvider;

// Has a competition's overview fetched again once one of its matches was saved.
using CompetitionOverviewRefresh = std::function<void(ProviderContainer &container, qint64 competitionId)>;
extern const Provider<CompetitionOverviewRefresh> competitionOverviewRefreshProvider;

} // namespace kelza
