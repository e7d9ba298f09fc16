#pragma once

#include "features/calendar/data/calendar_repository.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The entries of the calendar's views, built from the matches and activities of an answer.
namespace kelza::calendar {

struct CalEvent
{
    // The event's day; days are compared and grouped by it.
    QDate date;
    bool isMatch = false;
    // The id of the match or the activity.
    qint64 recordId = 0;
    QString title;
    QString subtitle;
    // "" when there is nothing more to say.
    QString detail;
    // "HH:MM", or "" without a time.
    QString time;
    // The record's statut as received (the views clamp it to 0..3).
    qint64 status = 0;
    // The logo shown beside the event.
    std::optional<QString> imageUrl;
    // The page of the record: "/matches/{id}" or "/activities/{id}".
    QString route;

    // One key per record, matches and activities apart (views keep a widget per key).
    qint64 key() const { return recordId * 2 + (isMatch ? 0 : 1); }

    bool operator==(const CalEvent &) const = default;
};

// The matches, then the activities, sorted by day and, within a day, by time text ("" before
// any time). A record whose date text is missing, shorter than 10 characters or no
// "yyyy-MM-dd" date in its first 10 characters is left out.
QList<CalEvent> buildEvents(const CalendarData &data);

// The text cut to its first 20 words: split at runs of white space, joined by single
// blanks, "…" glued to the 20th word when there were more; "" for none or a blank text.
QString truncateWords(const std::optional<QString> &text);

} // namespace kelza::calendar
