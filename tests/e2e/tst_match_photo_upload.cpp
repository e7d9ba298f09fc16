/*
 * Publishes a photo through the real upload page and follows it to the server and back to the
 * gallery. The test makes its own picture file, opens the upload page from the gallery's add
 * button, and hands the file over through a replaced picker. After the submit it checks the stored
 * row, then pops the page and waits for the gallery to reload with one more card. Counts taken
 * before the upload serve as the base for both checks.
 */
#include "client_session.h"
#include "match_photos_page.h"

#include "features/media/presentation/match_media_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString kComment = QStringLiteral("La tribune nord en fête");

// The upload page the router shows, or null.
MatchMediaScreen *shownUploadPage()
{
    // Searches all the application's widgets, hidden ones included, so it is called only once the
    // location shows that the upload page is open.
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *screen = qobject_cast<MatchMediaScreen *>(widget))
            return screen;
    return nullptr;
}

// A null card or one without a comment label counts as no match, so this can be polled while the
// cards are still being built.
bool showsComment(const MatchMediaGallery *gallery, const QString &comment)
{
    const QList<MediaPhotoCard *> cards = cardsOf(gallery);
    return std::any_of(cards.cbegin(), cards.cend(), [&comment](const MediaPhotoCard *card) {
        const QLabel *label = card ? card->findChild<QLabel *>(QStringLiteral("photoComment")) : nullptr;
        return label && label->text() == comment;
    });
}

} // namespace

class TestMatchPhotoUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The gallery's add button opens the upload page; a picture published there with a
    // comment and an event is on the server, and the gallery shows it once the page is closed.
    void publishedPhotoShowsInTheGallery()
    {
        // Declared before the session, so it is destroyed after it and the picture stays on disk
        // as long as the session lives.
        test::TemporaryFolder files;
        QImage picture(2400, 1600, QImage::Format_RGB32);
        // A new `QImage` of a given size has undefined pixels until it is filled.
        picture.fill(Qt::darkCyan);
        const QString path = files.filePath(QStringLiteral("tribune.png"));
        QVERIFY(picture.save(path));

        ClientSession session;
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        const qint64 matchId = matchWithPhotos(session);
        QVERIFY(matchId > 0);
        // Counts the photos of all matches, while `shownBefore` counts this match's only; the
        // upload must add one to each.
        const qsizetype photosBefore = session.server().store().all(QStringLiteral("media")).size();
        const qsizetype shownBefore = session.serverGet(QStringLiteral("/matches/%1/overview").arg(matchId))
                                          .value(QStringLiteral("medias"))
                                          .toArray()
                                          .size();

        auto *page = new PhotosPage(session.container(), matchId);
        Navigation(session.container()).openPage(page);
        MatchMediaGallery *gallery = page->gallery;
        QTRY_VERIFY_WITH_TIMEOUT(allBuilt(cardsOf(gallery), shownBefore), networkTimeout);

        QTest::mouseClick(gallery->addButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/matches/%1/media").arg(matchId), networkTimeout);
        MatchMediaScreen *screen = shownUploadPage();
        QVERIFY(screen);
        // The event list is read only once the page shows its data; it must hold an entry for
        // index 0 to be chosen below.
        QTRY_COMPARE_WITH_TIMEOUT(screen->body()->face(), ui::AsyncView::Face::Data, networkTimeout);
        QVERIFY(screen->eventChoice()->count() > 0);

        // The replacement returns the file's path at once, so the click below needs no dialog.
        screen->setPicker([path](QWidget *, ui::ImageSource) { return std::optional(path); });
        QTest::mouseClick(screen->galleryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(screen->pickedPhoto(), networkTimeout);
        screen->eventChoice()->setCurrentIndex(0);
        // Kept from the form so that the stored row can be compared with the event really chosen.
        const qint64 eventId = screen->eventChoice()->currentValue().toLongLong();
        // The spaces around the text are there to check the trimming: the server must hold
        // `kComment` without them.
        screen->commentField()->setText(QStringLiteral("  ") + kComment + QStringLiteral(" "));
        QTest::mouseClick(screen->submitButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->isUploading(), networkTimeout);
        // The end of the upload alone doesn't tell how it went, so the form must also drop its
        // photo and its comment.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->pickedPhoto(), networkTimeout);
        QCOMPARE(screen->commentField()->text(), QString());

        // On the server: one more photo of the match, with its event and the trimmed comment.
        const QList<QJsonObject> photos = session.server().store().all(QStringLiteral("media"));
        QCOMPARE(photos.size(), photosBefore + 1);
        // Takes the last row as the new one; the match, event and comment compared below confirm
        // it.
        const QJsonObject stored = photos.last();
        QCOMPARE(stored.value(QStringLiteral("id_entre")).toInteger(), matchId);
        QCOMPARE(stored.value(QStringLiteral("id_evenement")).toInteger(), eventId);
        QCOMPARE(stored.value(QStringLiteral("commentaire")).toString(), kComment);

        QVERIFY(Navigation(session.container()).pop());
        QTRY_COMPARE_WITH_TIMEOUT(page->reloads, 1, networkTimeout);
        // The count must grow by one, from 3 cards to 4 for example. The comment is then looked
        // for on any card, so the new photo's place in the gallery is left open.
        QTRY_VERIFY_WITH_TIMEOUT(allBuilt(cardsOf(gallery), shownBefore + 1), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(showsComment(gallery, kComment), networkTimeout);
    }
};

KELZA_TEST_MAIN(TestMatchPhotoUpload)
#include "tst_match_photo_upload.moc"
