#pragma once

#include "features/propositions/data/propositions_repository.h"
#include "shared/widgets/surface_card.h"

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
}

// The card of one proposal: its direction ("Reçue" or "Envoyée") and its status; the
// proposed match (both teams, "VS", the date and time, the field) or "Match #" and its id
// when it came without match; the other party ("Proposé par " or "Proposé à "); and, for an
// incoming pending proposal, "Refuser" and "Accepter", disabled while it is being answered.
// A card whose proposal has a match runs `onOpen` when tapped.
class PropositionCard : public SurfaceCard
{
    Q_OBJECT

public:
    struct State
    {
        bool incoming = false;
        bool answering = false;
    };

    PropositionCard(media::NetworkImageLoader *loader, const Proposition &proposition, State state,
                    std::function<void(bool accept)> onAnswer, std::function<void()> onOpen, QWidget *parent = nullptr);

    qint64 propositionId() const { return m_id; }
    // Disables the answer buttons while the proposal is being answered.
    void setAnswering(bool answering);

    // Null unless the proposal is incoming and pending.
    ui::Button *refuseButton() const { return m_refuse; }
    ui::Button *acceptButton() const { return m_accept; }

private:
    PropositionCard(qint64 id, QWidget *content, std::function<void()> onTap, QWidget *parent);
    QWidget *matchPart(media::NetworkImageLoader *loader, const Proposition &proposition);
    QWidget *answerRow(const std::function<void(bool accept)> &onAnswer);

    qint64 m_id;
    QWidget *m_content;
    ui::Button *m_refuse = nullptr;
    ui::Button *m_accept = nullptr;
};

} // namespace kelza
