#include "client_session.h"
#include "shown_screen.h"

#include "features/news/application/news_providers.h"
#include "features/news/data/news_repository.h"
#include "features/news/presentation/compose_news_screen.h"
#include "features/news/presentation/widgets/news_address_dialog.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "shared/paths/news_paths.h"
#include "shared/widgets/safe_html_view.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QDesktopServices>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString composedPost =
    QStringLiteral("Victoire <strong>nette</strong> des cadets, <a href=\"https://kelza.test/match\">lien</a>");

// Records what the system would have been asked to open.
class ComposerOpenedLinks : public QObject
{
    Q_OBJECT

public:
    ComposerOpenedLinks()
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~ComposerOpenedLinks() override
    {
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

// Keeps a rendering of the window when $KELZA_SCREENSHOT_DIR names a folder.
void keepComposerRendering(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("KELZA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestNewsComposer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The demo manager writes a post with a bold word and a link through the toolbar,
    // previews it and publishes it: the server holds the HTML as sent.
    void managerWritesPreviewsAndPublishes()
    {
        ClientSession session({newsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        Navigation(session.container()).open(news_paths::compose());
        ComposeNewsScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<ComposeNewsScreen>(&root)) != nullptr, networkTimeout);

        QPlainTextEdit *editor = screen->editor();
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("Victoire nette des cadets, "));
        QTextCursor word = editor->textCursor();
        word.setPosition(9);
        word.setPosition(14, QTextCursor::KeepAnchor);
        editor->setTextCursor(word);
        QTest::mouseClick(screen->toolbarButtons().at(0), Qt::LeftButton);
        QTextCursor end = editor->textCursor();
        end.movePosition(QTextCursor::End);
        editor->setTextCursor(end);
        QTest::mouseClick(screen->toolbarButtons().at(5), Qt::LeftButton);
        NewsAddressDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = test::shownDialog<NewsAddressDialog>()) != nullptr);
        dialog->field()->setText(QStringLiteral("https://kelza.test/match"));
        keepComposerRendering(*dialog, QStringLiteral("news-compose-link-dialog"));
        QTest::mouseClick(test::buttonReading(*dialog, QStringLiteral("Insérer")), Qt::LeftButton);
        QTRY_COMPARE(editor->toPlainText(), composedPost);

        ComposerOpenedLinks links;
        QTest::mouseClick(screen->previewButton(), Qt::LeftButton);
        SafeHtmlView *preview = screen->preview();
        QTRY_VERIFY(preview->isVisible());
        QCOMPARE(preview->shownHtml(), composedPost);
        keepComposerRendering(root, QStringLiteral("news-compose-preview"));
        QTextCursor inLink(preview->document());
        inLink.setPosition(preview->toPlainText().indexOf(QStringLiteral("lien")) + 2);
        QTest::mouseClick(preview->viewport(), Qt::LeftButton, {}, preview->cursorRect(inLink).center());
        QTest::qWait(20);
        QVERIFY(links.opened.isEmpty());
        QVERIFY(preview->source().isEmpty());
        QVERIFY(shown<ComposeNewsScreen>(&root));

        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!shown<ComposeNewsScreen>(&root), networkTimeout);
        QList<QJsonObject> held;
        for (const QJsonObject &post : session.server().store().all(NewsRepository::entityTypeName)) {
            if (post.value(QStringLiteral("contenu")).toString() == composedPost)
                held.append(post);
        }
        QCOMPARE(held.size(), 1);
        const qint64 id = held.first().value(QStringLiteral("id")).toInteger();
        const std::optional<News> cached =
            test::awaitTask(session.container().read(newsRepositoryProvider)->findById(id));
        QVERIFY(cached);
        QCOMPARE(cached->contenu, composedPost);
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /news")), 1);
    }
};

KELZA_TEST_MAIN(TestNewsComposer)
#include "tst_news_composer.moc"
