#pragma once

#include "features/messaging/data/models/conversation.h"
#include "platform/screen/page.h"

#include <memory>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class SearchField;
class SegmentedChoice;
template<typename Row>
class RecordList;
} // namespace ui

// The page of "/messaging/directory": the groups one may discover, as a grid of cards (one
// column per 300 px, 1 to 5), searched by subject when the search is submitted and ordered up
// or down; a card opens the group's details. Each opening starts from an empty search, upward.
class GroupDirectoryScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit GroupDirectoryScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The columns of the grid for a list `width` wide.
    static int columnsAt(int width);

    ui::RecordList<Conversation> *list() const { return m_list; }
    ui::SearchField *searchField() const { return m_search; }
    ui::SegmentedChoice *orderChoice() const { return m_order; }
    ui::Button *createButton() const { return m_create; }

private:
    QWidget *header();
    QWidget *card(const Conversation &group);
    void setSearch(const QString &search);
    void setDescending(bool descending);

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ui::Button *m_create;
    ui::SearchField *m_search = nullptr;
    ui::SegmentedChoice *m_order = nullptr;
    ui::RecordList<Conversation> *m_list;
};

} // namespace kelza
