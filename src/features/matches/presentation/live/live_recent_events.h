#pragma once

#include "features/matches/data/models/match_overview.h"

#include <QHash>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}
namespace ui {
class Label;
}

// "Derniers évènements": the last twelve events of the overview, newest first, valid and
// cancelled alike (struck through on a tinted row). A team's event offers "Annuler" while
// valid and "Valider" once cancelled, which call `onSetEvent` with the event and its new
// validity; the match's own events offer nothing. "Aucun évènement pour le moment." without
// events. A row is built once per event and kept while its event stays as it is.
class LiveRecentEvents : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shownEvents = 12;

    LiveRecentEvents(media::NetworkImageLoader *loader,
                     std::function<void(const GameEvent &event, bool valid)> onSetEvent, QWidget *parent = nullptr);

    void showEvents(const MatchOverview &overview);
    // The validity buttons, off while an action runs.
    void setButtonsEnabled(bool enabled);
    // How many rows were built since the list was made.
    int builtRows() const { return m_built; }

private:
    struct Row
    {
        GameEvent event;
        QWidget *widget = nullptr;
    };

    QWidget *build(const GameEvent &event);

    media::NetworkImageLoader *m_loader;
    std::function<void(const GameEvent &, bool)> m_onSetEvent;
    QVBoxLayout *m_rows;
    ui::Label *m_none;
    // The rows shown, by event id.
    QHash<qint64, Row> m_shown;
    int m_built = 0;
    bool m_enabled = true;
};

} // namespace kelza
