/*
 * Pins down how the messaging models read JSON and write it back. messagingObject parses a text
 * into an object, readAndWritten sends it through fromJson and toJson of the model named by a
 * kind, and data rows compare the result as text, so defaults, key order and number conversion are
 * all visible. Another set of rows expects JsonTypeError for wrong or missing values. The
 * remaining tests look at single readings (statut as text, isPublic, fullName) and at equality
 * after a round trip, for full records and for one made offline.
 */
#include "features/messaging/data/models/conversation.h"
#include "features/messaging/data/models/group_message.h"
#include "features/messaging/data/models/message.h"
#include "features/messaging/data/models/message_participant.h"
#include "features/messaging/data/models/message_thread.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

#include <boost/json/object.hpp>

using namespace kelza;

namespace {

// as_object throws when the text holds anything but an object, so inputs must be written with
// their outer braces.
boost::json::object messagingObject(const QByteArray &text)
{
    return json::parseJson(text).as_object();
}

// The record of that kind read from `text`, written back as JSON text.
QByteArray readAndWritten(const QString &kind, const QByteArray &text)
{
    const boost::json::object object = messagingObject(text);
    if (kind == u"participant")
        return json::serializeJson(MessageParticipant::fromJson(object).toJson());
    if (kind == u"message")
        return json::serializeJson(Message::fromJson(object).toJson());
    if (kind == u"thread")
        return json::serializeJson(MessageThread::fromJson(object).toJson());
    if (kind == u"group message")
        return json::serializeJson(GroupMessage::fromJson(object).toJson());
    if (kind == u"pivot")
        return json::serializeJson(ConversationMemberPivot::fromJson(object).toJson());
    if (kind == u"member")
        return json::serializeJson(ConversationMember::fromJson(object).toJson());
    // Any other kind ends here, so a misspelt kind in a data row is read as a conversation instead
    // of being reported.
    return json::serializeJson(Conversation::fromJson(object).toJson());
}

// The tail of a written message whose optional fields were absent. It has no closing brace: the
// message row and the thread row each add their own ending.
const QByteArray nullMessage = R"("fichier":null,"created_at":null,"updated_at":null,"sender":null,"receiver":null)";

// Has to stay above fullConversation, which is built from it. Variables of one source file are
// initialised in the order of their definitions, so the reverse order would use this one before
// its construction.
const QByteArray fullGroupMessage = R"({"id":70,"id_utilisateur":2,"id_conversation":7,"message":"Salut","fichier":)"
                                    R"("f.png","statut":1,"created_at":"2026-12-01T10:00:00Z","author":)"
                                    R"({"id":2,"nom":"Koné","prenoms":"Ibrahim","avatar":null}})";

// The keys stand in the order toJson writes them and none is left out, since
// writtenRecordsReadBackEqual compares the written text with this one. statut is the text "1"
// because a number would be written back as text and differ. One member has a pivot and the other
// a null one, to cover both in a single list.
const QByteArray fullConversation =
    R"({"id":7,"id_utilisateur":2,"sujet":"Staff","description":"Entraînements","photo":"c/7.png",)"
    R"("type":"prive","statut":"1","users_count":2,"created_at":"2026-11-30T08:00:00Z",)"
    R"("updated_at":"2026-12-01T10:00:00Z","owner":{"id":2,"nom":"Koné","prenoms":"Ibrahim","avatar":null},)"
    R"("unread_count":3,"my_statut":2,"last_message":)" +
    fullGroupMessage +
    R"(,"users":[{"id":2,"nom":"Koné","prenoms":"Ibrahim","avatar":null,"pivot":{"statut":2}},)"
    R"({"id":5,"nom":null,"prenoms":"Yann","avatar":"u/5.png","pivot":null}]})";

} // namespace

class TestMessagingModels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsDefaultsAndWritesEveryKeyInOrder_data()
    {
        // The other columns need an explicit QByteArray in their rows: Qt Test stores a plain
        // literal as a QString, which suits this column but would not match theirs.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("participant, id only") << "participant" << QByteArray(R"({"id":3})")
                                              << QByteArray(R"({"id":3,"nom":null,"prenoms":null,"avatar":null})");
        // The input has its keys in another order and 9.8 as id. The output has the fixed order
        // and 9, so a real is cut off, not rounded to 10.
        QTest::newRow("message, unread by default, real id truncated")
            << "message" << QByteArray(R"({"message":"Salut","id_destinataire":2,"id_expediteur":5,"id":9.8})")
            << QByteArray(R"({"id":9,"id_expediteur":5,"id_destinataire":2,"message":"Salut","statut":0,)" +
                          nullMessage + "}");
        // Defaults reach the nested records too: the user gets its null names, the message its
        // statut 0 and nulls, and the thread a count of 0.
        QTest::newRow("thread, no unread count")
            << "thread"
            << QByteArray(R"({"user":{"id":5},"last_message":{"id":1,"id_expediteur":5,)"
                          R"("id_destinataire":2,"message":"m"}})")
            << QByteArray(R"({"user":{"id":5,"nom":null,"prenoms":null,"avatar":null},"last_message":{"id":1,)"
                          R"("id_expediteur":5,"id_destinataire":2,"message":"m","statut":0,)" +
                          nullMessage + R"(},"unread_count":0})");
        QTest::newRow("group message")
            << "group message" << QByteArray(R"({"id":1,"id_utilisateur":2,"id_conversation":7,"message":"m"})")
            << QByteArray(R"({"id":1,"id_utilisateur":2,"id_conversation":7,"message":"m","fichier":null,)"
                          R"("statut":0,"created_at":null,"author":null})");
        // An empty pivot means role 1, while the next row keeps an absent pivot as null. The model
        // thus tells a member without a pivot from one whose pivot names no role.
        QTest::newRow("pivot without statut is a member")
            << "pivot" << QByteArray("{}") << QByteArray(R"({"statut":1})");
        QTest::newRow("member without pivot")
            << "member" << QByteArray(R"({"id":4,"prenoms":"Awa"})")
            << QByteArray(R"({"id":4,"nom":null,"prenoms":"Awa","avatar":null,"pivot":null})");
        QTest::newRow("conversation, none where no default")
            << "conversation" << QByteArray(R"({"id":7,"id_utilisateur":2})")
            << QByteArray(R"({"id":7,"id_utilisateur":2,"sujet":null,"description":null,"photo":null,"type":null,)"
                          R"("statut":null,"users_count":null,"created_at":null,"updated_at":null,"owner":null,)"
                          R"("unread_count":0,"my_statut":null,"last_message":null,"users":null})");
        // An empty list is written as [] and an absent one as null (row above), so a group without
        // members stays distinct from one whose members were not given. The number 1 in statut is
        // written as the text "1".
        QTest::newRow("conversation, empty users stay empty")
            << "conversation" << QByteArray(R"({"id":7,"id_utilisateur":2,"users":[],"statut":1})")
            << QByteArray(R"({"id":7,"id_utilisateur":2,"sujet":null,"description":null,"photo":null,"type":null,)"
                          R"("statut":"1","users_count":null,"created_at":null,"updated_at":null,"owner":null,)"
                          R"("unread_count":0,"my_statut":null,"last_message":null,"users":[]})");
    }
    void readsDefaultsAndWritesEveryKeyInOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, written);
        QCOMPARE(readAndWritten(kind, input), written);
    }

    void rejectsWrongKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        // Each input in these rows has one defect and is otherwise complete, so the exception can
        // only come from that field.
        QTest::newRow("participant id as text") << "participant" << QByteArray(R"({"id":"3"})");
        QTest::newRow("participant name as number") << "participant" << QByteArray(R"({"id":3,"nom":4})");
        QTest::newRow("message without sender id")
            << "message" << QByteArray(R"({"id":1,"id_destinataire":2,"message":"m"})");
        QTest::newRow("message id as text")
            << "message" << QByteArray(R"({"id":"1","id_expediteur":5,"id_destinataire":2,"message":"m"})");
        // A boolean is no number for a message, in contrast to a conversation's statut, which
        // accepts true and keeps it as text.
        QTest::newRow("message statut as boolean")
            << "message" << QByteArray(R"({"id":1,"id_expediteur":5,"id_destinataire":2,"message":"m","statut":true})");
        QTest::newRow("message text null")
            << "message" << QByteArray(R"({"id":1,"id_expediteur":5,"id_destinataire":2,"message":null})");
        QTest::newRow("message sender not an object")
            << "message" << QByteArray(R"({"id":1,"id_expediteur":5,"id_destinataire":2,"message":"m","sender":5})");
        QTest::newRow("thread without user")
            << "thread"
            << QByteArray(R"({"last_message":{"id":1,"id_expediteur":5,"id_destinataire":2,"message":"m"}})");
        QTest::newRow("thread with a null last message")
            << "thread" << QByteArray(R"({"user":{"id":5},"last_message":null})");
        QTest::newRow("thread unread count as text")
            << "thread"
            << QByteArray(R"({"user":{"id":5},"last_message":{"id":1,"id_expediteur":5,)"
                          R"("id_destinataire":2,"message":"m"},"unread_count":"2"})");
        QTest::newRow("group message without conversation")
            << "group message" << QByteArray(R"({"id":1,"id_utilisateur":2,"message":"m"})");
        QTest::newRow("group message author as a list")
            << "group message"
            << QByteArray(R"({"id":1,"id_utilisateur":2,"id_conversation":7,"message":"m","author":[]})");
        // Text is not converted to a number: "2" is refused, though 2 would be a valid role.
        QTest::newRow("pivot statut as text") << "pivot" << QByteArray(R"({"statut":"2"})");
        QTest::newRow("member pivot as number") << "member" << QByteArray(R"({"id":4,"pivot":2})");
        QTest::newRow("conversation without owner id") << "conversation" << QByteArray(R"({"id":7})");
        QTest::newRow("conversation users_count as text")
            << "conversation" << QByteArray(R"({"id":7,"id_utilisateur":2,"users_count":"3"})");
        QTest::newRow("conversation my_statut as boolean")
            << "conversation" << QByteArray(R"({"id":7,"id_utilisateur":2,"my_statut":false})");
        QTest::newRow("conversation users as an object")
            << "conversation" << QByteArray(R"({"id":7,"id_utilisateur":2,"users":{}})");
        // One wrong element rejects the whole conversation; the valid member before it is not kept
        // on its own.
        QTest::newRow("conversation member not an object")
            << "conversation" << QByteArray(R"({"id":7,"id_utilisateur":2,"users":[{"id":1},3]})");
        QTest::newRow("conversation last message without text")
            << "conversation"
            << QByteArray(
                   R"({"id":7,"id_utilisateur":2,"last_message":{"id":1,"id_utilisateur":2,"id_conversation":7}})");
    }
    void rejectsWrongKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        // The type of the exception matters: the repository tests expect this same JsonTypeError
        // to reach the caller when an answer is malformed.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, readAndWritten(kind, input));
    }

    void conversationStatusReadsAnyValueAsText_data()
    {
        QTest::addColumn<QByteArray>("statut");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::newRow("number") << QByteArray("1") << std::optional<QString>(QStringLiteral("1"));
        QTest::newRow("text") << QByteArray(R"("1")") << std::optional<QString>(QStringLiteral("1"));
        QTest::newRow("boolean") << QByteArray("true") << std::optional<QString>(QStringLiteral("true"));
        QTest::newRow("real") << QByteArray("1.5") << std::optional<QString>(QStringLiteral("1.5"));
        // A real without a fraction reads like an integer, "2", whereas 1.5 keeps its decimals.
        QTest::newRow("whole real") << QByteArray("2.0") << std::optional<QString>(QStringLiteral("2"));
        // null gives no value at all, not the text "null".
        QTest::newRow("null") << QByteArray("null") << std::optional<QString>();
    }
    void conversationStatusReadsAnyValueAsText()
    {
        QFETCH(QByteArray, statut);
        QFETCH(std::optional<QString>, text);
        const QByteArray body = R"({"id":7,"id_utilisateur":2,"statut":)" + statut + "}";
        QCOMPARE(Conversation::fromJson(messagingObject(body)).statut, text);
    }

    void isPublic_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("isPublic");
        // Each value is a JSON fragment with its leading comma, so that the last row can leave the
        // key out altogether. Case is ignored but blanks are not: " public" is not public.
        QTest::newRow("public") << QByteArray(R"(,"type":"public")") << true;
        QTest::newRow("Public") << QByteArray(R"(,"type":"Public")") << true;
        QTest::newRow("PUBLIC") << QByteArray(R"(,"type":"PUBLIC")") << true;
        QTest::newRow("prive") << QByteArray(R"(,"type":"prive")") << false;
        QTest::newRow("padded") << QByteArray(R"(,"type":" public")") << false;
        QTest::newRow("null") << QByteArray(R"(,"type":null)") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void isPublic()
    {
        QFETCH(QByteArray, type);
        QFETCH(bool, isPublic);
        const QByteArray body = R"({"id":7,"id_utilisateur":2)" + type + "}";
        QCOMPARE(Conversation::fromJson(messagingObject(body)).isPublic(), isPublic);
    }

    void fullName_data()
    {
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QString>("fullName");
        // prenoms comes before nom, and the blank between them appears only when both have text:
        // an empty nom gives "Ibrahim" with nothing after it.
        QTest::newRow("both") << QByteArray(R"(,"prenoms":"Ibrahim","nom":"Koné")") << "Ibrahim Koné";
        QTest::newRow("empty nom") << QByteArray(R"(,"prenoms":"Ibrahim","nom":"")") << "Ibrahim";
        QTest::newRow("nom only") << QByteArray(R"(,"nom":"Koné")") << "Koné";
        QTest::newRow("neither") << QByteArray() << "";
    }
    void fullName()
    {
        QFETCH(QByteArray, names);
        QFETCH(QString, fullName);
        // The same object feeds both models, so their two fullName methods cannot drift apart
        // unnoticed.
        const boost::json::object person = messagingObject(R"({"id":1)" + names + "}");
        QCOMPARE(MessageParticipant::fromJson(person).fullName(), fullName);
        QCOMPARE(ConversationMember::fromJson(person).fullName(), fullName);
    }

    void writtenRecordsReadBackEqual()
    {
        const Message message = Message::fromJson(messagingObject(
            R"({"id":9,"id_expediteur":5,"id_destinataire":2,"message":"Salut <b>coach</b>","statut":1,)"
            R"("fichier":"m/9.pdf","created_at":"2026-12-01T10:00:00Z","updated_at":"2026-12-01T10:05:00Z",)"
            R"("sender":{"id":5,"nom":"Kouadio","prenoms":"Yann","avatar":null},)"
            R"("receiver":{"id":2,"nom":"Koné","prenoms":"Ibrahim","avatar":"u/2.png"}})"));
        QCOMPARE(Message::fromJson(message.toJson()), message);
        QCOMPARE(message.senderId(), 5);

        // sender is optional and may be dereferenced here because the JSON above includes it.
        const MessageThread thread{*message.sender, message, 4};
        QCOMPARE(MessageThread::fromJson(thread.toJson()), thread);

        const GroupMessage groupMessage = GroupMessage::fromJson(messagingObject(fullGroupMessage));
        QCOMPARE(GroupMessage::fromJson(groupMessage.toJson()), groupMessage);

        const Conversation conversation = Conversation::fromJson(messagingObject(fullConversation));
        QCOMPARE(conversation.users->size(), 2);
        QVERIFY(!conversation.users->at(1).pivot);
        QCOMPARE(Conversation::fromJson(conversation.toJson()), conversation);
        // Equality after a round trip cannot reveal a key that fromJson ignores, as it would be
        // missing on both sides. Comparing with the source text does, and it checks the order of
        // the keys too.
        QCOMPARE(json::serializeJson(conversation.toJson()), json::serializeJson(messagingObject(fullConversation)));
    }

    void offlineConversationReadsBackUnchanged()
    {
        // The same six keys that ConversationsRepository::create caches for a group made offline.
        // The id is a negated time in milliseconds, which needs 64 bits: read as a 32-bit integer
        // it would change.
        const boost::json::object offline{{"id", Q_INT64_C(-1765432100000)},
                                          {"id_utilisateur", 0},
                                          {"sujet", "Nouveau groupe"},
                                          {"description", ""},
                                          {"type", "public"},
                                          {"statut", "1"}};
        const Conversation conversation = Conversation::fromJson(offline);
        QCOMPARE(conversation.id, Q_INT64_C(-1765432100000));
        QCOMPARE(conversation.statut, std::optional<QString>(QStringLiteral("1")));
        // An empty description is kept as a present value, not turned into an absent one.
        QCOMPARE(conversation.description, std::optional<QString>(QString()));
        // toJson adds the keys missing above as null, and reading those back must give the same
        // absent values.
        const Conversation again = Conversation::fromJson(conversation.toJson());
        QCOMPARE(again, conversation);
        QCOMPARE(again.statut, std::optional<QString>(QStringLiteral("1")));
    }
};

KELZA_TEST_GUILESS_MAIN(TestMessagingModels)
#include "tst_messaging_models.moc"
