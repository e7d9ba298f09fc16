/*
 * Builds the card of one proposal from top to bottom: badges, match, divider, the other person
 * and, for a pending proposal that was received, the answer buttons. One constructor hands an
 * empty content widget to the base card, and the other delegates to it and then fills that widget.
 * Clicks go out through the caller's callbacks; the card does not change the proposal itself, and
 * setAnswering() switches the buttons on and off.
 */
#include "features/propositions/presentation/proposition_card.h"

#include "core/constants/app_theme.h"
#include "features/matches/data/match_date_text.h"
#include "features/propositions/presentation/proposition_side.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shared/utils/media_url.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPersonAvatar = AppAvatarSize::sm;

StatusBadge *statusBadge(qint64 statut)
{
    switch (statut) {
    case 1:
        return new StatusBadge(QStringLiteral("Acceptée"), ui::ColorRole::status(&ui::StatusColors::success));
    case 2:
        return new StatusBadge(QStringLiteral("Refusée"), ui::ColorRole::status(&ui::StatusColors::danger));
    // Every value other than 1 and 2 shows as pending; the answer row is stricter and requires
    // exactly 0.
    default:
        return new StatusBadge(QStringLiteral("En attente"), ui::ColorRole::status(&ui::StatusColors::warning));
    }
}

QWidget *badgeRow(bool incoming, qint64 statut)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *direction = incoming
        ? new StatusBadge(QStringLiteral("Reçue"), ui::ColorRole::status(&ui::StatusColors::info),
                          QStringLiteral("call_received"))
        : new StatusBadge(QStringLiteral("Envoyée"), ui::ColorRole::status(&ui::StatusColors::info),
                          QStringLiteral("call_made"));
    direction->setObjectName(QStringLiteral("directionBadge"));
    row->addWidget(direction);
    // The stretch pushes the two badges to opposite ends of the row.
    row->addStretch();
    StatusBadge *status = statusBadge(statut);
    status->setObjectName(QStringLiteral("statusBadge"));
    row->addWidget(status);
    return box;
}

ElidedLabel *mutedLine(const QString &text, const QString &name)
{
    auto *line = new ElidedLabel(
        text, [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); });
    line->setObjectName(name);
    line->setAlignment(Qt::AlignHCenter);
    return line;
}

QWidget *otherParty(media::NetworkImageLoader *loader, const Proposition &proposition, bool incoming)
{
    // The person shown is always the one across from the user: the proposer of a received
    // proposal, the recipient of a sent one.
    const PropositionUser &person = incoming ? proposition.proposer : proposition.proposed;
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(new AppAvatar(loader, mediaUrl(person.avatar), person.name, kPersonAvatar));
    auto *text =
        new ElidedLabel((incoming ? QStringLiteral("Proposé par ") : QStringLiteral("Proposé à ")) + person.name,
                        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    text->setObjectName(QStringLiteral("otherParty"));
    // The text takes all the spare width, and the avatar gets none of it.
    row->addWidget(text, 1);
    return box;
}

} // namespace

// The same widget goes to the base class and into m_content, so that the delegating constructor
// can still reach it to add its layout.
PropositionCard::PropositionCard(qint64 id, QWidget *content, std::function<void()> onTap, QWidget *parent)
    : SurfaceCard(content, {AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md}, std::move(onTap), parent)
    , m_id(id)
    , m_content(content)
{ }

// The delegated constructor finishes first, so m_content is set before the body uses it. Without a
// match there is nothing to open, and an empty function replaces onOpen.
PropositionCard::PropositionCard(media::NetworkImageLoader *loader, const Proposition &proposition, State state,
                                 std::function<void(bool accept)> onAnswer, std::function<void()> onOpen,
                                 QWidget *parent)
    : PropositionCard(proposition.id, new QWidget, proposition.match ? std::move(onOpen) : std::function<void()>(),
                      parent)
{
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(badgeRow(state.incoming, proposition.statut));
    column->addWidget(matchPart(loader, proposition));
    column->addWidget(new CardDivider(0));
    column->addWidget(otherParty(loader, proposition, state.incoming));
    // Only a received proposal that is still pending can be answered; for the others answerRow()
    // does not run and no buttons are created.
    if (state.incoming && proposition.statut == 0)
        column->addWidget(answerRow(onAnswer));
    // A card stretched to its row's height keeps its content at the top.
    column->addStretch();
    // Has to follow answerRow(), which creates the buttons: called earlier, it would find none,
    // and a card built while an answer is running would show them enabled.
    setAnswering(state.answering);
}

// Disables both buttons together, so that neither answer can be clicked while one is running. The
// null check covers cards without an answer row.
void PropositionCard::setAnswering(bool answering)
{
    for (ui::Button *button : {m_refuse, m_accept})
        if (button)
            button->setEnabled(!answering);
}

QWidget *PropositionCard::matchPart(media::NetworkImageLoader *loader, const Proposition &proposition)
{
    // Without match details the card falls back to the identifier: an idEntre of 42 gives "Match
    // #42".
    if (!proposition.match) {
        auto *title = new ui::Label(QStringLiteral("Match #") + QString::number(proposition.idEntre),
                                    [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
        title->setObjectName(QStringLiteral("matchTitle"));
        return title;
    }
    const MatchGame &match = *proposition.match;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xxs);
    auto *sides = new QHBoxLayout;
    sides->setSpacing(AppSpacing::sm);
    sides->addWidget(new PropositionSide(loader, match.homeTeam), 1);
    auto *versus = new ui::Label(QStringLiteral("VS"), [](const ui::ThemeData &t) {
        return t.textTheme.labelLarge.withColor(t.colorScheme.onSurfaceVariant);
    });
    sides->addWidget(versus);
    auto *away = new PropositionSide(loader, match.awayTeam);
    // The reversed direction mirrors the away side, so that the two sides are symmetric around
    // "VS"; their equal stretch factors share the spare width evenly.
    away->setLayoutDirection(Qt::RightToLeft);
    sides->addWidget(away, 1);
    column->addLayout(sides);
    column->addWidget(
        mutedLine(match_widgets::formatDateTimeFr(match.dateDebut, match.heureDebut), QStringLiteral("matchWhen")));
    // The field and its name are both optional; if either is missing, the line is left out instead
    // of staying blank.
    if (match.field && match.field->nomTerrain)
        column->addWidget(mutedLine(*match.field->nomTerrain, QStringLiteral("matchVenue")));
    return box;
}

// Creates the two buttons and keeps them in members, which is how setAnswering() finds them later.
QWidget *PropositionCard::answerRow(const std::function<void(bool accept)> &onAnswer)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    m_refuse = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Refuser"));
    m_refuse->setObjectName(QStringLiteral("refuseProposition"));
    m_refuse->setIconName(QStringLiteral("close"));
    m_refuse->setDanger(true);
    m_accept = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Accepter"));
    m_accept->setObjectName(QStringLiteral("acceptProposition"));
    m_accept->setIconName(QStringLiteral("check"));
    for (ui::Button *button : {m_refuse, m_accept}) {
        const bool accept = button == m_accept;
        // Captured by value because onAnswer refers to a constructor parameter that is gone by the
        // time of a click; each button keeps its own copy, with accept fixed to false for
        // "Refuser" and true for "Accepter".
        connect(button, &QPushButton::clicked, this, [onAnswer, accept] { onAnswer(accept); });
        row->addWidget(button, 1);
    }
    return box;
}

} // namespace kelza
