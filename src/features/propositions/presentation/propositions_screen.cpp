/*
 * Shows the proposals of propositionsProvider as cards, in a list that the status chips narrow
 * with a local predicate. An answer goes from a card's button to answer(), which sends it through
 * the repository and, when it succeeds, invalidates the provider so that the list follows the new
 * status. The mark of the proposal being answered lives in m_answering and reaches the cards in
 * two ways: setAnswering() updates the cards already there, and card() hands it to those built
 * later.
 */
#include "features/propositions/presentation/propositions_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/propositions/application/propositions_providers.h"
#include "features/propositions/presentation/proposition_card.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "shared/paths/matches_paths.h"

namespace kelza {

namespace {

constexpr int kPropositionSkeletonCount = 4;
constexpr int kPropositionSkeletonHeight = 180; // kit: allow the placeholder of a proposal card

} // namespace

PropositionsScreen::PropositionsScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_status(new FilterChips<qint64>({{QStringLiteral("Toutes"), -1},
                                        {QStringLiteral("En attente"), 0},
                                        {QStringLiteral("Acceptées"), 1},
                                        {QStringLiteral("Refusées"), 2}},
                                       -1,
                                       [this](const qint64 &statut) {
                                           // The value is stored before refilter() because the
                                           // list's predicate reads m_filter: with 1 chosen only
                                           // the proposals whose statut is 1 pass, and with -1 the
                                           // test on the sign lets all of them through.
                                           m_filter = statut;
                                           m_status->setSelected(statut);
                                           m_list->refilter();
                                       }))
    , m_list(new ui::RecordList<Proposition>([](const Proposition &proposition) { return proposition.id; }))
{
    setTitle(QStringLiteral("Propositions de matchs"));
    m_status->setObjectName(QStringLiteral("statusFilter"));
    m_list->setObjectName(QStringLiteral("propositionsList"));
    m_list->addHeader(m_status, AppSpacing::sm);
    m_list->setSkeleton(kPropositionSkeletonCount, kPropositionSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("handshake"), QStringLiteral("Aucune proposition"),
                          QStringLiteral("Les propositions de matchs amicaux envoyées ou reçues s'affichent ici."));
    m_list->setFilter(
        [this](const Proposition &proposition) { return m_filter < 0 || proposition.statut == m_filter; });
    m_list->showCards([this](const Proposition &proposition) { return card(proposition); }, ui::twoPaneColumns());
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });

    // Whether a card is incoming depends on the signed-in user, so a change of the auth state
    // builds the cards again. The subscription has to be in place before the list watches its
    // provider, since card() reads m_auth.
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { m_list->rebuildCards(); });
    m_list->watch(container, propositionsProvider);
}

// Builds a card from the user and the mark of this moment, so a card rebuilt while its answer is
// under way starts with its buttons disabled.
QWidget *PropositionsScreen::card(const Proposition &proposition)
{
    // The id is copied because the answer callback runs later, when the `proposition` reference
    // may no longer be valid.
    const qint64 id = proposition.id;
    const PropositionCard::State state{.incoming = currentUserId(m_auth.read()) == proposition.proposed.id,
                                       .answering = m_answering == id};
    // Stays empty when the proposal has no match; otherwise it holds its own copy of the match's
    // id.
    std::function<void()> open;
    if (proposition.match)
        open = [this, matchId = proposition.match->id] { Navigation(m_container).open(matches_paths::match(matchId)); };
    return new PropositionCard(
        m_imageLoader.get(), proposition, state, [this, id](bool accept) { answer(id, accept); }, std::move(open));
}

// One action per answer: another card may be answered meanwhile, each clearing its own mark.
void PropositionsScreen::answer(qint64 id, bool accept)
{
    const std::shared_ptr<PropositionsRepository> repository = m_container.read(propositionsRepositoryProvider);
    ui::ScreenAction action(this,
                            {.setBusy =
                                 [this, id](bool busy) {
                                     // The end of an answer clears the mark only if it is still
                                     // its own: when proposal 5 ends while m_answering is 8, the
                                     // mark stays for 8.
                                     if (busy)
                                         setAnswering(id);
                                     else if (m_answering == id)
                                         setAnswering(std::nullopt);
                                 },
                             .showError =
                                 [this](const QString &message) {
                                     if (!message.isEmpty())
                                         ui::showSnack(this, message, true);
                                 }});
    action.run(repository->answer(id, accept), [this, accept] {
        m_container.invalidate(propositionsProvider);
        ui::showSnack(this, accept ? QStringLiteral("Proposition acceptée.") : QStringLiteral("Proposition refusée."));
    });
}

// With no id, no propositionId() compares equal and the buttons of all the cards are enabled
// again; with an id, only the matching card is disabled. The search goes through all the
// descendants of the list, so the cards are found however deep its layout puts them.
void PropositionsScreen::setAnswering(std::optional<qint64> id)
{
    m_answering = id;
    // In place: the card answered may be the one whose button is being clicked.
    for (PropositionCard *card : m_list->findChildren<PropositionCard *>())
        card->setAnswering(card->propositionId() == id);
}

} // namespace kelza
