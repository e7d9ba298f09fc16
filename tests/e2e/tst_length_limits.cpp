#include "client_session.h"

#include "features/news/data/news_repository.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "group_chat.h"
#include "platform/routing/navigation.h"
#include "platform/ui/input_decorator.h"
#include "platform/ui/text_field.h"
#include "shared/paths/admin_paths.h"
#include "shared/paths/messaging_paths.h"
#include "shared/paths/news_paths.h"
#include "shared/paths/teams_paths.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_main.h"
#include "support/widget_queries.h"
#include "text_limits.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// The fields with a length limit, each on its own screen.
enum class Limited {
    NewsPost,
    Comment,
    GroupMessage,
    PrivateMessage,
    GroupDescription,
    Biography,
    PlanDescription,
    TeamName
};

} // namespace

Q_DECLARE_METATYPE(Limited)

namespace {

// Where a limited field is, and what is pasted into it.
struct LimitedPlace
{
    QString field; // its name, or its label
    QString submit; // the name of the button that sends it, or its text
    QString request; // what the server is asked when it is sent
    QString serverKey; // the key of the text in the request
    int limit = 0;
    QString tooLong;
    QString excess; // what the field says of `tooLong`
    QString fitting;
};

QString grouped(const QString &text)
{
    return QString(text).replace(u' ', QChar(0x202F));
}

// A text of `length` characters made of words.
QString wordsOf(qsizetype length)
{
    return QStringLiteral("Bonne reprise à tous ").repeated(length / 21 + 1).left(length);
}

// A field of plain text, `limit` written as the field writes it.
LimitedPlace plainText(const QString &field, const QString &submit, const QString &request, const QString &serverKey,
                       int limit, const QString &limitText)
{
    return {field,
            submit,
            request,
            serverKey,
            limit,
            wordsOf(limit + 25),
            grouped(limitText) + QStringLiteral(" caractères maximum : 25 de trop"),
            wordsOf(limit)};
}

// 400 short paragraphs: 19 198 characters as typed, 21 200 as the HTML sent.
QString paragraphs(int count)
{
    QStringList written;
    for (int i = 1; i <= count; ++i)
        written.append(QStringLiteral("Paragraphe %1 : la reprise de l'entraînement.").arg(i, 3, 10, QLatin1Char('0')));
    return written.join(QStringLiteral("\n\n"));
}

qint64 userIdOf(const devserver::RecordStore &store, const QString &email)
{
    const auto user = store.findFirst(QStringLiteral("users"), [&email](const QJsonObject &candidate) {
        return candidate.value(QStringLiteral("email")).toString() == email;
    });
    return user ? user->value(QStringLiteral("id")).toInteger() : 0;
}

qint64 firstIdWhere(const devserver::RecordStore &store, const QString &table,
                    const std::function<bool(const QJsonObject &)> &holds)
{
    const auto record = store.findFirst(table, holds);
    return record ? record->value(QStringLiteral("id")).toInteger() : 0;
}

ui::InputDecorator *limitedInput(QWidget &root, const QString &nameOrLabel)
{
    for (ui::InputDecorator *input : test::shown<ui::InputDecorator>(root))
        if (input->objectName() == nameOrLabel || input->label() == nameOrLabel)
            return input;
    return nullptr;
}

QAbstractButton *sendingButton(QWidget &root, const QString &nameOrText)
{
    const QList<QAbstractButton *> named = test::shown<QAbstractButton>(root, nameOrText);
    return named.isEmpty() ? test::buttonReading(root, nameOrText) : named.first();
}

QString textOf(const ui::InputDecorator *input)
{
    if (const auto *line = qobject_cast<const ui::TextField *>(input))
        return line->text();
    return static_cast<const MultiLineField *>(input)->text();
}

// Whether a limited field is shown holding `text`.
bool holdsText(QWidget &root, const QString &nameOrLabel, const QString &text)
{
    const ui::InputDecorator *input = limitedInput(root, nameOrLabel);
    return input && textOf(input) == text;
}

// Pastes `text` in place of what the input holds, as the user would.
void pasteInto(ui::InputDecorator *input, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QWidget *edit = input->focusProxy();
    edit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Opens the screen of `limited` and fills what else it needs to be sent.
LimitedPlace openLimited(ClientSession &session, Limited limited)
{
    const devserver::RecordStore &store = session.server().store();
    const qint64 adminId = userIdOf(store, adminEmail);
    Navigation navigation(session.container());
    switch (limited) {
    case Limited::NewsPost:
        navigation.open(news_paths::compose());
        return {QStringLiteral("newsEditor"),
                QStringLiteral("newsComposeSend"),
                QStringLiteral("POST /news"),
                QStringLiteral("contenu"),
                20000,
                paragraphs(400),
                grouped(QStringLiteral("20 000")) + QStringLiteral(" caractères maximum : ") +
                    grouped(QStringLiteral("1 200")) + QStringLiteral(" de trop"),
                paragraphs(300)};
    case Limited::Comment: {
        const qint64 postId =
            firstIdWhere(store, NewsRepository::entityTypeName, [](const QJsonObject &) { return true; });
        navigation.open(news_paths::post(postId));
        return plainText(QStringLiteral("commentField"), QStringLiteral("sendComment"),
                         QStringLiteral("POST /news/%1/comments").arg(postId), QStringLiteral("contenu"), 20000,
                         QStringLiteral("20 000"));
    }
    case Limited::GroupMessage: {
        const qint64 groupId =
            firstIdWhere(store, devserver::group_chat::conversationsTable, [adminId](const QJsonObject &group) {
                return devserver::group_chat::isMember(group, adminId);
            });
        navigation.open(messaging_paths::group(groupId));
        return plainText(QStringLiteral("chatComposerField"), QStringLiteral("chatSend"),
                         QStringLiteral("POST /conversations/%1/messages").arg(groupId), QStringLiteral("message"),
                         1000, QStringLiteral("1 000"));
    }
    case Limited::PrivateMessage:
        navigation.open(messaging_paths::privateChat(userIdOf(store, managerEmail)));
        return plainText(QStringLiteral("chatComposerField"), QStringLiteral("chatSend"),
                         QStringLiteral("POST /messages"), QStringLiteral("message"), 1000, QStringLiteral("1 000"));
    case Limited::GroupDescription:
        navigation.open(messaging_paths::createGroup());
        return plainText(QStringLiteral("groupDescriptionField"), QStringLiteral("submitGroup"),
                         QStringLiteral("POST /conversations"), QStringLiteral("description"), 1000,
                         QStringLiteral("1 000"));
    case Limited::Biography:
        navigation.openPage(new EditProfileScreen(session.container()));
        return plainText(QStringLiteral("Biographie"), QStringLiteral("Enregistrer les modifications"),
                         QStringLiteral("PUT /users/%1").arg(adminId), QStringLiteral("biographie"), 1000,
                         QStringLiteral("1 000"));
    case Limited::PlanDescription:
        navigation.open(admin_paths::newPlan());
        return plainText(QStringLiteral("planDescription"), QStringLiteral("submitPlan"), QStringLiteral("POST /plans"),
                         QStringLiteral("description"), 1000, QStringLiteral("1 000"));
    case Limited::TeamName:
        navigation.open(teams_paths::create());
        return plainText(QStringLiteral("teamName"), QStringLiteral("submitTeam"), QStringLiteral("POST /teams"),
                         QStringLiteral("nom"), 100, QStringLiteral("100"));
    }
    return {};
}

// Fills the other fields a screen needs before it sends anything.
void fillTheRest(QWidget &root, Limited limited)
{
    const auto fill = [&root](const QString &name, const QString &text) {
        if (auto *field = qobject_cast<ui::TextField *>(limitedInput(root, name)))
            field->setText(text);
    };
    const auto tick = [&root](const QString &name) {
        for (QAbstractButton *box : test::shown<QAbstractButton>(root, name))
            box->setChecked(true);
    };
    switch (limited) {
    case Limited::GroupDescription:
        fill(QStringLiteral("groupSubjectField"), QStringLiteral("Supporters du dimanche"));
        tick(QStringLiteral("acceptConditions"));
        break;
    case Limited::PlanDescription:
        fill(QStringLiteral("planName"), QStringLiteral("Club Plus"));
        fill(QStringLiteral("planPrice"), QStringLiteral("15000"));
        break;
    case Limited::TeamName:
        fill(QStringLiteral("teamPlace"), QStringLiteral("Treichville"));
        tick(QStringLiteral("acceptTerms"));
        break;
    default:
        break;
    }
}

} // namespace

class TestLengthLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A paste past a field's limit is kept whole and says by how much it is too long; sending
    // it is refused with that message and asks nothing of the server; once shortened to fit,
    // it goes. The field's limit is the server's.
    void pastePastTheLimitIsKeptAndRefused_data()
    {
        QTest::addColumn<Limited>("limited");
        QTest::newRow("news post") << Limited::NewsPost;
        QTest::newRow("comment") << Limited::Comment;
        QTest::newRow("group message") << Limited::GroupMessage;
        QTest::newRow("private message") << Limited::PrivateMessage;
        QTest::newRow("group description") << Limited::GroupDescription;
        QTest::newRow("biography") << Limited::Biography;
        QTest::newRow("plan description") << Limited::PlanDescription;
        QTest::newRow("team name") << Limited::TeamName;
    }

    void pastePastTheLimitIsKeptAndRefused()
    {
        QFETCH(Limited, limited);
        ClientSession session;
        // The chats read their thread again on a period: never within this test.
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        QVERIFY(session.signIn());
        QWidget &root = session.showRoot();
        const LimitedPlace place = openLimited(session, limited);
        QCOMPARE(devserver::textLimit(place.serverKey), place.limit);
        ui::InputDecorator *input = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((input = limitedInput(root, place.field)) && input->isEnabled(), networkTimeout);
        fillTheRest(root, limited);
        const auto asked = [&session, &place] { return session.server().requestLog().count(place.request); };
        const qsizetype before = asked();

        pasteInto(input, place.tooLong);
        QCOMPARE(textOf(input), place.tooLong);
        QCOMPARE(input->errorText(), place.excess);
        QAbstractButton *submit = sendingButton(root, place.submit);
        QVERIFY(submit);
        QTest::mouseClick(submit, Qt::LeftButton);
        QCOMPARE(input->errorText(), place.excess);
        QCOMPARE(textOf(input), place.tooLong);

        pasteInto(input, place.fitting);
        QCOMPARE(input->errorText(), QString());
        QTest::mouseClick(sendingButton(root, place.submit), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(asked(), before + 1, networkTimeout);
        // The write ends before the client goes: sent, the text leaves its field.
        QTRY_VERIFY_WITH_TIMEOUT(!holdsText(root, place.field, place.fitting), networkTimeout);
    }
};

KELZA_TEST_MAIN(TestLengthLimits)
#include "tst_length_limits.moc"
