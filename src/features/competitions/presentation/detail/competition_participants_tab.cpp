#include "features/competitions/presentation/detail/competition_participants_tab.h"

#include "features/competitions/presentation/detail/tab_action_button.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/column_grid.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/person_tile.h"
#include "shared/widgets/section_header.h"

#include <QStringList>
#include <QVBoxLayout>

namespace kelza {

namespace {

const QString kNoParticipantIcon = QStringLiteral("groups");
const QString kNoParticipant = QStringLiteral("Aucun participant");

ui::Button *participantButton(const QString &name, const QString &text, const QString &icon, std::function<void()> run)
{
    return tabActionButton(ui::Button::Kind::Text, name, text, icon, std::move(run));
}

} // namespace

QString CompetitionParticipantsTab::displayName(const CompetitionParticipant &participant)
{
    return (participant.nom + QLatin1Char(' ') + participant.prenoms).trimmed();
}

QString CompetitionParticipantsTab::subtitle(const CompetitionParticipant &participant)
{
    QStringList parts;
    if (participant.poste && !participant.poste->isEmpty())
        parts.append(*participant.poste);
    if (participant.age)
        parts.append(QString::number(*participant.age) + QStringLiteral(" ans"));
    return parts.join(QStringLiteral(" · "));
}

CompetitionParticipantsTab::CompetitionParticipantsTab(media::NetworkImageLoader *loader,
                                                       const CompetitionOverview &overview, Actions actions,
                                                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("participantsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    QWidget *addButton = nullptr;
    if (actions.add)
        addButton = participantButton(QStringLiteral("addParticipant"), QStringLiteral("Ajouter un participant"),
                                      QStringLiteral("person_add"), actions.add);
    column->addWidget(new SectionHeader(QStringLiteral("Liste des utilisateurs"), std::nullopt, addButton));

    const QList<CompetitionParticipant> &participants = overview.participants;
    if (participants.isEmpty()) {
        const QString message = QStringLiteral("Arbitres, commentateurs et autres officiels apparaîtront ici.");
        column->addWidget(new ui::EmptyState(kNoParticipantIcon, kNoParticipant, message)); // kit: allow empty data
    } else {
        QList<QWidget *> tiles;
        for (const CompetitionParticipant &participant : participants) {
            ui::Button *remove = nullptr;
            if (actions.remove) {
                remove = participantButton(QStringLiteral("removeParticipant"), QStringLiteral("Retirer"),
                                           QStringLiteral("person_remove"),
                                           [run = actions.remove, participant] { run(participant); });
                remove->setColors({.foreground = &match_palette::live});
            }
            auto *tile =
                new PersonTile(loader, displayName(participant), participant.avatar, subtitle(participant), remove);
            tile->setObjectName(QStringLiteral("participant"));
            tiles.append(tile);
        }
        column->addWidget(new ColumnGrid(tiles, AppSpacing::sm));
    }
    auto *count = new ui::Label(
        QString::number(participants.size()) + QStringLiteral(" utilisateur(s) trouvé(s)"),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); });
    count->setObjectName(QStringLiteral("participantCount"));
    column->addWidget(count);
}

} // namespace kelza
