/*
 * Checks the rules behind the team page without building a page: which tabs a user sees, which one
 * opens, the header texts, and how members are filtered, sorted, paged and ranked. Most tests are
 * tables in which a row is an input and its expected result. Teams and counters are read from JSON
 * through the same fromJson functions the application uses, while sorting and paging use bare
 * members made by hand. No state is shared between tests apart from the constant team text.
 */
#include "features/auth/data/models/app_user.h"
#include "features/teams/presentation/team_detail/member_filters.h"
#include "features/teams/presentation/team_detail/team_tab.h"
#include "platform/ui/record_list.h"
#include "support/test_main.h"
#include "team_tab_metatype.h"

#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;

namespace {

// Needs text that is one JSON object; the parser throws on anything malformed.
Team teamFrom(const char *json)
{
    return Team::fromJson(boost::json::parse(json).as_object());
}

// Team 5 of user 7 whose members are users 8 (Féminin, Senior) and 9 (Masculin, Junior).
const char *kTeam = R"({"id":5,"id_utilisateur":7,"nom":"AS Lagune","members":[
    {"id":8,"nom":"Bamba","prenoms":"Marie","genre":"Féminin",
     "positions":[{"id":30,"id_equipe":5,"categorie":"Senior","poste":"Gardien de But"}]},
    {"id":9,"nom":"adou","prenoms":"Malik","genre":"Masculin",
     "positions":[{"id":31,"id_equipe":5,"categorie":"Junior"}]},
    {"id":10,"nom":"Zadi","prenoms":"Paul"}]})";

// Sets the id and the family name and leaves the rest at its defaults, enough for sorting, paging
// and ranking.
TeamMember memberNamed(qint64 id, const QString &nom)
{
    TeamMember m;
    m.user.id = id;
    m.user.nom = nom;
    return m;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which Qt Test
// then runs once per row.
class TestTeamPageRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // User 7 owns the team, 9 is in its list of members and 40 is neither. The add tab is the
    // owner's alone, not even the administrator's. Performances open to members, administrators
    // and the owner. Following is offered to anyone signed in except the owner, members included.
    void tabsByRelation_data()
    {
        QTest::addColumn<qint64>("userId"); // 0: nobody signed in
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QList<TeamTab>>("tabs");
        QTest::addColumn<bool>("follow");

        using enum TeamTab;
        QTest::newRow("signed out") << qint64(0) << false << QList{dashboard, members, competitions} << false;
        QTest::newRow("visitor") << qint64(40) << false << QList{dashboard, members, competitions} << true;
        QTest::newRow("member") << qint64(9) << false << QList{dashboard, members, performances, competitions} << true;
        QTest::newRow("administrator") << qint64(40) << true << QList{dashboard, members, performances, competitions}
                                       << true;
        QTest::newRow("owner") << qint64(7) << false << QList{dashboard, members, add, performances, competitions}
                               << false;
    }

    void tabsByRelation()
    {
        QFETCH(qint64, userId);
        QFETCH(bool, admin);
        QFETCH(QList<TeamTab>, tabs);
        QFETCH(bool, follow);
        AppUser user;
        user.id = userId;
        user.isAdmin = admin;
        // Someone signed out is passed as a null pointer, not as a user whose id is 0.
        const TeamRelation relation = TeamRelation::of(userId == 0 ? nullptr : &user, teamFrom(kTeam));
        QCOMPARE(visibleTeamTabs(relation), tabs);
        QCOMPARE(relation.showsFollow, follow);
    }

    // The index counts within the tabs this user sees, not within the whole enum. For the owner,
    // dashboard, members and add put the last at 2. A tab that is hidden from the user, or a name
    // that is not a tab, falls back to 0, the dashboard.
    void initialTab_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("index");
        QTest::newRow("visitor on add-member") << false << u"add"_qs << 0;
        QTest::newRow("owner on add-member") << true << u"add"_qs << 2;
        QTest::newRow("visitor on performances") << false << u"performances"_qs << 0;
        QTest::newRow("visitor on members") << false << u"members"_qs << 1;
        QTest::newRow("unknown name") << true << u"stats"_qs << 0;
    }

    void initialTab()
    {
        QFETCH(bool, owner);
        QFETCH(QString, route);
        QFETCH(int, index);
        // Filled by hand to keep TeamRelation::of out of this test. Both flags follow `owner`, as
        // the owner sees both the add and the performances tabs.
        TeamRelation relation;
        relation.owner = owner;
        relation.seesPerformances = owner;
        QCOMPARE(initialTeamTabIndex(visibleTeamTabs(relation), teamTabFromName(route)), index);
    }

    // The two counts differ in grammar: members are written in the plural even for 0 and 1, while
    // competitions stay singular up to 1.
    void headerTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("competitions");
        QTest::addColumn<QString>("points");

        QTest::newRow("nothing") << QByteArray(R"({"id":1})") << u"0 membres"_qs << u"0 compétition"_qs << QString();
        QTest::newRow("count only") << QByteArray(R"({"id":1,"members_count":1,"competitions":[{"id":3}]})")
                                    << u"1 membres"_qs << u"1 compétition"_qs << QString();
        // 12 members are listed but the count says 40: a list that has entries wins over the
        // count.
        QTest::newRow("the list before the count")
            << QByteArray(R"({"id":1,"members_count":40,"members":[{"id":1},{"id":2},{"id":3},{"id":4},{"id":5},
                {"id":6},{"id":7},{"id":8},{"id":9},{"id":10},{"id":11},{"id":12}],
                "competitions":[{"id":3},{"id":4}],"statistics":{"points":17}})")
            << u"12 membres"_qs << u"2 compétitions"_qs << u"17 pts"_qs;
        // An empty list does not mean no members, so the count of 3 is used. Statistics that are
        // present but empty give "0 pts", unlike missing statistics, which give no text at all.
        QTest::newRow("an empty list uses the count")
            << QByteArray(R"({"id":1,"members_count":3,"members":[],"statistics":{}})") << u"3 membres"_qs
            << u"0 compétition"_qs << u"0 pts"_qs;
    }

    void headerTexts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, members);
        QFETCH(QString, competitions);
        QFETCH(QString, points);
        const Team team = teamFrom(json.constData());
        QCOMPARE(headerMembersText(team), members);
        QCOMPARE(headerCompetitionsText(team), competitions);
        // A missing text is compared as an empty string, the form used by the rows without
        // statistics.
        QCOMPARE(headerPointsText(team).value_or(QString()), points);
    }

    void filters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("categorie");
        QTest::addColumn<QList<qint64>>("ids");

        QTest::newRow("all") << QString() << QString() << QString() << QList<qint64>{8, 9, 10};
        // Matches the start of Marie and of Malik; nothing in "Paul Zadi" contains it.
        QTest::newRow("name in any case") << u"MA"_qs << QString() << QString() << QList<qint64>{8, 9};
        // The query crosses the space between the names, so the search must run on given names
        // followed by family name, not on either one alone.
        QTest::newRow("given names before family name")
            << u"marie bam"_qs << QString() << QString() << QList<qint64>{8};
        QTest::newRow("name and genre") << u"ma"_qs << u"Féminin"_qs << QString() << QList<qint64>{8};
        QTest::newRow("category") << QString() << QString() << u"Junior"_qs << QList<qint64>{9};
        // Paul passes the name filter but has no positions and so no category. A member without
        // the wanted detail is left out, not let through.
        QTest::newRow("no position fails a category") << u"paul"_qs << QString() << u"Senior"_qs << QList<qint64>{};
    }

    void filters()
    {
        QFETCH(QString, query);
        QFETCH(QString, genre);
        QFETCH(QString, categorie);
        QFETCH(QList<qint64>, ids);
        // An empty column becomes nullopt, which means no filter on that detail.
        MemberFilter filter{query, genre.isEmpty() ? std::nullopt : std::optional(genre),
                            categorie.isEmpty() ? std::nullopt : std::optional(categorie)};
        QList<qint64> kept;
        for (const TeamMember &m : filterMembers(teamFrom(kTeam).members, filter))
            kept.append(m.user.id);
        QCOMPARE(kept, ids);
    }

    // An absent name sorts first. Ignoring case puts "adou" before "Bamba"; a plain comparison of
    // characters would send it behind "Zadi", because small letters come after capitals.
    void sortsByFamilyNameIgnoringCase()
    {
        QList<qint64> order;
        QList<TeamMember> members{memberNamed(1, u"Zadi"_qs), memberNamed(2, u"adou"_qs), memberNamed(3, QString()),
                                  memberNamed(4, u"Bamba"_qs)};
        std::stable_sort(members.begin(), members.end(), &familyNameLess);
        for (const TeamMember &m : std::as_const(members))
            order.append(m.user.id);
        // The outer parentheses keep the macro from reading the commas in the braces as separate
        // arguments.
        QCOMPARE(order, (QList<qint64>{3, 2, 4, 1}));
    }

    // `page` is the page asked for and `shown` the one displayed after it is limited to the pages
    // that exist. An empty list still has one page.
    void paging_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<qint64>("pages");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<int>("onPage");

        QTest::newRow("none") << qint64(0) << qint64(1) << qint64(1) << qint64(1) << 0;
        QTest::newRow("15") << qint64(15) << qint64(1) << qint64(1) << qint64(1) << 15;
        QTest::newRow("16, second page") << qint64(16) << qint64(2) << qint64(2) << qint64(2) << 1;
        // 20 members at 15 a page make 2 pages, so page 3 becomes page 2, which holds the
        // remaining 5.
        QTest::newRow("page 3 of a list now 2 pages long") << qint64(20) << qint64(3) << qint64(2) << qint64(2) << 5;
        QTest::newRow("page 2 after its last member left") << qint64(15) << qint64(2) << qint64(1) << qint64(1) << 15;
        // 999 full pages hold 14985 members, so 14986 would need a page 1000. The limit stops at
        // 999, whose page is full, and the last member appears on none.
        QTest::newRow("at most 999 pages") << qint64(14986) << qint64(1000) << qint64(999) << qint64(999) << 15;
    }

    void paging()
    {
        QFETCH(qint64, count);
        QFETCH(qint64, page);
        QFETCH(qint64, pages);
        QFETCH(qint64, shown);
        QFETCH(int, onPage);
        QList<TeamMember> members;
        // The ids must differ, as the list below identifies its records by them.
        for (qint64 i = 0; i < count; ++i)
            members.append(memberNamed(i, QString()));
        // The members tab's list, paged as the tab pages it.
        ui::RecordList<TeamMember> list([](const TeamMember &m) { return m.user.id; });
        list.setPageSize(MemberPaging::pageSize, MemberPaging::maxPages);
        list.setValue(AsyncValue<QList<TeamMember>>::data(members));
        // Set after the records and without limiting it here: bringing a page that is too high
        // back into range is left to the list.
        list.setPage(page);
        QCOMPARE(list.pageCount(), pages);
        QCOMPARE(list.shownPage(), shown);
        QCOMPARE(list.shownRecords().size(), onPage);
    }

    // Expected order: 80 (user 4), 35 (user 1), 0 (user 3), then users 2 and 5, who have no value
    // for this skill. A value of 0 is an evaluation and ranks above having none. The last two keep
    // the order they had in the input.
    void rankingPutsTheUnevaluatedLast()
    {
        const MemberStatsBundle stats = MemberStatsBundle::fromJson(boost::json::parse(R"({"skills":[
            {"id_utilisateur":1,"performance":"Vitesse","valeur":35,"type":"Physiques"},
            {"id_utilisateur":2,"performance":"Vitesse","valeur":99,"type":"Techniques"},
            {"id_utilisateur":3,"performance":"Vitesse","valeur":0,"type":"Physiques"},
            {"id_utilisateur":4,"performance":"Vitesse","valeur":80,"type":"Physiques"}]})")
                                                                        .as_object());
        // User 5 has no row in the skills at all, the second way of being unevaluated.
        const QList<TeamMember> members{memberNamed(1, {}), memberNamed(2, {}), memberNamed(3, {}), memberNamed(4, {}),
                                        memberNamed(5, {})};
        QList<qint64> order;
        for (const TeamMember &m :
             rankedBySkill(members, stats, SelectedSkill{u"SPD (Speed)"_qs, u"Vitesse"_qs, u"Physiques"_qs}))
            order.append(m.user.id);
        // User 2's value is of the other type: not an evaluation of this skill.
        QCOMPARE(order, (QList<qint64>{4, 1, 3, 2, 5}));
    }

    // Both ends of the range from 0 to 100 are accepted, and a comma serves as well as a point.
    void skillValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // -1: refused
        QTest::newRow("comma") << u"72,5"_qs << 72.5;
        QTest::newRow("point") << u"72.5"_qs << 72.5;
        QTest::newRow("100") << u"100"_qs << 100.0;
        QTest::newRow("0") << u"0"_qs << 0.0;
        QTest::newRow("blanks around") << u" 64 "_qs << 64.0;
        QTest::newRow("above") << u"100.5"_qs << -1.0;
        QTest::newRow("below") << u"-1"_qs << -1.0;
        QTest::newRow("empty") << QString() << -1.0;
        QTest::newRow("letters") << u"abc"_qs << -1.0;
        // Qt's number parsing can accept "nan" and "inf" as numbers. NaN also compares false with
        // both limits, so a test written as below 0 or above 100 would not catch it.
        QTest::newRow("NaN") << u"NaN"_qs << -1.0;
        QTest::newRow("infinity") << u"inf"_qs << -1.0;
    }

    void skillValues()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        const std::optional<double> parsed = parseSkillValue(text);
        QCOMPARE(parsed.value_or(-1.0), value);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc source has to be included after
// it for the test to link.
KELZA_TEST_MAIN(TestTeamPageRules)
#include "tst_team_page_rules.moc"
