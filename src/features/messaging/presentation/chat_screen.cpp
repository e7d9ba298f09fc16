#include "features/messaging/presentation/chat_screen.h"

#include "features/messaging/presentation/chat_pane.h"

#include <QMargins>

namespace kelza {

ChatScreen::ChatScreen(ProviderContainer &container, std::optional<qint64> userId, std::optional<qint64> conversationId,
                       std::optional<MessageParticipant> participant, QWidget *parent)
    : ui::Page(container, parent)
    , m_pane(new ChatPane(container, userId, conversationId, std::move(participant), false))
{
    setTitle({});
    setBodyMargins({});
    setMaxWidth(QWIDGETSIZE_MAX);
    addFillingSection(m_pane);
}

} // namespace kelza
