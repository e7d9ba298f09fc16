#pragma once

#include "features/messaging/data/models/message_participant.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class SearchField;
template<typename Row>
class RecordList;
} // namespace ui

// The search of the platform's users one is picked from: a focused field whose every new text
// (trimmed, case kept) is searched at once, "" when it opens, and the people found, each
// pressed to choose them. Only the answer for the text of the moment shows.
class UserPickerSheet : public QWidget
{
    Q_OBJECT

public:
    explicit UserPickerSheet(ProviderContainer &container, QWidget *parent = nullptr);

    // Opens the sheet, 70 % of the window high, over the window of `context`; `onChosen` runs
    // with the person pressed, while `context` lives. Escape or a click outside closes it with
    // nothing, and nothing runs.
    static void choose(QWidget *context, ProviderContainer &container,
                       std::function<void(const MessageParticipant &)> onChosen);

    // The text searched now.
    QString query() const { return m_query; }
    ui::SearchField *searchField() const { return m_search; }
    ui::RecordList<MessageParticipant> *results() const { return m_results; }

Q_SIGNALS:
    void chosen(const kelza::MessageParticipant &person);

private:
    void search(const QString &text);
    QWidget *personRow(const MessageParticipant &person);

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QString m_query;
    ui::SearchField *m_search;
    ui::RecordList<MessageParticipant> *m_results;
};

} // namespace kelza
