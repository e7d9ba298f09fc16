#include "features/competitions/presentation/detail/competition_participants_tab.h"

#include "features/competitions/presentation/detail/tab_action_button.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/match_palette.h"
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

    // The tiles near the visible part of the page are built, two by two on a wide page.
    auto *list = new ui::RecordList<CompetitionParticipant>(
        [](const CompetitionParticipant &participant) { return participant.id; });
    list->setObjectName(QStringLiteral("participantList"));
    list->setEmptyState(QStringLiteral("groups"), QStringLiteral("Aucun participant"),
                        QStringLiteral("Arbitres, commentateurs et autres officiels apparaîtront ici."));
    list->showCards(
            [loader, remove = actions.remove](const CompetitionParticipant &participant) -> QWidget * {
                ui::Button *removeButton = nullptr;
                if (remove) {
                    removeButton = participantButton(QStringLiteral("removeParticipant"), QStringLiteral("Retirer"),
                                                     QStringLiteral("person_remove"),
                                                     [remove, participant] { remove(participant); });
                    removeButton->setColors({.foreground = &match_palette::live});
                }
                auto *tile = new PersonTile(loader, displayName(participant), participant.avatar, subtitle(participant),
                                            removeButton);
                tile->setObjectName(QStringLiteral("participant"));
                return tile;
            },
            ui::twoPaneColumns())
        ->setSpacing(AppSpacing::sm);
    const QList<CompetitionParticipant> &participants = overview.participants;
    list->setValue(AsyncValue<QList<CompetitionParticipant>>::data(participants));
    column->addWidget(list);
    auto *count = new ui::Label(
        QString::number(participants.size()) + QStringLiteral(" utilisateur(s) trouvé(s)"),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); });
    count->setObjectName(QStringLiteral("participantCount"));
    column->addWidget(count);
}

} // namespace kelza
