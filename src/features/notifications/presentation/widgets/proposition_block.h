#pragma once

#include "features/notifications/data/models/app_notification.h"
#include "platform/ui/screen_action.h"

#include <QWidget>

#include <functional>

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
}

// The friendly-match proposal a notification carries, as its viewer sees it: its state, and
// for the team asked the buttons to accept or refuse it.
class PropositionBlock : public QWidget
{
    Q_OBJECT

public:
    PropositionBlock(ProviderContainer &container, const NotificationProposition &proposition, qint64 userId,
                     std::function<void()> afterAnswer, QWidget *parent = nullptr);

    // "est en attente", "a été acceptée" or "a été refusée", for a state held within 0 to 2.
    static QString stateLabel(qint64 statut);

private:
    void answer(bool accept);
    void setBusy(bool busy);

    ProviderContainer &m_container;
    NotificationProposition m_proposition;
    std::function<void()> m_afterAnswer;
    ui::Button *m_accept = nullptr;
    ui::Button *m_refuse = nullptr;
    ui::ScreenAction m_answer;
};

} // namespace kelza
