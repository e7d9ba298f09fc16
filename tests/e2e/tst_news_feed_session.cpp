#include "client_session.h"
#include "shown_screen.h"

#include "features/news/application/news_providers.h"
#include "features/news/presentation/compose_news_screen.h"
#include "features/news/presentation/news_detail_screen.h"
#include "features/news/presentation/news_feed_screen.h"
#include "features/news/presentation/widgets/news_card.h"
#include "features/news/presentation/widgets/news_post_controls.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/record_list.h"
#include "shared/paths/news_paths.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/safe_html_view.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString kFirstText = QStringLiteral("Les minimes gagnent le derby");
const QString kEditedText = QStringLiteral("Les minimes gagnent le derby 2-0");

// Keeps a rendering of the window when $KELZA_SCREENSHOT_DIR names a folder.
void keepFeedRendering(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KELZA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

NewsCard *feedCardOf(QWidget &root, qint64 id)
{
    for (NewsCard *card : test::shown<NewsCard>(root))
        if (card->postId() == id)
            return card;
    return nullptr;
}

QStringList commentTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : test::shown<QLabel>(root, QStringLiteral("commentText")))
        texts.append(label->text());
    return texts;
}

QString commentsCounter(const QWidget &root)
{
    for (const NewsCounter *counter : test::shown<NewsCounter>(root, QStringLiteral("newsCommentsCount")))
        return counter->text();
    return {};
}

// Writes `text` in the composer shown and sends it; true once the composer has closed.
bool compose(QWidget &root, const QString &text)
{
    ComposeNewsScreen *composer = nullptr;
    if (!QTest::qWaitFor([&] { return (composer = shown<ComposeNewsScreen>(&root)) != nullptr; }, networkTimeout))
        return false;
    composer->editor()->setPlainText(text);
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    return QTest::qWaitFor([&] { return !shown<ComposeNewsScreen>(&root); }, networkTimeout);
}

} // namespace

class TestNewsFeedSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The demo manager publishes from the home page and finds his post first; on its page he
    // comments and likes it (its counters move), edits it and deletes it: it leaves the feed.
    void managerPublishesCommentsLikesEditsAndDeletes()
    {
        ClientSession session({newsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        NewsFeedScreen *feed = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((feed = shown<NewsFeedScreen>(&root)) && feed->list()->hasRecords() &&
                                     !feed->list()->filteredRecords().isEmpty(),
                                 networkTimeout);
        keepFeedRendering(root, QStringLiteral("news-feed"));

        QTest::mouseClick(feed->publishButton(), Qt::LeftButton);
        QVERIFY(compose(root, kFirstText));
        QTRY_VERIFY_WITH_TIMEOUT(feed->list()->filteredRecords().value(0).contenu.contains(kFirstText), networkTimeout);
        const qint64 id = feed->list()->filteredRecords().first().id;
        QVERIFY(id > 0);

        QTRY_VERIFY(feedCardOf(root, id));
        QTest::mouseClick(feedCardOf(root, id), Qt::LeftButton);
        NewsDetailScreen *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<NewsDetailScreen>(&root)) && detail->shownPost(), networkTimeout);
        QVERIFY(detail->editButton());
        QCOMPARE(commentsCounter(*detail), QStringLiteral("Commentaires (0)"));

        detail->commentField()->setText(QStringLiteral("Bravo les petits"));
        QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(commentTexts(*detail), QStringList{QStringLiteral("Bravo les petits")},
                                  networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(commentsCounter(*detail), QStringLiteral("Commentaires (1)"), networkTimeout);
        QCOMPARE(detail->commentField()->text(), QString());

        QTest::mouseClick(detail->likeButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(detail->likeButton() && detail->likeButton()->showsLiked(), networkTimeout);
        QCOMPARE(detail->likeButton()->text(), QStringLiteral("J'aime (1)"));
        keepFeedRendering(root, QStringLiteral("news-detail"));

        QTest::mouseClick(detail->editButton(), Qt::LeftButton);
        QVERIFY(compose(root, kEditedText));
        QTRY_VERIFY_WITH_TIMEOUT(detail->shownPost() && detail->shownPost()->contenu.contains(kEditedText),
                                 networkTimeout);

        QTest::mouseClick(detail->deleteButton(), Qt::LeftButton);
        ui::ModalDialog *question = nullptr;
        QTRY_VERIFY((question = detail->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog"))) &&
                    question->isVisible());
        QTest::mouseClick(test::buttonReading(*question, QStringLiteral("Supprimer")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!shown<NewsDetailScreen>(&root), networkTimeout);
        QTRY_VERIFY(shown<NewsFeedScreen>(&root));
        const auto listed = [feed, id] {
            for (const News &post : feed->list()->filteredRecords())
                if (post.id == id)
                    return true;
            return false;
        };
        QTRY_VERIFY(!listed());
        QVERIFY(!session.server().store().find(QStringLiteral("news"), id));
    }

    // The administrator's post shows the demo manager no owner button.
    void anotherAuthorsPostHasNoOwnerButton()
    {
        ClientSession session({newsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        const std::optional<QJsonObject> admin =
            session.server().store().findFirst(QStringLiteral("users"), [](const QJsonObject &user) {
                return user.value(QStringLiteral("email")) == adminEmail;
            });
        QVERIFY(admin);
        const qint64 adminId = admin->value(QStringLiteral("id")).toInteger();
        NewsFeedScreen *feed = nullptr;
        const auto adminPost = [&feed, adminId]() -> qint64 {
            for (const News &post : feed->list()->filteredRecords())
                if (post.idUtilisateur == adminId)
                    return post.id;
            return 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT((feed = shown<NewsFeedScreen>(&root)) && adminPost() > 0, networkTimeout);
        const qint64 id = adminPost();
        Navigation(session.container()).open(news_paths::post(id));
        NewsDetailScreen *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((detail = shown<NewsDetailScreen>(&root)) && detail->shownPost(), networkTimeout);
        QVERIFY(!detail->editButton());
        QVERIFY(!detail->deleteButton());
        QVERIFY(detail->commentField()->isVisible());
    }
};

KELZA_TEST_MAIN(TestNewsFeedSession)
#include "tst_news_feed_session.moc"
