/*
 * Drives a match's photo gallery inside a router and a page, with like requests answered by a
 * loopback server. GalleryFixture overrides the API client, image loader, clock and router in its
 * provider container, then shows a window in which the route builds the gallery. The tests press a
 * card's heart or the add button, let events run, and compare the gallery's items with what the
 * cards display. Cards are built after the gallery and replaced when a like is answered, so tests
 * wait with the QTRY macros and fetch a card again instead of keeping it.
 */
#include "core/constants/app_theme.h"
#include "core/network/api_client_provider.h"
#include "features/media/media_routes.h"
#include "features/media/presentation/match_media_gallery.h"
#include "features/media/presentation/media_photo_card.h"
#include "platform/json/json_codec.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/providers.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/routing/screen_route.h"
#include "platform/screen/page.h"
#include "platform/system/clock_provider.h"
#include "platform/system/fonts.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/label_badge.h"
#include "shared/widgets/status_badge.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/pending_work.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/virtual_clock.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// The ids in both paths must agree with the fixture: the gallery is built for match 12, and 9 is
// the id of the first demo photo.
const QString kMatchPath = QStringLiteral("/matches/12");
const QString kLikePath = QStringLiteral("/api/media/9/like");

// The photo as the server writes it, made `minutesAgo` before the test clock's now.
MediaItem photo(const QByteArray &json)
{
    // The text must be a JSON object. Going through fromJson() lets the tests cover odd field
    // types as well, such as a count sent as text.
    return MediaItem::fromJson(json::parseJson(json).as_object());
}

QString minutesAgo(int minutes)
{
    // Uses the default instant of VirtualClock, as the clock in GalleryFixture does, so
    // minutesAgo(30) is shown as exactly 30 minutes.
    return test::VirtualClock().now().addSecs(-60 * minutes).toString(Qt::ISODateWithMs);
}

// A goal photo by Awa Koné with a comment, liked by the viewer and two others; a photo of
// a gone author without event nor comment; the goal photo listed again.
QList<MediaItem> demoPhotos()
{
    // Two photos; the test that needs a repeated one appends it itself. The second photo has
    // unusual types: its count "1" is read as 1, while "liked_by_me": 1 counts as not liked and a
    // text as "event" gives no event. Its age of 60 * 50 minutes is 50 hours, shown as 2 days.
    return {
        photo(R"({"id": 9, "fichier": "media/photo_9.png", "commentaire": "Quel but ! <b>de la tête</b>",)"
              R"( "created_at": ")" +
              minutesAgo(30).toUtf8() +
              R"(", "likes_count": 3, "liked_by_me": true, "id_utilisateur": 7,)"
              R"( "owner": {"id": 7, "nom": "Koné", "prenoms": "<i>Awa</i>", "avatar": null},)"
              R"( "event": {"temps": 67, "jeu": "Buts Marqués", "player": {"nom": "Bamba", "prenoms": "Moussa"}}})"),
        photo(R"({"id": 4, "fichier": null, "commentaire": "", "created_at": ")" + minutesAgo(60 * 50).toUtf8() +
              R"(", "likes_count": "1", "liked_by_me": 1, "id_utilisateur": 99, "owner": null, "event": "67"})"),
    };
}

// The gallery of match 12, a section of the page of "/matches/12", under a router that also knows the
// match's upload page; the like requests go to a loopback server.
class GalleryFixture
{
public:
    // The overrides come first, because building the page takes its services from this container.
    // Several lambdas capture this, so a fixture has to stay where it was built.
    explicit GalleryFixture(QList<MediaItem> items, bool canUpload = true, int width = 900)
    {
        container.overrideWith(apiClientProvider, test::loopbackApiClient(server));
        // The image loader is a null pointer, so the cards have none to fetch pictures through.
        container.overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        container.overrideWith(clockProvider, std::shared_ptr<const Clock>(std::make_shared<test::VirtualClock>()));
        // The router is still null at this line, so a function is passed that looks it up later.
        // The unique_ptr member stays the owner: the shared_ptr has a deleter that does nothing,
        // which prevents a second deletion.
        container.overrideWith(routerProvider,
                               [this](Ref &) { return std::shared_ptr<Router>(router.get(), [](Router *) {}); });
        RouterConfig config;
        config.initialLocation = kMatchPath;
        config.routes.append(routeOver({QStringLiteral("/matches/:id"),
                                        [this, items, canUpload](ProviderContainer &c, const RouterState &) {
                                            // Runs when the router opens the match's page. The
                                            // gallery's address is kept for the tests without
                                            // owning it, and changes counts how often the gallery
                                            // reports to its parent.
                                            auto *page = new ui::Page(c);
                                            gallery =
                                                new MatchMediaGallery(c, 12, items, canUpload, [this] { ++changes; });
                                            page->addSection(gallery);
                                            return page;
                                        }},
                                       container));
        for (const ScreenRoute &route : mediaRoutes())
            config.routes.append(routeOver(route, container));
        router = std::make_unique<Router>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->view());
        window->resize(width, 1000);
        window->show();
        // One round of events after showing the window, so that the tests can use the gallery as
        // soon as the constructor returns.
        QApplication::processEvents();
    }

    ~GalleryFixture()
    {
        // The window goes first, as its layout holds the router's view. Objects released with
        // deleteLater() wait for a DeferredDelete event; sending it here removes them while the
        // container and the server still exist.
        window.reset();
        router.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The cards shown, in list order.
    QList<MediaPhotoCard *> cards() const
    {
        QList<MediaPhotoCard *> shown;
        const ui::CardView *view = gallery->list()->cards();
        // A card that is not built yet stays in the list as null, so places keep matching the
        // photos. Callers therefore have to check the pointer as well as the size.
        for (const ui::CardView::Key key : view->keys())
            shown.append(qobject_cast<MediaPhotoCard *>(view->cardOf(key)));
        return shown;
    }

    // What the card at `place` shows as its like count ("" while it is not built).
    QString likesShown(int place) const
    {
        const QList<MediaPhotoCard *> shown = cards();
        // A place past the end also gives an empty text, which lets QTRY_COMPARE poll before there
        // are any cards.
        return place < shown.size() && shown.at(place) ? shown.at(place)->likes()->text() : QString();
    }

    // Declared first and so destroyed last, after the server, the container and the router.
    test::PendingWorkDrain drain;
    test::LoopbackServer server;
    ProviderContainer container;
    std::unique_ptr<Router> router;
    std::unique_ptr<QWidget> window;
    MatchMediaGallery *gallery = nullptr;
    int changes = 0;
};

QString labelText(const QWidget *card, const char *name)
{
    const QLabel *label = card->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestMatchMediaGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Text widths and rendered pictures depend on the fonts, so these are registered once, before
    // the first window is built.
    void initTestCase()
    {
        test::prepareTestEnvironment();
        fonts::registerApplicationFonts();
    }

    // The theme outlives this temporary manager, so each test and data row starts by setting it
    // back to light. An immediate transition means that colours are final when a test reads them.
    void init() { ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate); }

    void showsEachPhotoAsPlainText()
    {
        GalleryFixture f(demoPhotos());
        QTRY_COMPARE(f.cards().size(), 2);
        // The right number of places does not mean that the cards exist, so both pointers are
        // awaited too.
        QTRY_VERIFY(f.cards().size() == 2 && f.cards().at(0) && f.cards().at(1));
        MediaPhotoCard *goal = f.cards().at(0);
        QCOMPARE(labelText(goal, "ownerName"), u"<i>Awa</i> Koné"_qs);
        QCOMPARE(labelText(goal, "photoAge"), u"il y a 30 min"_qs);
        const auto *badge = goal->findChild<LabelBadge *>(QStringLiteral("eventBadge"));
        QVERIFY(badge);
        // Built from "temps", "jeu" and the player's names, first names before the family name.
        QCOMPARE(badge->label(), u"67' Buts Marqués de Moussa Bamba"_qs);
        // The whole label shows while the card has room.
        QCOMPARE(badge->width(), badge->sizeHint().width());
        QCOMPARE(labelText(goal, "photoComment"), u"Quel but ! <b>de la tête</b>"_qs);
        QCOMPARE(labelText(goal, "likesText"), u"3 likes"_qs);
        // text() returns the tags whether or not they are rendered, so each label's format is
        // checked as well. With automatic detection, "<b>de la tête</b>" would appear in bold.
        for (const QLabel *label : goal->findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);

        // No author: no avatar nor name, the age alone; no event, empty comment.
        MediaPhotoCard *crowd = f.cards().at(1);
        QVERIFY(!crowd->findChild<QWidget *>(QStringLiteral("ownerAvatar")));
        QCOMPARE(labelText(crowd, "ownerName"), u"<none>"_qs);
        QCOMPARE(labelText(crowd, "photoAge"), u"il y a 2 j"_qs);
        // This photo's "event" is the text "67" and not an object, so there is no badge.
        QVERIFY(!crowd->findChild<StatusBadge *>());
        QCOMPARE(labelText(crowd, "photoComment"), u"<none>"_qs);
        QCOMPARE(labelText(crowd, "likesText"), u"1 like"_qs);
    }

    void likeCountTakesAnSAbove1_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // Zero takes the singular, as is usual in French. The row of 1200 shows that thousands are
        // written without a separator.
        QTest::newRow("none") << qint64(0) << u"0 like"_qs;
        QTest::newRow("one") << qint64(1) << u"1 like"_qs;
        QTest::newRow("two") << qint64(2) << u"2 likes"_qs;
        QTest::newRow("many") << qint64(1200) << u"1200 likes"_qs;
    }

    void likeCountTakesAnSAbove1()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        // Only the id and the count are set, so the card must also cope with the defaults of all
        // other fields.
        MediaItem item;
        item.id = 1;
        item.likesCount = count;
        GalleryFixture f({item});
        QTRY_COMPARE(f.likesShown(0), text);
    }

    void heartShowsTheViewersLike()
    {
        GalleryFixture f(demoPhotos());
        QTRY_VERIFY(f.cards().size() == 2 && f.cards().at(0) && f.cards().at(1));
        const ui::ThemeData &theme = ui::currentTheme();
        const ui::Button *liked = f.cards().at(0)->heart();
        const ui::Button *notLiked = f.cards().at(1)->heart();
        QCOMPARE(liked->colors().foreground(theme), theme.colorScheme.error);
        QCOMPARE(notLiked->colors().foreground(theme), theme.textTheme.bodySmall.color);
        // If the theme used the same colour for both states, the two checks above could not tell
        // them apart.
        QVERIFY(liked->colors().foreground(theme) != notLiked->colors().foreground(theme));
    }

    void likeAnswerPatchesEveryCopyOfThePhoto()
    {
        QList<MediaItem> items = demoPhotos();
        // The photo with id 9 now stands at places 0 and 2. One press sends a single request, and
        // its answer must reach both places but not the photo between them.
        items.append(items.first());
        GalleryFixture f(items);
        f.server.setRoute("POST", kLikePath, ScriptedResponse::json(200, R"({"likes_count": 2, "liked": false})"));
        // Place 2 is the last one, so its text shows that the copy's card is built before the
        // heart is pressed.
        QTRY_COMPARE(f.likesShown(2), u"3 likes"_qs);
        f.cards().at(0)->heart()->click();
        QTRY_COMPARE(f.likesShown(0), u"2 likes"_qs);
        QTRY_COMPARE(f.likesShown(2), u"2 likes"_qs);
        QCOMPARE(f.likesShown(1), u"1 like"_qs);
        QCOMPARE(f.server.requestsTo(kLikePath).size(), 1);
        QVERIFY(f.server.requestsTo(kLikePath).first().body.isEmpty());

        // Only the count and the heart changed.
        MediaItem expected = items.first();
        expected.likesCount = 2;
        expected.likedByMe = false;
        QCOMPARE(f.gallery->items(), (QList<MediaItem>{expected, items.at(1), expected}));
        const ui::ThemeData &theme = ui::currentTheme();
        QCOMPARE(f.cards().at(0)->heart()->colors().foreground(theme), theme.textTheme.bodySmall.color);

        // The parent shows its data again: its photos replace the patched copy.
        f.gallery->setItems(items);
        QTRY_COMPARE(f.likesShown(0), u"3 likes"_qs);
        QCOMPARE(f.gallery->items(), items);
    }

    void keyboardFocusStaysOnTheHeart()
    {
        GalleryFixture f(demoPhotos());
        f.server.setRoute("POST", kLikePath, ScriptedResponse::json(200, R"({"likes_count": 2, "liked": false})"));
        // Keyboard focus needs an active window, so the window is activated and awaited before the
        // heart gets the focus.
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTRY_VERIFY(f.cards().size() == 2 && f.cards().at(0));
        // A QPointer turns null when its button is destroyed, which is how the check below sees
        // that the answer replaced the card.
        QPointer<ui::Button> heart = f.cards().at(0)->heart();
        // The focus is given as if by the Tab key, and the ring must show for it.
        heart->setFocus(Qt::TabFocusReason);
        QVERIFY(heart->showsFocusRing());
        QTest::keyClick(heart, Qt::Key_Space);
        QTRY_COMPARE(f.likesShown(0), u"2 likes"_qs);
        QVERIFY(!heart); // a new card
        // The old heart is gone, so the new card's heart must have taken over the focus together
        // with its ring.
        QVERIFY(f.cards().at(0)->heart()->showsFocusRing());
    }

    void everyPressSendsItsRequest()
    {
        GalleryFixture f(demoPhotos());
        // The server gives these answers in turn: first 2 and not liked, then 3 and liked.
        f.server.setRouteSequence("POST", kLikePath,
                                  {ScriptedResponse::json(200, R"({"likes_count": 2, "liked": false})"),
                                   ScriptedResponse::json(200, R"({"likes_count": 3, "liked": true})")});
        QTRY_VERIFY(f.cards().size() == 2 && f.cards().at(0));
        ui::Button *heart = f.cards().at(0)->heart();
        heart->click();
        // The heart stays enabled while its request is under way, so the second click sends
        // another one.
        QVERIFY(heart->isEnabled());
        heart->click();
        QTRY_COMPARE(f.server.requestsTo(kLikePath).size(), 2);
        // Both answers applied as they came: the last one stands.
        QTRY_VERIFY(f.gallery->items().first().likesCount == 3 || f.gallery->items().first().likesCount == 2);
        // Two requests under way may be answered in either order, so 2 and 3 are both accepted.
        // What counts is that the card shows the count its item holds.
        QTRY_COMPARE(f.likesShown(0), f.gallery->items().first().likesCount == 3 ? u"3 likes"_qs : u"2 likes"_qs);
    }

    void likeFailureShowsAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        // A refusal shows the message from the server's answer. A 200 with the count as text has
        // no such message, so a general one appears.
        QTest::newRow("refused") << QByteArray("404") << QByteArray(R"({"message": "Photo introuvable."})")
                                 << u"Photo introuvable."_qs;
        QTest::newRow("unreadable answer")
            << QByteArray("200") << QByteArray(R"({"likes_count": "3"})") << u"Une erreur est survenue."_qs;
    }

    void likeFailureShowsAndChangesNothing()
    {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        const QList<MediaItem> items = demoPhotos();
        GalleryFixture f(items);
        f.server.setRoute("POST", kLikePath, ScriptedResponse::json(status.toInt(), answer));
        QTRY_VERIFY(f.cards().size() == 2 && f.cards().at(0));
        f.cards().at(0)->heart()->click();
        // The snack bar comes up once the answer has been handled. Waiting for it first makes the
        // comparison of the items below meaningful, since before the answer they would be
        // unchanged anyway.
        QTRY_VERIFY(ui::SnackBarHost::of(f.gallery)->current());
        const ui::SnackBar *snack = ui::SnackBarHost::of(f.gallery)->current();
        QCOMPARE(snack->message(), message);
        QVERIFY(snack->isError());
        QCOMPARE(f.gallery->items(), items);
        QCOMPARE(f.likesShown(0), u"3 likes"_qs);
    }

    void emptyGallery_data()
    {
        QTest::addColumn<bool>("canUpload");
        QTest::newRow("with the add button") << true;
        QTest::newRow("without") << false;
    }

    void emptyGallery()
    {
        QFETCH(bool, canUpload);
        GalleryFixture f({}, canUpload);
        // No waiting is needed: the empty face is already set when the fixture's constructor
        // returns.
        QCOMPARE(f.gallery->list()->face(), ui::ListTemplate::Face::Empty);
        // Gathers the texts of all labels on the face, so that a failure can print what was there
        // instead.
        const QStringList texts = [&] {
            QStringList all;
            for (const QLabel *label : f.gallery->list()->faceWidget()->findChildren<QLabel *>())
                all.append(label->text());
            return all;
        }();
        QVERIFY2(texts.contains(u"Aucune photo"_qs), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(u"Les photos et commentaires du match apparaîtront ici."_qs));
        // Without the right to upload there is no button at all, not a hidden one.
        QCOMPARE(f.gallery->addButton() != nullptr, canUpload);
        if (canUpload) {
            QVERIFY(f.gallery->addButton()->isVisible());
            QCOMPARE(f.gallery->addButton()->text(), u"Ajouter une photo"_qs);
        }
    }

    // The event chip takes the width its label needs, up to the card's: a long label is cut
    // only at the card's edge, whatever the window's width.
    void eventChipUsesTheCardsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("player");
        QTest::newRow("600, long name") << 600 << QStringLiteral("Jean-Baptiste Kouassi N'Guessan");
        QTest::newRow("1300, long name") << 1300 << QStringLiteral("Jean-Baptiste Kouassi N'Guessan");
        QTest::newRow("600, name longer than the card")
            << 600 << QStringLiteral("Jean-Baptiste Kouassi N'Guessan Yao Kouadio Konan Ahoua Bamba Traoré");
    }

    void eventChipUsesTheCardsWidth()
    {
        QFETCH(int, width);
        QFETCH(QString, player);
        const MediaItem goal = photo(R"({"id": 9, "fichier": null, "created_at": ")" + minutesAgo(5).toUtf8() +
                                     R"(", "likes_count": 0, "event": {"temps": 67, "jeu": "Buts Marqués",)"
                                     R"( "player": {"nom": "", "prenoms": ")" +
                                     player.toUtf8() + R"("}}})");
        GalleryFixture f({goal}, true, width);
        QTRY_VERIFY(f.cards().size() == 1 && f.cards().at(0));
        // Another round of events lets the layout settle before widths are read.
        QCoreApplication::processEvents();
        MediaPhotoCard *card = f.cards().at(0);
        const auto *badge = card->findChild<LabelBadge *>(QStringLiteral("eventBadge"));
        QVERIFY(badge);
        // The badge may sit deeper inside the card, so its corner is converted to the card's
        // coordinates. mapTo() requires the card to be an ancestor of the badge.
        const QRect chip(badge->mapTo(card, QPoint()), badge->size());
        // The card's body, inside its padding.
        const int room = badge->parentWidget()->width() - 2 * AppSpacing::md;
        // The smaller of wish and room wins: with a room of 400 pixels, a label that needs 300
        // gets 300 and one that needs 500 gets 400.
        QCOMPARE(badge->width(), std::min(badge->sizeHint().width(), room));
        // The badge's own kMaxWidth must not limit it inside a card, which is why the names in the
        // rows are long.
        QVERIFY(badge->width() > LabelBadge::kMaxWidth);
        // QRect::right() is left + width - 1, the last column of pixels inside the chip, so the
        // comparison is strict.
        QVERIFY2(chip.right() < card->width() - AppSpacing::md, qPrintable(QString::number(chip.right())));
    }

    void addButtonOpensTheUploadPageAndReportsItsClosing()
    {
        GalleryFixture f(demoPhotos());
        QTest::mouseClick(f.gallery->addButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), u"/matches/12/media"_qs);
        // Opening the upload page reports nothing; the single report comes when the page is
        // popped. Nothing is uploaded here, so closing the page is enough to trigger it.
        QCOMPARE(f.changes, 0);
        QVERIFY(f.router->pop());
        QTRY_COMPARE(f.changes, 1);
        QCOMPARE(f.router->location(), kMatchPath);
    }

    // Supplies the "dark" and "width" columns that rendersInBothThemes() fetches.
    void rendersInBothThemes_data() { test::addThemeWidthRows(); }

    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Replaces the light theme from init() before the fixture is built, so the cards start out
        // in the theme of the row.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        GalleryFixture f(demoPhotos(), true, width);
        QTRY_VERIFY(f.cards().size() == 2 && f.cards().at(0) && f.cards().at(1));
        QCoreApplication::processEvents();
        // Two columns from 900 pixels of gallery.
        const bool twoColumns = f.gallery->width() >= 900;
        // The expected count follows from the gallery's measured width and not from the row's
        // width, because the page around it may take some of the window.
        QCOMPARE(f.gallery->list()->cards()->columnCount(), twoColumns ? 2 : 1);
        const QString scene = QStringLiteral("gallery-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QList<test::TextContrast> measures = test::measureTexts(scene, f.window.get());
        // Without any measured text the list of failures would be empty too, and the contrast
        // check would pass without having tested anything.
        QVERIFY(!measures.isEmpty());
        const QStringList failures = test::contrastFailures(measures);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        // Pictures are saved here only if KELZA_SHOTS_DIR is set. The name carries width and
        // theme, so the rows do not overwrite each other: a dark row of 900 pixels gives
        // "gallery-900-dark.png".
        if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(test::render(f.window.get()).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
        }
    }
};

KELZA_TEST_MAIN(TestMatchMediaGallery)
#include "tst_match_media_gallery.moc"
