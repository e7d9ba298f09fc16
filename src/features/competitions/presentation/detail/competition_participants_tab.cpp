/*
 * Shows a competition's participants as tiles with a count line below, and lets the organiser add
 * or remove them. Each overview passes through setOverview(), which settles the viewer's rights
 * first and then gives the list its participants. The list keys them by id and calls back for a
 * tile when it needs one. A tile depends on the participant and on whether the viewer is the
 * owner, so a change of owner has to rebuild the tiles explicitly.
 */
#include "features/competitions/presentation/detail/competition_participants_tab.h"

#include "features/competitions/presentation/detail/tab_action_button.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/person_tile.h"
#include "shared/widgets/section_header.h"

#include <QStringList>
#include <QVBoxLayout>

namespace kelza {

namespace {

ui::Button *participantButton(const QString &name, const QString &text, const QString &icon, std::function<void()> run)
{
    return tabActionButton(ui::Button::Kind::Text, name, text, icon, std::move(run));
}

} // namespace

QString CompetitionParticipantsTab::displayName(const CompetitionParticipant &participant)
{
    // Trimming removes the joining space when one part is empty: an empty `nom` with "Jean" gives
    // "Jean", and two empty parts give "".
    return (participant.nom + QLatin1Char(' ') + participant.prenoms).trimmed();
}

QString CompetitionParticipantsTab::subtitle(const CompetitionParticipant &participant)
{
    // An empty post counts as absent, so no separator is left dangling. The age is tested for
    // presence, not value: 0 still gives "0 ans". With neither, the line is "".
    QStringList parts;
    if (participant.poste && !participant.poste->isEmpty())
        parts.append(*participant.poste);
    if (participant.age)
        parts.append(QString::number(*participant.age) + QStringLiteral(" ans"));
    return parts.join(QStringLiteral(" · "));
}

CompetitionParticipantsTab::CompetitionParticipantsTab(media::NetworkImageLoader *loader, Actions actions,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_actions(std::move(actions))
    , m_add(participantButton(QStringLiteral("addParticipant"), QStringLiteral("Ajouter un participant"),
                              QStringLiteral("person_add"), m_actions.add))
    , m_list(new ui::RecordList<CompetitionParticipant>(
          [](const CompetitionParticipant &participant) { return participant.id; }))
    , m_count(new ui::Label(QString(), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    }))
{
    setObjectName(QStringLiteral("participantsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    // Hidden until an overview arrives with an owner, in step with `m_owner` starting false.
    m_add->hide();
    column->addWidget(new SectionHeader(QStringLiteral("Liste des utilisateurs"), std::nullopt, m_add));

    // The tiles near the visible part of the page are built, two by two on a wide page.
    m_list->setObjectName(QStringLiteral("participantList"));
    m_list->setEmptyState(QStringLiteral("groups"), QStringLiteral("Aucun participant"),
                          QStringLiteral("Arbitres, commentateurs et autres officiels apparaîtront ici."));
    m_list
        ->showCards([this](const CompetitionParticipant &participant) { return tile(participant); },
                    ui::twoPaneColumns())
        ->setSpacing(AppSpacing::sm);
    column->addWidget(m_list);
    m_count->setObjectName(QStringLiteral("participantCount"));
    column->addWidget(m_count);
}

void CompetitionParticipantsTab::setOverview(const CompetitionOverview &overview, bool owner)
{
    m_add->setVisible(owner);
    // "Retirer" comes or goes on every tile.
    if (owner != m_owner) {
        // Set before the rebuild, since tile() reads it. Without the rebuild, tiles of unchanged
        // participants would be kept with the wrong set of buttons.
        m_owner = owner;
        m_list->rebuildCards();
    }
    const QList<CompetitionParticipant> &participants = overview.participants;
    m_list->setValue(AsyncValue<QList<CompetitionParticipant>>::data(participants));
    // The count is taken from the whole list, not from the tiles built so far; an empty list reads
    // "0 utilisateur(s) trouvé(s)".
    m_count->setText(QString::number(participants.size()) + QStringLiteral(" utilisateur(s) trouvé(s)"));
}

QWidget *CompetitionParticipantsTab::tile(const CompetitionParticipant &participant) const
{
    // Stays null for a viewer who is not the owner, and the tile is then made without a button.
    ui::Button *removeButton = nullptr;
    if (m_owner) {
        // The function and the participant are captured by copy, so the button relies neither on
        // this tab's fields nor on the reference passed in. An unset `remove` makes the press do
        // nothing.
        removeButton = participantButton(QStringLiteral("removeParticipant"), QStringLiteral("Retirer"),
                                         QStringLiteral("person_remove"), [remove = m_actions.remove, participant] {
                                             if (remove)
                                                 remove(participant);
                                         });
        removeButton->setDanger(true);
    }
    auto *tile =
        new PersonTile(m_loader, displayName(participant), participant.avatar, subtitle(participant), removeButton);
    tile->setObjectName(QStringLiteral("participant"));
    // Puts the id on the widget, as every tile has the same object name.
    tile->setProperty("participantId", participant.id);
    return tile;
}

} // namespace kelza
