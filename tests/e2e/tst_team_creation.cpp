/*
 * Creates teams through the real screens, from the list's button to the submitted form, and checks
 * the outcome both on screen and in the server's store. One scenario follows an accepted logo to
 * the team's page, the list and the manager's own team; the other has the server refuse the logo
 * and checks that the team still exists, once. The two share the helpers that open and submit the
 * form, and a temporary folder for the pictures. The team is created before its logo is sent,
 * since the upload's address contains the new id.
 */
#include "client_session.h"
#include "shown_screen.h"

#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/create_team_screen.h"
#include "features/teams/presentation/my_team_screen.h"
#include "features/teams/presentation/teams_list_screen.h"
#include "platform/routing/navigation.h"
#include "platform/routing/placeholder_page.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/search_field.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Returns the records themselves, so that a caller can check both how many teams bear the name and
// what the server stored for them.
QList<QJsonObject> serverTeamsNamedInTeamCreation(ClientSession &session, const QString &name)
{
    QList<QJsonObject> teams;
    for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams")))
        if (team.value(QStringLiteral("nom")).toString() == name)
            teams.append(team);
    return teams;
}

// Finds the visible card of team `id` at any depth of `screen`, or null. A card without the
// "teamId" property would read as 0, so 0 is no usable id.
QWidget *cardOfInTeamCreation(QWidget *screen, qint64 id)
{
    for (QWidget *card : screen->findChildren<QWidget *>(QStringLiteral("teamCard")))
        if (card->isVisible() && card->property("teamId").toLongLong() == id)
            return card;
    return nullptr;
}

// Signs the manager in, opens "/teams", then its creation form; the form shown.
CreateTeamScreen *openCreationFormInTeamCreation(ClientSession &session)
{
    // A step that fails gives null: the QTest check macros leave with a plain `return`, which a
    // function returning a pointer cannot use, so the caller verifies the form.
    if (!session.signIn(managerEmail, managerPassword))
        return nullptr;
    QWidget &root = session.showRoot();
    Navigation(session.container()).go(QStringLiteral("/teams"));
    TeamsListScreen *list = nullptr;
    // The condition assigns `list` at each poll, so the pointer is set as soon as the wait
    // succeeds.
    if (!QTest::qWaitFor([&] { return (list = shown<TeamsListScreen>(&root)) != nullptr; }, networkTimeout))
        return nullptr;
    QPushButton *create = nullptr;
    // Being in the widget tree is not enough: the button must also be visible before it is
    // clicked.
    if (!QTest::qWaitFor(
            [&] {
                create = list->findChild<QPushButton *>(QStringLiteral("createTeamAction"));
                return create && create->isVisible();
            },
            networkTimeout))
        return nullptr;
    QTest::mouseClick(create, Qt::LeftButton);
    CreateTeamScreen *form = nullptr;
    if (!QTest::qWaitFor([&] { return (form = shown<CreateTeamScreen>(&root)) != nullptr; }, networkTimeout))
        return nullptr;
    return form;
}

// Fills the form and clicks its submit button, without waiting for the result: callers poll the
// server for the team. The terms are ticked before submitting.
void fillAndSubmitInTeamCreation(CreateTeamScreen *form, const QString &name)
{
    form->nameField()->setText(name);
    form->placeField()->setText(QStringLiteral("Treichville"));
    form->termsBox()->setChecked(true);
    QTest::mouseClick(form->form()->submitButton(), Qt::LeftButton);
}

} // namespace

class TestTeamCreation : public QObject
{
    Q_OBJECT

private:
    test::TemporaryFolder m_files;

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void managerCreatesATeamWithALogo()
    {
        const QString name = QStringLiteral("Espoir de Treichville");
        ClientSession session({teamsSyncResource});
        CreateTeamScreen *form = openCreationFormInTeamCreation(session);
        QVERIFY(form);
        QCOMPARE(session.location(), QStringLiteral("/teams/create"));

        // A wide photograph, picked through the image picker's preparation.
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(QColor(0x0B, 0x25, 0x40));
        // The painter is a temporary, destroyed at the end of this statement, so the drawing is
        // finished before the image is saved.
        QPainter(&photo).fillRect(200, 200, 800, 600, QColor(0x16, 0xA3, 0x4A));
        const QString source = m_files.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(photo.save(source));
        // Replaces the choice of a file by the user with a fixed path. The path is captured by
        // copy, so the picker does not depend on this function's variable.
        form->setLogoPicker([source](QWidget *, ui::ImageSource) { return std::optional(source); });
        form->pickLogo();
        QTRY_VERIFY(form->pickedLogo());
        // The preparation scales the picture down and keeps its proportions: 1600 x 1200 halved is
        // 800 x 600.
        QCOMPARE(form->pickedLogo()->size(), QSize(800, 600));

        fillAndSubmitInTeamCreation(form, name);
        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamedInTeamCreation(session, name).size(), 1, networkTimeout);
        const QJsonObject created = serverTeamsNamedInTeamCreation(session, name).first();
        const qint64 id = created.value(QStringLiteral("id")).toInteger();
        // The page opened is the one of the id the server gave, so the id has to be read from the
        // store first.
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/teams/%1").arg(id), networkTimeout);
        // The logo reached the server and is stored under a name of its own.
        const QJsonObject stored = *session.server().store().find(QStringLiteral("teams"), id);
        const QString logo = stored.value(QStringLiteral("logo")).toString();
        QVERIFY2(logo.startsWith(QStringLiteral("teams/logo_%1_").arg(id)), qPrintable(logo));
        QVERIFY(session.server().requestLog().contains(QStringLiteral("POST /teams/%1/logo").arg(id)));

        // Back on the list, the new team is there and marked as the manager's.
        QVERIFY(Navigation(session.container()).pop());
        // A single pop must reach the list, which means the creation form may not remain in the
        // history under the team's page.
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/teams"), networkTimeout);
        auto *list = shown<TeamsListScreen>(&session.showRoot());
        QVERIFY(list);
        // Typed in lower case while the name starts with "Espoir": the search has to ignore case
        // to find the card.
        list->searchField()->lineEdit()->setText(QStringLiteral("espoir"));
        QTRY_VERIFY_WITH_TIMEOUT(cardOfInTeamCreation(list, id), networkTimeout);
        QCOMPARE(cardOfInTeamCreation(list, id)->findChildren<StatusBadge *>(QStringLiteral("mineBadge")).size(), 1);

        // And it is the manager's own team.
        Navigation(session.container()).go(QStringLiteral("/my-team"));
        QTRY_VERIFY_WITH_TIMEOUT(shown<MyTeamScreen>(&session.showRoot()), networkTimeout);
        MyTeamScreen *mine = shown<MyTeamScreen>(&session.showRoot());
        // The screen may be visible before it knows its team, hence a second wait, on the id it
        // shows.
        QTRY_COMPARE_WITH_TIMEOUT(mine->shownTeamId(), std::optional<qint64>(id), networkTimeout);
        QCOMPARE(session.location(), QStringLiteral("/my-team"));
    }

    void refusedLogoCreatesTheTeamOnce()
    {
        const QString name = QStringLiteral("Jeunesse de Koumassi");
        ClientSession session({teamsSyncResource});
        CreateTeamScreen *form = openCreationFormInTeamCreation(session);
        QVERIFY(form);
        // A picture the client accepts and the server refuses: translucent noise, kept as a
        // PNG of more than 2 Mo.
        QImage noise(800, 1200, QImage::Format_ARGB32);
        // A fixed seed gives the same noise at each run. Random pixels hardly compress: 800 x 1200
        // pixels of 4 bytes are 3,840,000 bytes, well above the limit of 2 x 1024 x 1024 =
        // 2,097,152.
        QRandomGenerator random(38);
        for (int y = 0; y < noise.height(); ++y)
            random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
        const QString source = m_files.filePath(QStringLiteral("noise.png"));
        QVERIFY(noise.save(source));
        form->setLogoPicker([source](QWidget *, ui::ImageSource) { return std::optional(source); });
        form->pickLogo();
        QTRY_VERIFY(form->pickedLogo());
        // Checks the prepared file, not the source: if the preparation brought it under the limit,
        // the server would have no reason to refuse it.
        QVERIFY(QFileInfo(form->pickedLogo()->filePath()).size() > 2 * 1024 * 1024);

        fillAndSubmitInTeamCreation(form, name);
        QTRY_COMPARE_WITH_TIMEOUT(serverTeamsNamedInTeamCreation(session, name).size(), 1, networkTimeout);
        const qint64 id = serverTeamsNamedInTeamCreation(session, name).first().value(QStringLiteral("id")).toInteger();
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/teams/%1").arg(id), networkTimeout);
        // Read without a wait: the error has to be displayed already when the location becomes the
        // team's page.
        const ui::SnackBar *snack = ui::SnackBarHost::of(&session.showRoot())->current();
        QVERIFY(snack && snack->isError());
        QCOMPARE(snack->message(), QStringLiteral("Le logo ne doit pas dépasser 2 Mo."));
        QVERIFY(!shown<CreateTeamScreen>(&session.showRoot()));
        // Counted again after the refusal has been reported, since creating the team anew because
        // of the logo would give 2.
        QCOMPARE(serverTeamsNamedInTeamCreation(session, name).size(), 1);
        // `isNull()` is false for a missing key, so the record must hold "logo" with an explicit
        // null.
        QVERIFY(serverTeamsNamedInTeamCreation(session, name).first().value(QStringLiteral("logo")).isNull());
    }
};

KELZA_TEST_MAIN(TestTeamCreation)
#include "tst_team_creation.moc"
