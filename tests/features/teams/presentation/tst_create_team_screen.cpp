#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/create_team_screen.h"
#include "features/teams/teams_routes.h"
#include "platform/async/detached_task.h"
#include "platform/routing/navigation.h"
#include "platform/routing/placeholder_page.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/app_avatar.h"
#include "support/screen_fixture.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "team_records.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kTeams = QStringLiteral("/api/teams");
const QString kCreated = QStringLiteral("/api/teams/55");
const QString kCreatedLogo = QStringLiteral("/api/teams/55/logo");
const QByteArray kCreatedTeam = teamJson(55, QStringLiteral("Stella Club"), 7, R"("lieu":"Adjamé")");

QString errorOf(const ui::TextField *field)
{
    return field->errorText();
}

QCoro::Task<> ignoreResult(QCoro::Task<std::any> page)
{
    co_await std::move(page);
}

QPushButton *button(const QWidget *root, const QString &name)
{
    return root->findChild<QPushButton *>(name);
}

} // namespace

class TestCreateTeamScreen : public QObject
{
    Q_OBJECT

private:
    TemporaryFolder m_files;

    // A picker that chooses a small picture, counting its calls.
    ui::ImagePicker picker(int *calls = nullptr)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = m_files.filePath(QStringLiteral("logo.png"));
        image.save(path);
        return [path, calls](QWidget *, ui::ImageSource) {
            if (calls)
                ++*calls;
            return std::optional(path);
        };
    }

    // Picks a logo and waits until it is prepared (the worker may be done before the
    // form even shows it busy).
    static void pickLogo(CreateTeamScreen *screen)
    {
        screen->pickLogo();
        QTRY_VERIFY(!screen->isPreparingLogo());
        QVERIFY(screen->pickedLogo());
        QVERIFY(!screen->form()->isBusy());
    }

    CreateTeamScreen *open(ScreenFixture &f, std::optional<Team> team = std::nullopt)
    {
        if (team) {
            f.start(teamsRoutes(), QStringLiteral("/teams"));
            auto *edit = new CreateTeamScreen(f.container, std::move(team));
            startDetached(ignoreResult(f.router->pushPage(edit)), "open the edit");
        } else {
            f.start(teamsRoutes(), QStringLiteral("/teams/create"), QStringLiteral("/teams"));
        }
        CreateTeamScreen *screen = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            screen = f.page<CreateTeamScreen>();
            return screen && screen->isEditing() == team.has_value();
        });
        return shown ? screen : nullptr;
    }

    static void fill(CreateTeamScreen *screen, const QString &name, const QString &place, bool accept)
    {
        screen->nameField()->setText(name);
        screen->placeField()->setText(place);
        if (screen->termsBox())
            screen->termsBox()->setChecked(accept);
    }

    static void submit(CreateTeamScreen *screen) { QTest::mouseClick(screen->form()->submitButton(), Qt::LeftButton); }

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void texts()
    {
        ScreenFixture f;
        f.signIn(manager);
        CreateTeamScreen *screen = open(f);
        QVERIFY(screen);
        QCOMPARE(screen->form()->submitButton()->text(), QStringLiteral("CRÉER L'ÉQUIPE"));
        QVERIFY(screen->termsBox());
        QCOMPARE(screen->termsBox()->text(),
                 QStringLiteral("J'ai lu et j'accepte les conditions de création d'équipe"));
        // The manager's names are shown, read-only.
        const auto *first = screen->findChild<ui::TextField *>(QStringLiteral("managerFirstName"));
        const auto *last = screen->findChild<ui::TextField *>(QStringLiteral("managerLastName"));
        QCOMPARE(first->text(), QStringLiteral("Issa"));
        QCOMPARE(last->text(), QStringLiteral("Koné"));
        QVERIFY(!first->isEnabled() && !last->isEnabled());
        QTRY_VERIFY(screen->nameField()->lineEdit()->hasFocus());
    }

    void refusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("nameError");
        QTest::addColumn<QString>("placeError");
        QTest::addColumn<QString>("formError");
        const QString required = QStringLiteral("Champ requis");
        QTest::newRow("both empty") << QString() << QString() << true << required << required << QString();
        QTest::newRow("name of blanks") << QStringLiteral("   ") << QStringLiteral("Adjamé") << true << required
                                        << QString() << QString();
        QTest::newRow("place of blanks") << QStringLiteral("Stella") << QStringLiteral(" \t") << true << QString()
                                         << required << QString();
        QTest::newRow("terms not accepted") << QStringLiteral("Stella") << QStringLiteral("Adjamé") << false
                                            << QString() << QString() << CreateTeamScreen::termsMessage;
    }

    void refusedBeforeAnyRequest()
    {
        QFETCH(QString, name);
        QFETCH(QString, place);
        QFETCH(bool, accept);
        QFETCH(QString, nameError);
        QFETCH(QString, placeError);
        QFETCH(QString, formError);
        ScreenFixture f;
        f.signIn(manager);
        CreateTeamScreen *screen = open(f);
        fill(screen, name, place, accept);
        submit(screen);
        QCOMPARE(errorOf(screen->nameField()), nameError);
        QCOMPARE(errorOf(screen->placeField()), placeError);
        QCOMPARE(screen->form()->error(), formError);
        QTest::qWait(0);
        QCOMPARE(f.server.requestsTo(kTeams).size(), 0);
        QCOMPARE(f.router->location(), QStringLiteral("/teams/create"));

        // What the user corrects loses its message at once.
        QTest::keyClicks(screen->nameField()->lineEdit(), QStringLiteral("x"));
        QCOMPARE(errorOf(screen->nameField()), QString());
        screen->termsBox()->setChecked(true);
        QCOMPARE(screen->form()->error(), QString());
    }

    void createdOnlineWithLogo()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("POST", kTeams, ScriptedResponse::json(201, kCreatedTeam));
        f.server.setRoute("POST", kCreatedLogo,
                          ScriptedResponse::json(
                              200, teamJson(55, QStringLiteral("Stella Club"), 7, R"("logo":"teams/logo_55.png")")));
        CreateTeamScreen *screen = open(f);
        int picks = 0;
        screen->setLogoPicker(picker(&picks));
        QTest::mouseClick(button(screen, QStringLiteral("uploadLogo")), Qt::LeftButton);
        QCOMPARE(picks, 1);
        QTRY_VERIFY(screen->pickedLogo());
        const QString prepared = screen->pickedLogo()->filePath();
        QVERIFY(QFile::exists(prepared));
        // Picking sends nothing.
        QCOMPARE(f.server.requestsTo(kCreatedLogo).size(), 0);

        fill(screen, QStringLiteral("  Stella Club "), QStringLiteral(" Adjamé  "), true);
        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/teams/55"));
        const QList<RecordedRequest> creations = f.server.requestsTo(kTeams);
        QCOMPARE(creations.size(), 1);
        const boost::json::object body = creations.first().jsonBody().as_object();
        QCOMPARE(QString::fromStdString(std::string(body.at("nom").as_string())), QStringLiteral("Stella Club"));
        QCOMPARE(QString::fromStdString(std::string(body.at("lieu").as_string())), QStringLiteral("Adjamé"));
        QCOMPARE(f.server.requestsTo(kCreatedLogo).size(), 1);
        QVERIFY(f.server.requestsTo(kCreatedLogo).first().body.contains("name=\"logo\""));
        // The form was replaced: going back leads to the list; the prepared file went with it.
        QVERIFY(f.router->pop());
        QCOMPARE(f.router->location(), QStringLiteral("/teams"));
        QTRY_VERIFY(!QFile::exists(prepared));
    }

    // The logo takes the Tab focus, shows the ring and opens the picker on Enter and Space.
    void logoIsPressedFromTheKeyboard()
    {
        ScreenFixture f;
        f.signIn(manager);
        CreateTeamScreen *screen = open(f);
        int calls = 0;
        screen->setLogoPicker(picker(&calls));
        auto *logo = screen->findChild<QAbstractButton *>(QStringLiteral("teamLogo"));
        QCOMPARE(logo->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        const QImage unfocused = logo->grab().toImage();
        logo->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        logo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(logo->grab().toImage() != unfocused);

        QTest::keyClick(logo, Qt::Key_Return);
        QTRY_VERIFY(!screen->isPreparingLogo());
        QCOMPARE(calls, 1);
        QTest::keyClick(logo, Qt::Key_Space);
        QTRY_VERIFY(!screen->isPreparingLogo());
        QCOMPARE(calls, 2);
    }

    void failingLogoAfterCreationStillOpensTheTeam()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("POST", kTeams, ScriptedResponse::json(201, kCreatedTeam));
        f.server.setRoute("POST", kCreatedLogo,
                          ScriptedResponse::json(422, R"({"message":"Le logo ne doit pas dépasser 2 Mo."})"));
        CreateTeamScreen *screen = open(f);
        screen->setLogoPicker(picker());
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("teamLogo")), Qt::LeftButton);
        QTRY_VERIFY(screen->pickedLogo());
        fill(screen, QStringLiteral("Stella Club"), QStringLiteral("Adjamé"), true);
        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/teams/55"));
        const ui::SnackBar *snack = ui::SnackBarHost::of(&f.window)->current();
        QVERIFY(snack);
        QCOMPARE(snack->message(), QStringLiteral("Le logo ne doit pas dépasser 2 Mo."));
        QVERIFY(snack->isError());
        QCOMPARE(f.server.requestsTo(kTeams).size(), 1);
        // Nothing is left to press a second time.
        QTRY_VERIFY(!f.page<CreateTeamScreen>());
    }

    void createdOfflineClosesAndDropsTheLogo()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("POST", kTeams, ScriptedResponse::dropped());
        CreateTeamScreen *screen = open(f);
        screen->setLogoPicker(picker());
        QTest::mouseClick(button(screen, QStringLiteral("uploadLogo")), Qt::LeftButton);
        QTRY_VERIFY(screen->pickedLogo());
        const QString prepared = screen->pickedLogo()->filePath();
        fill(screen, QStringLiteral("Stella Club"), QStringLiteral("Adjamé"), true);
        submit(screen);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/teams"));
        QTRY_VERIFY(!QFile::exists(prepared));
        QVERIFY(!f.router->canPop());
        const QList<Team> cached = awaitTask(f.container.read(teamsRepositoryProvider)->all());
        QCOMPARE(cached.size(), 1);
        QVERIFY(cached.first().id < 0);
        QCOMPARE(cached.first().nom, QStringLiteral("Stella Club"));
        QCOMPARE(awaitTask(f.container.read(appDatabaseProvider)->pendingOps()).size(), 1);
        for (const RecordedRequest &request : f.server.requests())
            QVERIFY2(!request.path.endsWith(QStringLiteral("/logo")), qPrintable(request.path));
    }

    // A logo replaced by another, a refused file, a cancelled choice and a form left
    // without saving leave no prepared copy behind.
    void abandonedLogosLeaveNoFile()
    {
        ScreenFixture f;
        f.signIn(manager);
        CreateTeamScreen *screen = open(f);
        screen->setLogoPicker(picker());
        pickLogo(screen);
        const QString first = screen->pickedLogo()->filePath();
        pickLogo(screen);
        const QString second = screen->pickedLogo()->filePath();
        QVERIFY(first != second);
        QVERIFY(!QFile::exists(first));

        const QString notes = m_files.filePath(QStringLiteral("notes.png"));
        QFile text(notes);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("pas une image");
        text.close();
        screen->setLogoPicker([notes](QWidget *, ui::ImageSource) { return std::optional(notes); });
        screen->pickLogo();
        QTRY_VERIFY(!screen->isPreparingLogo());
        QCOMPARE(ui::SnackBarHost::of(&f.window)->current()->message(),
                 QStringLiteral("Ce fichier n'est pas une image."));
        screen->setLogoPicker([](QWidget *, ui::ImageSource) { return std::optional<QString>(); });
        screen->pickLogo();
        QVERIFY(!screen->isPreparingLogo());
        // The refusal and the cancel kept the logo picked before.
        QCOMPARE(screen->pickedLogo()->filePath(), second);

        QVERIFY(f.router->pop());
        QTRY_VERIFY(!f.page<CreateTeamScreen>());
        QTRY_VERIFY(!QFile::exists(second));
    }

    void serverRefusalStaysOnTheForm()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("POST", kTeams,
                          ScriptedResponse::json(422, "{\"message\":\"Le nom de l'équipe est déjà pris.\"}"));
        CreateTeamScreen *screen = open(f);
        fill(screen, QStringLiteral("Stella Club"), QStringLiteral("Adjamé"), true);
        submit(screen);
        QTRY_COMPARE(screen->form()->error(), QStringLiteral("Le nom de l'équipe est déjà pris."));
        QVERIFY(!screen->form()->isBusy());
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Stella Club"));
        QVERIFY(screen->termsBox()->isChecked());
        QCOMPARE(f.router->location(), QStringLiteral("/teams/create"));
    }

    // A name longer than the server takes is kept whole and refused before anything is sent,
    // saying by how much; each field the server refuses then shows its message under it.
    void refusedFieldsShowUnderTheirFields()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("POST", kTeams, ScriptedResponse::json(422, R"({"message":"Le nom de l'équipe est requis.",
            "errors":{"lieu":["Ce champ ne doit pas dépasser 150 caractères."],"nom":["Le nom de l'équipe est requis."]}})"));
        CreateTeamScreen *screen = open(f);
        fill(screen, QString(120, QLatin1Char('n')), QStringLiteral("Adjamé"), true);
        QCOMPARE(screen->nameField()->text(), QString(120, QLatin1Char('n')));
        submit(screen);
        QCOMPARE(errorOf(screen->nameField()), QStringLiteral("100 caractères maximum : 20 de trop"));
        QTest::qWait(0);
        QVERIFY(f.server.requestsTo(kTeams).isEmpty());
        screen->nameField()->setText(QString(100, QLatin1Char('n')));
        QCOMPARE(errorOf(screen->nameField()), QString());
        submit(screen);
        QTRY_VERIFY(screen->nameField()->hasError());
        QCOMPARE(errorOf(screen->nameField()), QStringLiteral("Le nom de l'équipe est requis."));
        QCOMPARE(errorOf(screen->placeField()), QStringLiteral("Ce champ ne doit pas dépasser 150 caractères."));
        QCOMPARE(screen->form()->error(), QString());
        QTRY_VERIFY(screen->nameField()->lineEdit()->hasFocus());
    }

    // The user's way back from an edited team asks first; an untouched one leaves at once.
    void leavingAnEditedTeamAsksFirst_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("untouched") << QString();
        QTest::newRow("name typed") << QStringLiteral("name");
        QTest::newRow("logo picked") << QStringLiteral("logo");
    }

    void leavingAnEditedTeamAsksFirst()
    {
        QFETCH(QString, change);
        ScreenFixture f;
        f.signIn(manager);
        Team team;
        team.id = 3;
        team.idUtilisateur = 7;
        team.nom = QStringLiteral("Stella");
        team.lieu = QStringLiteral("Adjamé");
        CreateTeamScreen *screen = open(f, team);
        QVERIFY(screen);
        if (change == u"name") {
            QTest::keyClicks(screen->nameField()->lineEdit(), QStringLiteral(" Club"));
        } else if (change == u"logo") {
            screen->setLogoPicker(picker());
            pickLogo(screen);
        }
        QCOMPARE(Navigation(f.container).back(), change.isEmpty());
        auto *question = screen->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog"));
        QCOMPARE(question != nullptr, !change.isEmpty());
        if (!question) {
            QTRY_VERIFY(!f.page<CreateTeamScreen>());
            return;
        }
        // Cancelled, the page stays with its edits; confirmed, it goes and nothing is sent.
        question->reject();
        QTRY_VERIFY(!screen->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog")));
        QCOMPARE(f.page<CreateTeamScreen>(), screen);
        QVERIFY(!Navigation(f.container).back());
        question = screen->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog"));
        QTRY_VERIFY(question && question->isVisible());
        question->accept();
        QTRY_VERIFY(!f.page<CreateTeamScreen>());
        QCOMPARE(f.router->location(), QStringLiteral("/teams"));
        QVERIFY(f.server.requestsTo(QStringLiteral("/api/teams/3")).isEmpty());
    }

    void edit_data()
    {
        QTest::addColumn<bool>("withLogo");
        QTest::addColumn<ScriptedResponse>("logoAnswer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("error");
        QTest::newRow("no logo") << false << ScriptedResponse::empty(500) << true << QString();
        QTest::newRow("logo sent") << true
                                   << ScriptedResponse::json(
                                          200, teamJson(3, QStringLiteral("Stella"), 7, R"("logo":"t.png")"))
                                   << true << QString();
        QTest::newRow("logo refused: the edit is kept, the form stays")
            << true
            << ScriptedResponse::json(422, R"({"message":"Le logo doit être une image PNG, JPEG, GIF ou WebP."})")
            << false << QStringLiteral("Le logo doit être une image PNG, JPEG, GIF ou WebP.");
    }

    void edit()
    {
        QFETCH(bool, withLogo);
        QFETCH(ScriptedResponse, logoAnswer);
        QFETCH(bool, closed);
        QFETCH(QString, error);
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("PUT", QStringLiteral("/api/teams/3"),
                          ScriptedResponse::json(200, teamJson(3, QStringLiteral("Stella Club"), 7)));
        f.server.setRoute("POST", QStringLiteral("/api/teams/3/logo"), logoAnswer);
        Team team;
        team.id = 3;
        team.idUtilisateur = 7;
        team.nom = QStringLiteral("Stella");
        team.lieu = QStringLiteral("Adjamé");
        CreateTeamScreen *screen = open(f, team);
        QVERIFY(screen);
        QVERIFY(!screen->termsBox());
        QCOMPARE(screen->form()->submitButton()->text(), QStringLiteral("ENREGISTRER"));
        QCOMPARE(screen->nameField()->text(), QStringLiteral("Stella"));
        QCOMPARE(screen->placeField()->text(), QStringLiteral("Adjamé"));
        if (withLogo) {
            screen->setLogoPicker(picker());
            pickLogo(screen);
        }
        screen->nameField()->setText(QStringLiteral("Stella Club "));
        submit(screen);
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/teams/3")).size(), 1);
        const boost::json::object body =
            f.server.requestsTo(QStringLiteral("/api/teams/3")).first().jsonBody().as_object();
        QCOMPARE(QString::fromStdString(std::string(body.at("nom").as_string())), QStringLiteral("Stella Club"));
        if (closed) {
            QTRY_VERIFY(!f.page<CreateTeamScreen>());
            QCOMPARE(f.router->location(), QStringLiteral("/teams"));
        } else {
            QTRY_COMPARE(screen->form()->error(), error);
            QVERIFY(f.page<CreateTeamScreen>() == screen);
        }
        QCOMPARE(f.server.requestsTo(QStringLiteral("/api/teams/3/logo")).size(), withLogo ? 1 : 0);
    }

    void logoInitials_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("initials");
        QTest::newRow("nothing typed") << QString() << QStringLiteral("É");
        QTest::newRow("a name") << QStringLiteral("Stella Club") << QStringLiteral("SC");
    }

    void logoInitials()
    {
        QFETCH(QString, typed);
        QFETCH(QString, initials);
        ScreenFixture f;
        f.signIn(manager);
        CreateTeamScreen *screen = open(f);
        screen->nameField()->setText(typed);
        const auto *logo = screen->findChild<QAbstractButton *>(QStringLiteral("teamLogo"));
        QTRY_COMPARE(logo->findChildren<AppAvatar *>().size(), 1);
        QCOMPARE(logo->findChildren<AppAvatar *>().first()->initials(), initials);
    }
};

KELZA_TEST_MAIN(TestCreateTeamScreen)
#include "tst_create_team_screen.moc"
