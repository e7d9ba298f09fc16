#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QWidget>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}
namespace ui {
class Button;
class Label;
template<typename Row>
class RecordList;
} // namespace ui

// The "Participants" tab of the competition page: "Liste des utilisateurs" (with "Ajouter un
// participant" for the organiser), one tile per official or other linked user in the server's
// order, surname first, with "Retirer" for the organiser, and the count line. A tile is built
// once per participant and kept while the participant stays the same.
class CompetitionParticipantsTab : public QWidget
{
    Q_OBJECT

public:
    // What the organiser's buttons run.
    struct Actions
    {
        std::function<void()> add;
        std::function<void(const CompetitionParticipant &participant)> remove;
    };

    CompetitionParticipantsTab(media::NetworkImageLoader *loader, Actions actions, QWidget *parent = nullptr);

    void setOverview(const CompetitionOverview &overview, bool owner);
    ui::RecordList<CompetitionParticipant> *list() const { return m_list; }

    // The tile's lines: "nom prenoms" trimmed; the post and "34 ans", those present joined by
    // " · ".
    static QString displayName(const CompetitionParticipant &participant);
    static QString subtitle(const CompetitionParticipant &participant);

private:
    QWidget *tile(const CompetitionParticipant &participant) const;

    media::NetworkImageLoader *m_loader;
    Actions m_actions;
    ui::Button *m_add;
    ui::RecordList<CompetitionParticipant> *m_list;
    ui::Label *m_count;
    bool m_owner = false;
};

} // namespace kelza
