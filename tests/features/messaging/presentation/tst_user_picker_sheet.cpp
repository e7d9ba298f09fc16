#include "features/messaging/presentation/widgets/user_picker_sheet.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/error_state.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>

#include <optional>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kPickerUsersPath = QStringLiteral("/api/users");

QByteArray usersAnswer(const QList<std::pair<qint64, QString>> &people)
{
    QByteArray items;
    for (const auto &[id, name] : people) {
        if (!items.isEmpty())
            items += ',';
        items += QStringLiteral(R"({"id":%1,"prenoms":"%2","nom":null,"avatar":null})").arg(id).arg(name).toUtf8();
    }
    return "{\"data\":[" + items + "]}";
}

// The picker opened over a window of its own, and what it gives back.
struct PickerScreen
{
    explicit PickerScreen(ScreenFixture &f)
    {
        f.route({});
        host.resize(800, 700);
        host.show();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        UserPickerSheet::choose(&host, f.container, [this](const MessageParticipant &person) { chosen = person; });
        sheet = host.findChild<ui::BottomSheet *>();
        picker = host.findChild<UserPickerSheet *>();
    }

    QStringList searches(const ScreenFixture &f) const
    {
        QStringList texts;
        for (const RecordedRequest &request : f.server.requestsTo(kPickerUsersPath))
            texts.append(request.queryMap().value(QStringLiteral("search"), QStringLiteral("<none>")));
        return texts;
    }

    QStringList names() const
    {
        QStringList texts;
        for (ElidedLabel *label : shown<ElidedLabel>(*picker, QStringLiteral("userPickerName")))
            texts.append(label->fullText());
        return texts;
    }

    QWidget host;
    QPointer<ui::BottomSheet> sheet;
    QPointer<UserPickerSheet> picker;
    std::optional<MessageParticipant> chosen;
};

} // namespace

class TestUserPickerSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void opensOnTheEmptySearchWithTheFieldFocused()
    {
        ScreenFixture f;
        f.server.setRoute("GET", kPickerUsersPath,
                          ScriptedResponse::json(200, usersAnswer({{4, "Awa"}, {5, "<b>Yann</b>"}})));
        PickerScreen s(f);
        QVERIFY(s.sheet);
        QCOMPARE(s.sheet->heightFraction(), 0.7);
        QTRY_COMPARE(s.names(), (QStringList{"Awa", "<b>Yann</b>"}));
        QCOMPARE(s.searches(f), QStringList{""});
        QTRY_VERIFY(s.picker->searchField()->lineEdit()->hasFocus());
        // Names are plain text.
        for (ElidedLabel *label : shown<ElidedLabel>(*s.picker, QStringLiteral("userPickerName")))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // Each distinct trimmed text is searched once, with its case; a further blank is no new text.
    void searchesEachTrimmedText()
    {
        ScreenFixture f;
        f.server.setRoute("GET", kPickerUsersPath, ScriptedResponse::json(200, usersAnswer({{4, "Awa"}})));
        PickerScreen s(f);
        QTRY_COMPARE(s.searches(f).size(), 1);
        QLineEdit *edit = s.picker->searchField()->lineEdit();
        QTest::keyClicks(edit, QStringLiteral("  "));
        // One letter at a time, each text's search made before the next key.
        for (const QString &letter : {QStringLiteral("A"), QStringLiteral("w"), QStringLiteral("a")}) {
            QTest::keyClicks(edit, letter);
            QTRY_COMPARE(s.searches(f).last(), edit->text().trimmed());
        }
        const QStringList before = s.searches(f);
        QTest::keyClicks(edit, QStringLiteral(" "));
        QTRY_COMPARE(s.picker->query(), u"Awa");
        QCOMPARE(s.searches(f), before);
        QCOMPARE(before, (QStringList{"", "A", "Aw", "Awa"}));
        QTRY_COMPARE(s.names(), QStringList{"Awa"});
    }

    // The answer for a text no longer in the field never shows, even when it comes last.
    void aSlowOlderAnswerIsNeverShown()
    {
        ScreenFixture f;
        ScriptedResponse slow = ScriptedResponse::json(200, usersAnswer({{9, "Ancien"}}));
        slow.delay = std::chrono::milliseconds(300);
        f.server.setRouteSequence("GET", kPickerUsersPath,
                                  {slow, ScriptedResponse::json(200, usersAnswer({{4, "Nouveau"}}))});
        int answered = 0;
        f.server.setAnswerObserver([&answered](const RecordedRequest &) { ++answered; });
        PickerScreen s(f);
        QTRY_COMPARE(s.searches(f).size(), 1);
        s.picker->searchField()->setText(QStringLiteral("N"));
        QTRY_COMPARE(s.names(), QStringList{"Nouveau"});
        QTRY_COMPARE(answered, 2);
        QCoreApplication::processEvents();
        QCOMPARE(s.names(), QStringList{"Nouveau"});
    }

    void statesOfTheSearch_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shownText");
        QTest::newRow("nobody found") << 200 << usersAnswer({}) << "Aucun utilisateur";
        QTest::newRow("failed") << 500 << QByteArray(R"({"message":"Serveur indisponible"})")
                                << "Impossible de charger";
    }

    // A failed search offers no retry: typing another text is the way to try again.
    void statesOfTheSearch()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shownText);
        ScreenFixture f;
        f.server.setRoute("GET", kPickerUsersPath, ScriptedResponse::json(status, answer));
        PickerScreen s(f);
        const auto showsText = [&s, &shownText] {
            for (QLabel *label : shown<QLabel>(*s.picker))
                if (label->text() == shownText)
                    return true;
            return false;
        };
        QTRY_VERIFY(showsText());
        QVERIFY(!buttonReading(*s.picker, QStringLiteral("Réessayer")));
    }

    void pressingAPersonClosesWithThem()
    {
        ScreenFixture f;
        f.server.setRoute("GET", kPickerUsersPath, ScriptedResponse::json(200, usersAnswer({{4, "Awa"}, {5, "Yann"}})));
        PickerScreen s(f);
        QTRY_COMPARE(s.names().size(), 2);
        QSignalSpy finished(s.sheet.data(), &ui::BottomSheet::finished);
        QTest::mouseClick(shown<QAbstractButton>(*s.picker, QStringLiteral("userPickerRow")).at(1), Qt::LeftButton);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(s.chosen);
        QCOMPARE(s.chosen->id, 5);
        QCOMPARE(s.chosen->fullName(), u"Yann");
    }

    void dismissingGivesNothing()
    {
        ScreenFixture f;
        f.server.setRoute("GET", kPickerUsersPath, ScriptedResponse::json(200, usersAnswer({{4, "Awa"}})));
        PickerScreen s(f);
        QTRY_COMPARE(s.names().size(), 1);
        QSignalSpy finished(s.sheet.data(), &ui::BottomSheet::finished);
        QTest::keyClick(s.picker->searchField()->lineEdit(), Qt::Key_Escape);
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!finished.first().first().isValid());
        QVERIFY(!s.chosen);
    }
};

KELZA_TEST_MAIN(TestUserPickerSheet)
#include "tst_user_picker_sheet.moc"
