#include "core/constants/app_theme.h"
#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/teams_list_screen.h"
#include "features/teams/teams_routes.h"
#include "platform/routing/placeholder_page.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/skeleton_box.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"
#include "support/screen_fixture.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "team_records.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

using namespace kelza;
using namespace kelza::test;

namespace {

using Ids = QList<qint64>;

// Four teams, most recently updated first: 3 (owner 7), 1 (owner 7), 2 (owner 9, no place),
// and the offline copy -5 that an offline creation by user 7 left.
void cacheFourTeams(ScreenFixture &f)
{
    f.cacheEntity(QStringLiteral("team"),
                  teamJson(2, QStringLiteral("Racing Lagune"), 9, R"("members_count":12,"members":[])"), 30);
    f.cacheEntity(QStringLiteral("team"), teamJson(1, QStringLiteral("AS Cocody"), 7, R"("lieu":"Riviera, Cocody")"),
                  20);
    f.cacheEntity(QStringLiteral("team"),
                  teamJson(3, QStringLiteral("Stella Club"), 7,
                           R"("lieu":"Adjamé","members":[{"id":1,"id_utilisateur":4,"nom":"Diallo","prenoms":"Awa"}],
                            "owner":{"id":7,"nom":"Koné","prenoms":"Issa","email":"issa@club.test"})"),
                  10);
    f.cacheEntity(QStringLiteral("team"), teamJson(-5, QStringLiteral("Nouvelle équipe"), 7, R"("lieu":"Yopougon")"),
                  0);
}

QList<QWidget *> shown(const QWidget *root, const QString &name)
{
    QList<QWidget *> widgets;
    for (QWidget *widget : root->findChildren<QWidget *>(name))
        if (widget->isVisibleTo(root))
            widgets.append(widget);
    return widgets;
}

// The ids of the cards shown, in reading order.
Ids shownCards(const QWidget *root)
{
    QList<QWidget *> cards = shown(root, QStringLiteral("teamCard"));
    std::ranges::sort(cards, [root](const QWidget *a, const QWidget *b) {
        const QPoint pa = a->mapTo(root, QPoint());
        const QPoint pb = b->mapTo(root, QPoint());
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    Ids ids;
    for (const QWidget *card : std::as_const(cards))
        ids.append(card->property("teamId").toLongLong());
    return ids;
}

QStringList headerTexts(const QWidget *root)
{
    QStringList texts;
    for (const QWidget *header : shown(root, QStringLiteral("teamsHeader")))
        for (const QLabel *label : header->findChildren<QLabel *>())
            texts.append(label->text());
    return texts;
}

QWidget *cardOf(const QWidget *root, qint64 id)
{
    for (QWidget *card : shown(root, QStringLiteral("teamCard")))
        if (card->property("teamId").toLongLong() == id)
            return card;
    return nullptr;
}

bool settle(ScreenFixture &f)
{
    return QTest::qWaitFor([&f] {
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        return screen && !shown(screen, QStringLiteral("teamsHeader")).isEmpty();
    });
}

// Opens the teams list over the four cached teams, for the user signed in; false when it did
// not settle.
bool openWithFourTeams(ScreenFixture &f)
{
    cacheFourTeams(f);
    f.start(teamsRoutes(), QStringLiteral("/teams"));
    return settle(f);
}

} // namespace

class TestTeamsListScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void countText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << QStringLiteral("0 équipe sur la plateforme");
        QTest::newRow("one") << 1 << QStringLiteral("1 équipe sur la plateforme");
        QTest::newRow("two") << 2 << QStringLiteral("2 équipes sur la plateforme");
        QTest::newRow("many") << 14 << QStringLiteral("14 équipes sur la plateforme");
    }

    void countText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(TeamsListScreen::countText(count), text);
    }

    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Ids>("cards");
        QTest::newRow("empty: every team, newest first") << QString() << Ids{-5, 3, 1, 2};
        QTest::newRow("blanks only") << QStringLiteral("   ") << Ids{-5, 3, 1, 2};
        QTest::newRow("name, capitals and blanks around") << QStringLiteral("  LAGUNE ") << Ids{2};
        QTest::newRow("place") << QStringLiteral("cocody") << Ids{1};
        QTest::newRow("accented place") << QStringLiteral("ADJAMÉ") << Ids{3};
        QTest::newRow("part of a name") << QStringLiteral("club") << Ids{3};
        QTest::newRow("nothing matches") << QStringLiteral("Bouaké") << Ids{};
    }

    void search()
    {
        QFETCH(QString, typed);
        QFETCH(Ids, cards);
        ScreenFixture f;
        f.signIn(manager);
        QVERIFY(openWithFourTeams(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        screen->searchField()->lineEdit()->setText(typed);
        QCOMPARE(screen->filter(), typed.trimmed().toLower());
        QTRY_COMPARE(shownCards(screen), cards);
        // The count is always the whole list's.
        QVERIFY(headerTexts(screen).contains(QStringLiteral("4 équipes sur la plateforme")));
        const auto emptyState = [screen] {
            for (const EmptyState *state : screen->findChildren<EmptyState *>())
                if (state->isVisibleTo(screen))
                    return true;
            return false;
        };
        QTRY_COMPARE(emptyState(), cards.isEmpty());
    }

    // The cards are built once per team: typing in the search and switching the theme only
    // hide, show and repaint them; a change of the signed-in user marks other teams as theirs.
    void cardsOutliveTypingAndThemes()
    {
        ScreenFixture f;
        f.signIn(manager);
        QVERIFY(openWithFourTeams(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        const ui::CardView *cards = screen->list()->cards();
        QTRY_COMPARE(shownCards(screen).size(), 4);
        const int built = cards->buildCount();
        for (const QString &typed : {QStringLiteral("c"), QStringLiteral("co"), QStringLiteral("")})
            screen->searchField()->lineEdit()->setText(typed);
        QTRY_COMPARE(shownCards(screen).size(), 4);
        ui::ThemeManager().setTheme(AppTheme::darkTheme(), ui::ThemeManager::Transition::Immediate);
        QCoreApplication::processEvents();
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
        QCoreApplication::processEvents();
        QCOMPARE(cards->buildCount(), built);
    }

    void newSignInOfTheSameUserKeepsTheCards_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::newRow("the same state") << QByteArray(
            R"({"id":7,"nom":"Koné","prenoms":"Issa","email":"issa@club.test","telephone":"0701","statut":3,"is_admin":false})");
        QTest::newRow("another status") << QByteArray(
            R"({"id":7,"nom":"Koné","prenoms":"Issa","email":"issa@club.test","telephone":"0701","statut":1,"is_admin":false})");
        QTest::newRow("another name") << QByteArray(
            R"({"id":7,"nom":"Koné","prenoms":"Ismaël","email":"issa@club.test","telephone":"0701","statut":3,"is_admin":false})");
    }

    // A new sign-in state of the same user changes no "Mon équipe" badge: every card stays.
    void newSignInOfTheSameUserKeepsTheCards()
    {
        QFETCH(QByteArray, user);
        ScreenFixture f;
        f.signIn(manager);
        QVERIFY(openWithFourTeams(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        QTRY_COMPARE(shownCards(screen).size(), 4);
        QHash<qint64, QPointer<QWidget>> before;
        for (const qint64 id : shownCards(screen))
            before.insert(id, cardOf(screen, id));
        const int built = screen->list()->cards()->buildCount();
        f.signIn(user);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(shownCards(screen).size(), 4);
        for (const qint64 id : shownCards(screen))
            QVERIFY(before.value(id) && before.value(id) == cardOf(screen, id));
        QCOMPARE(screen->list()->cards()->buildCount(), built);
        QCOMPARE(cardOf(screen, 3)->findChildren<StatusBadge *>(QStringLiteral("mineBadge")).size(), 1);
    }

    void emptyCacheShowsTheSamePanel()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.start(teamsRoutes(), QStringLiteral("/teams"));
        QVERIFY(settle(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        QVERIFY(headerTexts(screen).contains(QStringLiteral("0 équipe sur la plateforme")));
        QStringList texts;
        for (const EmptyState *state : screen->findChildren<EmptyState *>())
            for (const QLabel *label : state->findChildren<QLabel *>())
                texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Aucune équipe")));
        QVERIFY(texts.contains(QStringLiteral("Aucune équipe ne correspond à votre recherche.")));
    }

    void cards()
    {
        ScreenFixture f;
        f.signIn(member);
        QVERIFY(openWithFourTeams(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        const auto badge = [screen](qint64 id, const QString &name) {
            const QList<StatusBadge *> badges = cardOf(screen, id)->findChildren<StatusBadge *>(name);
            return badges.isEmpty() ? QString() : badges.first()->label();
        };
        // The member count comes first from the server's count, then from the list.
        QCOMPARE(badge(2, QStringLiteral("membersBadge")), QStringLiteral("12 membres"));
        QCOMPARE(badge(3, QStringLiteral("membersBadge")), QStringLiteral("1 membres"));
        QCOMPARE(badge(1, QStringLiteral("membersBadge")), QStringLiteral("0 membres"));
        // Owned by the user, but not the offline copy.
        QCOMPARE(badge(3, QStringLiteral("mineBadge")), QStringLiteral("Mon équipe"));
        QCOMPARE(badge(1, QStringLiteral("mineBadge")), QStringLiteral("Mon équipe"));
        QCOMPARE(badge(2, QStringLiteral("mineBadge")), QString());
        QCOMPARE(badge(-5, QStringLiteral("mineBadge")), QString());
        // The owner's row only where the team has an owner; the place only where it has one.
        QCOMPARE(cardOf(screen, 3)->findChildren<QLabel *>(QStringLiteral("ownerName")).size(), 1);
        QCOMPARE(cardOf(screen, 3)->findChildren<QLabel *>(QStringLiteral("ownerName")).first()->text(),
                 QStringLiteral("Koné Issa"));
        QCOMPARE(cardOf(screen, 1)->findChildren<QLabel *>(QStringLiteral("ownerName")).size(), 0);
        QCOMPARE(cardOf(screen, 2)->findChildren<QLabel *>(QStringLiteral("teamPlace")).size(), 0);
    }

    // Two teams of one club, both the user's, keep their names apart in a narrow card: the name
    // wraps on a second line rather than stopping where the two are alike; every line it shows
    // is drawn whole.
    void namesOfOneClubStayApart()
    {
        ScreenFixture f;
        f.signIn(member);
        const QMap<qint64, QString> names{{11, QStringLiteral("Union Sportive Municipale de Treichville Seniors")},
                                          {12, QStringLiteral("Union Sportive Municipale de Treichville Cadets")}};
        for (auto it = names.begin(); it != names.end(); ++it)
            f.cacheEntity(QStringLiteral("team"), teamJson(it.key(), it.value(), 7, R"("lieu":"Treichville")"),
                          int(it.key()));
        f.start(teamsRoutes(), QStringLiteral("/teams"));
        QVERIFY(settle(f));
        f.window.resize(1000, 800);
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        for (auto it = names.begin(); it != names.end(); ++it) {
            QTRY_VERIFY(cardOf(screen, it.key()));
            auto *name = cardOf(screen, it.key())->findChild<ui::Label *>(QStringLiteral("teamName"));
            QTRY_VERIFY(name->width() > 0);
            QTRY_COMPARE(name->shownLines().join(u' '), it.value());
            for (const QString &line : name->shownLines())
                QVERIFY2(name->fontMetrics().horizontalAdvance(line) <= name->width(), qPrintable(line));
        }
    }

    void shortcuts_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("createAction");
        QTest::addColumn<Ids>("mine");

        const QString view = QStringLiteral("viewOwnTeam");
        const QString create = QStringLiteral("createOwnTeam");
        const QString another = QStringLiteral("createAnotherTeam");
        QTest::newRow("manager owning two")
            << qint64(7) << qint64(3) << false << QStringList{view, another} << true << Ids{3, 1};
        QTest::newRow("senior manager without a team")
            << qint64(8) << qint64(4) << false << QStringList{create} << true << Ids{};
        QTest::newRow("administrator without a team")
            << qint64(8) << qint64(1) << true << QStringList{create} << true << Ids{};
        QTest::newRow("member owning a team")
            << qint64(9) << qint64(1) << false << QStringList{view} << false << Ids{2};
        QTest::newRow("member without a team") << qint64(8) << qint64(1) << false << QStringList{} << false << Ids{};
        QTest::newRow("signed out") << qint64(0) << qint64(1) << false << QStringList{} << false << Ids{};
    }

    void shortcuts()
    {
        QFETCH(qint64, userId);
        QFETCH(qint64, statut);
        QFETCH(bool, administrator);
        QFETCH(QStringList, buttons);
        QFETCH(bool, createAction);
        QFETCH(Ids, mine);

        ScreenFixture f;
        f.signIn(Account{userId, statut, administrator});
        QVERIFY(openWithFourTeams(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        QStringList shownButtons;
        for (const QString &name :
             {QStringLiteral("viewOwnTeam"), QStringLiteral("createOwnTeam"), QStringLiteral("createAnotherTeam")})
            if (!shown(screen, name).isEmpty())
                shownButtons.append(name);
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(shown(screen, QStringLiteral("headerButtons")).isEmpty(), buttons.isEmpty());
        QCOMPARE(!shown(screen, QStringLiteral("createTeamAction")).isEmpty(), createAction);
        Ids marked;
        for (const qint64 id : shownCards(screen))
            if (!cardOf(screen, id)->findChildren<StatusBadge *>(QStringLiteral("mineBadge")).isEmpty())
                marked.append(id);
        QCOMPARE(marked, mine);
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("location");
        // The most recently updated of the two owned teams.
        QTest::newRow("own team") << QStringLiteral("viewOwnTeam") << QStringLiteral("/teams/3");
        QTest::newRow("another team") << QStringLiteral("createAnotherTeam") << QStringLiteral("/teams/create");
        QTest::newRow("app bar") << QStringLiteral("createTeamAction") << QStringLiteral("/teams/create");
        QTest::newRow("a card's button") << QStringLiteral("viewTeam") << QStringLiteral("/teams/-5");
    }

    void navigation()
    {
        QFETCH(QString, button);
        QFETCH(QString, location);
        ScreenFixture f;
        f.signIn(manager);
        QVERIFY(openWithFourTeams(f));
        auto *target = qobject_cast<QPushButton *>(shown(f.page<TeamsListScreen>(), button).value(0));
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), location);
        QVERIFY(f.router->canPop());
    }

    void cardOpensItsTeam()
    {
        ScreenFixture f;
        f.signIn(manager);
        QVERIFY(openWithFourTeams(f));
        QWidget *card = cardOf(f.page<TeamsListScreen>(), 2);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 10));
        QTRY_COMPARE(f.router->location(), QStringLiteral("/teams/2"));
    }

    // Tabbed to, a card shows the focus ring and opens its team on Enter as on Space.
    void cardOpensItsTeamFromTheKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Enter") << Qt::Key_Return;
        QTest::newRow("keypad Enter") << Qt::Key_Enter;
        QTest::newRow("Space") << Qt::Key_Space;
    }

    void cardOpensItsTeamFromTheKeyboard()
    {
        QFETCH(Qt::Key, key);
        ScreenFixture f;
        f.signIn(manager);
        QVERIFY(openWithFourTeams(f));
        QWidget *card = cardOf(f.page<TeamsListScreen>(), 2);
        QVERIFY(card);
        f.page<TeamsListScreen>()->findChild<QLineEdit *>()->setFocus(Qt::MouseFocusReason);
        const QImage unfocused = card->grab().toImage();
        for (int presses = 0; presses < 60 && QApplication::focusWidget() != card; ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), card);
        QVERIFY(card->grab().toImage() != unfocused); // the ring
        QTest::keyClick(card, key);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/teams/2"));
    }

    // Tab from the search goes on to the first card (what the search filters), Shift+Tab back.
    void tabFromTheSearchGoesToTheList()
    {
        ScreenFixture f;
        f.signIn(manager);
        QVERIFY(openWithFourTeams(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        QLineEdit *search = screen->searchField()->lineEdit();
        search->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QTest::keyClick(search, Qt::Key_Tab);
        QWidget *first = cardOf(screen, shownCards(screen).value(0));
        QVERIFY(first);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), search);
    }

    void followsTheCache()
    {
        ScreenFixture f;
        f.signIn(manager);
        f.cacheEntity(QStringLiteral("team"), teamJson(2, QStringLiteral("Racing Lagune"), 9), 30);
        f.start(teamsRoutes(), QStringLiteral("/teams"));
        QVERIFY(settle(f));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        QVERIFY(!shown(screen, QStringLiteral("createOwnTeam")).isEmpty());
        f.cacheEntity(QStringLiteral("team"), teamJson(4, QStringLiteral("Étoile Marcory"), 7));
        QTRY_COMPARE(shownCards(screen), (Ids{4, 2}));
        QTRY_VERIFY(headerTexts(screen).contains(QStringLiteral("2 équipes sur la plateforme")));
        QVERIFY(shown(screen, QStringLiteral("createOwnTeam")).isEmpty());
        QVERIFY(!shown(screen, QStringLiteral("createAnotherTeam")).isEmpty());
    }

    void loadingThenErrorWithRetry()
    {
        auto controller = std::make_shared<StreamController<QList<Team>>>();
        int builds = 0;
        ScreenFixture f;
        f.container.overrideWith(teamsListProvider, [controller, &builds](Ref &) {
            ++builds;
            return controller->stream();
        });
        f.signIn(manager);
        f.start(teamsRoutes(), QStringLiteral("/teams"));
        TeamsListScreen *screen = f.page<TeamsListScreen>();
        QVERIFY(screen);
        int skeletons = 0;
        for (const SkeletonBox *box : screen->findChildren<SkeletonBox *>())
            skeletons += box->isVisibleTo(screen) ? 1 : 0;
        QCOMPARE(skeletons, 4);
        QVERIFY(headerTexts(screen).isEmpty());

        controller->addError(std::make_exception_ptr(Failure(QStringLiteral("Cache illisible."))));
        QTRY_VERIFY(!shown(screen, QString()).isEmpty() && !screen->findChildren<ErrorState *>().isEmpty());
        QVERIFY(headerTexts(screen).isEmpty());
        // The search stays usable.
        QVERIFY(screen->searchField()->isEnabled());
        const int before = builds;
        QPushButton *retry = nullptr;
        for (QPushButton *button : screen->findChildren<ErrorState *>().first()->findChildren<QPushButton *>())
            retry = button;
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_VERIFY(builds > before);
    }
};

KELZA_TEST_MAIN(TestTeamsListScreen)
#include "tst_teams_list_screen.moc"
