#pragma once

#include "server_context.h"

#include <QString>

namespace kelza::devserver::demo_competitions {

// Adds what the competition screens show beyond the demo schedule, drawing nothing at
// random, on the demo competitions, teams, fields and users:
// - an official for each post a competition can link (those missing get one), every post
//   linked to the competition in progress and two to the championship to come;
// - a competition of the demo manager with four registered teams and no match yet;
// - a cancelled competition without cover, date, venue or match, with one team;
// - players selected by two teams of the competition in progress (its selection open)
//   and by the demo manager's team in the finished tournament (selection closed);
// - followers: many for the competition in progress, exactly five for the championship,
//   one for the tournament, none for the others.
void addCompetitionStates(ServerContext &context, const QString &mediaRoot);

} // namespace kelza::devserver::demo_competitions
