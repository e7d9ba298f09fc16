/*
 * Checks a match's photo gallery from the page through to the server's store. One signed-in
 * session finds a match with photos, and the overview the server returns for it becomes the
 * expected content of the cards. The test then takes a like back and gives it again, comparing
 * label, gallery item and stored rows each time. Last, it opens the upload page and pops it, which
 * must reload the gallery once with the same photos.
 */
#include "client_session.h"
#include "match_photos_page.h"

#include "features/matches/application/matches_providers.h"
#include "features/media/presentation/match_media_gallery.h"
#include "features/media/presentation/media_photo_card.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_subscription.h"
#include "platform/routing/navigation.h"
#include "platform/screen/page.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// How many users like the photo, on the server.
qsizetype serverLikes(ClientSession &session, qint64 mediaId)
{
    // Counts the stored rows, one for each like, so the result doesn't depend on the `likes_count`
    // the page was given.
    const QList<QJsonObject> likes = session.server().store().all(QStringLiteral("media_likes"));
    return std::count_if(likes.cbegin(), likes.cend(), [mediaId](const QJsonObject &like) {
        return like.value(QStringLiteral("id_media")).toInteger() == mediaId;
    });
}

} // namespace

class TestMatchGallerySession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void photosAreShownLikedAndAdded()
    {
        ClientSession session;
        // The null loader is set before the sign-in and the page, so whatever they build finds it
        // already in place.
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        const qint64 matchId = matchWithPhotos(session);
        QVERIFY(matchId > 0);
        const QJsonArray served = session.serverGet(QStringLiteral("/matches/%1/overview").arg(matchId))
                                      .value(QStringLiteral("medias"))
                                      .toArray();
        // Pins the demo data: the steps below read the first photo without testing for an empty
        // list.
        QCOMPARE(served.size(), 3);

        auto *page = new PhotosPage(session.container(), matchId);
        Navigation(session.container()).openPage(page);
        MatchMediaGallery *gallery = page->gallery;
        // The loop below uses each card without a null check, so it must not start before they are
        // all built.
        QTRY_VERIFY_WITH_TIMEOUT(allBuilt(cardsOf(gallery), served.size()), networkTimeout);

        // The demo's photos in the server's order, each with its author, comment and likes.
        const QList<MediaPhotoCard *> cards = cardsOf(gallery);
        for (qsizetype i = 0; i < served.size(); ++i) {
            const QJsonObject photo = served.at(i).toObject();
            QCOMPARE(cards.at(i)->likes()->text(), likesText(photo.value(QStringLiteral("likes_count")).toInteger()));
            const QJsonObject owner = photo.value(QStringLiteral("owner")).toObject();
            const QLabel *name = cards.at(i)->findChild<QLabel *>(QStringLiteral("ownerName"));
            // A photo without an owner must have no name label at all, not an empty one.
            if (owner.isEmpty()) {
                QVERIFY(!name);
            } else {
                QVERIFY(name);
                QCOMPARE(name->text(),
                         owner.value(QStringLiteral("prenoms")).toString() + u' ' +
                             owner.value(QStringLiteral("nom")).toString());
            }
            const QLabel *comment = cards.at(i)->findChild<QLabel *>(QStringLiteral("photoComment"));
            // A missing label counts as an empty text, which is also what an absent `commentaire`
            // gives.
            QCOMPARE(comment ? comment->text() : QString(), photo.value(QStringLiteral("commentaire")).toString());
        }

        // The administrator takes back the like of the first photo, then gives it again.
        const qint64 firstId = served.at(0).toObject().value(QStringLiteral("id")).toInteger();
        const qint64 liked = served.at(0).toObject().value(QStringLiteral("likes_count")).toInteger();
        // The first click takes a like back only if the account already likes the photo.
        QVERIFY(served.at(0).toObject().value(QStringLiteral("liked_by_me")).toBool());
        cards.at(0)->heart()->click();
        // The cards are read again on each try and tested for null, as those taken before the
        // click may no longer be the ones shown.
        QTRY_VERIFY_WITH_TIMEOUT(
            cardsOf(gallery).at(0) && cardsOf(gallery).at(0)->likes()->text() == likesText(liked - 1), networkTimeout);
        // Compared once, without waiting: by the time the label shows the lower count, the row
        // must be gone from the store.
        QCOMPARE(serverLikes(session, firstId), liked - 1);
        QVERIFY(!gallery->items().at(0).likedByMe);
        cardsOf(gallery).at(0)->heart()->click();
        QTRY_VERIFY_WITH_TIMEOUT(cardsOf(gallery).at(0) && cardsOf(gallery).at(0)->likes()->text() == likesText(liked),
                                 networkTimeout);
        QCOMPARE(serverLikes(session, firstId), liked);
        QVERIFY(gallery->items().at(0).likedByMe);

        // The add button opens the match's upload page; closing it reloads the photos.
        QTest::mouseClick(gallery->addButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/matches/%1/media").arg(matchId), networkTimeout);
        // Opening the upload page must not reload by itself, so the one reload counted below comes
        // from closing it.
        QCOMPARE(page->reloads, 0);
        QVERIFY(Navigation(session.container()).pop());
        QTRY_COMPARE_WITH_TIMEOUT(page->reloads, 1, networkTimeout);
        // Nothing was uploaded, so the reload must bring back the same number of cards.
        QTRY_VERIFY_WITH_TIMEOUT(allBuilt(cardsOf(gallery), served.size()), networkTimeout);
        QCOMPARE(cardsOf(gallery).at(0)->likes()->text(), likesText(liked));
    }
};

KELZA_TEST_MAIN(TestMatchGallerySession)
#include "tst_match_gallery_session.moc"
