#pragma once

#include "features/matches/data/models/match_game.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"

#include <QCoro/QCoroTask>
#include <QWidget>

namespace kelza {

class ProviderContainer;

// The actions on a match, those the viewer may take (see match_detail::actionButtons):
// following it, "Annoncer ce match" (its live console), "Médiater ce match" (adding photos)
// and "Modifier" (its form; the overview is fetched again once the form is closed).
class MatchActionBar : public QWidget
{
    Q_OBJECT

public:
    MatchActionBar(ProviderContainer &container, const MatchGame &match, const match_detail::Viewer &viewer,
                   QWidget *parent = nullptr);

private:
    static QCoro::Task<> edit(ProviderContainer *container, MatchGame match);
};

} // namespace kelza
