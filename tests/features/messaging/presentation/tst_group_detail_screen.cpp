/*
 * Opens the page of group 3 against scripted answers and checks what each viewer sees, what the
 * page's actions send and what a reload keeps. groupJson and groupOfSize write the group the
 * server returns, and the small query functions turn the widgets on screen into lists that compare
 * easily with the expected ones. A test signs in, scripts the GET and only then starts the router,
 * since opening the page is what loads the group; it acts once the data or the rows are there. The
 * reload tests script a second answer and compare widget pointers, so a row built again is noticed
 * even if it looks the same.
 */
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/presentation/group_detail_screen.h"
#include "features/messaging/presentation/widgets/user_picker_sheet.h"
#include "platform/ui/async_view.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/search_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/pill_text.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/status_badge.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kGroupPath = QStringLiteral("/api/conversations/3");

// Group 3 owned by user 9: its creator (role 2), member 7 (role given by `own`), member 4
// (role 1), administrator 5, banned 6 and 8 without pivot.
QByteArray groupJson(const QString &myStatut, qint64 ownRole = 1, const QString &type = u"\"public\""_qs)
{
    // `type` and `myStatut` are put in as raw JSON, so a string brings its own quotes and "null"
    // stays a null. Six users are listed but five count, as role 0 marks 6 as banned; giving 0 as
    // `ownRole` takes member 7 out in the same way. The tags in the subject are there for
    // header(), which wants them shown as typed.
    return QStringLiteral(R"({"id":3,"id_utilisateur":9,"sujet":"<b>Staff</b>","type":%1,"my_statut":%2,)"
                          R"("created_at":null,"owner":{"id":9,"prenoms":"Serge","nom":"Yao"},"users":[)"
                          R"({"id":9,"prenoms":"Serge","nom":"Yao","pivot":{"statut":2}},)"
                          R"({"id":7,"prenoms":"Ibrahim","nom":"Koné","pivot":{"statut":%3}},)"
                          R"({"id":4,"prenoms":"Awa","nom":"Diallo","pivot":{"statut":1}},)"
                          R"({"id":5,"prenoms":"Yann","nom":"Kouadio","pivot":{"statut":2}},)"
                          R"({"id":6,"prenoms":"Moussa","nom":"Bamba","pivot":{"statut":0}},)"
                          R"({"id":8,"prenoms":"Franck","nom":"Kessié"}]})")
        .arg(type, myStatut)
        .arg(ownRole)
        .toUtf8();
}

// Group 3 of `type` (JSON) owned by user 9, with `shownCount` members who count (the owner, then
// members 101, 102...; every third without pivot) and a banned member who does not.
QByteArray groupOfSize(int shownCount, const QString &type)
{
    // The banned member comes first, so a page that took the first five users without leaving him
    // out would show a wrong avatar and a wrong count.
    QStringList users{u"{\"id\":6,\"prenoms\":\"Moussa\",\"nom\":\"Bamba\",\"pivot\":{\"statut\":0}}"_qs};
    for (int i = 0; i < shownCount; ++i) {
        // Index 0 is the owner, 9; the others start at 101 for index 1, which keeps them clear of
        // the banned 6.
        const qint64 id = i == 0 ? 9 : 100 + i;
        // Indexes 2, 5, 8 and so on have no pivot: with three members, 102 is the one without.
        // They still count, unlike a member whose role is 0.
        const QString pivot = i % 3 == 2 ? QString() : QStringLiteral(",\"pivot\":{\"statut\":%1}").arg(i == 0 ? 2 : 1);
        // One arg() fills both places marked %1, so member 101 is named "N101"; the pivot then
        // goes into %2.
        users.append(QStringLiteral("{\"id\":%1,\"prenoms\":\"Membre\",\"nom\":\"N%1\"%2}").arg(id).arg(pivot));
    }
    return QStringLiteral(R"({"id":3,"id_utilisateur":9,"sujet":"Staff","type":%1,"my_statut":1,)"
                          R"("owner":{"id":9,"prenoms":"Serge","nom":"Yao"},"users":[%2]})")
        .arg(type, users.join(u','))
        .toUtf8();
}

QList<ScreenRoute> detailRoutes()
{
    QList<ScreenRoute> routes{
        {u"/messaging/groups/:id/details"_qs, [](ProviderContainer &container, const RouterState &state) {
             // The page gets only the id from the path and loads the group itself, which is why
             // the GET has to be scripted before the router starts.
             return new GroupDetailScreen(container, state.intParameter(u"id"_qs));
         }}};
    // Plain pages for the two routes next to this one, the group's messages and its edition.
    routes.append(labelRoutes({u"/messaging/groups/:id"_qs, u"/messaging/groups/:id/edit"_qs}));
    return routes;
}

QStringList shownNames(const QWidget &root, const QString &name)
{
    // Gives the name once for each widget found, so an absent button adds nothing and a button
    // shown twice makes the comparison fail.
    QStringList names;
    for (const QWidget *widget : shown(root, name))
        names.append(widget->objectName());
    return names;
}

// The actions on each member's row, as "id:action,action".
QStringList rowActions(const QWidget &root)
{
    // A row without buttons still gives an entry, such as "9:", so the lists check which members
    // are shown, and in what order, along with their actions.
    QStringList rows;
    for (const QWidget *row : shown(root, u"memberRow"_qs)) {
        QStringList actions;
        for (const QAbstractButton *button : shown<QAbstractButton>(*row))
            actions.append(button->text());
        rows.append(QStringLiteral("%1:%2").arg(row->property("memberId").toLongLong()).arg(actions.join(u',')));
    }
    return rows;
}

// Each member's row on the page, by id.
QHash<qint64, QWidget *> memberRows(const QWidget &root)
{
    // Two rows with the same id would count as one here. The pointers are plain ones: a test that
    // keeps them across a reload must either guard them or do no more than compare them.
    QHash<qint64, QWidget *> rows;
    for (QWidget *row : shown(root, u"memberRow"_qs))
        rows.insert(row->property("memberId").toLongLong(), row);
    return rows;
}

QString labelText(const QWidget &root, const QString &name)
{
    // A missing label reads as an empty text, which fails against the non-empty texts the tests
    // expect.
    const QList<QLabel *> labels = shown<QLabel>(root, name);
    return labels.isEmpty() ? QString() : labels.first()->text();
}

} // namespace

class TestGroupDetailScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Who sees which buttons, and the actions on each row (none on the creator's or one's own).
    void viewers_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<QString>("myStatut");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QStringList>("rows");
        // 9 is the id that groupJson gives the owner.
        const Account owner{9, 3, false};
        // The owner's view: no action on his own row, only removal for 5, who is an administrator
        // already, and both actions for 8, whose missing pivot makes him an ordinary member. The
        // banned 6 has no row.
        const QStringList managed{"9:", "7:Nommer Admin,Retirer", "4:Nommer Admin,Retirer", "5:Retirer",
                                  "8:Nommer Admin,Retirer"};
        const QStringList none{"9:", "7:", "4:", "5:", "8:"};
        // The owner keeps the managing buttons even when the answer gives him no role or role 0;
        // what he loses then is the button to the messages, which comes back with role 2.
        QTest::newRow("owner, role absent") << owner << "null" << QStringList{"editGroup", "addParticipant"} << managed;
        QTest::newRow("owner, role 0") << owner << "0" << QStringList{"editGroup", "addParticipant"} << managed;
        QTest::newRow("owner, role 2") << owner << "2" << QStringList{"editGroup", "groupMessages", "addParticipant"}
                                       << managed;
        // An administrator may add people and leave, but not edit the group. His own row, 5, and
        // the creator's, 9, carry no action.
        QTest::newRow("administrator") << Account{5, 1, false} << "2"
                                       << QStringList{"groupMessages", "leaveGroup", "addParticipant"}
                                       << QStringList{"9:", "7:Nommer Admin,Retirer", "4:Nommer Admin,Retirer",
                                                      "5:", "8:Nommer Admin,Retirer"};
        QTest::newRow("member") << member << "1" << QStringList{"groupMessages", "leaveGroup"} << none;
        QTest::newRow("outsider") << Account{11, 1, false} << "null" << QStringList{"joinGroup"} << none;
        // The same buttons as a member: they follow the role in the answer, not whether somebody
        // is signed in.
        QTest::newRow("signed out") << nobody << "1" << QStringList{"groupMessages", "leaveGroup"} << none;
    }

    void viewers()
    {
        QFETCH(Account, account);
        QFETCH(QString, myStatut);
        QFETCH(QStringList, buttons);
        QFETCH(QStringList, rows);
        ScreenFixture f;
        f.signIn(account);
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, groupJson(myStatut)));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 1300);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        // The page exists before its group has arrived; looking for buttons earlier would find
        // none.
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        // Collected in the order of the names below, not in their order on the page, so the
        // expected lists in viewers_data have to keep that same order.
        QStringList shownButtons;
        for (const QString &name :
             {u"editGroup"_qs, u"groupMessages"_qs, u"leaveGroup"_qs, u"joinGroup"_qs, u"addParticipant"_qs})
            shownButtons.append(shownNames(*screen, name));
        QCOMPARE(shownButtons, buttons);
        // The member rows come a row per turn of the event loop.
        QTRY_COMPARE(rowActions(*screen), rows);
        QCOMPARE(screen->title(), u"Groupe de discussion");
    }

    void header()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, groupJson(u"1"_qs, 1, u"\"prive\""_qs)));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 1300);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        // The tags have to come out as typed; the plain text format checked next is what stops the
        // label from reading them as markup.
        QCOMPARE(labelText(*screen, u"groupSubject"_qs), u"<b>Staff</b>");
        QCOMPARE(shown<QLabel>(*screen, u"groupSubject"_qs).first()->textFormat(), Qt::PlainText);
        // Six users in the answer, less the banned one.
        QCOMPARE(labelText(*screen, u"membersTitle"_qs), u"Membres (5)");
        QCOMPARE(shown(*screen, u"groupAvatar"_qs).size(), 5);
        QVERIFY(shown(*screen, u"moreMembers"_qs).isEmpty()); // exactly five: no disc
        // The two spaces are expected: created_at is null, so the place of the date between "Créé"
        // and "par" stays empty.
        QCOMPARE(labelText(*screen, u"groupCreated"_qs), u"Créé  par Serge Yao");
        // The member rows come a row per turn of the event loop.
        QTRY_COMPARE(shown<QLabel>(*screen, u"memberRole"_qs).size(), 5);
        QStringList names;
        for (const QLabel *label : shown<QLabel>(*screen, u"memberName"_qs))
            names.append(label->text());
        QCOMPARE(names.first(), u"Serge Yao (créateur)");
        QStringList roles;
        for (const QLabel *label : shown<QLabel>(*screen, u"memberRole"_qs))
            roles.append(label->text());
        // In the order 9, 7, 4, 5, 8: role 2 reads "Administrateur", for the creator too, and 8,
        // who has no pivot, reads "Membre" like those with role 1.
        QCOMPARE(roles, (QStringList{"Administrateur", "Membre", "Membre", "Administrateur", "Membre"}));
    }

    // The header shows the first five members who count, a disc with the others' number
    // beyond five, and the type's badge: green globe when public, amber padlock otherwise.
    void avatarsAndTypeBadge_data()
    {
        QTest::addColumn<int>("shownCount");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("avatars");
        QTest::addColumn<QString>("disc");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("icon");
        // Three members lie below the limit, so there are three avatars and no disc.
        QTest::newRow("fewer than five, public") << 3 << "\"public\"" << 3 << ""
                                                 << "Public"
                                                 << "public";
        QTest::newRow("exactly five, private") << 5 << "\"prive\"" << 5 << ""
                                               << "Prive"
                                               << "lock";
        // Six members give five avatars and "+1". A type the page does not know is still shown,
        // with a capital first letter and the padlock.
        QTest::newRow("one beyond five, other type") << 6 << "\"club\"" << 5 << "+1"
                                                     << "Club"
                                                     << "lock";
        // Nine members give "+4". The type is compared without regard to case, hence the globe,
        // but its text stays in the capitals it came in.
        QTest::newRow("more than five, upper-case public") << 9 << "\"PUBLIC\"" << 5 << "+4"
                                                           << "PUBLIC"
                                                           << "public";
        // An empty type and a null one both mean no badge at all; the members are shown as usual.
        QTest::newRow("empty type") << 8 << "\"\"" << 5 << "+3"
                                    << ""
                                    << "";
        QTest::newRow("no type") << 1 << "null" << 1 << ""
                                 << ""
                                 << "";
    }

    void avatarsAndTypeBadge()
    {
        QFETCH(int, shownCount);
        QFETCH(QString, type);
        QFETCH(int, avatars);
        QFETCH(QString, disc);
        QFETCH(QString, badge);
        QFETCH(QString, icon);
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, groupOfSize(shownCount, type)));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 1300);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        QCOMPARE(labelText(*screen, u"membersTitle"_qs), QStringLiteral("Membres (%1)").arg(shownCount));
        QCOMPARE(shown(*screen, u"groupAvatar"_qs).size(), avatars);
        const QList<PillText *> discs = shown<PillText>(*screen, u"moreMembers"_qs);
        // A missing disc reads as an empty text, the same as the rows that expect none.
        QCOMPARE(discs.isEmpty() ? QString() : discs.first()->label()->text(), disc);
        const QList<StatusBadge *> badges = shown<StatusBadge>(*screen, u"groupType"_qs);
        QCOMPARE(badges.isEmpty() ? QString() : badges.first()->label(), badge);
        // Without a badge there is no icon or colour to check; the comparison above has already
        // made sure that its absence was expected.
        if (badges.isEmpty())
            return;
        QCOMPARE(badges.first()->icon(), icon);
        const ui::StatusColors &status = ui::currentTheme().status;
        // The colour is read from the current theme, not written down here, so a new palette does
        // not break the test.
        QCOMPARE(badges.first()->color(), icon == u"public" ? status.success : status.warning);
    }

    // A change sends its request, reloads and says what it did; a refusal says why and reloads nothing.
    void changes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        // Naming an administrator and removing a member use the same method and path; the role in
        // the body, checked in changes(), is what sets them apart.
        QTest::newRow("name administrator") << "Nommer Admin" << QByteArray("PUT") << "/api/conversations/3/users/7"
                                            << 200 << "Ibrahim Koné est administrateur";
        QTest::newRow("remove") << "Retirer" << QByteArray("PUT") << "/api/conversations/3/users/7" << 200
                                << "Ibrahim Koné a été retiré";
        QTest::newRow("join") << "Intégrer ce groupe" << QByteArray("POST") << "/api/conversations/3/join" << 200
                              << "Vous avez rejoint le groupe";
        QTest::newRow("refused") << "Intégrer ce groupe" << QByteArray("POST") << "/api/conversations/3/join" << 403
                                 << "Action refusée";
    }

    void changes()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, snack);
        // The path picks the viewer: joining needs an outsider, 11 with no role, while the actions
        // on rows need somebody who manages the group, here the owner.
        const bool join = path.endsWith(u"/join");
        ScreenFixture f;
        f.signIn(join ? Account{11, 1, false} : Account{9, 3, false});
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, groupJson(join ? u"null"_qs : u"2"_qs)));
        f.server.setRoute(method, path,
                          status == 200 ? ScriptedResponse::json(200, "{}")
                                        : ScriptedResponse::json(status, R"({"message":"Action refusée"})"));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 1300);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        // Looked up afresh at each try, since the rows arrive one by one. The search stays inside
        // member 7's row, because other rows have buttons with the same text.
        const auto target = [&]() -> QAbstractButton * {
            if (join)
                return buttonReading(*screen, button);
            for (QWidget *row : shown(*screen, u"memberRow"_qs))
                if (row->property("memberId").toLongLong() == 7)
                    return buttonReading(*row, button);
            return nullptr;
        };
        // The member rows come a row per turn of the event loop.
        QAbstractButton *pressed = nullptr;
        // The assignment is made again at each try, so `pressed` ends up holding the button found
        // by the last one, or null if the wait fails.
        QTRY_VERIFY((pressed = target()));
        // Counted before the click, so that a reload shows as exactly one more GET.
        const qsizetype loads = f.server.requestsTo(kGroupPath).size();
        QTest::mouseClick(pressed, Qt::LeftButton);
        QTRY_COMPARE(snackText(screen), snack);
        QCOMPARE(f.server.requestsTo(path).size(), 1);
        if (method == "PUT") {
            // Role 2 names an administrator, and removing is no more than setting role 0, the one
            // that marks a member as banned.
            QCOMPARE(f.lastBody(path).as_object().at("statut").to_number<int>(), button == u"Retirer" ? 0 : 2);
        }
        // The reload may come after the message, so it is waited for; a refusal is checked as soon
        // as its message shows, with the count unchanged.
        if (status == 200)
            QTRY_COMPARE(f.server.requestsTo(kGroupPath).size(), loads + 1);
        else
            QCOMPARE(f.server.requestsTo(kGroupPath).size(), loads);
    }

    void reloadBuildsAgainOnlyWhatChanged_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("reread");
        QTest::addColumn<bool>("factsKept");
        QTest::addColumn<bool>("actionsKept");
        QTest::addColumn<QList<qint64>>("rebuilt"); // the rows built again
        QTest::addColumn<QList<qint64>>("rows"); // the rows shown after
        const Account owner{9, 3, false};
        const QList<qint64> all{9, 7, 4, 5, 8};
        // Even an identical answer is sent and read again: this row shows that a reload alone
        // builds nothing anew.
        QTest::newRow("nothing changed") << owner << groupJson(u"2"_qs) << groupJson(u"2"_qs) << true << true
                                         << QList<qint64>{} << all;
        // Member 7 goes from role 1 to 2, which changes his own line and nothing in the header, so
        // his row is the only one built again.
        QTest::newRow("a member named administrator")
            << owner << groupJson(u"2"_qs) << groupJson(u"2"_qs, 2) << true << true << QList<qint64>{7} << all;
        // Role 0 takes member 7 off the page. The count falls from 5 to 4, so the header's facts
        // are built again, while the four rows left are the same widgets as before.
        QTest::newRow("a member removed") << owner << groupJson(u"2"_qs) << groupJson(u"2"_qs, 0) << false << true
                                          << QList<qint64>{} << QList<qint64>{9, 4, 5, 8};
        // The type shows in the header's badge, so the facts change and the rows do not.
        QTest::newRow("the type changed") << owner << groupJson(u"2"_qs) << groupJson(u"2"_qs, 1, u"\"prive\""_qs)
                                          << false << true << QList<qint64>{} << all;
        // Only the viewer's role changes, from null to 1: the join button gives way to a member's
        // buttons, and the rest stays.
        QTest::newRow("the user joined") << Account{11, 1, false} << groupJson(u"null"_qs) << groupJson(u"1"_qs) << true
                                         << false << QList<qint64>{} << all;
    }

    // Read again, the page keeps the parts whose facts did not change (the cover and texts, the
    // actions) and the rows of the members whose line did not change.
    void reloadBuildsAgainOnlyWhatChanged()
    {
        QFETCH(Account, account);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, reread);
        QFETCH(bool, factsKept);
        QFETCH(bool, actionsKept);
        QFETCH(QList<qint64>, rebuilt);
        QFETCH(QList<qint64>, rows);
        ScreenFixture f;
        f.signIn(account);
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, first));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 1300);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        QTRY_COMPARE(memberRows(*screen).size(), 5);
        // Guarded pointers turn null when their widget is deleted. With plain ones, a new widget
        // placed at the address of a deleted one would pass for the old one.
        const QPointer<QWidget> facts = screen->findChild<QWidget *>(u"groupFacts"_qs);
        const QPointer<QWidget> actions = screen->findChild<QWidget *>(u"groupActions"_qs);
        const QPointer<QWidget> content = screen->body()->currentView();
        QVERIFY(facts && actions);
        QHash<qint64, QPointer<QWidget>> before;
        for (auto [id, row] : memberRows(*screen).asKeyValueRange())
            before.insert(id, row);

        // Replaced only after the first group is fully shown, so that the refresh below is what
        // brings the second answer.
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, reread));
        const qsizetype loads = f.server.requestsTo(kGroupPath).size();
        screen->refreshAction()->trigger();
        QTRY_COMPARE(f.server.requestsTo(kGroupPath).size(), loads + 1);
        // The request being counted does not mean its answer was handled. Where the number of rows
        // stays at 5 the next wait passes at once, so this one makes sure the new group has been
        // read.
        QTRY_VERIFY(!f.container.read(conversationDetailProvider(3)).isLoading());
        QTRY_COMPARE(memberRows(*screen).size(), rows.size());
        QCoreApplication::processEvents();
        // The view that holds the content is the same in each case, even where a part inside it
        // was built again.
        QCOMPARE(screen->body()->currentView(), content.data());
        QCOMPARE(screen->findChild<QWidget *>(u"groupFacts"_qs) == facts, factsKept);
        QCOMPARE(screen->findChild<QWidget *>(u"groupActions"_qs) == actions, actionsKept);
        // Counts the children whether shown or hidden, so an old part left beside its replacement
        // would be noticed.
        QCOMPARE(screen->findChildren<QWidget *>(u"groupFacts"_qs).size(), 1);
        QCOMPARE(screen->findChildren<QWidget *>(u"groupActions"_qs).size(), 1);
        const QHash<qint64, QWidget *> after = memberRows(*screen);
        for (const qint64 id : rows) {
            QVERIFY(after.value(id));
            // The pointers must be equal for a row that was kept and differ for one in `rebuilt`:
            // with `rebuilt` holding 7, row 7 has to be a new widget and 9, 4, 5 and 8 the old
            // ones.
            QCOMPARE(after.value(id) == before.value(id), !rebuilt.contains(id));
        }
    }

    void reloadKeepsTheScroll_data()
    {
        QTest::addColumn<bool>("typeChanges"); // the header's facts change, not the rows
        QTest::newRow("nothing changed") << false;
        QTest::newRow("the header changed") << true;
    }

    // Read again, a long list of members stays where it was scrolled, its rows kept.
    void reloadKeepsTheScroll()
    {
        QFETCH(bool, typeChanges);
        ScreenFixture f;
        f.signIn(member);
        // Sixty members, enough for the list to go past the bottom of the window and give the bar
        // something to scroll.
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, groupOfSize(60, u"\"public\""_qs)));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 800);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
        // The maximum stays 0 until the rows are long enough to scroll, and half of it would then
        // be no position to keep.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        QTRY_VERIFY(!memberRows(*screen).isEmpty());
        const int scrolled = bar->value();
        // Taken after scrolling. These pointers are only compared later, not followed, so plain
        // ones do here.
        const QHash<qint64, QWidget *> before = memberRows(*screen);

        // With the other type the header above the rows is built again, the case where the list
        // could most easily jump.
        f.server.setRoute(
            "GET", kGroupPath,
            ScriptedResponse::json(200, groupOfSize(60, typeChanges ? u"\"prive\""_qs : u"\"public\""_qs)));
        screen->refreshAction()->trigger();
        // The first load and this one; nothing else in the test reads the group.
        QTRY_COMPARE(f.server.requestsTo(kGroupPath).size(), 2);
        QTRY_VERIFY(!f.container.read(conversationDetailProvider(3)).isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), scrolled);
        for (auto [id, row] : before.asKeyValueRange())
            QCOMPARE(memberRows(*screen).value(id), row);
    }

    // Leaving asks first; "Annuler" or closing the question otherwise changes nothing.
    void leaving_data()
    {
        QTest::addColumn<int>("answer"); // 0 cancel, 1 escape, 2 leave
        QTest::newRow("cancelled") << 0;
        QTest::newRow("dismissed") << 1;
        QTest::newRow("left") << 2;
    }

    void leaving()
    {
        QFETCH(int, answer);
        ScreenFixture f;
        f.signIn(member);
        // The answers are served in order: the first shows user 7 as a member, the second, read
        // after leaving, as somebody with no role and banned from the list of users.
        f.server.setRouteSequence(
            "GET", kGroupPath,
            {ScriptedResponse::json(200, groupJson(u"1"_qs)), ScriptedResponse::json(200, groupJson(u"null"_qs, 0))});
        f.server.setRoute("POST", u"/api/conversations/3/leave"_qs, ScriptedResponse::json(200, "{}"));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 1300);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        QTest::mouseClick(buttonReading(*screen, u"Quitter ce groupe"_qs), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The click returns while the question is still open, so the dialog can be looked for and
        // answered from here.
        QTRY_VERIFY((dialog = shownDialog()));
        QVERIFY(buttonReading(*dialog, u"Annuler"_qs));
        if (answer == 0)
            QTest::mouseClick(buttonReading(*dialog, u"Annuler"_qs), Qt::LeftButton);
        else if (answer == 1)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(buttonReading(*dialog, u"Quitter"_qs), Qt::LeftButton);
        // Cancelling and Escape have to end alike: the question is gone and no request to leave
        // was sent.
        if (answer < 2) {
            QTRY_VERIFY(!shownDialog());
            QCOMPARE(f.server.requestsTo(u"/api/conversations/3/leave"_qs).size(), 0);
            return;
        }
        QTRY_COMPARE(snackText(screen), u"Vous avez quitté le groupe");
        // Reloaded, the page shows the group as an outsider sees it.
        QTRY_VERIFY(buttonReading(*screen, u"Intégrer ce groupe"_qs));
        // The button to the messages goes away with the role, so finding it here would mean that
        // the old actions were kept.
        QVERIFY(!buttonReading(*screen, u"Messages"_qs));
    }

    // The person picked is added; closing the picker adds nobody.
    void addingAParticipant_data()
    {
        QTest::addColumn<bool>("picks");
        QTest::newRow("picked") << true;
        QTest::newRow("dismissed") << false;
    }

    void addingAParticipant()
    {
        QFETCH(bool, picks);
        ScreenFixture f;
        // The owner, as an ordinary member does not get the button that adds people.
        f.signIn(Account{9, 3, false});
        f.server.setRoute("GET", kGroupPath, ScriptedResponse::json(200, groupJson(u"2"_qs)));
        // One person is offered, 21, who is not in the group; the same id has to come back in the
        // body of the POST.
        f.server.setRoute("GET", u"/api/users"_qs,
                          ScriptedResponse::json(200, R"({"data":[{"id":21,"prenoms":"Linda","nom":"Assi"}]})"));
        f.server.setRoute("POST", u"/api/conversations/3/users"_qs, ScriptedResponse::json(200, "{}"));
        f.start(detailRoutes(), messaging_paths::groupDetails(3), {}, 1300);
        QTRY_VERIFY(f.page<GroupDetailScreen>());
        GroupDetailScreen *screen = f.page<GroupDetailScreen>();
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        QTest::mouseClick(buttonReading(*screen, u"Ajouter un participant"_qs), Qt::LeftButton);
        // Searched from the window, as the sheet lies over the page and need not be a child of it.
        // It has to be there as soon as the click returns.
        auto *picker = f.window.findChild<UserPickerSheet *>();
        QVERIFY(picker);
        // The sheet opens before its list has arrived, so the row is waited for.
        QTRY_COMPARE(shown<QAbstractButton>(*picker, u"userPickerRow"_qs).size(), 1);
        if (!picks) {
            // Pressed inside the search field, where someone would be typing: the field must not
            // keep Escape to itself.
            QTest::keyClick(picker->searchField()->lineEdit(), Qt::Key_Escape);
            QTRY_VERIFY(!f.window.findChild<UserPickerSheet *>());
            QCOMPARE(f.server.requestsTo(u"/api/conversations/3/users"_qs).size(), 0);
            return;
        }
        QTest::mouseClick(shown<QAbstractButton>(*picker, u"userPickerRow"_qs).first(), Qt::LeftButton);
        QTRY_COMPARE(snackText(screen), u"Participant ajouté");
        // The body carries the id of the person picked, not that of the user signed in, which is
        // 9.
        QCOMPARE(f.lastBody(u"/api/conversations/3/users"_qs).as_object().at("id_utilisateur").to_number<qint64>(), 21);
    }
};

KELZA_TEST_MAIN(TestGroupDetailScreen)
#include "tst_group_detail_screen.moc"
