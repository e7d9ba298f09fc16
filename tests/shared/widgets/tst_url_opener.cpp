#include "shared/widgets/url_opener.h"

#include <QList>
#include <QTest>

using namespace kelza;

class TestUrlOpener : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyWebAddressesReachTheOpener_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << u"https://nominatim.openstreetmap.org/ui/search.html?q=5.0,-4.0"_qs << true;
        QTest::newRow("http") << u"http://example.org/p"_qs << true;
        QTest::newRow("upper-case scheme") << u"HTTPS://example.org"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("mail") << u"mailto:a@b.ci"_qs << false;
        QTest::newRow("custom handler") << u"steam://run/1"_qs << false;
        QTest::newRow("no host") << u"https:///etc/passwd"_qs << false;
        QTest::newRow("relative") << u"/fields"_qs << false;
    }

    void onlyWebAddressesReachTheOpener()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        const QUrl url(address);
        QCOMPARE(isAllowedExternalUrl(url), allowed);

        QList<QUrl> handed;
        const UrlOpener opener = allowListedUrlOpener([&handed](const QUrl &opened) {
            handed.append(opened);
            return true;
        });
        QCOMPARE(opener(url), allowed);
        QCOMPARE(handed, allowed ? QList<QUrl>{url} : QList<QUrl>());
    }

    void theOpenersFailureIsReported()
    {
        const UrlOpener opener = allowListedUrlOpener([](const QUrl &) { return false; });
        QVERIFY(!opener(QUrl(u"https://example.org"_qs)));
    }
};

QTEST_MAIN(TestUrlOpener)
#include "tst_url_opener.moc"
