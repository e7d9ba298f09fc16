/*
 * Checks two text helpers against tables of samples: mediaUrl, which turns a stored picture path
 * into a full address, and initialsOf, which shortens a name to its initials. Each _data slot
 * fills a table of named rows, and Qt Test runs the slot it is named after once per row, fetching
 * the columns by name. Paths and addresses are optional strings, so a row can tell "no address"
 * from an empty text.
 */
#include "core/constants/api_constants.h"
#include "shared/utils/media_url.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using kelza::initialsOf;
using kelza::mediaUrl;

using OptionalText = std::optional<QString>;

class TestMediaUrl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mediaUrlJoinsTheMediaRoot_data();
    void mediaUrlJoinsTheMediaRoot();
    void mediaUrlUsesTheCompiledRoot();
    void initials_data();
    void initials();
};

namespace {
// Has no slash at its end, so the expected addresses below start their own part with "/storage/".
const QString root = QStringLiteral("https://club.example");
}

void TestMediaUrl::mediaUrlJoinsTheMediaRoot_data()
{
    QTest::addColumn<OptionalText>("path");
    QTest::addColumn<OptionalText>("expected");

    // A missing, empty or blank path must give no address at all, rather than the bare media root.
    QTest::newRow("none") << OptionalText() << OptionalText();
    QTest::newRow("empty") << OptionalText(u""_qs) << OptionalText();
    QTest::newRow("blanks") << OptionalText(u"  \t "_qs) << OptionalText();
    QTest::newRow("relative") << OptionalText(u"teams/logo.png"_qs)
                              << OptionalText(root + u"/storage/teams/logo.png"_qs);
    // A path that already starts with "storage/", with or without a leading slash, must not get
    // the folder a second time.
    QTest::newRow("storage with slash") << OptionalText(u"/storage/a.jpg"_qs)
                                        << OptionalText(root + u"/storage/a.jpg"_qs);
    QTest::newRow("storage") << OptionalText(u"storage/a.jpg"_qs) << OptionalText(root + u"/storage/a.jpg"_qs);
    QTest::newRow("slash") << OptionalText(u"/avatars/u.png"_qs) << OptionalText(root + u"/storage/avatars/u.png"_qs);
    // Taking one slash off "//a.png" leaves "/a.png", and joining that to "/storage/" gives the
    // double slash expected here.
    QTest::newRow("one slash dropped") << OptionalText(u"//a.png"_qs) << OptionalText(root + u"/storage//a.png"_qs);
    QTest::newRow("trimmed") << OptionalText(u"  teams/x.png\n"_qs) << OptionalText(root + u"/storage/teams/x.png"_qs);
    QTest::newRow("https kept") << OptionalText(u"  https://cdn.example/p.png?x=1 "_qs)
                                << OptionalText(u"https://cdn.example/p.png?x=1"_qs);
    QTest::newRow("http kept") << OptionalText(u"http://cdn.example/p.png"_qs)
                               << OptionalText(u"http://cdn.example/p.png"_qs);
    QTest::newRow("capitals are a path") << OptionalText(u"HTTPS://cdn.example/p.png"_qs)
                                         << OptionalText(root + u"/storage/HTTPS://cdn.example/p.png"_qs);
    QTest::newRow("storage in capitals") << OptionalText(u"Storage/a.jpg"_qs)
                                         << OptionalText(root + u"/storage/Storage/a.jpg"_qs);
}

void TestMediaUrl::mediaUrlJoinsTheMediaRoot()
{
    QFETCH(OptionalText, path);
    QFETCH(OptionalText, expected);
    QCOMPARE(mediaUrl(path, root), expected);
}

void TestMediaUrl::mediaUrlUsesTheCompiledRoot()
{
    // Leaves out the root argument to test its default, and builds the expected address from the
    // same constant, so the test holds whatever root is compiled in.
    QCOMPARE(mediaUrl(u"teams/logo.png"_qs),
             OptionalText(kelza::ApiConstants::mediaBaseUrl() + u"/storage/teams/logo.png"_qs));
}

void TestMediaUrl::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    // A run of blanks or tabs is one separator and only the first two words count: jean and paul
    // give JP, dupont is dropped.
    QTest::newRow("three words, extra blanks") << "  jean   paul\tdupont  "
                                               << "JP";
    QTest::newRow("one word with accent") << "éloïse"
                                          << "É";
    QTest::newRow("empty") << ""
                           << "?";
    QTest::newRow("blank") << " \t\n "
                           << "?";
    QTest::newRow("already upper") << "Awa Traoré"
                                   << "AT";
    QTest::newRow("non-breaking space separates") << u"awa\u00A0traoré"_qs << "AT";
    // This emoji takes two UTF-16 units in a QString, so taking only the first QChar of the word
    // would cut it in half.
    QTest::newRow("emoji kept whole") << u"\U0001F600 x"_qs << u"\U0001F600X"_qs;
}

void TestMediaUrl::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(initialsOf(name), expected);
}

KELZA_TEST_GUILESS_MAIN(TestMediaUrl)
#include "tst_media_url.moc"
