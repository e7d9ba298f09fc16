/*
 * Drives the match photo page against a scripted server: it loads an overview, picks a picture,
 * posts it as a multipart form, and covers refusals, failed picks and a page closed during its
 * upload. The screen tests build their own ScreenFixture, script its routes and start the router,
 * then read the widgets and the requests the server recorded. Routes are scripted before the step
 * that triggers them, the overview's before the page opens. Counts of overview requests tell
 * reloads apart: one belongs to the opening, a second to a successful upload or a retry. Generated
 * pictures and text files share one temporary folder.
 */
#include "core/constants/app_theme.h"
#include "features/matches/application/matches_providers.h"
#include "features/media/media_routes.h"
#include "features/media/presentation/match_media_gallery.h"
#include "features/media/presentation/match_media_screen.h"
#include "features/media/presentation/photo_event_choices.h"
#include "features/media/presentation/widgets/photo_picture_zone.h"
#include "platform/json/json_codec.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/router.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/error_state.h"
#include "platform/ui/record_list.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/camera_photo.h"
#include "shared/widgets/multi_line_field.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <stdexcept>

using namespace kelza;
using namespace kelza::test;

namespace {

// The id 12 in these paths recurs in the overview JSON, in the upload answer and in the expected
// id_entre part, so a change of match has to touch them all.
const QString kPage = QStringLiteral("/matches/12/media");
const QString kOverview = QStringLiteral("/api/matches/12/overview");
const QString kUpload = QStringLiteral("/api/media");

// Match 12, ES Plateau against AS Lagunes: its start, a goal of the home team, a cancelled
// yellow card of the away team; one photo.
const QByteArray kOverviewJson =
    R"({"match": {"id": 12, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20,)"
    R"( "date_debut": "2025-01-06", "heure_debut": "14:30:00", "home_team": {"id": 10, "nom": "ES Plateau"},)"
    R"( "away_team": {"id": 20, "nom": "AS Lagunes"}},)"
    R"( "evenements": [{"id": 1, "id_match": 12, "id_equipe": 0, "id_utilisateur": 0, "jeu": "Début de match",)"
    R"( "temps": "00:00"}, {"id": 2, "id_match": 12, "id_equipe": 10, "id_utilisateur": 3, "jeu": "Buts Marqués",)"
    R"( "temps": "12:30", "player": {"id": 3, "nom": "Bamba", "prenoms": "Moussa"}}, {"id": 3, "id_match": 12,)"
    R"( "id_equipe": 20, "id_utilisateur": 4, "jeu": "Cartons Jaunes", "temps": "40:10", "statut": 0,)"
    R"( "player": {"id": 4, "nom": "Koné", "prenoms": "Awa"}}],)"
    R"( "medias": [{"id": 9, "fichier": null, "commentaire": "Quel but !", "created_at": "2025-01-06T15:00:00Z",)"
    R"( "likes_count": 2, "liked_by_me": false, "id_utilisateur": 7,)"
    R"( "owner": {"id": 7, "nom": "Koné", "prenoms": "Issa", "avatar": null}}]})";
const QByteArray kPublished = R"({"id": 30, "fichier": "media/photo_30.jpg", "tables": "matchs", "id_entre": 12})";

// Decodes through GameEvent::fromJson instead of filling fields, so the rows keep the shape of
// server JSON. The root of `json` must be an object.
GameEvent gameEvent(const QByteArray &json)
{
    return GameEvent::fromJson(json::parseJson(json).as_object());
}

// Qt returns an empty string for an index out of range, so a missing row shows up as a text
// mismatch, not a crash.
QString comboText(const ui::DropDown *choice, int index)
{
    return choice->comboBox()->itemText(index);
}

// The text part `name` of a multipart body, or none.
std::optional<QByteArray> part(const QByteArray &body, const QByteArray &name)
{
    // The closing quote makes the match cover the whole end of the name: looking for "id" would
    // not stop at "id_entre".
    const QByteArray header = "name=\"" + name + "\"";
    const qsizetype at = body.indexOf(header);
    if (at < 0)
        return std::nullopt;
    // The value begins after the blank line that ends the part's headers, hence the 4 bytes of
    // "\r\n\r\n", and runs to the next line break. From `name="type"\r\n\r\nphoto\r\n--` it
    // returns "photo". A value holding a CRLF itself would be cut there, so this suits one-line
    // parts.
    const qsizetype start = body.indexOf("\r\n\r\n", at) + 4;
    return body.mid(start, body.indexOf("\r\n", start) - start);
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot with the same name plus _data
// exists. A new test therefore needs only a slot, and its row columns must match the QFETCH names
// and types.
class TestMatchMediaScreen : public QObject
{
    Q_OBJECT

private:
    // Kept for the life of the test object, because a picker hands back only a path and the page
    // reads the file after the picker has returned.
    TemporaryFolder m_files;

    // A picker choosing a generated picture `width` wide.
    ui::ImagePicker picker(int width)
    {
        // The height is half the width, so picker(2400) yields 2400 x 1200. The 2:1 ratio is what
        // the size check in publishes() relies on.
        QImage image(width, width / 2, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // The name is fixed, so a second call overwrites the first picture; two pickers of
        // different widths cannot be used side by side.
        const QString path = m_files.filePath(QStringLiteral("photo.png"));
        image.save(path);
        return [path](QWidget *, ui::ImageSource) { return std::optional(path); };
    }

    // The page of match 12 over the match's page, its overview shown.
    static MatchMediaScreen *open(ScreenFixture &f, int width = 900)
    {
        // Sign-in and the overview route come before start(), since the page asks for its overview
        // as soon as it opens.
        f.signIn(member);
        f.server.setRoute("GET", kOverview, ScriptedResponse::json(200, kOverviewJson));
        // The plain label page at /matches/12 lies beneath the media page, which gives
        // uploadOutlivesItsPage() somewhere to pop back to.
        QList<ScreenRoute> routes = mediaRoutes();
        routes.append(labelRoutes({QStringLiteral("/matches/12")}));
        f.start(routes, kPage, QStringLiteral("/matches/12"), width);
        MatchMediaScreen *screen = nullptr;
        // The page is looked up again on each poll because it may not exist at first. On a timeout
        // the result is null: QVERIFY cannot be used here, as it returns without a value, so
        // callers have to check the pointer themselves.
        const bool shown = QTest::qWaitFor([&] {
            screen = f.page<MatchMediaScreen>();
            return screen && screen->body()->face() == ui::AsyncView::Face::Data;
        });
        return shown ? screen : nullptr;
    }

    // Opens the page and picks a picture wider than the 1920 pixel limit, so that the scaling
    // takes part. The picture is prepared asynchronously, hence the wait for pickedPhoto(); null
    // means that either the page or the picture did not arrive.
    MatchMediaScreen *openWithPhoto(ScreenFixture &f)
    {
        MatchMediaScreen *screen = open(f);
        if (!screen)
            return nullptr;
        screen->setPicker(picker(2400));
        screen->pick();
        return QTest::qWaitFor([&] { return screen->pickedPhoto().has_value(); }) ? screen : nullptr;
    }

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Runs before every test and every data row, so the dark theme set by rendersInBothThemes()
    // does not carry over into the next one.
    void init() { ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate); }

    void eventChoices_data()
    {
        QTest::addColumn<QList<GameEvent>>("events");
        QTest::addColumn<QList<PhotoEventChoice>>("choices");
        // An event of the match itself, with id_equipe 0: it must not be offered as a choice.
        const GameEvent start = gameEvent(R"({"id": 1, "id_match": 12, "id_equipe": 0, "id_utilisateur": 0,)"
                                          R"( "jeu": "Début de match", "temps": "00:00"})");
        const GameEvent goal = gameEvent(R"({"id": 2, "id_match": 12, "id_equipe": 10, "id_utilisateur": 3,)"
                                         R"( "jeu": "Buts Marqués", "temps": "12:30",)"
                                         R"( "player": {"id": 3, "nom": "Bamba", "prenoms": "Moussa"}})");
        // A null first name must leave no stray space: the label reads "de Koné".
        const GameEvent cancelled = gameEvent(R"({"id": 3, "id_match": 12, "id_equipe": 20, "id_utilisateur": 4,)"
                                              R"( "jeu": "Cartons Jaunes", "temps": "40:10", "statut": 0,)"
                                              R"( "player": {"id": 4, "nom": "Koné", "prenoms": null}})");
        // It has a team but no player, so it stays in the list and its label ends in "de " with
        // the trailing space, which the exact comparison includes.
        const GameEvent corner = gameEvent(R"({"id": 4, "id_match": 12, "id_equipe": 20, "id_utilisateur": 0,)"
                                           R"( "jeu": "Corners", "temps": "51:00"})");
        QTest::newRow("none") << QList<GameEvent>{} << QList<PhotoEventChoice>{};
        QTest::newRow("match level only") << QList<GameEvent>{start} << QList<PhotoEventChoice>{};
        // The input runs 00:00, 12:30, 40:10, 51:00; the start drops out and the rest is reversed,
        // giving ids 4, 3, 2.
        QTest::newRow("latest first, cancelled kept, no player")
            << QList<GameEvent>{start, goal, cancelled, corner}
            << QList<PhotoEventChoice>{{4, u"51:00' : Corners de "_qs},
                                       {3, u"40:10' : Cartons Jaunes de Koné"_qs},
                                       {2, u"12:30' : Buts Marqués de Moussa Bamba"_qs}};
    }

    void eventChoices()
    {
        QFETCH(QList<GameEvent>, events);
        QFETCH(QList<PhotoEventChoice>, choices);
        QCOMPARE(photoEventChoices(events), choices);
    }

    // The header, the team events latest first with nothing chosen, the empty picture zone
    // focused, the match's photos below.
    void showsTheOverview()
    {
        ScreenFixture f;
        MatchMediaScreen *screen = open(f);
        QVERIFY(screen);
        QCOMPARE(screen->title(), u"Médiater ce match"_qs);
        QStringList texts;
        // Texts are gathered from the visible labels, so the checks below do not depend on which
        // widget shows which text.
        for (const QLabel *label : shown<QLabel>(*screen))
            texts.append(label->text());
        QVERIFY2(texts.contains(u"ES Plateau VS AS Lagunes"_qs), qPrintable(texts.join(u'|')));
        // Built from date_debut 2025-01-06 and heure_debut 14:30:00; the seconds are dropped.
        QVERIFY(texts.contains(u"lun. 6 janv. 2025 à 14:30"_qs));
        QVERIFY(texts.contains(u"JPG ou PNG, pas plus de 5 Mo"_qs));
        QVERIFY(texts.contains(u"Photos du match"_qs));
        ui::DropDown *choice = screen->eventChoice();
        // The overview has three events, but its start of match is not offered, which leaves two.
        QCOMPARE(choice->count(), 2);
        QCOMPARE(comboText(choice, 0), u"40:10' : Cartons Jaunes de Awa Koné"_qs);
        QCOMPARE(comboText(choice, 1), u"12:30' : Buts Marqués de Moussa Bamba"_qs);
        // -1 is the combo box's index for no selection, so a photo is tied to an event only when
        // the user picks one.
        QCOMPARE(choice->currentIndex(), -1);
        QVERIFY(!screen->pictureZone()->showsPicture());
        QTRY_VERIFY(screen->pictureZone()->hasFocus());
        // The hint shows in the focused selector.
        choice->comboBox()->setFocus();
        QTRY_COMPARE(choice->comboBox()->placeholderText(), u"Choisissez l'évènement"_qs);
        QCOMPARE(screen->gallery()->items().size(), 1);
        QVERIFY(!screen->gallery()->addButton());
        QCOMPARE(screen->submitButton()->text(), u"Valider"_qs);
    }

    void overviewFailureShowsTheErrorPanel()
    {
        ScreenFixture f;
        f.signIn(member);
        // Answers are served in order: the opening gets the 500, the retry gets the overview.
        f.server.setRouteSequence("GET", kOverview,
                                  {ScriptedResponse::json(500, R"({"message": "Serveur indisponible"})"),
                                   ScriptedResponse::json(200, kOverviewJson)});
        QList<ScreenRoute> routes = mediaRoutes();
        // open() is not used here because it waits for the data face, which this page does not
        // reach before the retry.
        f.start(routes, kPage);
        QTRY_VERIFY(f.page<MatchMediaScreen>());
        MatchMediaScreen *screen = f.page<MatchMediaScreen>();
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Error);
        QAbstractButton *retry = buttonReading(*screen, u"Réessayer"_qs);
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        QCOMPARE(screen->eventChoice()->count(), 2);
    }

    void noPhotoSendsNothing()
    {
        ScreenFixture f;
        MatchMediaScreen *screen = open(f);
        QVERIFY(screen);
        // Entered before the click so that the last check can show that a refused submission keeps
        // the text.
        screen->commentField()->setText(u"Beau match"_qs);
        // The button stays enabled without a photo; the missing picture is reported on the click,
        // and the message is there at once, without a wait.
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QCOMPARE(snackText(screen), u"Choisissez une photo."_qs);
        QVERIFY(ui::SnackBarHost::of(screen)->current()->isError());
        QCOMPARE(f.server.requestsTo(kUpload).size(), 0);
        QCOMPARE(screen->commentField()->text(), u"Beau match"_qs);
    }

    // The picture is scaled to 1920 pixels; the comment trimmed; a blank comment and no event
    // leave their parts out. After the upload the form is empty again, the overview reloaded
    // and the page still open.
    void publishes_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<int>("eventIndex");
        // An empty optional means that the part must be absent from the body, which differs from a
        // part with an empty value.
        QTest::addColumn<std::optional<QByteArray>>("commentPart");
        QTest::addColumn<std::optional<QByteArray>>("eventPart");
        // The index is a row of the selector and the part is an event id. Rows run latest first,
        // so row 1 is the 12:30 goal, whose id is 2.
        QTest::newRow("comment and event")
            << u"  Beau geste \n"_qs << 1 << std::optional<QByteArray>("Beau geste") << std::optional<QByteArray>("2");
        QTest::newRow("blank comment, no event")
            << u"  \n "_qs << -1 << std::optional<QByteArray>() << std::optional<QByteArray>();
    }

    void publishes()
    {
        QFETCH(QString, comment);
        QFETCH(int, eventIndex);
        QFETCH(std::optional<QByteArray>, commentPart);
        QFETCH(std::optional<QByteArray>, eventPart);
        ScreenFixture f;
        f.server.setRoute("POST", kUpload, ScriptedResponse::json(201, kPublished));
        MatchMediaScreen *screen = openWithPhoto(f);
        QVERIFY(screen);
        // 2400 x 1200 is scaled by 0.8 to 1920 x 960, keeping the ratio.
        QCOMPARE(screen->pickedPhoto()->size(), QSize(1920, 960));
        QVERIFY(screen->pictureZone()->showsPicture());
        screen->eventChoice()->setCurrentIndex(eventIndex);
        screen->commentField()->setText(comment);

        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        // Checked without waiting: the label and the disabled state must be set within the click
        // itself, so that a second click cannot start another upload.
        QCOMPARE(screen->submitButton()->text(), u"Envoi…"_qs);
        QVERIFY(!screen->submitButton()->isEnabled());
        QTRY_COMPARE(snackText(screen), u"Photo publiée avec succès."_qs);
        QVERIFY(!ui::SnackBarHost::of(screen)->current()->isError());

        const QList<RecordedRequest> uploads = f.server.requestsTo(kUpload);
        QCOMPARE(uploads.size(), 1);
        const QByteArray body = uploads.first().body;
        QVERIFY(body.contains("name=\"fichier\""));
        QCOMPARE(part(body, "type"), std::optional<QByteArray>("photo"));
        QCOMPARE(part(body, "tables"), std::optional<QByteArray>("matchs"));
        QCOMPARE(part(body, "id_entre"), std::optional<QByteArray>("12"));
        // Compares optionals, so the row without an event passes only if the part is missing
        // altogether.
        QCOMPARE(part(body, "id_evenement"), eventPart);
        QCOMPARE(part(body, "commentaire"), commentPart);

        // A successful upload clears photo, event and comment together, so the next photo starts
        // without leftovers from this one.
        QVERIFY(!screen->pickedPhoto());
        QVERIFY(!screen->pictureZone()->showsPicture());
        QCOMPARE(screen->eventChoice()->currentIndex(), -1);
        QCOMPARE(screen->commentField()->text(), QString());
        QCOMPARE(screen->submitButton()->text(), u"Valider"_qs);
        QVERIFY(screen->submitButton()->isEnabled());
        // The opening made the first request and the upload causes the second. The reload may
        // reach the server after the message shows, hence the wait.
        QTRY_COMPARE(f.server.requestsTo(kOverview).size(), 2);
        QCOMPARE(f.router->location(), kPage);
    }

    // A refused upload shows the server's message, an answer the client cannot read the
    // generic one; the form keeps what was entered.
    void failedUploadKeepsTheForm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 422 << QByteArray(R"({"message": "Le fichier est trop volumineux."})")
                                 << u"Le fichier est trop volumineux."_qs;
        // The status reports success, but "commentaire" is a number where text is expected, so
        // decoding fails and the page treats the upload as failed.
        QTest::newRow("unreadable photo")
            << 201 << QByteArray(R"({"id": 30, "commentaire": 5})") << u"Une erreur est survenue."_qs;
    }

    void failedUploadKeepsTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        ScreenFixture f;
        f.server.setRoute("POST", kUpload, ScriptedResponse::json(status, answer));
        MatchMediaScreen *screen = openWithPhoto(f);
        QVERIFY(screen);
        screen->eventChoice()->setCurrentIndex(0);
        screen->commentField()->setText(u"Beau geste"_qs);
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(screen), message);
        QVERIFY(ui::SnackBarHost::of(screen)->current()->isError());
        // Waits separately from the message, since the button need not be enabled again at the
        // moment the message appears.
        QTRY_VERIFY(screen->submitButton()->isEnabled());
        QVERIFY(screen->pickedPhoto());
        // The selector's value is the event id as a qint64, not the row: row 0 is the 40:10 card
        // with id 3.
        QCOMPARE(screen->eventChoice()->currentValue(), QVariant(qint64(3)));
        QCOMPARE(screen->commentField()->text(), u"Beau geste"_qs);
        QCOMPARE(screen->submitButton()->text(), u"Valider"_qs);
        // Still only the opening request: a failed upload must not reload the overview.
        QCOMPARE(f.server.requestsTo(kOverview).size(), 1);
    }

    // "Galerie" and "Prendre une photo" share the row at equal widths and ask the picker for
    // their own source; either picture is shown in the zone.
    void sourceButtons()
    {
        ScreenFixture f;
        MatchMediaScreen *screen = open(f, 600);
        QVERIFY(screen);
        QCOMPARE(screen->cameraButton()->text(), u"Prendre une photo"_qs);
        QCOMPARE(screen->galleryButton()->width(), screen->cameraButton()->width());
        QCOMPARE(screen->galleryButton()->y(), screen->cameraButton()->y());
        const ui::ImagePicker photo = picker(800);
        QList<ui::ImageSource> asked;
        // Records the requested source, then delegates to the generated picture, since that picker
        // ignores which source it is asked for.
        screen->setPicker([&](QWidget *parent, ui::ImageSource source) {
            asked.append(source);
            return photo(parent, source);
        });
        QTest::mouseClick(screen->cameraButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->pictureZone()->showsPicture());
        QTest::mouseClick(screen->galleryButton(), Qt::LeftButton);
        // The zone already shows the camera picture, so showsPicture() could not tell when the
        // second pick is done; the end of the preparation can.
        QTRY_VERIFY(!screen->isPreparingPhoto());
        QCOMPARE(asked, QList({ui::ImageSource::Camera, ui::ImageSource::Gallery}));
    }

    // A file that is no picture, or a picker that fails, shows the same message; a cancelled
    // pick changes nothing.
    void pickerFailure_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("not a picture") << u"text"_qs;
        QTest::newRow("picker fails") << u"throws"_qs;
        QTest::newRow("no camera") << u"no camera"_qs;
        QTest::newRow("cancelled") << u"cancel"_qs;
    }

    void pickerFailure()
    {
        QFETCH(QString, outcome);
        ScreenFixture f;
        MatchMediaScreen *screen = open(f);
        QVERIFY(screen);
        // The name ends in .png but the content is plain text, so the failure has to come from
        // decoding and not from the extension.
        const QString text = m_files.filePath(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("pas une image");
        file.close();
        // The return type is spelled out because the branches return std::nullopt and a QString,
        // from which no common type can be deduced.
        screen->setPicker([outcome, text](QWidget *, ui::ImageSource) -> std::optional<QString> {
            if (outcome == u"throws")
                throw std::runtime_error("no access");
            if (outcome == u"no camera")
                throw ui::CameraUnavailable();
            if (outcome == u"cancel")
                return std::nullopt;
            return text;
        });
        // Only the "no camera" row goes through the camera button; the others use the gallery
        // button.
        QTest::mouseClick(outcome == u"no camera" ? screen->cameraButton() : screen->galleryButton(), Qt::LeftButton);
        // The cancelled row has no message to wait for, so the end of the preparation is the
        // signal shared by all rows.
        QTRY_VERIFY(!screen->isPreparingPhoto());
        if (outcome == u"cancel") {
            QCOMPARE(snackText(screen), QString());
        } else {
            QTRY_COMPARE(snackText(screen), u"Impossible d'accéder à la photo."_qs);
            QVERIFY(ui::SnackBarHost::of(screen)->current()->isError());
        }
        QVERIFY(!screen->pickedPhoto());
        QVERIFY(!screen->pictureZone()->showsPicture());
    }

    // The page closed while its upload runs: the upload finishes and reloads the overview.
    void uploadOutlivesItsPage()
    {
        ScreenFixture f;
        f.server.setRoute("POST", kUpload, ScriptedResponse::json(201, kPublished));
        // QPointer turns null when the page is destroyed, which makes the later !screen check a
        // test of the deletion itself.
        QPointer<MatchMediaScreen> screen = openWithPhoto(f);
        QVERIFY(screen);
        // What stays of the match once the page is gone: a view of its overview.
        ProviderSubscription<AsyncValue<MatchOverview>> overview =
            f.container.listen(matchOverviewProvider(12), [](const AsyncValue<MatchOverview> &) {});
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        // Confirms that the upload is still running when the page is popped; otherwise the test
        // would only cover a finished one.
        QVERIFY(screen->isUploading());
        QVERIFY(f.router->pop());
        QTRY_VERIFY(!screen);
        QTRY_COMPARE(f.server.requestsTo(kUpload).size(), 1);
        // The second request can only come from the finished upload, as the page that started it
        // is already gone.
        QTRY_COMPARE(f.server.requestsTo(kOverview).size(), 2);
        QCOMPARE(f.router->location(), u"/matches/12"_qs);
    }

    void rendersInBothThemes_data() { test::addThemeWidthRows(); }

    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        ScreenFixture f;
        MatchMediaScreen *screen = open(f, width);
        QVERIFY(screen);
        // The gallery may fill after the page's data face appears; waiting for its records gets
        // their texts measured too.
        QTRY_VERIFY(screen->gallery()->list()->hasRecords());
        QCoreApplication::processEvents();
        const QString scene = QStringLiteral("media-page-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QList<TextContrast> measures = measureTexts(scene, &f.window);
        // Without any measured text the failure list would be empty as well, and the contrast
        // check would pass without testing anything.
        QVERIFY(!measures.isEmpty());
        const QStringList failures = contrastFailures(measures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        // Pictures are written only when KELZA_SHOTS_DIR is set, under names such as
        // media-page-900-dark.png. The window is made 1400 high after the measuring, so the
        // contrast results do not depend on this variable.
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            f.window.resize(width, 1400);
            QCoreApplication::processEvents();
            QVERIFY(render(&f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
        }
    }
};

// The .moc include that follows is required because a Q_OBJECT class is defined in this source
// file and not in a header.
KELZA_TEST_MAIN(TestMatchMediaScreen)
#include "tst_match_media_screen.moc"
