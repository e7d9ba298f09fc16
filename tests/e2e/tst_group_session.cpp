#include "client_session.h"
#include "features/auth/application/auth_providers.h"
#include "features/messaging/presentation/create_conversation_screen.h"
#include "features/messaging/presentation/group_detail_screen.h"
#include "features/messaging/presentation/group_directory_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/segmented_choice.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/multi_line_field.h"
#include "shown_screen.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString sessionGroupSubject = QStringLiteral("Anciens du Plateau");
const QString sessionGroupDescription = QStringLiteral("Les anciens joueurs du club.");
const QString sessionGroupNewDescription = QStringLiteral("Les anciens joueurs et leurs familles.");

qint64 groupSessionUserId(const devserver::RecordStore &store, const QString &email)
{
    const auto user = store.findFirst(QStringLiteral("users"), [&email](const QJsonObject &candidate) {
        return candidate.value(QStringLiteral("email")).toString() == email;
    });
    return user ? user->value(QStringLiteral("id")).toInteger() : 0;
}

std::optional<QJsonObject> storedGroup(const devserver::RecordStore &store)
{
    return store.findFirst(QStringLiteral("conversations"), [](const QJsonObject &group) {
        return group.value(QStringLiteral("sujet")).toString() == sessionGroupSubject;
    });
}

// The members of the stored group as "id:role", in the server's order.
QStringList storedMembers(const devserver::RecordStore &store)
{
    QStringList members;
    const auto group = storedGroup(store);
    if (!group)
        return members;
    for (const QJsonValue &member : group->value(QStringLiteral("users")).toArray())
        members.append(QStringLiteral("%1:%2")
                           .arg(member[QStringLiteral("id")].toInteger())
                           .arg(member[QStringLiteral("pivot")][QStringLiteral("statut")].toInt()));
    return members;
}

// The directory's card of the group, once shown.
QWidget *groupCardIn(const GroupDirectoryScreen &screen, qint64 groupId)
{
    for (QWidget *card : test::shown(screen, QStringLiteral("directoryCard")))
        if (card->property("groupId").toLongLong() == groupId)
            return card;
    return nullptr;
}

// The row of the group's detail page for that member.
QWidget *memberRowIn(const GroupDetailScreen &screen, qint64 memberId)
{
    for (QWidget *row : test::shown(screen, QStringLiteral("memberRow")))
        if (row->property("memberId").toLongLong() == memberId)
            return row;
    return nullptr;
}

QString shownLabel(const QWidget &root, const QString &name)
{
    const QList<QLabel *> labels = test::shown<QLabel>(root, name);
    return labels.isEmpty() ? QString() : labels.first()->text();
}

// Opens the directory, searches the group's subject and opens its card on its detail page.
GroupDetailScreen *openFromDirectory(ClientSession &session, qint64 groupId)
{
    App &root = session.showRoot();
    Navigation(session.container()).go(messaging_paths::directory());
    GroupDirectoryScreen *directory = nullptr;
    if (!QTest::qWaitFor([&] { return (directory = shown<GroupDirectoryScreen>(&root)); }, networkTimeout))
        return nullptr;
    QTest::keyClicks(directory->searchField()->lineEdit(), QStringLiteral("  anciens du "));
    QTest::keyClick(directory->searchField()->lineEdit(), Qt::Key_Return);
    QWidget *card = nullptr;
    if (!QTest::qWaitFor([&] { return (card = groupCardIn(*directory, groupId)); }, networkTimeout))
        return nullptr;
    QTest::mouseClick(card, Qt::LeftButton);
    GroupDetailScreen *detail = nullptr;
    const bool loaded = QTest::qWaitFor(
        [&] {
            detail = shown<GroupDetailScreen>(&root);
            return detail && detail->body()->face() == ui::AsyncView::Face::Data;
        },
        networkTimeout);
    return loaded ? detail : nullptr;
}

bool signInAgain(ClientSession &session, const QString &email, const QString &password)
{
    QCoro::waitFor(session.container().read(authNotifierProvider.notifier())->logout());
    return QTest::qWaitFor([&session] { return session.location() == QStringLiteral("/login"); }, networkTimeout) &&
        session.signIn(email, password);
}

} // namespace

class TestGroupSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The demo manager creates a public group; the administrator finds it in the directory and
    // joins it; the manager names him administrator of the group and rewrites its description.
    void aPublicGroupFromCreationToItsAdministration()
    {
        ClientSession session;
        const devserver::RecordStore &store = session.server().store();
        const qint64 managerId = groupSessionUserId(store, managerEmail);
        const qint64 adminId = groupSessionUserId(store, adminEmail);
        QVERIFY(managerId && adminId);
        QVERIFY(session.signIn(managerEmail, managerPassword));
        App &root = session.showRoot();
        root.resize(1300, 800);

        // Created from the directory's button.
        Navigation(session.container()).go(messaging_paths::directory());
        GroupDirectoryScreen *directory = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((directory = shown<GroupDirectoryScreen>(&root)), networkTimeout);
        QTest::mouseClick(directory->createButton(), Qt::LeftButton);
        CreateConversationScreen *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<CreateConversationScreen>(&root)), networkTimeout);
        QCOMPARE(form->visibilityChoice()->selectedValue(), QVariant(true));
        QTest::keyClicks(form->subjectField()->lineEdit(), QStringLiteral("  ") + sessionGroupSubject);
        QTest::keyClicks(form->descriptionField()->editor(), sessionGroupDescription + QStringLiteral(" "));
        QTest::mouseClick(form->conditionsBox(), Qt::LeftButton);
        QVERIFY(form->conditionsBox()->isChecked());
        QTest::mouseClick(test::buttonReading(*form, QStringLiteral("CRÉER LE GROUPE")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), messaging_paths::directory(), networkTimeout);

        const std::optional<QJsonObject> created = storedGroup(store);
        QVERIFY(created);
        const qint64 groupId = created->value(QStringLiteral("id")).toInteger();
        QCOMPARE(created->value(QStringLiteral("type")).toString(), QStringLiteral("public"));
        QCOMPARE(created->value(QStringLiteral("id_utilisateur")).toInteger(), managerId);
        QCOMPARE(created->value(QStringLiteral("description")).toString(), sessionGroupDescription);
        QCOMPARE(storedMembers(store), QStringList{QStringLiteral("%1:2").arg(managerId)});

        // The administrator finds it in the directory and joins it.
        QVERIFY(signInAgain(session, adminEmail, adminPassword));
        GroupDetailScreen *detail = openFromDirectory(session, groupId);
        QVERIFY(detail);
        QCOMPARE(session.location(), messaging_paths::groupDetails(groupId));
        QCOMPARE(shownLabel(*detail, QStringLiteral("membersTitle")), QStringLiteral("Membres (1)"));
        QAbstractButton *join = test::buttonReading(*detail, QStringLiteral("Intégrer ce groupe"));
        QVERIFY(join);
        QVERIFY(!test::buttonReading(*detail, QStringLiteral("Mettre à jour")));
        QTest::mouseClick(join, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(test::snackText(detail), QStringLiteral("Vous avez rejoint le groupe"),
                                  networkTimeout);
        QCOMPARE(storedMembers(store),
                 (QStringList{QStringLiteral("%1:2").arg(managerId), QStringLiteral("%1:1").arg(adminId)}));
        QTRY_VERIFY_WITH_TIMEOUT(test::buttonReading(*detail, QStringLiteral("Quitter ce groupe")), networkTimeout);
        QCOMPARE(shownLabel(*detail, QStringLiteral("membersTitle")), QStringLiteral("Membres (2)"));

        // The manager names him administrator of the group.
        QVERIFY(signInAgain(session, managerEmail, managerPassword));
        detail = openFromDirectory(session, groupId);
        QVERIFY(detail);
        // The member rows come a row per turn of the event loop.
        QWidget *adminRow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((adminRow = memberRowIn(*detail, adminId)) && memberRowIn(*detail, managerId),
                                 networkTimeout);
        QCOMPARE(shownLabel(*adminRow, QStringLiteral("memberRole")), QStringLiteral("Membre"));
        QVERIFY(!test::buttonReading(*memberRowIn(*detail, managerId), QStringLiteral("Nommer Admin")));
        QTest::mouseClick(test::buttonReading(*adminRow, QStringLiteral("Nommer Admin")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(test::snackText(detail).endsWith(QStringLiteral(" est administrateur")),
                                 networkTimeout);
        QCOMPARE(storedMembers(store),
                 (QStringList{QStringLiteral("%1:2").arg(managerId), QStringLiteral("%1:2").arg(adminId)}));
        QTRY_VERIFY_WITH_TIMEOUT((adminRow = memberRowIn(*detail, adminId)) &&
                                     shownLabel(*adminRow, QStringLiteral("memberRole")) ==
                                         QStringLiteral("Administrateur") &&
                                     !test::buttonReading(*adminRow, QStringLiteral("Nommer Admin")),
                                 networkTimeout);

        // ...and rewrites the description through the group's form.
        QTest::mouseClick(test::buttonReading(*detail, QStringLiteral("Mettre à jour")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<CreateConversationScreen>(&root)), networkTimeout);
        QVERIFY(form->isEditing());
        QCOMPARE(form->subjectField()->text(), sessionGroupSubject);
        QCOMPARE(form->descriptionField()->text(), sessionGroupDescription);
        QVERIFY(form->conditionsBox()->isChecked());
        form->descriptionField()->editor()->selectAll();
        QTest::keyClicks(form->descriptionField()->editor(), sessionGroupNewDescription);
        QTest::mouseClick(test::buttonReading(*form, QStringLiteral("ENREGISTRER")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), messaging_paths::groupDetails(groupId), networkTimeout);

        const std::optional<QJsonObject> edited = storedGroup(store);
        QVERIFY(edited);
        QCOMPARE(edited->value(QStringLiteral("description")).toString(), sessionGroupNewDescription);
        QCOMPARE(edited->value(QStringLiteral("type")).toString(), QStringLiteral("public"));
        QCOMPARE(storedMembers(store),
                 (QStringList{QStringLiteral("%1:2").arg(managerId), QStringLiteral("%1:2").arg(adminId)}));
        QTRY_COMPARE_WITH_TIMEOUT(shownLabel(*detail, QStringLiteral("groupDescription")), sessionGroupNewDescription,
                                  networkTimeout);
        QCOMPARE(session.server().requestLog().count(QStringLiteral("PUT /conversations/%1").arg(groupId)), 1);
    }
};

KELZA_TEST_MAIN(TestGroupSession)
#include "tst_group_session.moc"
