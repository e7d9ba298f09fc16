#include "features/news/application/news_compose_text.h"
#include "features/news/data/models/news.h"
#include "features/news/news_routes.h"
#include "features/news/presentation/compose_news_screen.h"
#include "features/news/presentation/widgets/news_address_dialog.h"
#include "platform/async/detached_task.h"
#include "platform/routing/back_button.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/safe_html_view.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <boost/json/parse.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kNewsApi = QStringLiteral("/api/news");

QCoro::Task<> composerResultIgnored(QCoro::Task<std::any> page)
{
    co_await std::move(page);
}

News editedPost()
{
    News post;
    post.id = 12;
    post.idUtilisateur = 7;
    post.contenu = QStringLiteral("<p>Avant</p>");
    return post;
}

const QByteArray kServerPost =
    R"({"id": 30, "id_utilisateur": 7, "contenu": "<p>x</p>", "statut": 1, "comments_count": 0, "likes_count": 0})";

// The composer over the feed: a new post, or the edit of `post`.
ComposeNewsScreen *openComposer(ScreenFixture &f, std::optional<News> post = std::nullopt)
{
    f.signIn(member);
    f.start(newsRoutes(), QStringLiteral("/"));
    if (post)
        startDetached(composerResultIgnored(Navigation(f.container).push(QStringLiteral("/news/compose"), *post)),
                      "open the edit");
    else
        Navigation(f.container).open(QStringLiteral("/news/compose"));
    ComposeNewsScreen *screen = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (screen = f.page<ComposeNewsScreen>()) != nullptr; });
    return shown ? screen : nullptr;
}

int caretOf(ComposeNewsScreen *screen)
{
    return screen->editor()->textCursor().position();
}

void selectInEditor(ComposeNewsScreen *screen, int start, int end)
{
    screen->editor()->setFocus();
    QTRY_VERIFY(screen->editor()->hasFocus());
    QTextCursor cursor = screen->editor()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    screen->editor()->setTextCursor(cursor);
}

NewsAddressDialog *shownAddressDialog()
{
    NewsAddressDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor([&] { return (dialog = shownDialog<NewsAddressDialog>()) != nullptr; });
    return shown ? dialog : nullptr;
}

} // namespace

class TestComposeNewsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void textsOfACreationAndOfAnEdit()
    {
        ScreenFixture f;
        ComposeNewsScreen *creation = openComposer(f);
        QVERIFY(creation);
        QCOMPARE(creation->title(), QStringLiteral("Rédigez votre publication"));
        QCOMPARE(creation->sendButton()->text(), QStringLiteral("Publier"));
        QCOMPARE(creation->cancelButton()->text(), QStringLiteral("Annuler"));
        QCOMPARE(creation->editor()->toPlainText(), QString());
        QStringList tips;
        for (ui::Button *button : creation->toolbarButtons())
            tips.append(button->toolTip());
        QCOMPARE(tips, (QStringList{"Gras", "Italique", "Titre", "Liste", "Paragraphe", "Lien", "Image (URL)"}));
        QCOMPARE(creation->previewButton()->toolTip(), QStringLiteral("Aperçu"));

        ScreenFixture g;
        ComposeNewsScreen *edit = openComposer(g, editedPost());
        QVERIFY(edit);
        QCOMPARE(edit->title(), QStringLiteral("Modifier l'actualité"));
        QCOMPARE(edit->sendButton()->text(), QStringLiteral("Enregistrer"));
        QCOMPARE(edit->editor()->toPlainText(), QStringLiteral("<p>Avant</p>"));
    }

    // The editor takes the keyboard as the page opens, its caret after the text: what the user
    // types goes on from there.
    void typingGoesInTheEditor_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("text");
        QTest::newRow("a new post") << false << "Bonjour";
        QTest::newRow("an edit") << true << "<p>Avant</p>Bonjour";
    }
    void typingGoesInTheEditor()
    {
        QFETCH(bool, editing);
        QFETCH(QString, text);
        ScreenFixture f;
        ComposeNewsScreen *screen = editing ? openComposer(f, editedPost()) : openComposer(f);
        QVERIFY(screen);
        QTRY_VERIFY(screen->editor()->hasFocus());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Bonjour"));
        QCOMPARE(screen->editor()->toPlainText(), text);
    }

    void toolbarWrapsAnEmptyEditor_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("Gras") << 0 << "<strong>texte</strong>";
        QTest::newRow("Italique") << 1 << "<em>texte</em>";
        QTest::newRow("Titre") << 2 << "<h2>Titre</h2>";
        QTest::newRow("Liste") << 3 << "<ul><li>élément</li></ul>";
        QTest::newRow("Paragraphe") << 4 << "<p>texte</p>";
    }
    void toolbarWrapsAnEmptyEditor()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        ScreenFixture f;
        ComposeNewsScreen *screen = openComposer(f);
        QTest::mouseClick(screen->toolbarButtons().at(button), Qt::LeftButton);
        QCOMPARE(screen->editor()->toPlainText(), text);
        QCOMPARE(caretOf(screen), int(text.size()));
    }

    void toolbarWrapsTheSelectionOrGoesAtTheCaret_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<int>("start"); // -1: the caret where the page put it
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::newRow("caret not moved, holding text")
            << "Bonjour" << -1 << -1 << "Bonjour<strong>texte</strong>" << 29;
        QTest::newRow("a word selected") << "un mot ici" << 3 << 6 << "un <strong>mot</strong> ici" << 23;
        QTest::newRow("caret inside the text") << "abcd" << 2 << 2 << "ab<strong>texte</strong>cd" << 24;
        QTest::newRow("selection over several lines") << "a\nb\nc" << 0 << 3 << "<strong>a\nb</strong>\nc" << 20;
    }
    void toolbarWrapsTheSelectionOrGoesAtTheCaret()
    {
        QFETCH(QString, initial);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(int, caret);
        ScreenFixture f;
        News post = editedPost();
        post.contenu = initial;
        ComposeNewsScreen *screen = openComposer(f, post);
        if (start >= 0)
            selectInEditor(screen, start, end);
        QTest::mouseClick(screen->toolbarButtons().at(0), Qt::LeftButton);
        QCOMPARE(screen->editor()->toPlainText(), text);
        QCOMPARE(caretOf(screen), caret);
        QVERIFY(!screen->editor()->textCursor().hasSelection());
    }

    void addressDialogs_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("typed"); // null: the dialog is cancelled
        QTest::addColumn<QString>("text");
        QTest::newRow("link cancelled") << 5 << QString() << "voir";
        QTest::newRow("link blank") << 5 << "   "
                                    << "voir";
        QTest::newRow("link as prefilled") << 5 << "https://"
                                           << "voir<a href=\"https://\">lien</a>";
        QTest::newRow("link trimmed") << 5 << "  https://kelza.ci/a  "
                                      << "voir<a href=\"https://kelza.ci/a\">lien</a>";
        QTest::newRow("picture cancelled") << 6 << QString() << "voir";
        QTest::newRow("picture") << 6 << "https://kelza.ci/a.png"
                                 << "voir<img src=\"https://kelza.ci/a.png\" alt=\"\">";
    }
    void addressDialogs()
    {
        QFETCH(int, button);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        ScreenFixture f;
        News post = editedPost();
        post.contenu = QStringLiteral("voir");
        ComposeNewsScreen *screen = openComposer(f, post);
        QTest::mouseClick(screen->toolbarButtons().at(button), Qt::LeftButton);
        NewsAddressDialog *dialog = shownAddressDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->field()->label(),
                 button == 5 ? QStringLiteral("Adresse du lien") : QStringLiteral("Adresse de l'image"));
        QCOMPARE(dialog->field()->text(), QStringLiteral("https://"));
        if (typed.isNull()) {
            QTest::mouseClick(buttonReading(*dialog, QStringLiteral("Annuler")), Qt::LeftButton);
        } else {
            dialog->field()->setText(typed);
            QTest::mouseClick(buttonReading(*dialog, QStringLiteral("Insérer")), Qt::LeftButton);
        }
        QTRY_VERIFY(!shownDialog<NewsAddressDialog>());
        QTRY_COMPARE(screen->editor()->toPlainText(), text);
    }

    // A picture keeps the selected text after its tag.
    void pictureOverASelectionKeepsIt()
    {
        ScreenFixture f;
        News post = editedPost();
        post.contenu = QStringLiteral("la légende");
        ComposeNewsScreen *screen = openComposer(f, post);
        selectInEditor(screen, 3, 10);
        QTest::mouseClick(screen->toolbarButtons().at(6), Qt::LeftButton);
        NewsAddressDialog *dialog = shownAddressDialog();
        QVERIFY(dialog);
        dialog->field()->setText(QStringLiteral("https://a.ci/p.png"));
        QTest::mouseClick(buttonReading(*dialog, QStringLiteral("Insérer")), Qt::LeftButton);
        const QString expected = QStringLiteral("la <img src=\"https://a.ci/p.png\" alt=\"\">légende");
        QTRY_COMPARE(screen->editor()->toPlainText(), expected);
        QCOMPARE(caretOf(screen), int(expected.size()));
    }

    void previewShowsTheHtmlToBeSentAndComesBack()
    {
        ScreenFixture f;
        ComposeNewsScreen *screen = openComposer(f);
        QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
        QVERIFY(screen->isPreviewing());
        QCOMPARE(screen->preview()->shownHtml(), QStringLiteral("<p></p>"));
        QCOMPARE(screen->previewButton()->toolTip(), QStringLiteral("Éditer"));
        QVERIFY(!screen->toolbarButtons().first()->isVisible());

        QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
        QVERIFY(!screen->isPreviewing());
        screen->editor()->setPlainText(QStringLiteral("un\ndeux\n\n<a href=\"javascript:x\">trois</a>"));
        QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
        QCOMPARE(screen->preview()->shownHtml(), QStringLiteral("un\ndeux\n\n<a>trois</a>"));
        screen->editor()->setPlainText(QStringLiteral("un\ndeux\n\ntrois"));
        QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
        QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
        QCOMPARE(screen->preview()->shownHtml(), QStringLiteral("<p>un<br>deux</p><p>trois</p>"));
        QCOMPARE(screen->editor()->toPlainText(), QStringLiteral("un\ndeux\n\ntrois"));
    }

    void emptyTextIsRefusedBeforeAnyRequest()
    {
        ScreenFixture f;
        ComposeNewsScreen *screen = openComposer(f);
        screen->editor()->setPlainText(QStringLiteral("  \n "));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QCOMPARE(screen->errorText(), ComposeNewsScreen::emptyMessage);
        QVERIFY(f.server.requests().isEmpty());
        QVERIFY(f.page<ComposeNewsScreen>());
    }

    void sendsAndCloses_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("publish") << false << QByteArray("POST") << kNewsApi;
        QTest::newRow("save an edit") << true << QByteArray("PUT") << kNewsApi + QStringLiteral("/12");
    }
    void sendsAndCloses()
    {
        QFETCH(bool, editing);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        ScreenFixture f;
        f.server.setRoute(method, path, ScriptedResponse::json(editing ? 200 : 201, kServerPost));
        ComposeNewsScreen *screen = openComposer(f, editing ? std::optional<News>(editedPost()) : std::nullopt);
        screen->editor()->setPlainText(QStringLiteral(" Match\nreporté \n\nà demain "));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.page<ComposeNewsScreen>());
        const QList<RecordedRequest> sent = f.server.requestsTo(path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, method);
        QCOMPARE(f.lastBody(path), boost::json::parse(R"({"contenu": "<p>Match<br>reporté </p><p>à demain</p>"})"));
    }

    // The server takes 20000 characters of what is sent, plain text counting with the tags of
    // its paragraphs. A paste past that is kept whole and says by how much; "Publier" sends
    // nothing until the text fits, and then the whole text goes.
    void limitCountsWhatIsSent_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("excess");
        QStringList paragraphs;
        for (int i = 1; i <= 400; ++i)
            paragraphs.append(
                QStringLiteral("Paragraphe %1 : la reprise de l'entraînement.").arg(i, 3, 10, QLatin1Char('0')));
        QTest::newRow("400 paragraphs, within the limit as text, past it as HTML")
            << paragraphs.join(QStringLiteral("\n\n")) << QString()
            << u"20\u202F000 caractères maximum : 1\u202F200 de trop"_qs;
        QTest::newRow("short paragraphs, far past it as HTML")
            << QStringList(1900, QStringLiteral("mot mot.")).join(QStringLiteral("\n\n")) << QString()
            << u"20\u202F000 caractères maximum : 8\u202F500 de trop"_qs;
        QTest::newRow("HTML at the limit") << QStringLiteral("<p>") + QString(19993, u'a') + QStringLiteral("</p>")
                                           << u"0 caractère restant"_qs << QString();
        QTest::newRow("HTML one past the limit")
            << QStringLiteral("<p>") + QString(19994, u'a') + QStringLiteral("</p>") << QString()
            << u"20\u202F000 caractères maximum : 1 de trop"_qs;
    }

    void limitCountsWhatIsSent()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, counter);
        QFETCH(QString, excess);
        ScreenFixture f;
        f.server.setRoute("POST", kNewsApi, ScriptedResponse::json(201, kServerPost));
        ComposeNewsScreen *screen = openComposer(f);
        auto *field = screen->findChild<MultiLineField *>(QStringLiteral("newsEditor"));
        QVERIFY(field);
        screen->editor()->setFocus();
        screen->editor()->insertPlainText(pasted);
        QCOMPARE(screen->editor()->toPlainText(), pasted);
        QCOMPARE(field->counterText(), counter);
        QCOMPARE(field->errorText(), excess);
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        if (!excess.isEmpty()) {
            QTest::qWait(0);
            QVERIFY(f.server.requestsTo(kNewsApi).isEmpty());
            QCOMPARE(f.page<ComposeNewsScreen>(), screen);
            QCOMPARE(field->errorText(), excess);
            QCOMPARE(screen->editor()->toPlainText(), pasted);
            // Shortened to fit, the message goes and the text is sent whole.
            QTextCursor cut = screen->editor()->textCursor();
            cut.movePosition(QTextCursor::End);
            cut.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, int(pasted.size()) / 2);
            cut.removeSelectedText();
            QCOMPARE(field->errorText(), QString());
            QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        }
        const QString kept = screen->editor()->toPlainText();
        QTRY_VERIFY(!f.page<ComposeNewsScreen>());
        QCOMPARE(f.server.requestsTo(kNewsApi).size(), 1);
        const QString sent = QString::fromStdString(std::string(f.lastBody(kNewsApi).at("contenu").as_string()));
        QCOMPARE(sent, news_compose_text::toHtml(kept));
        QVERIFY2(sent.size() <= 20000, qPrintable(QString::number(sent.size())));
    }

    void refusalShowsUnderTheEditorWithTheTextKept()
    {
        ScreenFixture f;
        f.server.setRoute("POST", kNewsApi, ScriptedResponse::json(422, R"({"message": "Le contenu est trop long."})"));
        ComposeNewsScreen *screen = openComposer(f);
        screen->editor()->setPlainText(QStringLiteral("texte"));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Le contenu est trop long."));
        QCOMPARE(screen->editor()->toPlainText(), QStringLiteral("texte"));
        QVERIFY(screen->sendButton()->isEnabled());
        QVERIFY(screen->cancelButton()->isEnabled());
        QVERIFY(f.page<ComposeNewsScreen>());
    }

    // An answer of the wrong shape is no crash: the generic text under the editor.
    void unexpectedErrorShowsTheGenericText()
    {
        ScreenFixture f;
        f.server.setRoute("POST", kNewsApi, ScriptedResponse::json(201, R"({"id": "30"})"));
        ComposeNewsScreen *screen = openComposer(f);
        screen->editor()->setPlainText(QStringLiteral("texte"));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Une erreur est survenue."));
        QVERIFY(f.page<ComposeNewsScreen>());
    }

    // Unreachable, the post is kept for the next sync and the composer closes.
    void unreachableServerCloses()
    {
        ScreenFixture f;
        f.server.setRoute("POST", kNewsApi, ScriptedResponse::dropped());
        ComposeNewsScreen *screen = openComposer(f);
        screen->editor()->setPlainText(QStringLiteral("hors ligne"));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.page<ComposeNewsScreen>());
    }

    void secondPressWhileSendingSendsNothing()
    {
        ScreenFixture f;
        f.server.setRoute("POST", kNewsApi,
                          ScriptedResponse::json(201, kServerPost).withDelay(std::chrono::milliseconds(200)));
        ComposeNewsScreen *screen = openComposer(f);
        screen->editor()->setPlainText(QStringLiteral("texte"));
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QVERIFY(!screen->sendButton()->isEnabled());
        QVERIFY(!screen->cancelButton()->isEnabled());
        QVERIFY(screen->previewButton()->isEnabled());
        QVERIFY(screen->toolbarButtons().first()->isEnabled());
        QVERIFY(!screen->editor()->isReadOnly());
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.page<ComposeNewsScreen>());
        QCOMPARE(f.server.requestsTo(kNewsApi).size(), 1);
    }

    void backOnAChangedEditorAsksWhileCancelLeaves_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("escape") << "escape";
        QTest::newRow("back arrow") << "arrow";
    }
    void backOnAChangedEditorAsksWhileCancelLeaves()
    {
        QFETCH(QString, way);
        ScreenFixture f;
        ComposeNewsScreen *screen = openComposer(f);
        installBackKeys(*f.router);
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        screen->editor()->setPlainText(QStringLiteral("brouillon"));
        if (way == u"escape") {
            screen->editor()->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else {
            QTest::mouseClick(screen->findChild<BackButton *>(), Qt::LeftButton);
        }
        ui::ModalDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<ui::ModalDialog *>(QStringLiteral("confirmationDialog"))) &&
                    question->isVisible());
        QTest::mouseClick(buttonReading(*question, QStringLiteral("Annuler")), Qt::LeftButton);
        QTRY_VERIFY(!question->isVisible());
        QVERIFY(f.page<ComposeNewsScreen>());
        QCOMPARE(screen->editor()->toPlainText(), QStringLiteral("brouillon"));

        // "Annuler" of the screen leaves at once, without a question.
        QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!f.page<ComposeNewsScreen>());
    }
};

KELZA_TEST_MAIN(TestComposeNewsScreen)
#include "tst_compose_news_screen.moc"
