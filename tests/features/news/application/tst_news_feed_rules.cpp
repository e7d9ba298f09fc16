#include "features/news/application/news_feed_rules.h"
#include "support/test_main.h"

#include <QTest>

#include <optional>

using namespace kelza;
using namespace Qt::StringLiterals;

namespace {

const QString kFeedMediaBase = QStringLiteral("https://kelza.test");

QString words(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(QStringLiteral("m%1").arg(i));
    return list.join(u' ');
}

std::optional<NewsAuthor> authorNamed(std::optional<QString> prenoms, std::optional<QString> nom)
{
    NewsAuthor author;
    author.id = 4;
    author.prenoms = std::move(prenoms);
    author.nom = std::move(nom);
    return author;
}

} // namespace

class TestNewsFeedRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void authorName_data()
    {
        QTest::addColumn<std::optional<NewsAuthor>>("author");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("comment");
        QTest::newRow("both names") << authorNamed(u"Awa"_s, u"Diallo"_s) << "Awa Diallo"
                                    << "Awa Diallo";
        QTest::newRow("last name only") << authorNamed(std::nullopt, u"Diallo"_s) << "Diallo"
                                        << "Diallo";
        QTest::newRow("empty names") << authorNamed(u""_s, std::nullopt) << "Utilisateur #12"
                                     << "";
        QTest::newRow("no author") << std::optional<NewsAuthor>() << "Utilisateur #12"
                                   << "Utilisateur #12";
    }
    void authorName()
    {
        QFETCH(std::optional<NewsAuthor>, author);
        QFETCH(QString, post);
        QFETCH(QString, comment);
        News news;
        news.idUtilisateur = 12;
        news.author = author;
        QCOMPARE(news_feed::authorName(news), post);
        NewsComment written;
        written.idUtilisateur = 12;
        written.user = author;
        QCOMPARE(news_feed::commentAuthorName(written), comment);
    }

    void excerpt_data()
    {
        QTest::addColumn<QString>("contenu");
        QTest::addColumn<QString>("excerpt");
        QTest::newRow("short") << "<p>Bravo <b>à tous</b></p>"
                               << "Bravo à tous";
        QTest::newRow("exactly 50 words") << "<p>" + words(50) + "</p>" << words(50);
        QTest::newRow("51 words") << "<p>" + words(51) + "</p>" << words(50) + "…";
        QTest::newRow("entities decoded") << "<p>Lions &amp; Aigles</p>"
                                          << "Lions & Aigles";
        QTest::newRow("as a reader sees it")
            << "<p>2 à 1 &lt;3 &mdash; merci &eacute;norm&eacute;ment !</p><h3>Annonce importante</h3><br>"
               "Entrainement<table><tr><td>Lions</td><td>3</td></tr></table>"
               "<p>Test hostile <script>alert(1)</script>Texte</p><style>p{}</style>"
            << "2 à 1 <3 — merci énormément ! Annonce importante Entrainement Lions 3 Test hostile Texte";
        QTest::newRow("a picture alone") << "<p><img src=\"/storage/a.jpg\"></p>"
                                         << "";
    }
    void excerpt()
    {
        QFETCH(QString, contenu);
        QFETCH(QString, excerpt);
        News post;
        post.contenu = contenu;
        QCOMPARE(news_feed::excerpt(post), excerpt);
    }

    // Only pictures of the media host are fetched, as in the body's view.
    void coverAddress_data()
    {
        QTest::addColumn<QString>("contenu");
        QTest::addColumn<QString>("address"); // empty: none
        QTest::newRow("media path") << "<img src=\"affiche.jpg\">"
                                    << "https://kelza.test/storage/affiche.jpg";
        QTest::newRow("address on the media host")
            << "<p>x</p><IMG SRC=\"https://kelza.test/storage/b.png\"><img src=\"c.png\">"
            << "https://kelza.test/storage/b.png";
        QTest::newRow("another host") << "<img src=\"https://tracker.test/pixel.gif\">"
                                      << "";
        QTest::newRow("another scheme") << "<img src=\"file:///etc/passwd\">"
                                        << "";
        QTest::newRow("no picture") << "<p>texte</p>"
                                    << "";
    }
    void coverAddress()
    {
        QFETCH(QString, contenu);
        QFETCH(QString, address);
        News post;
        post.contenu = contenu;
        const std::optional<QUrl> cover = news_feed::coverAddress(post, kFeedMediaBase);
        QCOMPARE(cover ? cover->toString() : QString(), address);
    }
};

KELZA_TEST_MAIN(TestNewsFeedRules)
#include "tst_news_feed_rules.moc"
