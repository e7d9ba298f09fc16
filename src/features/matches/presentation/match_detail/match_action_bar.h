#pragma once

#include "features/matches/data/models/match_game.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class QLayout;

namespace kelza {

class ProviderContainer;

// The actions on a match, those the viewer may take (see match_detail::actionButtons):
// following it, "Annoncer ce match" (its live console), "Médiater ce match" (adding photos)
// and "Modifier" (its form; the overview is fetched again once the form is closed). The buttons
// are built again only when the match or the viewer's rights show other ones.
class MatchActionBar : public QWidget
{
    Q_OBJECT

public:
    MatchActionBar(ProviderContainer &container, const MatchGame &match, const match_detail::Viewer &viewer,
                   QWidget *parent = nullptr);

    void setMatch(const MatchGame &match, const match_detail::Viewer &viewer);

private:
    void buildButtons(const match_detail::ActionButtons &shown);
    static QCoro::Task<> edit(ProviderContainer *container, MatchGame match);

    ProviderContainer &m_container;
    QLayout *m_row;
    // The match the buttons act on: "Modifier" opens the form on the one shown last.
    MatchGame m_match;
    std::optional<match_detail::ActionButtons> m_shown;
};

} // namespace kelza
