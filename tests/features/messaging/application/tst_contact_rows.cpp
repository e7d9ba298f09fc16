/*
 * Checks the functions that turn threads and group conversations into contact rows: search
 * matching, titles, subtitles and unread totals. The inputs are decoded from short JSON texts
 * through fromJson, so the treatment of absent fields is tested along with the functions. A typed
 * search passes through normalizedQuery() first, and its result goes to both matchers. No screen
 * or server takes part.
 */
#include "features/messaging/application/contact_rows.h"
#include "platform/json/json_qt.h"
#include "support/test_main.h"

#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;

namespace {

// The root must be an object. Malformed JSON makes boost::json::parse throw, so a typing error in
// a row fails the test instead of giving an empty group.
Conversation groupFrom(const char *json)
{
    return Conversation::fromJson(boost::json::parse(json).as_object());
}

// `user` is a JSON object spliced in as it stands, not a name: {"id":1} with unread 2 gives
// {"user":{"id":1}, ..., "unread_count":2}.
MessageThread threadWith(const char *user, qint64 unread = 0)
{
    const std::string json = std::string(R"({"user":)") + user +
        R"(,"last_message":{"id":1,"id_expediteur":2,"id_destinataire":3,"message":"Salut"},)"
        R"("unread_count":)" +
        std::to_string(unread) + "}";
    return MessageThread::fromJson(boost::json::parse(json).as_object());
}

} // namespace

class TestContactRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filters_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("subject"); // "-" for an absent subject
        QTest::addColumn<bool>("threadKept");
        QTest::addColumn<bool>("groupKept");
        QTest::newRow("empty query keeps all") << ""
                                               << "Awa Diallo"
                                               << "-" << true << true;
        // Outer blanks and case are ignored: the query finds "Diallo" in the name and in the
        // subject.
        QTest::newRow("blanks and capitals") << "  DIAL "
                                             << "Awa Diallo"
                                             << "Diallo et amis" << true << true;
        QTest::newRow("accented name, accented query") << "hélè"
                                                       << "Hélène Koné"
                                                       << "Staff" << true << false;
        // Accents are not folded, so "helene" misses "Hélène" on both sides.
        QTest::newRow("accents are exact") << "helene"
                                           << "Hélène Koné"
                                           << "Hélène" << false << false;
        // titles() shows that such a group is displayed as "Groupe", yet a search for that word
        // does not find it: the fallback title is not searched.
        QTest::newRow("absent subject counts as empty") << "groupe"
                                                        << "Yann"
                                                        << "-" << false << false;
        // The match may start mid-text and span a space: "ES P" lies within "Staff ES Plateau".
        QTest::newRow("inside the text") << "ES P"
                                         << "Serge"
                                         << "Staff ES Plateau" << false << true;
    }

    void filters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, subject);
        QFETCH(bool, threadKept);
        QFETCH(bool, groupKept);
        const QString query = contact_rows::normalizedQuery(typed);
        // value() gives an empty string past the end, so "Serge" becomes a first name with an
        // empty surname. A third word would be ignored.
        const QStringList parts = name.split(QLatin1Char(' '));
        const std::string user =
            QStringLiteral(R"({"id":4,"prenoms":"%1","nom":"%2"})").arg(parts.value(0), parts.value(1)).toStdString();
        QCOMPARE(contact_rows::threadMatches(threadWith(user.c_str()), query), threadKept);
        Conversation group = groupFrom(R"({"id":1,"id_utilisateur":2})");
        // "-" leaves the subject unset, which is distinct from setting it to an empty text.
        if (subject != u"-")
            group.sujet = subject;
        QCOMPARE(contact_rows::groupMatches(group, query), groupKept);
    }

    void groupSubtitle_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("subtitle");
        // %1 takes the author member with its leading comma, or nothing. The tags in the message
        // must come out unchanged in the subtitle.
        const QString last = QStringLiteral(R"("last_message":{"id":9,"id_utilisateur":4,"id_conversation":1,)"
                                            R"("message":"<i>Bonjour</i>" %1})");
        QTest::newRow("author with first names")
            << last.arg(QStringLiteral(R"(,"author":{"id":4,"prenoms":"Awa","nom":"Diallo"})"))
            << "Awa: <i>Bonjour</i>";
        // The surname does not stand in for missing first names: the prefix shrinks to ": ", the
        // same as with no author.
        QTest::newRow("author without first names")
            << last.arg(QStringLiteral(R"(,"author":{"id":4,"nom":"Diallo"})")) << ": <i>Bonjour</i>";
        QTest::newRow("no author") << last.arg(QString()) << ": <i>Bonjour</i>";
        // The two sources disagree on purpose, 7 against 2 listed, to show which one is used.
        QTest::newRow("users_count wins over users") << R"("users_count":7,"users":[{"id":1},{"id":2}])"
                                                     << "7 participant(s)";
        QTest::newRow("users listed") << R"("users":[{"id":1},{"id":2},{"id":3},{"id":4}])"
                                      << "4 participant(s)";
        QTest::newRow("neither") << R"("sujet":"Vide")"
                                 << "0 participant(s)";
    }

    void groupSubtitle()
    {
        QFETCH(QString, json);
        QFETCH(QString, subtitle);
        // The fixed part ends in a comma, so each row must supply at least one member; that is why
        // the "neither" row carries a subject.
        const std::string text = (QStringLiteral(R"({"id":1,"id_utilisateur":2,)") + json + u'}').toStdString();
        QCOMPARE(contact_rows::groupSubtitle(groupFrom(text.c_str())), subtitle);
    }

    void titles()
    {
        QCOMPARE(contact_rows::groupTitle(groupFrom(R"({"id":1,"id_utilisateur":2})")), u"Groupe");
        QCOMPARE(contact_rows::groupTitle(groupFrom(R"({"id":1,"id_utilisateur":2,"sujet":"<b>x</b>"})")), u"<b>x</b>");
    }

    void unreadTotals()
    {
        QCOMPARE(contact_rows::unreadTotal(QList<MessageThread>{}), 0);
        QCOMPARE(contact_rows::unreadTotal(QList<MessageThread>{
                     threadWith(R"({"id":1})", 2), threadWith(R"({"id":2})", 0), threadWith(R"({"id":3})", 3)}),
                 5);
        // The first group has no unread_count and adds 0, so the total is 0 + 4.
        QCOMPARE(contact_rows::unreadTotal(
                     QList<Conversation>{groupFrom(R"({"id":1,"id_utilisateur":2})"),
                                         groupFrom(R"({"id":2,"id_utilisateur":2,"unread_count":4})")}),
                 4);
    }
};

KELZA_TEST_MAIN(TestContactRows)
#include "tst_contact_rows.moc"
