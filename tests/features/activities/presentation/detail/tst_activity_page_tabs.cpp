#include "detail_page.h"

#include "core/constants/app_theme.h"

#include "features/activities/application/activities_providers.h"
#include "features/activities/presentation/detail/activity_attendance_tab.h"
#include "features/activities/presentation/detail/activity_info_tab.h"
#include "features/activities/presentation/detail/activity_reports_tab.h"
#include "features/activities/presentation/detail/activity_tasks_tab.h"
#include "features/activities/presentation/widgets/activity_status_actions.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/record_list.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kReports = QStringLiteral("/api/activities/5/reports");
const QString kAttendance = QStringLiteral("/api/activities/5/attendance");

template<typename Tab>
Tab *showTab(ActivityDetailScreen *screen, ActivityDetailScreen::Tab tab)
{
    screen->tabBar()->setCurrentIndex(tab);
    return qobject_cast<Tab *>(screen->tabView(tab));
}

QWidget *taskCard(ActivityDetailScreen *screen, qint64 id)
{
    auto *tab = qobject_cast<ActivityTasksTab *>(screen->tabView(ActivityDetailScreen::tasks));
    return tab ? tab->list()->cards()->cardOf(id) : nullptr;
}

QWidget *participantCard(ActivityDetailScreen *screen, qint64 id)
{
    auto *tab = qobject_cast<ActivityAttendanceTab *>(screen->tabView(ActivityDetailScreen::attendance));
    return tab ? tab->list()->cards()->cardOf(id) : nullptr;
}

// The values of the info tab's figures.
QStringList figureValues(ActivityDetailScreen *screen)
{
    auto *tab = qobject_cast<ActivityInfoTab *>(screen->tabView(ActivityDetailScreen::info));
    QStringList values;
    for (const StatTile *tile : tab ? tab->tiles() : QList<StatTile *>())
        values.append(tile->valueLabel()->text());
    return values;
}

// Refreshes the page and waits until the activity and its tasks were read again.
bool reloaded(ScreenFixture &f, ActivityDetailScreen *screen)
{
    const qsizetype before = f.server.requestsTo(kDetail).size();
    screen->refreshAction()->trigger();
    return QTest::qWaitFor([&] {
        return f.server.requestsTo(kDetail).size() == before + 1 &&
            !f.container.read(activityDetailProvider(5)).isLoading() &&
            !f.container.read(activityTasksProvider(5)).isLoading();
    });
}

// The value of the info tab's task count.
QString taskTileValue(ActivityDetailScreen *screen)
{
    const QStringList values = figureValues(screen);
    return values.size() == 4 ? values.last() : QString();
}

QString childText(const QWidget *root, const QString &name)
{
    const auto *label = root ? root->findChild<QLabel *>(name) : nullptr;
    return label ? label->text() : QString();
}

const QList<QByteArray> kParticipants{participantJson(9, QStringLiteral("Koné"), 1),
                                      participantJson(11, QStringLiteral("Diallo"))};

} // namespace

class TstActivityPageTabs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void taskButtons_data()
    {
        QTest::addColumn<qint64>("user");
        QTest::addColumn<qint64>("assignee");
        QTest::addColumn<QStringList>("waiting"); // the buttons of a task in status 0
        QTest::addColumn<QStringList>("taken"); // in status 1
        const QString take = QStringLiteral("Piger");
        const QString done = QStringLiteral("Effectuer");
        const QString cancel = QStringLiteral("Annuler");
        // The organiser is user 7.
        QTest::newRow("assignee") << qint64(9) << qint64(9) << QStringList{take, done} << QStringList{done};
        QTest::newRow("organiser") << qint64(7) << qint64(9) << QStringList{done, cancel} << QStringList{done, cancel};
        QTest::newRow("organiser and assignee")
            << qint64(7) << qint64(7) << QStringList{take, done, cancel} << QStringList{done, cancel};
        QTest::newRow("other user") << qint64(11) << qint64(9) << QStringList{} << QStringList{};
        QTest::newRow("signed out") << qint64(-1) << qint64(9) << QStringList{} << QStringList{};
    }

    // The buttons of a task by who looks and the task's status: "Piger" (1) for the assignee
    // of a waiting task, "Effectuer" (2) for the organiser or the assignee, "Annuler" (3) for
    // the organiser; none on a done or cancelled task.
    void taskButtons()
    {
        QFETCH(qint64, user);
        QFETCH(qint64, assignee);
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, taken);
        const Activity activity{.id = 5, .idUtilisateur = 7, .titre = QStringLiteral("Séance")};
        const QStringList names{QString(), QStringLiteral("Piger"), QStringLiteral("Effectuer"),
                                QStringLiteral("Annuler")};
        for (qint64 statut = 0; statut <= 3; ++statut) {
            const ActivityTask task{.id = 1, .idUtilisateur = assignee, .idActivite = 5, .statut = statut};
            QList<TaskButton> expected;
            for (const QString &label : statut == 0 ? waiting : statut == 1 ? taken : QStringList())
                expected.append({label, names.indexOf(label)});
            QCOMPARE(ActivityTasksTab::buttonsFor(activity, task, user), expected);
        }
    }

    // The tasks as cards: the assignee or "Utilisateur #", the status, the wording; a button
    // sets its status at once and the page reads the tasks again. Without tasks, "Aucune tâche
    // disponible"; "Ajouter une tâche" for the organiser only.
    void taskCardsAndTheirButtons()
    {
        {
            ScreenFixture f;
            ActivityDetailScreen *screen = open(f, other, detailJson(0));
            QVERIFY(screen);
            auto *tab = showTab<ActivityTasksTab>(screen, ActivityDetailScreen::tasks);
            QVERIFY(tab);
            QVERIFY(!tab->addButton());
            QTRY_COMPARE(tab->list()->face(), ui::ListTemplate::Face::Empty);
            bool empty = false;
            for (const QLabel *label : shown<QLabel>(*tab))
                empty = empty || label->text() == QStringLiteral("Aucune tâche disponible");
            QVERIFY(empty);
        }
        ScreenFixture f;
        const QByteArray owner = R"({"id": 9, "nom": "Koné", "prenoms": "Awa", "avatar": null})";
        ActivityDetailScreen *screen = open(
            f, organiser, detailJson(0, kParticipants),
            ScriptedResponse::json(200, listJson({taskJson(1, 9, 0, owner), taskJson(2, 11, 1), taskJson(3, 9, 2)})));
        QVERIFY(screen);
        QVERIFY(showTab<ActivityTasksTab>(screen, ActivityDetailScreen::tasks)->addButton());
        QTRY_VERIFY(taskCard(screen, 3));
        QCOMPARE(childText(taskCard(screen, 1), QStringLiteral("taskAssignee")), QStringLiteral("Awa Koné"));
        QCOMPARE(childText(taskCard(screen, 2), QStringLiteral("taskAssignee")), QStringLiteral("Utilisateur #11"));
        QCOMPARE(taskCard(screen, 2)->findChild<AppAvatar *>()->initials(), QStringLiteral("?"));
        QCOMPARE(taskCard(screen, 2)->findChild<StatusBadge *>(QStringLiteral("taskStatus"))->label(),
                 QStringLiteral("Pigée"));
        QCOMPARE(childText(taskCard(screen, 1), QStringLiteral("taskWording")), QStringLiteral("Ranger le matériel"));
        QVERIFY(taskCard(screen, 3)->findChildren<ui::Button *>().isEmpty());

        f.server.setRoute("PUT", QStringLiteral("/api/tasks/2/status"), ScriptedResponse::empty(204));
        QAbstractButton *cancel = buttonReading(*taskCard(screen, 2), QStringLiteral("Annuler"));
        QVERIFY(cancel);
        cancel->click();
        QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 2);
        QCOMPARE(sentBody(f, "PUT", QStringLiteral("/api/tasks/2/status")), QByteArray(R"({"statut":3})"));
    }

    // "Piger" in the accent green, "Effectuer" in the success green, "Annuler" in red.
    void taskButtonColours()
    {
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(0, kParticipants),
                                            ScriptedResponse::json(200, listJson({taskJson(1, 7, 0)})));
        QVERIFY(screen);
        showTab<ActivityTasksTab>(screen, ActivityDetailScreen::tasks);
        QTRY_VERIFY(taskCard(screen, 1));
        const ui::ThemeData theme = AppTheme::lightTheme();
        QStringList colours;
        for (const QString &label : {QStringLiteral("Piger"), QStringLiteral("Effectuer"), QStringLiteral("Annuler")}) {
            auto *button = qobject_cast<ui::Button *>(buttonReading(*taskCard(screen, 1), label));
            QVERIFY(button);
            colours.append(button->colors().background(theme).name());
        }
        QCOMPARE(colours, (QStringList{u"#16a34a"_qs, u"#22a559"_qs, u"#e53e4d"_qs}));
    }

    void addTask_data()
    {
        QTest::addColumn<int>("participant"); // index in the drop-down, -1: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QByteArray>("body"); // empty: nothing sent
        QTest::newRow("saved, trimmed") << 1 << QStringLiteral("  Ranger les plots ") << true
                                        << QByteArray(R"({"id_utilisateur":11,"tache":"Ranger les plots"})");
        QTest::newRow("no participant") << -1 << QStringLiteral("Ranger") << true << QByteArray();
        QTest::newRow("blank text") << 0 << QStringLiteral("   ") << true << QByteArray();
        QTest::newRow("cancelled") << 0 << QStringLiteral("Ranger") << false << QByteArray();
    }

    // The dialog lists the participants with none chosen; only a saved dialog with a
    // participant and a wording creates a task, silently otherwise.
    void addTask()
    {
        QFETCH(int, participant);
        QFETCH(QString, text);
        QFETCH(bool, save);
        QFETCH(QByteArray, body);
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(0, kParticipants));
        QVERIFY(screen);
        QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 1);
        f.server.setRoute("POST", kTasks, ScriptedResponse::json(201, taskJson(4, 11, 0)));
        showTab<ActivityTasksTab>(screen, ActivityDetailScreen::tasks)->addButton()->click();
        QTRY_VERIFY(shownDialog<ui::ModalDialog>());
        auto *dialog = shownDialog<ui::ModalDialog>();
        auto *choice = dialog->findChild<ui::DropDown *>(QStringLiteral("taskParticipant"));
        QCOMPARE(choice->count(), 2);
        QCOMPARE(choice->currentIndex(), -1);
        choice->setCurrentIndex(participant);
        dialog->findChild<ui::TextField *>(QStringLiteral("taskDescription"))->setText(text);
        buttonReading(*dialog, save ? QStringLiteral("ENREGISTRER LA TÂCHE") : QStringLiteral("Annuler"))->click();
        QTRY_VERIFY(!shownDialog<ui::ModalDialog>());
        if (body.isEmpty()) {
            // A refresh read after the dialog closed: any creation would have been sent before it.
            screen->refreshAction()->trigger();
            QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 2);
            QCOMPARE(sentBody(f, "POST", kTasks), QByteArray());
            QCOMPARE(snackText(screen), QString());
        } else {
            QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 3); // the list, the creation, the list
            QCOMPARE(sentBody(f, "POST", kTasks), body);
        }
    }

    // A wording past its limit keeps the dialog open, saying by how much, and sends nothing;
    // shortened, it is saved.
    void taskWordingPastItsLimit()
    {
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(0, kParticipants));
        QVERIFY(screen);
        QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 1);
        f.server.setRoute("POST", kTasks, ScriptedResponse::json(201, taskJson(4, 11, 0)));
        showTab<ActivityTasksTab>(screen, ActivityDetailScreen::tasks)->addButton()->click();
        QTRY_VERIFY(shownDialog<ui::ModalDialog>());
        auto *dialog = shownDialog<ui::ModalDialog>();
        dialog->findChild<ui::DropDown *>(QStringLiteral("taskParticipant"))->setCurrentIndex(1);
        auto *wording = dialog->findChild<ui::TextField *>(QStringLiteral("taskDescription"));
        wording->setText(QString(1005, QLatin1Char('t')));
        buttonReading(*dialog, QStringLiteral("ENREGISTRER LA TÂCHE"))->click();
        QCOMPARE(wording->errorText(), u"1\u202F000 caractères maximum : 5 de trop"_qs);
        QCOMPARE(wording->text(), QString(1005, QLatin1Char('t')));
        QCOMPARE(shownDialog<ui::ModalDialog>(), dialog);
        wording->setText(QStringLiteral("Ranger les plots"));
        buttonReading(*dialog, QStringLiteral("ENREGISTRER LA TÂCHE"))->click();
        QTRY_VERIFY(!shownDialog<ui::ModalDialog>());
        QTRY_COMPARE(f.server.requestsTo(kTasks).size(), 3); // the list, the creation, the list
        QCOMPARE(sentBody(f, "POST", kTasks), QByteArray(R"({"id_utilisateur":11,"tache":"Ranger les plots"})"));
    }

    void attendance_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<QList<bool>>("enabled"); // rows 9 and 11
        QTest::newRow("organiser") << organiser << QList<bool>{true, true};
        QTest::newRow("participant") << other << QList<bool>{true, false};
        QTest::newRow("signed out") << nobody << QList<bool>{false, false};
        QTest::newRow("administrator") << participatingAdministrator << QList<bool>{true, false};
    }

    // "1/2 présents"; the boxes the user may tick: every row for the organiser, one's own row
    // otherwise.
    void attendance()
    {
        QFETCH(Account, account);
        QFETCH(QList<bool>, enabled);
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, account, detailJson(1, kParticipants));
        QVERIFY(screen);
        auto *tab = showTab<ActivityAttendanceTab>(screen, ActivityDetailScreen::attendance);
        QCOMPARE(tab->countBadge()->label(), QStringLiteral("1/2 présents"));
        QTRY_VERIFY(participantCard(screen, 11));
        const QList<qint64> ids{9, 11};
        for (int i = 0; i < ids.size(); ++i) {
            QWidget *card = participantCard(screen, ids.at(i));
            QCOMPARE(card->findChild<ui::CheckBox *>()->isEnabled(), enabled.at(i));
            QCOMPARE(card->findChild<ui::CheckBox *>()->isChecked(), i == 0);
            QCOMPARE(card->findChild<StatusBadge *>(QStringLiteral("presence"))->label(),
                     i == 0 ? QStringLiteral("Présent") : QStringLiteral("Absent"));
        }
    }

    // One's own row sends no user id; the organiser sends the participant's.
    void attendanceBodies()
    {
        {
            ScreenFixture f;
            ActivityDetailScreen *screen = open(f, other, detailJson(1, kParticipants));
            QVERIFY(screen);
            showTab<ActivityAttendanceTab>(screen, ActivityDetailScreen::attendance);
            f.server.setRoute("PUT", kAttendance, ScriptedResponse::json(200, R"({"present": false})"));
            QTRY_VERIFY(participantCard(screen, 9));
            participantCard(screen, 9)->findChild<ui::CheckBox *>()->click();
            QTRY_COMPARE(f.server.requestsTo(kDetail).size(), 2);
            QCOMPARE(sentBody(f, "PUT", kAttendance), QByteArray(R"({"present":false})"));
        }
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(1, kParticipants));
        QVERIFY(screen);
        showTab<ActivityAttendanceTab>(screen, ActivityDetailScreen::attendance);
        f.server.setRoute("PUT", kAttendance, ScriptedResponse::json(403, R"({"message": "Liste close."})"));
        QTRY_VERIFY(participantCard(screen, 11));
        const QPointer<QWidget> row = participantCard(screen, 11);
        const QPointer<ui::CheckBox> ticked = row->findChild<ui::CheckBox *>();
        // Read again, participant 9 left the room meanwhile; participant 11 is as before.
        f.server.setRoute(
            "GET", kDetail,
            ScriptedResponse::json(
                200, detailJson(1, {participantJson(9, QStringLiteral("Koné"), 0), kParticipants.at(1)})));
        ticked->click();
        QTRY_COMPARE(snackText(screen), QStringLiteral("Liste close."));
        QCOMPARE(sentBody(f, "PUT", kAttendance), QByteArray(R"({"present":true,"id_utilisateur":11})"));
        // The refused tick goes back, and the activity is read again.
        QVERIFY(ticked && !ticked->isChecked());
        QTRY_COMPARE(f.server.requestsTo(kDetail).size(), 2);
        QTRY_COMPARE(showTab<ActivityAttendanceTab>(screen, ActivityDetailScreen::attendance)->countBadge()->label(),
                     QStringLiteral("0/2 présents"));
        // The unchanged row stays as it was, its box as read; the changed row shows its change.
        QCOMPARE(participantCard(screen, 11), row.data());
        QVERIFY(ticked && !ticked->isChecked());
        QCOMPARE(row->findChild<StatusBadge *>(QStringLiteral("presence"))->label(), QStringLiteral("Absent"));
        QTRY_VERIFY(participantCard(screen, 9));
        QVERIFY(!participantCard(screen, 9)->findChild<ui::CheckBox *>()->isChecked());
        QCOMPARE(participantCard(screen, 9)->findChild<StatusBadge *>(QStringLiteral("presence"))->label(),
                 QStringLiteral("Absent"));
    }

    void reloadBuildsAgainOnlyWhatChanged_data()
    {
        QTest::addColumn<QByteArray>("reread"); // the activity as read again
        QTest::addColumn<bool>("headerKept");
        QTest::addColumn<bool>("tilesKept");
        QTest::addColumn<bool>("actionsKept");
        QTest::addColumn<QStringList>("tiles");
        QTest::newRow("nothing changed") << detailJson(0, kParticipants) << true << true << true
                                         << QStringList{"2", "1", "1", "1"};
        QTest::newRow("a presence changed")
            << detailJson(0, {kParticipants.at(0), participantJson(11, QStringLiteral("Diallo"), 1)}) << true << false
            << true << QStringList{"2", "2", "0", "1"};
        QTest::newRow("the status changed")
            << detailJson(1, kParticipants) << false << true << false << QStringList{"2", "1", "1", "1"};
        QTest::newRow("the place changed") << detailJson(0, kParticipants, R"("lieu": "Stade annexe")") << false << true
                                           << true << QStringList{"2", "1", "1", "1"};
    }

    // Read again, the page keeps its tabs, the rows that did not change and, in the first tab,
    // the parts whose facts did not change: the header card, the figures, the actions.
    void reloadBuildsAgainOnlyWhatChanged()
    {
        QFETCH(QByteArray, reread);
        QFETCH(bool, headerKept);
        QFETCH(bool, tilesKept);
        QFETCH(bool, actionsKept);
        QFETCH(QStringList, tiles);
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(0, kParticipants),
                                            ScriptedResponse::json(200, listJson({taskJson(1, 9, 0)})));
        QVERIFY(screen);
        QTRY_COMPARE(figureValues(screen), (QStringList{"2", "1", "1", "1"}));
        QList<QPointer<QWidget>> tabs;
        for (int tab = 0; tab < 4; ++tab)
            tabs.append(screen->tabView(ActivityDetailScreen::Tab(tab)));
        const auto part = [screen](const char *name) {
            return screen->tabView(ActivityDetailScreen::info)->findChild<QWidget *>(QLatin1String(name));
        };
        const QPointer<QWidget> header = part("activityHeader");
        const QPointer<QWidget> tileGrid = part("activityTiles");
        const QPointer<QWidget> actions = part("activityActions");
        QVERIFY(header && tileGrid && actions);
        showTab<ActivityTasksTab>(screen, ActivityDetailScreen::tasks);
        QTRY_VERIFY(taskCard(screen, 1));
        const QPointer<QWidget> task = taskCard(screen, 1);
        screen->tabBar()->setCurrentIndex(ActivityDetailScreen::info);

        f.server.setRoute("GET", kDetail, ScriptedResponse::json(200, reread));
        QVERIFY(reloaded(f, screen));
        for (int tab = 0; tab < 4; ++tab)
            QCOMPARE(screen->tabView(ActivityDetailScreen::Tab(tab)), tabs.at(tab).data());
        QCOMPARE(taskCard(screen, 1), task.data());
        QCOMPARE(part("activityHeader") == header, headerKept);
        QCOMPARE(part("activityTiles") == tileGrid, tilesKept);
        QCOMPARE(part("activityActions") == actions, actionsKept);
        QCOMPARE(figureValues(screen), tiles);
        // What was built again replaced what it showed before.
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("activityHeader")).size(), 1);
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("activityActions")).size(), 1);
    }

    void reloadKeepsTheScrollAndTheFocus_data()
    {
        QTest::addColumn<bool>("presenceChanges"); // of the focused participant
        QTest::newRow("row unchanged") << false;
        QTest::newRow("row changed") << true;
    }

    // Read again, the attendance list stays where it was scrolled, and the box with the keyboard
    // focus keeps it, also when its row is built again with the participant's new presence.
    void reloadKeepsTheScrollAndTheFocus()
    {
        QFETCH(bool, presenceChanges);
        constexpr qint64 kFocused = 130;
        QList<QByteArray> participants;
        QList<QByteArray> reread;
        for (qint64 id = 101; id <= 160; ++id) {
            participants.append(participantJson(id, QStringLiteral("Koné")));
            const bool present = presenceChanges && id == kFocused;
            reread.append(participantJson(id, QStringLiteral("Koné"), present ? std::optional<int>(1) : std::nullopt));
        }
        ScreenFixture f;
        ActivityDetailScreen *screen = open(f, organiser, detailJson(1, participants));
        QVERIFY(screen);
        showTab<ActivityAttendanceTab>(screen, ActivityDetailScreen::attendance);
        QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_VERIFY(participantCard(screen, 101));
        // The focused row in the middle of the screen.
        bar->setValue(bar->maximum() / 2);
        QTRY_VERIFY(participantCard(screen, kFocused) && participantCard(screen, kFocused)->isVisible());
        const int scrolled = bar->value();
        const QPointer<QWidget> row = participantCard(screen, kFocused);
        row->findChild<ui::CheckBox *>()->setFocus();
        QCOMPARE(f.window.focusWidget(), row->findChild<ui::CheckBox *>());

        f.server.setRoute("GET", kDetail, ScriptedResponse::json(200, detailJson(1, reread)));
        QVERIFY(reloaded(f, screen));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), scrolled);
        QWidget *now = participantCard(screen, kFocused);
        QVERIFY(now);
        QCOMPARE(now == row, !presenceChanges);
        QCOMPARE(now->findChild<ui::CheckBox *>()->isChecked(), presenceChanges);
        QCOMPARE(f.window.focusWidget(), now->findChild<ui::CheckBox *>());
    }

    // The reports' error panel reads the reports again, and them only; a report without user
    // shows "?" and "Joueur #", without value "—"; its type and category as badges.
    void reports()
    {
        ScreenFixture f;
        f.server.setRouteSequence(
            "GET", kReports,
            {ScriptedResponse::json(500, R"({"message": "Panne"})"),
             ScriptedResponse::json(
                 200,
                 R"([{"id": 1, "id_utilisateur": 8, "performance": "Sprint 30 m", "valeur": null, "type": "Vitesse",)"
                 R"( "categorie": "Physique", "created_at": null, "user": null},)"
                 R"( {"id": 2, "id_utilisateur": 9, "performance": "Tirs cadrés", "valeur": 7.36,)"
                 R"( "user": {"id": 9, "nom": "Koné", "prenoms": "Awa", "avatar": null}}])")});
        ActivityDetailScreen *screen = open(f, other, detailJson(1));
        QVERIFY(screen);
        auto *tab = showTab<ActivityReportsTab>(screen, ActivityDetailScreen::reports);
        QVERIFY(tab);
        QTRY_COMPARE(tab->list()->face(), ui::ListTemplate::Face::Error);
        QAbstractButton *retry = buttonReading(*tab, QStringLiteral("Réessayer"));
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(tab->list()->cards()->cardOf(2));
        QCOMPARE(f.server.requestsTo(kDetail).size(), 1);
        QWidget *anonymous = tab->list()->cards()->cardOf(1);
        QCOMPARE(childText(anonymous, QStringLiteral("reportPlayer")), QStringLiteral("Joueur #8"));
        QCOMPARE(anonymous->findChild<AppAvatar *>()->initials(), QStringLiteral("?"));
        QCOMPARE(childText(anonymous, QStringLiteral("reportValue")), QStringLiteral("—"));
        QCOMPARE(anonymous->findChild<StatusBadge *>(QStringLiteral("reportType"))->label(), QStringLiteral("Vitesse"));
        QCOMPARE(anonymous->findChild<StatusBadge *>(QStringLiteral("reportCategory"))->label(),
                 QStringLiteral("Physique"));
        QWidget *named = tab->list()->cards()->cardOf(2);
        QCOMPARE(childText(named, QStringLiteral("reportPlayer")), QStringLiteral("Awa Koné"));
        QCOMPARE(childText(named, QStringLiteral("reportValue")), QStringLiteral("7.4"));
        QVERIFY(!named->findChild<StatusBadge *>());
    }
    // A tab of 2,000 rows builds the cards near the screen only.
    void longTabsBuildOnlyWhatShows_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("tasks") << int(ActivityDetailScreen::tasks);
        QTest::newRow("attendance") << int(ActivityDetailScreen::attendance);
        QTest::newRow("reports") << int(ActivityDetailScreen::reports);
    }

    void longTabsBuildOnlyWhatShows()
    {
        QFETCH(int, tab);
        constexpr int kRows = 2000;
        QList<QByteArray> participants;
        QList<QByteArray> tasks;
        QByteArray reports;
        for (int id = 1; id <= kRows; ++id) {
            participants.append(participantJson(100 + id, QStringLiteral("Koné")));
            tasks.append(taskJson(id, 9, 0));
            reports += (reports.isEmpty() ? "" : ",") + QByteArray(R"({"id": )") + QByteArray::number(id) +
                R"(, "id_utilisateur": 8, "performance": "Sprint", "valeur": 7})";
        }
        ScreenFixture f;
        f.server.setRoute("GET", kReports, ScriptedResponse::json(200, "[" + reports + "]"));
        ActivityDetailScreen *screen =
            open(f, organiser, detailJson(1, participants), ScriptedResponse::json(200, listJson(tasks)));
        QVERIFY(screen);
        screen->tabBar()->setCurrentIndex(tab);
        ui::CardView *cards = nullptr;
        QTRY_VERIFY((cards = screen->tabView(ActivityDetailScreen::Tab(tab))->findChild<ui::CardView *>()) &&
                    cards->keys().size() == kRows && cards->buildCount() > 0);
        QCoreApplication::processEvents();
        QVERIFY2(cards->buildCount() < 100, qPrintable(QString::number(cards->buildCount())));
    }

    void rendersInBothThemes_data() { test::addThemeWidthRows(); }

    // Every tab of a full activity is readable in both themes at every width.
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        ScreenFixture f;
        f.server.setRoute(
            "GET", kReports,
            ScriptedResponse::json(200,
                                   R"([{"id": 1, "id_utilisateur": 8, "performance": "Sprint 30 m", "valeur": 4.2,)"
                                   R"( "type": "Vitesse", "categorie": "Physique", "user": null}])"));
        const QByteArray owner = R"({"id": 9, "nom": "Koné", "prenoms": "Awa", "avatar": null})";
        const QByteArray extra =
            R"("lieu": "Stade Municipal", "categorie": "U17", "genre": "Masculin", "contenu": "Analyse du match",)"
            R"( "owner": {"id": 7, "nom": "Traoré", "prenoms": "Issa", "avatar": null},)"
            R"( "id_equipe": 3, "team": {"id": 3, "nom": "AS Lagune", "logo": null})";
        ActivityDetailScreen *screen =
            open(f, organiser, detailJson(0, kParticipants, extra),
                 ScriptedResponse::json(200, listJson({taskJson(1, 9, 0, owner), taskJson(2, 11, 2)})), width);
        QVERIFY(screen);
        // The whole page: the info tab counts the tasks, which load beside the activity.
        QTRY_COMPARE(taskTileValue(screen), QStringLiteral("2"));
        const QStringList names{QStringLiteral("info"), QStringLiteral("tasks"), QStringLiteral("attendance"),
                                QStringLiteral("reports")};
        for (int tab = 0; tab < names.size(); ++tab) {
            screen->tabBar()->setCurrentIndex(tab);
            // A tab's cards are built once it shows, and their list then takes their height.
            if (tab == ActivityDetailScreen::tasks) {
                QTRY_VERIFY(taskCard(screen, 2));
                const QWidget *cards = taskCard(screen, 2)->parentWidget();
                QTRY_COMPARE(cards->height(), cards->heightForWidth(cards->width()));
            }
            if (tab == ActivityDetailScreen::reports) {
                auto *reports = qobject_cast<ActivityReportsTab *>(screen->tabView(ActivityDetailScreen::reports));
                QTRY_VERIFY(reports->list()->cards()->cardOf(1));
            }
            QCoreApplication::processEvents();
            // Wide, the first tab settles in its side-by-side arrangement, which fits the page:
            // nothing to scroll.
            if (tab == ActivityDetailScreen::info && width == 1300)
                QTRY_COMPARE(screen->scrollArea()->verticalScrollBar()->maximum(), 0);
            const QString scene =
                QStringLiteral("activity-%1-%2-%3").arg(names.at(tab)).arg(width).arg(dark ? "dark" : "light");
            const QList<test::TextContrast> measures = test::measureTexts(scene, &f.window);
            QVERIFY(!measures.isEmpty());
            const QStringList failures = test::contrastFailures(measures);
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
            if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                QVERIFY(test::render(&f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
            }
        }
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
};

KELZA_TEST_MAIN(TstActivityPageTabs)
#include "tst_activity_page_tabs.moc"
