#include "core/constants/app_theme.h"
#include "features/news/application/news_providers.h"
#include "features/news/news_routes.h"
#include "features/news/presentation/compose_news_screen.h"
#include "features/news/presentation/news_detail_screen.h"
#include "features/news/presentation/widgets/news_post_controls.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/record_list.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/safe_html_view.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kPostPath = u"/api/news/1"_s;
const QString kCommentsPath = u"/api/news/1/comments"_s;

// The server's copy of post 1 of user 7 with these comments.
QByteArray serverPost(const QByteArray &comments = "[]", const QByteArray &rest = {})
{
    return R"({"id":1,"id_utilisateur":7,"contenu":"<p>Bonjour <b>à tous</b></p>","comments_count":2,)"
           R"("likes_count":3,"views_count":9,"created_at":"2026-12-10T10:00:00Z",)"
           R"("author":{"id":7,"prenoms":"Issa","nom":"Koné"},"comments":)" +
        comments + rest + "}";
}

const QByteArray kComment =
    R"({"id":30,"id_utilisateur":7,"id_entre":1,"contenu":"Merci","created_at":"2026-12-11T10:00:00Z","user":null})";

NewsDetailScreen *openPost(ScreenFixture &f, const QString &location = u"/news/1"_s)
{
    f.start(newsRoutes(), location, u"/"_s);
    NewsDetailScreen *screen = nullptr;
    const bool ready = QTest::qWaitFor([&] {
        screen = f.page<NewsDetailScreen>();
        return screen && screen->body()->face() != ui::AsyncView::Face::Loading;
    });
    return ready ? screen : nullptr;
}

QStringList texts(const QWidget &root, const QString &name)
{
    QStringList found;
    for (const QLabel *label : shown<QLabel>(root, name))
        found.append(label->text());
    return found;
}

QStringList emptyStateTexts(const QWidget &root)
{
    QStringList found;
    for (const EmptyState *state : shown<EmptyState>(root))
        for (const QLabel *label : shown<QLabel>(*state))
            if (!label->text().isEmpty())
                found.append(label->text());
    return found;
}

ui::ModalDialog *question(NewsDetailScreen *screen)
{
    ui::ModalDialog *dialog = nullptr;
    const bool asked = QTest::qWaitFor([&] {
        dialog = screen->findChild<ui::ModalDialog *>(u"confirmationDialog"_s);
        return dialog && dialog->isVisible();
    });
    return asked ? dialog : nullptr;
}

} // namespace

class TestNewsDetailScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void showsThePost()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost()));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QCOMPARE(screen->title(), u"Actualité"_s);
        QCOMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        QCOMPARE(texts(*screen, u"newsAuthor"_s), QStringList{u"Issa Koné"_s});
        QCOMPARE(screen->findChild<SafeHtmlView *>()->toPlainText(), u"Bonjour à tous"_s);
        QStringList counters;
        for (const NewsCounter *counter : shown<NewsCounter>(*screen))
            counters.append(counter->text());
        QCOMPARE(counters, (QStringList{u"Vues (9)"_s, u"Commentaires (2)"_s}));
        QCOMPARE(screen->likeButton()->text(), u"J'aime (3)"_s);
        QCOMPARE(texts(*screen, u"commentsHeading"_s), QStringList{u"Commentaires"_s});
        QTRY_COMPARE(emptyStateTexts(*screen), (QStringList{u"Aucun commentaire"_s, u"Soyez le premier à réagir."_s}));
    }

    // Only the author sees "Modifier" and "Supprimer": ids alone decide. Without a signed-in
    // user the post shows and the bar asks to sign in.
    void ownerButtons_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("the author") << member << true << true;
        QTest::newRow("an administrator who is not the author") << administrator << false << true;
        QTest::newRow("signed out") << Account{} << false << false;
    }
    void ownerButtons()
    {
        QFETCH(Account, account);
        QFETCH(bool, owner);
        QFETCH(bool, signedIn);
        ScreenFixture f;
        f.signIn(account);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost()));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QCOMPARE(screen->body()->face(), ui::AsyncView::Face::Data);
        QCOMPARE(screen->editButton() != nullptr, owner);
        QCOMPARE(screen->deleteButton() != nullptr, owner);
        if (owner) {
            QCOMPARE(screen->editButton()->toolTip(), u"Modifier"_s);
            QCOMPARE(screen->deleteButton()->toolTip(), u"Supprimer"_s);
        }
        QCOMPARE(screen->signedOutText()->isVisible(), !signedIn);
        QCOMPARE(screen->signedOutText()->text(), u"Veuillez vous connecter pour commenter."_s);
        QCOMPARE(screen->commentField()->isVisible(), signedIn);
        QCOMPARE(screen->commentField()->hint(), u"Entrez votre commentaire"_s);
    }

    void reloadBuildsAgainOnlyWhatChanged_data()
    {
        QTest::addColumn<Account>("account"); // signed in before the post is read again
        QTest::addColumn<QByteArray>("reread");
        QTest::addColumn<QStringList>("rebuilt"); // the parts built again
        const QByteArray comment31 = R"({"id":31,"id_utilisateur":8,"id_entre":1,"contenu":"Bravo","user":null})";
        QTest::newRow("nothing changed") << member << serverPost("[" + kComment + "]") << QStringList{};
        QTest::newRow("a comment added") << member
                                         << serverPost("[" + kComment + "," + comment31 + "]", R"(,"comments_count":3)")
                                         << QStringList{u"newsCounters"_s};
        QTest::newRow("liked") << member << serverPost("[" + kComment + "]", R"(,"liked":true,"likes_count":4)")
                               << QStringList{u"newsCounters"_s};
        QTest::newRow("the text edited") << member << serverPost("[" + kComment + "]", R"(,"contenu":"<p>Bonsoir</p>")")
                                         << QStringList{u"newsText"_s};
        QTest::newRow("the same user signed in again")
            << Account{7, 3, false} << serverPost("[" + kComment + "]") << QStringList{};
        QTest::newRow("somebody else signed in")
            << administrator << serverPost("[" + kComment + "]") << QStringList{u"newsHead"_s};
    }

    // Read again, the page keeps the parts of the post whose facts did not change, the cards of
    // the comments that did not change and the writer's picture while the writer is the same.
    void reloadBuildsAgainOnlyWhatChanged()
    {
        QFETCH(Account, account);
        QFETCH(QByteArray, reread);
        QFETCH(QStringList, rebuilt);
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost("[" + kComment + "]")));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QTRY_VERIFY(screen->comments()->cards()->cardOf(30));
        const QStringList parts{u"newsHead"_s, u"newsText"_s, u"newsCounters"_s, u"commenterAvatar"_s};
        QHash<QString, QPointer<QWidget>> before;
        for (const QString &name : parts) {
            before.insert(name, screen->findChild<QWidget *>(name));
            QVERIFY2(before.value(name), qPrintable(name));
        }
        const QPointer<QWidget> card = screen->comments()->cards()->cardOf(30);

        f.signIn(account);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, reread));
        screen->refreshAction()->trigger();
        QTRY_COMPARE(f.server.requestsTo(kPostPath).size(), 2);
        QTRY_VERIFY(!f.container.read(newsDetailProvider(1)).isLoading());
        QCoreApplication::processEvents();
        for (const QString &name : parts) {
            QCOMPARE(screen->findChildren<QWidget *>(name).size(), 1);
            QVERIFY2((screen->findChild<QWidget *>(name) == before.value(name)) != rebuilt.contains(name),
                     qPrintable(name));
        }
        QCOMPARE(screen->comments()->cards()->cardOf(30), card.data());
        QCOMPARE(screen->editButton() != nullptr, account.id == 7);
    }

    void commentNames_data()
    {
        QTest::addColumn<QByteArray>("comments");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("contents");
        QTest::newRow("names, empty names, no user, in the server's order")
            << QByteArray(R"([{"id":5,"id_utilisateur":9,"id_entre":1,"contenu":"<b>Bravo</b>",)"
                          R"("user":{"id":9,"prenoms":"Awa","nom":"Diallo"}},)"
                          R"({"id":2,"id_utilisateur":4,"id_entre":1,"contenu":"Oui","user":{"id":4,"nom":""}},)"
                          R"({"id":3,"id_utilisateur":999,"id_entre":1,"contenu":"Parti"}])")
            << QStringList{u"Awa Diallo"_s, u""_s, u"Utilisateur #999"_s}
            << QStringList{u"<b>Bravo</b>"_s, u"Oui"_s, u"Parti"_s};
    }
    void commentNames()
    {
        QFETCH(QByteArray, comments);
        QFETCH(QStringList, names);
        QFETCH(QStringList, contents);
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost(comments)));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QTRY_COMPARE(texts(*screen, u"commentAuthor"_s), names);
        QCOMPARE(texts(*screen, u"commentText"_s), contents);
        QVERIFY(emptyStateTexts(*screen).isEmpty());
    }

    void blankCommentSendsNothing()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost()));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        screen->commentField()->setText(u"  \n "_s);
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(f.server.requestsTo(kCommentsPath).isEmpty());
        QVERIFY(screen->sendButton()->isEnabled());
        QVERIFY(!screen->sendButton()->isBusy());
    }

    // A comment sent empties the field and reloads the post, which brings it; a refused one
    // keeps the text and says why. Either way the keyboard stays in the field.
    void sendComment_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        QTest::newRow("sent") << 201 << kComment << QString();
        QTest::newRow("refused") << 422 << QByteArray(R"({"message":"Le commentaire est vide."})")
                                 << u"Le commentaire est vide."_s;
        QTest::newRow("an answer the reader refuses")
            << 201 << QByteArray(R"({"id":"30"})") << u"Une erreur est survenue."_s;
    }
    void sendComment()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        const bool sent = snack.isEmpty();
        ScreenFixture f;
        f.signIn(member);
        f.server.setRouteSequence(
            "GET", kPostPath,
            {ScriptedResponse::json(200, serverPost()), ScriptedResponse::json(200, serverPost("[" + kComment + "]"))});
        f.server.setRoute("POST", kCommentsPath, ScriptedResponse::json(status, answer));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        screen->commentField()->setText(u"  Merci \n"_s);
        screen->commentField()->editor()->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(f.server.requestsTo(kCommentsPath).size(), 1);
        QCOMPARE(f.lastBody(kCommentsPath).at("contenu").as_string(), "Merci");
        if (sent) {
            QTRY_COMPARE(texts(*screen, u"commentText"_s), QStringList{u"Merci"_s});
            QCOMPARE(screen->commentField()->text(), QString());
            QCOMPARE(f.server.requestsTo(kPostPath).size(), 2);
        } else {
            QTRY_COMPARE(snackText(screen), snack);
            QCOMPARE(screen->commentField()->text(), u"  Merci \n"_s);
            QCOMPARE(f.server.requestsTo(kPostPath).size(), 1);
        }
        QTRY_VERIFY(!screen->sendButton()->isBusy());
        QCOMPARE(screen->window()->focusWidget(), screen->commentField()->editor());
    }

    // A like asks the server, then the page shows the server's copy of the post.
    void likeReloadsThePost()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRouteSequence("GET", kPostPath,
                                  {ScriptedResponse::json(200, serverPost()),
                                   ScriptedResponse::json(200, serverPost("[]", R"(,"liked":true,"likes_count":4)"))});
        f.server.setRoute("POST", u"/api/news/1/like"_s, ScriptedResponse::json(200, R"({"liked":true})"));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QVERIFY(!screen->likeButton()->showsLiked());
        QTest::mouseClick(screen->likeButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->likeButton() && screen->likeButton()->showsLiked());
        QCOMPARE(screen->likeButton()->text(), u"J'aime (4)"_s);
        QCOMPARE(f.server.requestsTo(u"/api/news/1/like"_s).size(), 1);
    }

    void likeFailureShowsItsMessage()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost()));
        f.server.setRoute("POST", u"/api/news/1/like"_s, ScriptedResponse::json(200, R"({"liked":1})"));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QTest::mouseClick(screen->likeButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(screen), u"Une erreur est survenue."_s);
        QCOMPARE(f.server.requestsTo(kPostPath).size(), 1);
    }

    void deletion_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("answer"); // "ok", "refused", "offline"
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("snack");
        QTest::newRow("confirmed") << true << u"ok"_s << true << QString();
        QTest::newRow("cancelled") << false << u"ok"_s << false << QString();
        QTest::newRow("refused") << true << u"refused"_s << false
                                 << u"Seul l'auteur peut modifier cette publication."_s;
        QTest::newRow("offline: queued") << true << u"offline"_s << true << QString();
    }
    void deletion()
    {
        QFETCH(bool, confirmed);
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        QFETCH(QString, snack);
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost()));
        if (answer == u"ok")
            f.server.setRoute("DELETE", kPostPath,
                              ScriptedResponse::json(200, R"({"message":"Publication supprimée."})"));
        else if (answer == u"refused")
            f.server.setRoute(
                "DELETE", kPostPath,
                ScriptedResponse::json(403, "{\"message\":\"Seul l'auteur peut modifier cette publication.\"}"));
        else
            f.server.setRoute("DELETE", kPostPath, ScriptedResponse::dropped());
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QTest::mouseClick(screen->deleteButton(), Qt::LeftButton);
        ui::ModalDialog *dialog = question(screen);
        QVERIFY(dialog);
        QStringList shownTexts;
        for (const QLabel *label : shown<QLabel>(*dialog))
            shownTexts.append(label->text());
        QVERIFY(shownTexts.contains(u"Supprimer cette actualité ?"_s));
        QVERIFY(shownTexts.contains(u"Cette action est définitive."_s));
        QVERIFY(buttonReading(*dialog, u"Annuler"_s));
        QAbstractButton *yes = buttonReading(*dialog, u"Supprimer"_s);
        QVERIFY(yes);
        if (confirmed)
            QTest::mouseClick(yes, Qt::LeftButton);
        else
            dialog->reject();
        if (closed) {
            QTRY_VERIFY(!f.page<NewsDetailScreen>());
            QCOMPARE(f.router->location(), u"/"_s);
        } else if (!snack.isEmpty()) {
            QTRY_COMPARE(snackText(screen), snack);
            QCOMPARE(f.page<NewsDetailScreen>(), screen);
        } else {
            QTRY_VERIFY(!screen->findChild<ui::ModalDialog *>(u"confirmationDialog"_s));
            QCOMPARE(f.page<NewsDetailScreen>(), screen);
        }
        qsizetype deletions = 0;
        for (const RecordedRequest &request : f.server.requestsTo(kPostPath))
            deletions += request.method == "DELETE";
        QCOMPARE(deletions > 0, confirmed);
    }

    void editOpensTheComposerWithThePost()
    {
        ScreenFixture f;
        f.signIn(member);
        f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost()));
        NewsDetailScreen *screen = openPost(f);
        QVERIFY(screen);
        QTest::mouseClick(screen->editButton(), Qt::LeftButton);
        QTRY_VERIFY(f.page<ComposeNewsScreen>());
        QVERIFY(f.page<ComposeNewsScreen>()->isEditing());
        QCOMPARE(f.page<ComposeNewsScreen>()->editor()->toPlainText(), u"<p>Bonjour <b>à tous</b></p>"_s);
    }

    // A post created offline is never asked of the server: its page shows the error panel.
    void offlinePostShowsTheErrorPanel()
    {
        ScreenFixture f;
        f.signIn(member);
        NewsDetailScreen *screen = openPost(f, u"/news/-1765000000000"_s);
        QVERIFY(screen);
        QCOMPARE(screen->body()->face(), ui::AsyncView::Face::Error);
        QVERIFY(buttonReading(*screen, u"Réessayer"_s));
        QVERIFY(f.server.requests().isEmpty());
    }
    // A post with comments, signed in and out, in both themes at every width.
    void rendersInBothThemes_data() { addThemeWidthRows(); }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        const QByteArray comments =
            R"([{"id":5,"id_utilisateur":9,"id_entre":1,"contenu":"Quelle remontée ! Bravo à tous.",)"
            R"("created_at":"2026-12-11T10:00:00Z","user":{"id":9,"prenoms":"Awa","nom":"Diallo"}},)"
            R"({"id":6,"id_utilisateur":999,"id_entre":1,"contenu":"Belle victoire.","created_at":"2026-12-11T11:00:00Z"}])";
        for (const bool signedIn : {true, false}) {
            ScreenFixture f;
            f.signIn(signedIn ? member : Account{});
            f.server.setRoute("GET", kPostPath, ScriptedResponse::json(200, serverPost(comments)));
            f.start(newsRoutes(), u"/news/1"_s, u"/"_s, width);
            NewsDetailScreen *screen = nullptr;
            QTRY_VERIFY((screen = f.page<NewsDetailScreen>()) && screen->shownPost());
            QTRY_COMPARE(shown<QLabel>(*screen, u"commentText"_s).size(), 2);
            QCoreApplication::processEvents();
            const QString scene = u"news-detail-%1-%2-%3"_s.arg(signedIn ? u"signed-in"_s : u"signed-out"_s)
                                      .arg(width)
                                      .arg(dark ? "dark" : "light");
            const QList<TextContrast> measures = measureTexts(scene, &f.window);
            QVERIFY(!measures.isEmpty());
            const QStringList failures = contrastFailures(measures);
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
            if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                QVERIFY(render(&f.window).save(QDir(folder).filePath(scene + u".png"_s)));
            }
        }
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
};

KELZA_TEST_MAIN(TestNewsDetailScreen)
#include "tst_news_detail_screen.moc"
