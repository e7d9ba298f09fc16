#pragma once

#include "features/messaging/data/models/conversation.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <memory>
#include <optional>

namespace kelza {

class ConversationsRepository;
class MultiLineField;
class ProviderContainer;

namespace ui {
class CheckBox;
class Form;
class SegmentedChoice;
class TextField;
} // namespace ui

// The group form of "/messaging/groups/create" and, with the group handed along,
// "/messaging/groups/:id/edit": visibility, subject (required) and description, and the
// acceptance of the conditions (ticked from the start when editing). Saving sends the trimmed
// texts and "public" or "prive", reloads the user's groups and the directory (and the group
// when editing) and closes the form; a creation kept for later while offline closes it too.
class CreateConversationScreen : public ui::Page
{
    Q_OBJECT

public:
    CreateConversationScreen(ProviderContainer &container, std::optional<Conversation> group,
                             QWidget *parent = nullptr);

    bool isEditing() const { return m_group.has_value(); }
    ui::Form *form() const { return m_form; }
    ui::TextField *subjectField() const { return m_subject; }
    MultiLineField *descriptionField() const { return m_description; }
    ui::SegmentedChoice *visibilityChoice() const { return m_visibility; }
    ui::CheckBox *conditionsBox() const { return m_accepted; }

private:
    void submit();

    ProviderContainer &m_container;
    std::optional<Conversation> m_group;
    std::shared_ptr<ConversationsRepository> m_repository;
    ui::Form *m_form;
    ui::SegmentedChoice *m_visibility;
    ui::TextField *m_subject;
    MultiLineField *m_description;
    ui::CheckBox *m_accepted;
    ui::ScreenAction m_save;
};

} // namespace kelza
