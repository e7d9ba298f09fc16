// The news feed opened over 500 posts held in the local store (each of a few paragraphs, by
// one of a few authors), against a bare QListView (uniform item sizes, stock Qt's look) over a
// QStringListModel, in the same run. Both read the same rows of the same store: the page
// through its repository (the store's worker thread), the bare view with a connection of its
// own on the UI thread, each row's JSON parsed with Boost.JSON into one line (the author, the
// date and the body's text without its tags). A step ends when the window shows the posts, no
// row is left to build and the window is painted: the page opened over another page and
// closed after each round, a new bare view in the bare window each round. Both are measured in CPU time of the
// process over rounds that alternate which side goes first; the medians, the spreads and the
// median of the rounds' ratios (page / bare view; goal at most 3) are printed, with the
// longest turn of the event loop of each side.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_news_feed [rounds]

#include "features/news/data/models/news.h"
#include "features/news/news_routes.h"
#include "features/news/presentation/news_feed_screen.h"
#include "platform/json/json_codec.h"
#include "platform/routing/navigation.h"
#include "platform/ui/record_list.h"
#include "shared/paths/news_paths.h"
#include "support/bare_fetch.h"
#include "support/bare_list.h"
#include "support/rounds.h"
#include "support/screen_complete.h"
#include "support/screen_fixture.h"
#include "support/stall_watch.h"

#include <QApplication>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace kelza;
using namespace kelza::bench;

namespace {

constexpr int kPosts = 500;
constexpr int kDefaultRounds = 15;
constexpr QSize kWindow{1300, 900};
const QString kStart = QStringLiteral("/start");

const QStringList kSurnames{u"Kouassi"_qs, u"Diallo"_qs, u"Traoré"_qs, u"Bamba"_qs, u"Koné"_qs};
const QStringList kFirstNames{u"Awa"_qs, u"Issa"_qs, u"Aminata"_qs, u"Moussa"_qs};

// A post as the store holds it: a few paragraphs, an author, a creation time.
QByteArray postJson(int i)
{
    const QString paragraph = QStringLiteral(
        "Les cadets du club ont remporté le tournoi régional après une finale disputée face à l'équipe du Plateau. "
        "Le coach salue l'engagement de tout le groupe et donne rendez-vous aux supporters samedi prochain.");
    News post;
    post.id = i + 1;
    post.idUtilisateur = 100 + i % 20;
    post.contenu = QStringLiteral("<h2>Nouvelle n° %1</h2><p>%2</p><p>%3</p>")
                       .arg(QString::number(i + 1), paragraph, paragraph.left(60 + (i * 37) % 120));
    post.commentsCount = i % 7;
    post.likesCount = i % 11;
    post.viewsCount = 10 + i;
    post.createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC).addSecs(3600 * i).toString(Qt::ISODate);
    post.author = NewsAuthor{post.idUtilisateur, kSurnames.at(i % kSurnames.size()),
                             kFirstNames.at(i % kFirstNames.size()), std::nullopt};
    return json::serializeJson(post.toJson());
}

// The feed in a fixture whose store holds the posts, opened over a page of its own.
struct FeedPage
{
    FeedPage()
        : fixture({.pictures = false})
    {
        fixture.signIn(test::member);
        for (int i = 0; i < kPosts; ++i)
            fixture.cacheEntity(QStringLiteral("news"), postJson(i));
        fixture.start(newsRoutes() + test::labelRoutes({kStart}), kStart, {}, kWindow.width());
        fixture.window.resize(kWindow);
    }

    NewsFeedScreen *screen() const { return fixture.page<NewsFeedScreen>(); }

    bool open()
    {
        Navigation(fixture.container).open(news_paths::feed());
        return completeScreen(fixture.window, [this] {
            const NewsFeedScreen *page = screen();
            return page && page->list()->face() == ui::ListTemplate::Face::Data &&
                page->list()->records().size() == kPosts;
        });
    }

    bool close()
    {
        Navigation(fixture.container).go(kStart);
        return completeScreen(fixture.window, [this] { return !screen(); });
    }

    test::ScreenFixture fixture;
};

// The body's text without its tags (entities left as they are).
QString withoutTags(const QString &html)
{
    QString text;
    text.reserve(html.size());
    bool inTag = false;
    for (const QChar c : html) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            text.append(c);
    }
    return text;
}

// The bare view: reads the posts from the store on a connection of its own, newest first.
class BareFeed
{
public:
    explicit BareFeed(const QString &file)
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        database.setDatabaseName(file);
        database.open();
    }
    ~BareFeed()
    {
        QSqlDatabase::database(kConnection).close();
        QSqlDatabase::removeDatabase(kConnection);
    }

    // A new view in the window, showing the posts.
    bool open()
    {
        m_list.renewView();
        QSqlQuery query(QSqlDatabase::database(kConnection));
        query.prepare(QStringLiteral("SELECT CAST(data AS BLOB) FROM cached_entities WHERE entity_type = ? AND "
                                     "deleted_locally = 0 ORDER BY updated_at DESC"));
        query.addBindValue(QStringLiteral("news"));
        if (!query.exec())
            return false;
        QStringList rows;
        while (query.next()) {
            const QByteArray data = query.value(0).toByteArray();
            const boost::json::value post = boost::json::parse(boost::json::string_view(data.constData(), data.size()));
            const boost::json::object &fields = post.as_object();
            const boost::json::object &author = fields.at("author").as_object();
            rows.append(jsonText(author, "prenoms") + u' ' + jsonText(author, "nom") + QStringLiteral(" · ") +
                        jsonText(fields, "created_at") + QStringLiteral(" · ") +
                        withoutTags(jsonText(fields, "contenu")));
        }
        m_list.model.setStringList(rows);
        return completeScreen(m_list.window) && rows.size() == kPosts;
    }

private:
    static inline const QString kConnection = QStringLiteral("bareNews");
    BareList m_list{kWindow};
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::prepareScreens();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    FeedPage page;
    BareFeed bare(page.fixture.folder.filePath(QStringLiteral("kelza_local.sqlite")));
    // Once unmeasured each: the first page of a run builds its fonts and styles.
    bool ok = page.open() && page.close() && bare.open();

    Rounds opening;
    LongestTurns turns;
    qint64 pageTurn = 0;
    qint64 bareTurn = 0;
    for (int round = 0; round < rounds && ok; ++round) {
        opening.round([&] { return timedTurns(ok, pageTurn, [&] { return page.open(); }); },
                      [&] { return timedTurns(ok, bareTurn, [&] { return bare.open(); }); });
        turns.add(pageTurn, bareTurn);
        ok = page.close() && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "a step did not show what was asked\n");
        return 1;
    }
    std::printf("news feed, %d posts in the store (goal: ratio <= 3)\n", kPosts);
    opening.print("open the feed");
    turns.print("while opening", "page", "bare view");
    return 0;
}
