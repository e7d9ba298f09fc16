#pragma once

#include "features/messaging/data/models/message_participant.h"
#include "platform/screen/page.h"

#include <optional>

namespace kelza {

class ChatPane;
class ProviderContainer;

// The page of one chat ("/messaging/private/:userId", "/messaging/groups/:id"): the chat pane
// from edge to edge, with its back arrow and without the page's title bar.
class ChatScreen : public ui::Page
{
    Q_OBJECT

public:
    ChatScreen(ProviderContainer &container, std::optional<qint64> userId, std::optional<qint64> conversationId,
               std::optional<MessageParticipant> participant, QWidget *parent = nullptr);

    ChatPane *pane() const { return m_pane; }

private:
    ChatPane *m_pane;
};

} // namespace kelza
