/*
 * Checks which addresses may leave the application and how telephone and mail addresses are built
 * from text. isAllowedExternalUrl makes the decision, and allowListedUrlOpener wraps another
 * opener so that only allowed addresses are handed on. Addresses made by telephoneUrl and mailUrl
 * are passed through the same decision. The inner openers are lambdas, so nothing is really
 * opened.
 */
#include "shared/widgets/url_opener.h"
#include "support/test_main.h"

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
        // QUrl lowers the case of the scheme while parsing, so this counts as https.
        QTest::newRow("upper-case scheme") << u"HTTPS://example.org"_qs << true;
        QTest::newRow("file") << u"file:///etc/passwd"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        QTest::newRow("mail") << u"mailto:a@b.ci"_qs << true;
        QTest::newRow("telephone") << u"tel:+2250102030405"_qs << true;
        // A telephone or mail address needs a value after the scheme, and a mail address must not
        // have a host.
        QTest::newRow("empty telephone") << u"tel:"_qs << false;
        QTest::newRow("mail with a host") << u"mailto://example.org/x"_qs << false;
        QTest::newRow("sms") << u"sms:+2250102030405"_qs << false;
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
        // Answers true every time, so a false result below can only come from the wrapper's
        // refusal.
        const UrlOpener opener = allowListedUrlOpener([&handed](const QUrl &opened) {
            handed.append(opened);
            return true;
        });
        QCOMPARE(opener(url), allowed);
        // An allowed address arrives once and unchanged; a refused one never arrives.
        QCOMPARE(handed, allowed ? QList<QUrl>{url} : QList<QUrl>());
    }

    // Server text becomes the value of a fixed scheme: whatever it holds cannot add a query,
    // a fragment or another scheme.
    void telephoneAndMailAddresses_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("address");
        QTest::newRow("number") << false << u"+225 01 02 03"_qs << u"tel:+225%2001%2002%2003"_qs;
        QTest::newRow("e-mail") << true << u" awa@club.ci "_qs << u"mailto:awa@club.ci"_qs;
        // The question mark and the hash are encoded and so stay part of the address, instead of
        // starting a query or a fragment.
        QTest::newRow("added headers") << true << u"a@b.ci?bcc=x@y.ci#z"_qs << u"mailto:a@b.ci%3Fbcc=x@y.ci%23z"_qs;
        QTest::newRow("another scheme") << false << u"javascript:alert(1)"_qs << u"tel:javascript:alert(1)"_qs;
        // The percent sign is itself encoded, so text that looks encoded is not decoded into a
        // question mark later.
        QTest::newRow("percent") << false << u"%3F"_qs << u"tel:%253F"_qs;
    }

    void telephoneAndMailAddresses()
    {
        QFETCH(bool, mail);
        QFETCH(QString, text);
        QFETCH(QString, address);
        const QUrl url = mail ? mailUrl(text) : telephoneUrl(text);
        // The default form of toString would show %20 as a space, so the fully encoded form is
        // compared.
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
        QCOMPARE(url.scheme(), mail ? u"mailto"_qs : u"tel"_qs);
        QVERIFY(isAllowedExternalUrl(url));
    }

    void emptyTextsGiveNoAddress()
    {
        // The spaces are trimmed away, which leaves a scheme without a value.
        QVERIFY(!isAllowedExternalUrl(telephoneUrl(u"  "_qs)));
        QVERIFY(!isAllowedExternalUrl(mailUrl(QString())));
    }

    void theOpenersFailureIsReported()
    {
        // The address is allowed, so the false here is the inner opener's own answer passed back.
        const UrlOpener opener = allowListedUrlOpener([](const QUrl &) { return false; });
        QVERIFY(!opener(QUrl(u"https://example.org"_qs)));
    }
};

KELZA_TEST_MAIN(TestUrlOpener)
#include "tst_url_opener.moc"
