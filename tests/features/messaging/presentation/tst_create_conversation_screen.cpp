/*
 * Opens the group form in a routed window against a scripted server, to create a group or edit
 * group 3, and checks its starting values, its validation, the request it sends and how it ends.
 * Each test makes its own fixture, signs a member in and goes through openForm, which lays the
 * form over a plain /messaging page. A form that closed is therefore seen as the location coming
 * back to /messaging. Server answers are scripted before the submit click, since the click is what
 * sends the request. The theme outlives a fixture, so the theme test puts the light one back
 * before its last check.
 */
#include "core/constants/app_theme.h"
#include "features/messaging/presentation/create_conversation_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/segmented_choice.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/multi_line_field.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QLineEdit>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kCreatePath = QStringLiteral("/api/conversations");
// The 3 has to agree with the id in editedGroup() and with editGroup(3) in openForm, or the
// scripted PUT answer would not be on the path the form calls.
const QString kEditPath = QStringLiteral("/api/conversations/3");

Conversation editedGroup()
{
    // Private and described on purpose: a new form starts public, so prefilled() can tell a value
    // read from the group from a mere default.
    return Conversation::fromJson(
        boost::json::parse(
            R"({"id":3,"id_utilisateur":7,"sujet":"Staff","description":"Les entraîneurs","type":"prive"})")
            .as_object());
}

// The form opened over a page it closes back to: creation, or edition of group 3.
CreateConversationScreen *openForm(ScreenFixture &f, bool editing)
{
    QList<ScreenRoute> routes{
        {u"/messaging/groups/create"_qs,
         [](ProviderContainer &container, const RouterState &) {
             // No group means creation, which isEditing() then reports as false.
             return new CreateConversationScreen(container, std::nullopt);
         }},
        {u"/messaging/groups/:id/edit"_qs, [](ProviderContainer &container, const RouterState &state) {
             // The group comes from the navigation's extra, not from the :id in the path. Opened
             // without it the form would be a creation, and openForm would wait in vain for
             // isEditing() to turn true.
             const auto *group = state.extraAs<Conversation>();
             return new CreateConversationScreen(container, group ? std::optional(*group) : std::nullopt);
         }}};
    // The page underneath, where the router starts and where a closed form lands.
    routes.append(labelRoutes({u"/messaging"_qs}));
    // Started on the first call only, so that one test can open the form twice in the same window,
    // as prefilled() does.
    if (!f.router)
        f.start(routes, u"/messaging"_qs, {}, 900);
    if (editing)
        Navigation(f.container).open(messaging_paths::editGroup(3), std::any(editedGroup()));
    else
        Navigation(f.container).open(messaging_paths::createGroup());
    // Waits for a form in the wanted mode, not just for a form: an edition opened after a creation
    // must not be mistaken for the earlier one.
    const bool opened = QTest::qWaitFor([&f, editing] {
        const auto *screen = f.page<CreateConversationScreen>();
        return screen && screen->isEditing() == editing;
    });
    // Null when the wait runs out. The callers check it themselves, because QVERIFY leaves with a
    // bare return, which a function returning a pointer cannot contain.
    return opened ? f.page<CreateConversationScreen>() : nullptr;
}

} // namespace

class TestCreateConversationScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void prefilled()
    {
        ScreenFixture f;
        f.signIn(member);
        CreateConversationScreen *creation = openForm(f, false);
        QVERIFY(creation);
        QCOMPARE(creation->title(), u"Créer un groupe");
        QCOMPARE(creation->form()->submitButton()->text(), u"CRÉER LE GROUPE");
        QVERIFY(!creation->conditionsBox()->isChecked());
        QCOMPARE(creation->visibilityChoice()->selectedValue().toBool(), true);
        // The creation has to be gone before the edition opens, hence the wait on the location
        // below.
        f.router->pop();
        QTRY_COMPARE(f.router->location(), u"/messaging");
        CreateConversationScreen *edition = openForm(f, true);
        QVERIFY(edition);
        QCOMPARE(edition->title(), u"Mettre à jour le groupe");
        QCOMPARE(edition->form()->submitButton()->text(), u"ENREGISTRER");
        // Ticked from the start here, unlike in a creation: whoever edits the group is not asked
        // to accept the conditions again.
        QVERIFY(edition->conditionsBox()->isChecked());
        // The choice's value is true for public; "prive" in the group gives false.
        QCOMPARE(edition->visibilityChoice()->selectedValue().toBool(), false);
        QCOMPARE(edition->subjectField()->text(), u"Staff");
        QCOMPARE(edition->descriptionField()->text(), u"Les entraîneurs");
    }

    // The description is 3 lines high, grows with its text to 6, then scrolls.
    void descriptionGrowsToSixLines_data()
    {
        QTest::addColumn<int>("typedLines");
        QTest::addColumn<int>("shownLines");
        // One row for each side of the limits: 0 lines still show the minimum of 3, 5 lie between
        // and show as 5, 9 are cut to the maximum of 6.
        QTest::newRow("empty") << 0 << 3;
        QTest::newRow("five lines") << 5 << 5;
        QTest::newRow("nine lines") << 9 << 6;
    }

    void descriptionGrowsToSixLines()
    {
        QFETCH(int, typedLines);
        QFETCH(int, shownLines);
        ScreenFixture f;
        f.signIn(member);
        CreateConversationScreen *creation = openForm(f, false);
        QVERIFY(creation);
        QStringList lines;
        // With 0 typed lines the loop adds nothing and the field gets an empty text; with 5 the
        // text has four line breaks.
        for (int i = 1; i <= typedLines; ++i)
            lines.append(QStringLiteral("Ligne %1").arg(i));
        creation->descriptionField()->setText(lines.join(u'\n'));
        QCOMPARE(creation->descriptionField()->shownLines(), shownLines);
    }

    // The subject is checked first, even with the box unticked; then the conditions.
    void checks_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("fieldError");
        QTest::addColumn<QString>("formError");
        // Both checks would fail here, and the form's error is expected empty: this row is what
        // proves that the subject comes first.
        QTest::newRow("empty, unticked") << "" << false << "Champ requis"
                                         << "";
        // Spaces alone count as no subject.
        QTest::newRow("blank, ticked") << "   " << true << "Champ requis"
                                       << "";
        QTest::newRow("subject, unticked") << "Staff" << false << ""
                                           << "Acceptez les conditions de création de groupe de conversation.";
    }

    void checks()
    {
        QFETCH(QString, subject);
        QFETCH(bool, ticked);
        QFETCH(QString, fieldError);
        QFETCH(QString, formError);
        ScreenFixture f;
        f.signIn(member);
        CreateConversationScreen *screen = openForm(f, false);
        QVERIFY(screen);
        screen->subjectField()->setText(subject);
        screen->conditionsBox()->setChecked(ticked);
        QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton);
        // In the last row the expected field error is empty, so this can pass at once; the form's
        // error is then expected right after the click, without a wait.
        QTRY_COMPARE(screen->subjectField()->errorText(), fieldError);
        QCOMPARE(screen->form()->error(), formError);
        // Both checks happen before anything is sent, so a refused form leaves the server without
        // a single request.
        QCOMPARE(f.server.requests().size(), 0);
    }

    void saves_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("makePublic");
        QTest::addColumn<QByteArray>("body");
        // An empty description is left out of the body, not sent as an empty string.
        QTest::newRow("create, public, no description")
            << false << true << QByteArray(R"({"sujet":"Staff","type":"public"})");
        QTest::newRow("edit, private") << true << false
                                       << QByteArray(
                                              R"({"sujet":"Staff","description":"Les entraîneurs","type":"prive"})");
    }

    void saves()
    {
        QFETCH(bool, editing);
        QFETCH(bool, makePublic);
        QFETCH(QByteArray, body);
        ScreenFixture f;
        f.signIn(member);
        // Both routes are scripted in both rows; the row decides which one is called, and the
        // count below looks at that path.
        f.server.setRoute(
            "POST", kCreatePath,
            ScriptedResponse::json(201, R"({"id":40,"id_utilisateur":7,"sujet":"Staff","type":"public"})"));
        f.server.setRoute("PUT", kEditPath, ScriptedResponse::json(200, "{}"));
        CreateConversationScreen *screen = openForm(f, editing);
        QVERIFY(screen);
        // The spaces around the subject must be gone from the body, where both rows expect
        // "Staff".
        screen->subjectField()->setText(u"  Staff "_qs);
        screen->visibilityChoice()->setSelectedValue(makePublic);
        screen->conditionsBox()->setChecked(true);
        QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton);
        // Checked without a wait: the button has to turn busy within the click itself, or the
        // second click below could send the group twice.
        QVERIFY(screen->form()->submitButton()->isBusy());
        QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton); // refused while saving
        QTRY_COMPARE(f.router->location(), u"/messaging");
        const QString path = editing ? kEditPath : kCreatePath;
        // Two clicks, one request.
        QCOMPARE(f.server.requestsTo(path).size(), 1);
        // Compared as parsed JSON, so the order of the keys in the body does not matter.
        QCOMPARE(f.lastBody(path), boost::json::parse(body.toStdString()));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 403 << "Vous n'êtes pas le propriétaire.";
        // A success status is not enough: the body is "[1]", valid JSON but an array, where a
        // created group would be an object.
        QTest::newRow("unexpected answer") << 200 << "Une erreur est survenue.";
    }

    // A refusal shows its message, anything else the generic text; the form stays open.
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, error);
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("PUT", kEditPath,
                          status == 200
                              ? ScriptedResponse::json(200, "[1]")
                              : ScriptedResponse::json(status, "{\"message\":\"Vous n'êtes pas le propriétaire.\"}"));
        f.server.setRoute("POST", kCreatePath, ScriptedResponse::json(200, "[1]"));
        // The 403 row edits and the 200 row creates, so the two rows between them cover a failing
        // PUT and a failing POST.
        CreateConversationScreen *screen = openForm(f, status != 200);
        QVERIFY(screen);
        screen->subjectField()->setText(u"Staff"_qs);
        screen->conditionsBox()->setChecked(true);
        QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->form()->error(), error);
        QVERIFY(f.page<CreateConversationScreen>());
        // The button has to be released after a failure, or the user could not try again from the
        // form left open.
        QVERIFY(!screen->form()->submitButton()->isBusy());
    }

    // Without the server a creation is kept for later, and the form closes as after a save.
    void offlineCreationCloses()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("POST", kCreatePath, ScriptedResponse::dropped());
        CreateConversationScreen *screen = openForm(f, false);
        QVERIFY(screen);
        screen->subjectField()->setText(u"Hors ligne"_qs);
        screen->conditionsBox()->setChecked(true);
        QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton);
        // Allows 15 seconds in place of the 5 that QTRY_COMPARE gives, as the lost connection has
        // to be noticed before the form can close.
        QTRY_COMPARE_WITH_TIMEOUT(f.router->location(), u"/messaging", 15000);
    }

    void errorsRenderInBothThemes_data() { addThemeWidthRows(); }

    // The required subject's message, then the conditions' one, readable at every width in both themes.
    void errorsRenderInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the form is built, and without a transition, so that no text is measured in a
        // colour halfway between two themes.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        ScreenFixture f;
        f.signIn(member);
        CreateConversationScreen *screen = openForm(f, false);
        QVERIFY(screen);
        f.window.resize(width, 900);
        QStringList failures;
        // The box stays unticked in both rounds: the first, with no subject, brings up the field's
        // message, and the second, with one, gets past it to the conditions' message.
        for (const bool subjectGiven : {false, true}) {
            screen->subjectField()->setText(subjectGiven ? u"Staff"_qs : QString());
            QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton);
            QTRY_VERIFY(!(subjectGiven ? screen->form()->error() : screen->subjectField()->errorText()).isEmpty());
            // Lets the pending layout and paint work run, so that the message is measured where it
            // ends up.
            QCoreApplication::processEvents();
            const QString scene = QStringLiteral("group-form-%1-%2-%3")
                                      .arg(subjectGiven ? "conditions" : "subject")
                                      .arg(width)
                                      .arg(dark ? "dark" : "light");
            const QList<TextContrast> measures = measureTexts(scene, &f.window);
            // Without this, a scene where no text was found would pass as one without contrast
            // failures.
            QVERIFY(!measures.isEmpty());
            // Gathered over both rounds, so that one run reports the failures of both messages.
            failures += contrastFailures(measures);
            // The pictures are written only when the variable names a folder; an ordinary run
            // leaves no files.
            if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                QVERIFY(render(&f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
            }
        }
        // Restored before the check below, because a failing QVERIFY2 returns at once and would
        // leave a dark theme to the tests that follow.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

KELZA_TEST_MAIN(TestCreateConversationScreen)
#include "tst_create_conversation_screen.moc"
