#pragma once

#include "features/messaging/presentation/chat_bubbles.h"

#include <QWidget>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// One message of a chat: the bubble, on the right for the user's own messages, on the left for
// the others' (in a group after a column holding the author's picture on the last bubble of a
// run); the author's name above the text in a group, the time under it, and the read mark of
// the user's own private messages. Texts are plain text.
class ChatBubbleRow : public QWidget
{
    Q_OBJECT

public:
    // `maxWidth`: the widest the bubble may be.
    ChatBubbleRow(const ChatBubble &bubble, bool isGroup, int maxWidth, media::NetworkImageLoader *loader,
                  QWidget *parent = nullptr);

    // The bubble itself (what is pressed and held).
    QWidget *bubble() const { return m_bubble; }

private:
    QWidget *m_bubble;
};

} // namespace kelza
