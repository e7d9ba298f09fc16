#pragma once

#include "features/auth/application/auth_state.h"
#include "features/propositions/data/propositions_repository.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "shared/widgets/filter_chips.h"

#include <memory>
#include <optional>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
template<typename Row>
class RecordList;
}

// The page of "/propositions": the friendly-match proposals the user sent and received, all
// of them or those of one status, in the server's order. The addressee of a pending proposal
// accepts or refuses it from its card; only that card waits for the answer.
class PropositionsScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit PropositionsScreen(ProviderContainer &container, QWidget *parent = nullptr);

    ui::RecordList<Proposition> *list() const { return m_list; }
    // "Toutes", "En attente", "Acceptées", "Refusées".
    FilterChips<qint64> *statusChips() const { return m_status; }

private:
    QWidget *card(const Proposition &proposition);
    void answer(qint64 id, bool accept);
    void setAnswering(std::optional<qint64> id);

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ProviderSubscription<AuthStatePtr> m_auth;
    // -1: every status.
    qint64 m_filter = -1;
    // The proposal whose answer is under way.
    std::optional<qint64> m_answering;
    FilterChips<qint64> *m_status;
    ui::RecordList<Proposition> *m_list;
};

} // namespace kelza
