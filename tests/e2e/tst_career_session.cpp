#include "client_session.h"

#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "features/players/presentation/career_screen.h"
#include "features/players/presentation/membership_card_screen.h"
#include "features/players/presentation/widgets/career_steps.h"
#include "features/players/presentation/widgets/flip_card.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/status_badge.h"
#include "support/test_main.h"

#include <QLabel>
#include <QTest>
#include <QVariantAnimation>

#include <functional>

using namespace kelza;
using namespace kelza::e2e;

namespace {

template<typename W>
W *shownPage(ClientSession &session)
{
    for (W *widget : session.showRoot().findChildren<W *>())
        if (widget->isVisible())
            return widget;
    return nullptr;
}

template<typename W>
QList<W *> shownIn(QWidget *root, const QString &name = {})
{
    QList<W *> widgets;
    for (W *widget : root->findChildren<W *>(name))
        if (widget->isVisibleTo(root))
            widgets.append(widget);
    return widgets;
}

} // namespace

class TestCareerSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void careersAndTheMembershipCard()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        const qint64 adminId = session.server()
                                   .store()
                                   .findFirst(QStringLiteral("users"),
                                              [](const QJsonObject &user) {
                                                  return user.value(QStringLiteral("email")).toString() == adminEmail;
                                              })
                                   ->value(QStringLiteral("id"))
                                   .toInteger();

        // The own career: the administrator's teams, an ended one and a post without a team.
        Navigation(session.container()).open(QStringLiteral("/career"));
        QTRY_VERIFY_WITH_TIMEOUT(shownPage<CareerScreen>(session), networkTimeout);
        CareerScreen *own = shownPage<CareerScreen>(session);
        QCOMPARE(own->userId(), adminId);
        QTRY_VERIFY_WITH_TIMEOUT(!own->isLoading(), networkTimeout);
        QVERIFY(shownIn<ui::Button>(own, QStringLiteral("profileButton")).isEmpty());
        // Steps added to the shown page are shown on later turns of the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(shownIn<TeamStep>(own).size() >= 3, networkTimeout);
        const auto stepsWhere = [own](const std::function<bool(const TeamStep *)> &holds) {
            int count = 0;
            for (const TeamStep *step : shownIn<TeamStep>(own))
                count += holds(step) ? 1 : 0;
            return count;
        };
        QTRY_COMPARE(stepsWhere([](const TeamStep *step) { return step->showsInactive(); }), 1);
        QTRY_COMPARE(stepsWhere([](const TeamStep *step) { return !step->isPressable(); }), 1);

        // A player's career: the cancelled event is not listed; the one outside the
        // matches offers no match; the others open theirs.
        const qint64 playerId = session.server()
                                    .store()
                                    .all(QStringLiteral("career_events"))
                                    .first()
                                    .value(QStringLiteral("id_utilisateur"))
                                    .toInteger();
        Navigation(session.container()).open(QStringLiteral("/users/%1/career").arg(playerId));
        QTRY_VERIFY_WITH_TIMEOUT(shownPage<CareerScreen>(session) && shownPage<CareerScreen>(session) != own,
                                 networkTimeout);
        CareerScreen *player = shownPage<CareerScreen>(session);
        QTRY_VERIFY_WITH_TIMEOUT(!player->isLoading(), networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(shownIn<ui::Button>(player, QStringLiteral("profileButton")).size(), 1,
                                  networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(!shownIn<EventStep>(player).isEmpty(), networkTimeout);
        const QList<EventStep *> events = shownIn<EventStep>(player);
        int withoutMatch = 0;
        for (EventStep *event : events) {
            QVERIFY(!event->subtitle().contains(QStringLiteral("61:20")));
            withoutMatch += !event->matchButton();
        }
        QCOMPARE(withoutMatch, 1);
        // Its profile, then back, and a match.
        QTest::mouseClick(shownIn<ui::Button>(player, QStringLiteral("profileButton")).first(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/users/%1").arg(playerId), networkTimeout);
        QVERIFY(Navigation(session.container()).pop());
        QTRY_VERIFY_WITH_TIMEOUT(player->isVisible(), networkTimeout);
        for (EventStep *event : events) {
            if (ui::Button *match = event->matchButton()) {
                QTest::mouseClick(match, Qt::LeftButton);
                QTRY_VERIFY_WITH_TIMEOUT(session.location().startsWith(QStringLiteral("/matches/")), networkTimeout);
                break;
            }
        }

        // The membership card of the signed-in member, turned over and back.
        Navigation(session.container()).open(QStringLiteral("/card"));
        QTRY_VERIFY_WITH_TIMEOUT(shownPage<MembershipCardScreen>(session), networkTimeout);
        MembershipCardScreen *card = shownPage<MembershipCardScreen>(session);
        QTRY_VERIFY_WITH_TIMEOUT(card->card(), networkTimeout);
        QCOMPARE(card->memberId(), adminId);
        const auto *number = card->card()->back()->findChild<ElidedLabel *>(QStringLiteral("memberNumber"));
        QCOMPARE(number->fullText(), QStringLiteral("N° adhérent  KELZA-%1").arg(adminId, 6, 10, QLatin1Char('0')));
        QTest::mouseClick(card->turnButton(), Qt::LeftButton);
        card->card()->animation()->pause();
        card->card()->animation()->setCurrentTime(FlipCard::kDurationMs);
        QVERIFY(card->card()->back()->isVisible());
        QCOMPARE(card->turnButton()->text(), QStringLiteral("Voir le recto"));
    }

    // Each place writes the signed-in member's names in its own order: the sidebar first name
    // first, the membership card and the career family name first (in capitals on the card,
    // over the first names), the initials following the name they are drawn from.
    void namesInTheOrderOfEachPlace()
    {
        ClientSession session;
        QVERIFY(session.signIn());
        const std::optional<QJsonObject> admin =
            session.server().store().findFirst(QStringLiteral("users"), [](const QJsonObject &user) {
                return user.value(QStringLiteral("email")).toString() == adminEmail;
            });
        QVERIFY(admin);
        const QString nom = admin->value(QStringLiteral("nom")).toString();
        const QString prenoms = admin->value(QStringLiteral("prenoms")).toString();
        QVERIFY(!nom.isEmpty() && !prenoms.isEmpty());
        const auto initials = [](const QString &first, const QString &second) {
            return (first.left(1) + second.left(1)).toUpper();
        };

        UserFooter *footer = session.shownShell()->sidebar()->footer();
        QTRY_COMPARE_WITH_TIMEOUT(footer->fullName(), prenoms + u' ' + nom, networkTimeout);
        QCOMPARE(footer->findChild<AppAvatar *>()->initials(), initials(prenoms, nom));

        Navigation(session.container()).open(QStringLiteral("/card"));
        QTRY_VERIFY_WITH_TIMEOUT(shownPage<MembershipCardScreen>(session), networkTimeout);
        MembershipCardScreen *card = shownPage<MembershipCardScreen>(session);
        QTRY_VERIFY_WITH_TIMEOUT(card->card(), networkTimeout);
        QWidget *front = card->card()->front();
        QCOMPARE(front->findChild<ElidedLabel *>(QStringLiteral("nom"))->fullText(), nom.toUpper());
        QCOMPARE(front->findChild<ElidedLabel *>(QStringLiteral("prenoms"))->fullText(), prenoms);
        QCOMPARE(front->findChild<AppAvatar *>()->initials(), initials(nom, prenoms));

        Navigation(session.container()).open(QStringLiteral("/career"));
        QTRY_VERIFY_WITH_TIMEOUT(shownPage<CareerScreen>(session), networkTimeout);
        CareerScreen *career = shownPage<CareerScreen>(session);
        QTRY_VERIFY_WITH_TIMEOUT(career->findChild<HeroHeader *>(), networkTimeout);
        auto *hero = career->findChild<HeroHeader *>();
        QVERIFY(!shownIn<QLabel>(hero).isEmpty());
        QCOMPARE(shownIn<QLabel>(hero).first()->text(), nom + u' ' + prenoms);
        QCOMPARE(hero->findChild<AppAvatar *>()->initials(), initials(nom, prenoms));
    }
};

KELZA_TEST_MAIN(TestCareerSession)
#include "tst_career_session.moc"
