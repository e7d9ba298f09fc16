#pragma once

#include "features/messaging/data/models/message_participant.h"
#include "platform/screen/page.h"

#include <QString>

#include <optional>

namespace kelza {

class ContactsPanel;
class ProviderContainer;

namespace ui {
class Button;
class TwoPanes;
} // namespace ui

// The page of "/messaging": the contacts panel with the private threads and the groups, and,
// from 900 px of the width the page gets, the conversation chosen beside it (a fresh chat for
// every new choice, the same one kept while the choice stays). Narrower, the panel alone: a
// conversation opens on its own page and both lists reload when it closes. The choice (a person
// or a group) stays while narrow and shows again once wide.
class ConversationsListScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit ConversationsListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    ContactsPanel *contacts() const { return m_contacts; }
    ui::TwoPanes *panes() const { return m_panes; }
    // The right pane's content: the chat shown, or the invitation to choose; null while narrow.
    QWidget *rightPane() const { return m_rightPane; }
    // "u" or "g" followed by the id of the conversation chosen; "" without a choice.
    QString selectionKey() const;

    ui::Button *newMessageButton() const { return m_newMessage; }
    ui::Button *directoryButton() const { return m_directory; }
    ui::Button *createGroupButton() const { return m_createGroup; }

    // Both lists again: the private threads, then the groups.
    void refresh();

private:
    void newChat();
    void openUser(const MessageParticipant &user);
    void openGroup(qint64 id);
    // Builds the right pane for the choice of the moment, keeping the chat that shows it.
    void showSelection();

    ProviderContainer &m_container;
    std::optional<qint64> m_selectedUserId;
    std::optional<qint64> m_selectedGroupId;
    std::optional<MessageParticipant> m_selectedUser;
    ContactsPanel *m_contacts;
    QWidget *m_rightSlot;
    QWidget *m_rightPane = nullptr;
    QString m_rightKey;
    ui::TwoPanes *m_panes;
    ui::Button *m_directory;
    ui::Button *m_createGroup;
    ui::Button *m_newMessage;
};

} // namespace kelza
