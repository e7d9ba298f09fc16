/*
 * Checks the text side of routing: matching a path against a pattern, splitting a location into
 * its path, and reading a path parameter as an integer. Qt Test runs each test function once for
 * each row of the function with the same name plus "_data", and QFETCH picks the columns by name.
 * A test therefore depends on the column names and types its data function declares.
 */
#include "platform/routing/route_template.h"
#include "platform/routing/router_state.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

using Parameters = QHash<QString, QString>;

class TestRouteTemplate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void match_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<Parameters>("parameters");
        QTest::newRow("root") << "/"
                              << "/" << true << Parameters{};
        // Every path begins with "/", so a root pattern that matched as a prefix would swallow
        // them all.
        QTest::newRow("root is no prefix") << "/"
                                           << "/teams" << false << Parameters{};
        QTest::newRow("literal") << "/teams"
                                 << "/teams" << true << Parameters{};
        QTest::newRow("trailing slash") << "/teams"
                                        << "/teams/" << true << Parameters{};
        QTest::newRow("longer path") << "/teams"
                                     << "/teams/3" << false << Parameters{};
        QTest::newRow("shorter path") << "/teams/:id"
                                      << "/teams" << false << Parameters{};
        QTest::newRow("parameter") << "/teams/:id/members"
                                   << "/teams/12/members" << true << Parameters{{"id", "12"}};
        QTest::newRow("two parameters") << "/competitions/:id/teams/:teamId/selection"
                                        << "/competitions/4/teams/9/selection" << true
                                        << Parameters{{"id", "4"}, {"teamId", "9"}};
        // One slash at the end is tolerated above, but here the segment for :id is empty, and a
        // parameter doesn't bind to nothing.
        QTest::newRow("empty segment") << "/teams/:id"
                                       << "/teams//" << false << Parameters{};
        // The parameter arrives decoded: "e%20mail" in the path is "e mail" for the page.
        QTest::newRow("percent-decoded") << "/settings/contact/:type"
                                         << "/settings/contact/e%20mail" << true << Parameters{{"type", "e mail"}};
        // Segments are compared whole, so "create" doesn't match the longer "created".
        QTest::newRow("literal differs") << "/teams/create"
                                         << "/teams/created" << false << Parameters{};
        QTest::newRow("case matters") << "/teams"
                                      << "/Teams" << false << Parameters{};
    }

    void match()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, path);
        QFETCH(bool, matches);
        // The alias is needed here: QFETCH is a macro, and the comma in QHash<QString, QString>
        // would split its arguments.
        QFETCH(Parameters, parameters);
        const std::optional<Parameters> bound = RouteTemplate(pattern).match(path);
        // A match without parameters gives an empty hash, which is different from no match at all,
        // so the two are checked apart.
        QCOMPARE(bound.has_value(), matches);
        if (bound)
            QCOMPARE(*bound, parameters);
    }

    void stateOfLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "/teams"
                               << "/teams";
        QTest::newRow("query") << "/login?from=%2Fteams"
                               << "/login";
        QTest::newRow("fragment") << "/news/3#comments"
                                  << "/news/3";
        // The "#" comes first, so the path ends there and the "?" after it is part of the
        // fragment.
        QTest::newRow("the first of both") << "/news/3#a?b"
                                           << "/news/3";
        // An empty location still has the path of the root, so it can be matched like any other.
        QTest::newRow("empty") << ""
                               << "/";
    }

    void stateOfLocation()
    {
        QFETCH(QString, location);
        QFETCH(QString, path);
        const RouterState state = RouterState::forLocation(location);
        // The location is kept as it was given, query and fragment included; only the path is cut.
        QCOMPARE(state.location, location);
        QCOMPARE(state.path, path);
    }

    void intParameter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("value");
        QTest::newRow("decimal") << "12" << true << qint64(12);
        // Needs 64 bits, so a parameter read as a 32-bit int would lose it.
        QTest::newRow("negative (offline id)") << "-1765000000000" << true << qint64(-1765000000000);
        QTest::newRow("word") << "create" << false << qint64(0);
        // Read in base 10 alone: the prefix isn't taken as a sign of another base.
        QTest::newRow("hexadecimal") << "0x1F" << false << qint64(0);
        // The space is refused, not trimmed away.
        QTest::newRow("blank") << " 12" << false << qint64(0);
        QTest::newRow("fraction") << "1.5" << false << qint64(0);
        // Twenty digits, more than a qint64 can hold; this has to fail and not wrap around or stop
        // at the largest value.
        QTest::newRow("too large") << "99999999999999999999" << false << qint64(0);
        QTest::newRow("missing") << QString() << false << qint64(0);
    }

    void intParameter()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, value);
        RouterState state;
        // The "missing" row has a null text and leaves the hash empty, so it tests an absent
        // parameter and not one with empty text.
        if (!text.isNull())
            state.pathParameters.insert("id", text);
        if (valid)
            QCOMPARE(state.intParameter("id"), value);
        else
            QVERIFY_THROWS_EXCEPTION(InvalidRouteArgument, state.intParameter("id"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestRouteTemplate)
#include "tst_route_template.moc"
