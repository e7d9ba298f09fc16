/*
 * Follows a team owner who finds a player in the directory, opens the profile, corrects the
 * player's position and saves it. The player is picked from the server's own records, so that the
 * search, the radar and the right to edit all have the data they need. What the pages show is then
 * compared with those records, and after the save the store is read again to prove that the change
 * arrived.
 */
#include "client_session.h"

#include "features/players/presentation/player_profile_screen.h"
#include "features/players/presentation/position_card.h"
#include "features/players/presentation/skill_radar.h"
#include "features/players/presentation/users_directory_screen.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/record_list.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/text_field.h"
#include "record_store.h"
#include "shared/widgets/people_filters.h"
#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Returns the first visible descendant of the type, or null; the root itself is not considered.
// With no name given, the object name does not matter.
template<typename W>
W *shownChild(QWidget &root, const QString &name = {})
{
    for (W *widget : root.findChildren<W *>(name))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

// A membership of a team led by `ownerId` whose member has an e-mail (to search for) and
// is evaluated on all six axes.
std::optional<QJsonObject> evaluatedMemberOf(const devserver::RecordStore &store, qint64 ownerId)
{
    // The ids of the owner's teams are gathered first, so each membership below is checked with
    // one lookup.
    QSet<qint64> teams;
    for (const QJsonObject &team : store.all(QStringLiteral("teams")))
        if (team.value(QStringLiteral("id_utilisateur")).toInteger() == ownerId)
            teams.insert(team.value(QStringLiteral("id")).toInteger());
    const QList<QJsonObject> skills = store.all(QStringLiteral("skills"));
    for (const QJsonObject &position : store.all(QStringLiteral("positions"))) {
        if (!teams.contains(position.value(QStringLiteral("id_equipe")).toInteger()))
            continue;
        const qint64 userId = position.value(QStringLiteral("id_utilisateur")).toInteger();
        QSet<QString> axes;
        // The axis is the category's text up to its first space, so categories that start with the
        // same word count once. The set must reach exactly six entries, however many evaluations
        // the player has.
        for (const QJsonObject &skill : skills)
            if (skill.value(QStringLiteral("id_utilisateur")).toInteger() == userId)
                axes.insert(skill.value(QStringLiteral("categorie")).toString().section(QLatin1Char(' '), 0, 0));
        const std::optional<QJsonObject> user = store.find(QStringLiteral("users"), userId);
        if (axes.size() == 6 && user && !user->value(QStringLiteral("email")).toString().isEmpty())
            return position;
    }
    // Reached when no membership meets all the conditions; the test then stops at its QVERIFY
    // instead of failing later on an empty radar.
    return std::nullopt;
}

} // namespace

class TestPlayerProfile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void openedFromTheDirectoryTheOwnerSavesAPosition()
    {
        ClientSession session({teamsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        const devserver::RecordStore &store = session.server().store();
        // The owner is looked up by the e-mail used to sign in, because teams refer to their owner
        // by id.
        const qint64 managerId =
            store
                .findFirst(QStringLiteral("users"),
                           [](const QJsonObject &user) { return user.value(QStringLiteral("email")) == managerEmail; })
                ->value(QStringLiteral("id"))
                .toInteger();
        const std::optional<QJsonObject> membership = evaluatedMemberOf(store, managerId);
        QVERIFY(membership);
        const qint64 membershipId = membership->value(QStringLiteral("id")).toInteger();
        const qint64 userId = membership->value(QStringLiteral("id_utilisateur")).toInteger();
        // evaluatedMemberOf() returned this membership only after finding its user, so this lookup
        // has a value to dereference.
        const QJsonObject user = *store.find(QStringLiteral("users"), userId);
        // Family name first, then first names: the directory's row and the profile's title are
        // both compared with this order.
        const QString name = user.value(QStringLiteral("nom")).toString() + QLatin1Char(' ') +
            user.value(QStringLiteral("prenoms")).toString();

        // The directory, searched for the player, opens the profile.
        App &root = session.showRoot();
        Navigation(session.container()).go(QStringLiteral("/users"));
        UsersDirectoryScreen *directory = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((directory = shownChild<UsersDirectoryScreen>(root)), networkTimeout);
        // The search goes by e-mail while the result is recognised by name.
        QTest::keyClicks(directory->filters()->searchField()->lineEdit(),
                         user.value(QStringLiteral("email")).toString());
        // The first row of the table, or the first card below the table's width.
        ui::DataTable *table = directory->list()->table();
        // Gives an empty text while there is no row or card yet, so the wait below goes on instead
        // of reading a missing one. The layout is checked at each call.
        const auto firstName = [directory, table] {
            if (table->isVisibleTo(directory))
                return table->model()->rowCount() > 0 ? table->shownText(0, 0) : QString();
            QWidget *card = shownChild<QWidget>(*directory, QStringLiteral("narrowRow"));
            return card ? shownChild<QLabel>(*card, QStringLiteral("userName"))->text() : QString();
        };
        // Until the search has taken effect the first row may be another person, and the click
        // below would open the wrong profile.
        QTRY_COMPARE_WITH_TIMEOUT(firstName(), name, networkTimeout);
        // A table cell is not a widget of its own, so the click goes to the viewport at the centre
        // of the cell's rectangle. A card is a widget and takes the click itself.
        if (table->isVisibleTo(directory))
            QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {},
                              table->view()->visualRect(table->model()->index(0, 0)).center());
        else
            QTest::mouseClick(shownChild<QWidget>(*directory, QStringLiteral("narrowRow")), Qt::LeftButton);
        PlayerProfileScreen *profile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((profile = shownChild<PlayerProfileScreen>(root)), networkTimeout);
        QCOMPARE(session.location(), QStringLiteral("/users/%1").arg(userId));
        QTRY_COMPARE_WITH_TIMEOUT(profile->title(), name, networkTimeout);

        // The radar has a value on each of the six axes; the history lists the first eight.
        SkillRadar *radar = nullptr;
        // The radar may exist before its values are loaded, so both conditions are awaited
        // together.
        QTRY_VERIFY_WITH_TIMEOUT((radar = shownChild<SkillRadar>(*profile)) && !radar->isEmpty(), networkTimeout);
        // Holds for each axis because the player was chosen with evaluations on all six.
        for (const double average : radar->shownAverages())
            QVERIFY(average > 0);
        QTRY_COMPARE_WITH_TIMEOUT(profile->findChildren<QWidget *>(QStringLiteral("historyRow")).size(), 8,
                                  networkTimeout);

        // The team's owner corrects the membership.
        PositionCard *card = nullptr;
        // The card's object name carries the membership's id, which singles it out if the player
        // belongs to several teams. Its fields are filled in only once the card allows editing.
        QTRY_VERIFY_WITH_TIMEOUT(
            (card = profile->findChild<PositionCard *>(QStringLiteral("pos-%1").arg(membershipId))) && card->canEdit(),
            networkTimeout);
        // Typed with a decimal comma; the server's record must hold the number 1.85.
        card->findChild<ui::TextField *>(QStringLiteral("tailleField"))->setText(QStringLiteral("1,85"));
        card->findChild<ui::DropDown *>(QStringLiteral("posteField"))
            ->setCurrentValue(QStringLiteral("Milieu Offensif"));
        QTest::mouseClick(card->findChild<QPushButton *>(QStringLiteral("savePosition")), Qt::LeftButton);
        // current() is tested first because there may be no message yet. Once the saved message
        // shows, the store is read without any further wait.
        QTRY_VERIFY_WITH_TIMEOUT(ui::SnackBarHost::of(profile)->current() &&
                                     ui::SnackBarHost::of(profile)->current()->message() == PositionCard::kSavedMessage,
                                 networkTimeout);
        // Looked up again because the membership found at the start is a copy that still has the
        // old values.
        const QJsonObject saved = *store.find(QStringLiteral("positions"), membershipId);
        QCOMPARE(saved.value(QStringLiteral("taille")).toDouble(), 1.85);
        QCOMPARE(saved.value(QStringLiteral("poste")).toString(), QStringLiteral("Milieu Offensif"));
        // The profile reloads and the card keeps what was typed.
        QTRY_COMPARE_WITH_TIMEOUT(session.server().requestLog().count(QStringLiteral("GET /users/%1").arg(userId)) >= 2,
                                  true, networkTimeout);
        // Read after the second request for the profile and through the same card pointer, so the
        // card has to outlive the reload. The text still has its comma, although the server stores
        // a number.
        QCOMPARE(card->form().taille, QStringLiteral("1,85"));
    }
};

KELZA_TEST_MAIN(TestPlayerProfile)
#include "tst_player_profile.moc"
