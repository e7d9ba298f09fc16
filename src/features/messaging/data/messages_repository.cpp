/*
 * Carries private and group messages between the API and typed records, and raises desktop alerts
 * for newly received private messages. Requests go through transportErrorsAsFailures(), and
 * answers with a result go to one of three parsers by shape: a bare array, a list under "data" or
 * a single record. The two message histories are parsed on a worker, the other answers where the
 * coroutine resumes. threads() passes the last message of each thread to notifyNewIncoming(),
 * which compares ids with the one kept in the preferences; that stored id links one load to the
 * next.
 */
#include "features/messaging/data/messages_repository.h"

#include "core/constants/api_constants.h"
#include "core/network/api_client.h"
#include "core/network/failure_conversion.h"
#include "core/notifications/local_notifications_service.h"
#include "platform/async/on_worker.h"
#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/storage/preferences_store.h"

#include <QLoggingCategory>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <exception>
#include <utility>

namespace kelza {

namespace {

Q_LOGGING_CATEGORY(lcMessages, "kelza.messaging")

const QString messagesPath = QStringLiteral("/messages");

// Shared by thread() and markThreadRead(), so both address the same exchange: user 12 gives
// "/messages/with/12", to which the latter adds "/read".
QString withUserPath(qint64 otherUserId)
{
    return messagesPath + QStringLiteral("/with/") + QString::number(otherUserId);
}

// A bare list of records; an empty or null answer is an empty list.
template<typename Record>
QList<Record> bareList(const ApiResponse<boost::json::value> &answer)
{
    // The null test comes first so that arrayValue() only ever sees a present, non-null value; a
    // value of another kind still goes to it and is not taken for an empty list.
    if (!answer.data || answer.data->is_null())
        return {};
    return json::readRecordList(json::arrayValue(*answer.data), "", &Record::fromJson);
}

// The records under the answer's "data"; missing or null is an empty list.
template<typename Record>
QList<Record> dataList(const ApiResponse<boost::json::value> &answer)
{
    const boost::json::object &page = json::objectValue(answer.data.value_or(boost::json::value()));
    return json::readOptionalRecordList(page, "data", &Record::fromJson).value_or(QList<Record>());
}

// The one record the answer is, never unwrapped.
template<typename Record>
Record singleRecord(const ApiResponse<boost::json::value> &answer)
{
    return Record::fromJson(json::objectValue(answer.data.value_or(boost::json::value())));
}

// Text that does not parse as a whole number counts as no stored id. The next run then behaves
// like a first run: it stores the highest id without raising alerts.
std::optional<qint64> lastNotifiedId(const PreferencesStore &preferences)
{
    const std::optional<QString> stored = preferences.value(MessagesRepository::lastNotifiedKey);
    if (!stored)
        return std::nullopt;
    bool ok = false;
    const qint64 id = stored->toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

// A message without a sender record and one whose sender has an empty name both get the general
// title.
QString newMessageTitle(const Message &message)
{
    const QString name = message.sender ? message.sender->fullName() : QString();
    return name.isEmpty() ? QStringLiteral("Nouveau message") : name;
}

// A text of 140 units is shown whole; one of 141 keeps its first 140 and gains the ellipsis, which
// comes on top of the limit.
QString newMessageBody(const Message &message)
{
    if (message.message.size() <= MessagesRepository::alertBodyLimit)
        return message.message;
    return message.message.left(MessagesRepository::alertBodyLimit) + QStringLiteral("…");
}

} // namespace

MessagesRepository::MessagesRepository(ApiClient &api, PreferencesStore &preferences, LocalNotificationsService &alerts)
    : m_api(api)
    , m_preferences(preferences)
    , m_alerts(alerts)
{ }

QCoro::Task<QList<MessageThread>> MessagesRepository::threads(std::optional<qint64> currentUserId)
{
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(messagesPath + QStringLiteral("/threads")));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    QList<MessageThread> threads = bareList<MessageThread>(answer);
    // Without the user's id, received messages cannot be told from sent ones, so no alert is
    // raised and the stored id stays as it is.
    if (currentUserId) {
        QList<Message> newest;
        newest.reserve(threads.size());
        for (const MessageThread &thread : std::as_const(threads))
            newest.append(thread.lastMessage);
        auto announcing = notifyNewIncoming(std::move(newest), *currentUserId);
        // An alert that fails with a std::exception is dealt with inside, so the loaded threads
        // are still returned.
        co_await announcing;
    }
    co_return threads;
}

QCoro::Task<QList<Message>> MessagesRepository::thread(qint64 otherUserId)
{
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(withUserPath(otherUserId)));
    // Not const, unlike most answers here, so that it can be moved into the worker's lambda rather
    // than copied. Its content must not be used in this coroutine after that.
    ApiResponse<boost::json::value> answer = co_await fetching;
    // A thread of thousands of messages takes longer than a frame to read.
    auto reading = onWorker([answer = std::move(answer)] { return bareList<Message>(answer); });
    co_return co_await reading;
}

QCoro::Task<Message> MessagesRepository::send(QString text, qint64 receiverId)
{
    const boost::json::object body{{"id_destinataire", receiverId}, {"message", json::toJsonString(text)}};
    auto sending = transportErrorsAsFailures(m_api.post<boost::json::value>(messagesPath, body));
    const ApiResponse<boost::json::value> answer = co_await sending;
    // The result is the record the server answered with, not one built from the arguments, so its
    // id and dates are the server's. If that record does not read, the call fails even though the
    // request itself went through.
    co_return singleRecord<Message>(answer);
}

QCoro::Task<GroupMessage> MessagesRepository::sendGroupMessage(qint64 conversationId, QString text)
{
    const boost::json::object body{{"message", json::toJsonString(text)}};
    auto sending = transportErrorsAsFailures(
        m_api.post<boost::json::value>(ApiConstants::conversationMessages(conversationId), body));
    const ApiResponse<boost::json::value> answer = co_await sending;
    co_return singleRecord<GroupMessage>(answer);
}

QCoro::Task<QList<GroupMessage>> MessagesRepository::fetchGroupMessages(qint64 conversationId)
{
    auto fetching =
        transportErrorsAsFailures(m_api.get<boost::json::value>(ApiConstants::conversationMessages(conversationId)));
    ApiResponse<boost::json::value> answer = co_await fetching;
    // Group messages come under "data", while thread() expects a bare array; the two parsers are
    // not interchangeable.
    auto reading = onWorker([answer = std::move(answer)] { return dataList<GroupMessage>(answer); });
    co_return co_await reading;
}

QCoro::Task<Message> MessagesRepository::byId(qint64 messageId)
{
    auto fetching = transportErrorsAsFailures(m_api.get<boost::json::value>(ApiConstants::messageById(messageId)));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    co_return singleRecord<Message>(answer);
}

QCoro::Task<QList<MessageParticipant>> MessagesRepository::searchUsers(QString query)
{
    http::QueryParameters parameters{{QStringLiteral("search"), query}};
    auto fetching =
        transportErrorsAsFailures(m_api.get<boost::json::value>(QStringLiteral("/users"), std::move(parameters)));
    const ApiResponse<boost::json::value> answer = co_await fetching;
    co_return dataList<MessageParticipant>(answer);
}

QCoro::Task<> MessagesRepository::markThreadRead(qint64 otherUserId)
{
    auto marking =
        transportErrorsAsFailures(m_api.put<boost::json::value>(withUserPath(otherUserId) + QStringLiteral("/read")));
    co_await marking;
}

QCoro::Task<> MessagesRepository::markGroupRead(qint64 conversationId)
{
    auto marking = transportErrorsAsFailures(
        m_api.put<boost::json::value>(ApiConstants::conversationById(conversationId) + QStringLiteral("/read")));
    co_await marking;
}

QCoro::Task<> MessagesRepository::notifyNewIncoming(QList<Message> newest, qint64 currentUserId)
{
    // Only the newest message of a thread is looked at. When the user wrote last, the thread adds
    // nothing here, even if older messages in it are unread.
    QList<Message> received;
    std::copy_if(newest.cbegin(), newest.cend(), std::back_inserter(received),
                 [currentUserId](const Message &message) { return message.idDestinataire == currentUserId; });
    if (received.isEmpty())
        co_return;
    const std::optional<qint64> lastNotified = lastNotifiedId(m_preferences);
    // Ascending order serves twice: alerts appear oldest first, and the last element holds the
    // highest id. The list is known not to be empty at this point, which last() requires.
    std::stable_sort(received.begin(), received.end(),
                     [](const Message &left, const Message &right) { return left.id < right.id; });
    const qint64 highest = received.last().id;

    // With no stored id there is nothing to compare with, so the run skips the alerts and only
    // sets the starting point.
    if (lastNotified) {
        for (const Message &message : std::as_const(received)) {
            // With 10 stored and messages 9, 12 (already read) and 14 (unread), 9 and 12 are
            // passed over and 14 is announced under alert id 100014.
            if (message.id <= *lastNotified || message.statut == 1)
                continue;
            bool shown = true;
            try {
                auto showing =
                    m_alerts.show(message.id + alertIdOffset, newMessageTitle(message), newMessageBody(message));
                co_await showing;
            } catch (const std::exception &) {
                // The flag carries the outcome out of the handler, so logging and leaving happen
                // after the exception is finished with.
                shown = false;
            }
            if (!shown) {
                qCWarning(lcMessages) << "the desktop refused an alert for a new message; the next load tries again";
                co_return;
            }
        }
    }
    // Reached only when no alert was refused. Skipped messages count too: if the highest is 14 and
    // already read, 14 is stored all the same. Storing it before the loop would lose the messages
    // after a refused alert.
    m_preferences.setValue(lastNotifiedKey, QString::number(highest));
}

} // namespace kelza
