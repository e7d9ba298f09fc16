/*
 * Adds a fixed list of twelve users to the directory, some with a picture and some with a post in
 * a team. For each one addDirectoryUsers inserts the user, then adds the avatar, whose file name
 * needs the new id, and then the membership, which refers to both the user and the team. The teams
 * must already be in the store, as they are picked by position. A person's place in the list also
 * decides their phone number and avatar colour.
 */
#include "demo_users.h"

#include "demo_media.h"
#include "json_fields.h"
#include "users.h"

#include <QColor>
#include <QDate>
#include <QJsonObject>
#include <QList>

namespace kelza::devserver::demo_users {

namespace {

// One user to create, with at most one membership. The values are filled in by position, so a new
// field has to be added to every entry of the list.
struct Person
{
    // An empty text means the user has no such value; e-mail, gender and birth date pass through
    // orNull when stored. The list leaves out each of the three at least once.
    QString prenoms, nom, email, genre, birthDate;
    bool picture;
    // A membership: index of the team among the demo teams (-1: none), post, type, category.
    int team;
    // Read only when `team` points to an existing team; entries with -1 leave them empty.
    QString poste, type, categorie;
};

// Built on the first call and returned by reference, so later calls share the same list.
const QList<Person> &people()
{
    static const QList<Person> list{
        {QStringLiteral("Fatou"),
         QStringLiteral("Sangaré"),
         QStringLiteral("fatou.sangare@kelza.test"),
         QStringLiteral("Féminin"),
         QStringLiteral("1988-04-12"),
         true,
         -1,
         {},
         {},
         {}},
        {QStringLiteral("Jean-Marc"), QStringLiteral("Aka"), {}, QStringLiteral("Masculin"), {}, false, -1, {}, {}, {}},
        {QStringLiteral("Awa"), QStringLiteral("Cissé"), QStringLiteral("awa.cisse@kelza.test"),
         QStringLiteral("Féminin"), QStringLiteral("2011-09-03"), true, 2, QStringLiteral("Milieu Central"),
         QStringLiteral("Joueurs"), QStringLiteral("Sous minimes")},
        {QStringLiteral("Didier"), QStringLiteral("Gnagne"), QStringLiteral("didier.gnagne@kelza.test"),
         QStringLiteral("Masculin"), QStringLiteral("1979-02-20"), false, 0, QStringLiteral("Préparateur Physique"),
         QStringLiteral("Personnel Technique"), QStringLiteral("Senior")},
        {QStringLiteral("Ruth"), QStringLiteral("Kouamé"), QStringLiteral("ruth.kouame@kelza.test"),
         QStringLiteral("Féminin"), QStringLiteral("1985-11-30"), true, 4, QStringLiteral("Trésorier"),
         QStringLiteral("Personnel Administratif"), QStringLiteral("Senior")},
        {QStringLiteral("Karim"),
         QStringLiteral("Fofana"),
         {},
         QStringLiteral("Masculin"),
         QStringLiteral("2009-06-14"),
         false,
         6,
         QStringLiteral("Attaquant"),
         QStringLiteral("Joueurs"),
         QStringLiteral("Minime")},
        {QStringLiteral("Grâce"),
         QStringLiteral("N'Dri"),
         QStringLiteral("grace.ndri@kelza.test"),
         QStringLiteral("Féminin"),
         {},
         false,
         -1,
         {},
         {},
         {}},
        {QStringLiteral("Oumar"),
         QStringLiteral("Sylla"),
         QStringLiteral("oumar.sylla@kelza.test"),
         {},
         QStringLiteral("1992-01-08"),
         false,
         -1,
         {},
         {},
         {}},
        {QStringLiteral("Thierry"), QStringLiteral("Zadi"), QStringLiteral("thierry.zadi@kelza.test"),
         QStringLiteral("Masculin"), QStringLiteral("1975-07-25"), true, 9, QStringLiteral("Analyste Vidéo"),
         QStringLiteral("Personnel Technique"), QStringLiteral("Élite")},
        {QStringLiteral("Linda"), QStringLiteral("Assi"), QStringLiteral("linda.assi@kelza.test"),
         QStringLiteral("Féminin"), QStringLiteral("1998-03-17"), false, 3, QStringLiteral("Gardien de But"),
         QStringLiteral("Joueurs"), QStringLiteral("Senior")},
        {QStringLiteral("Paul"), QStringLiteral("Brou"), QStringLiteral("paul.brou@kelza.test"),
         QStringLiteral("Masculin"), QStringLiteral("1960-12-02"), false, 11, QStringLiteral("Directeur Général"),
         QStringLiteral("Personnel Administratif"), QStringLiteral("Major")},
        {QStringLiteral("Nadia"),
         QStringLiteral("Ehui"),
         {},
         QStringLiteral("Féminin"),
         QStringLiteral("2001-05-21"),
         true,
         -1,
         {},
         {},
         {}},
    };
    return list;
}

} // namespace

void addDirectoryUsers(ServerContext &context, const QString &mediaRoot)
{
    // Read once, in the order the store gives. Person::team indexes this list, and the highest
    // index used is 11, so twelve teams are needed for every membership to be created.
    const QList<QJsonObject> teams = context.store.all(QStringLiteral("teams"));
    // Position of the person, used for the phone number and the colour. It advances for everyone,
    // so giving someone a picture or a team does not change the values of those after them.
    int index = 0;
    for (const Person &person : people()) {
        // Taken once per person and shared by the user record and the membership.
        const QString now = context.nowText();
        // Phone numbers differ because each position adds 6151: index 1 gives 20006151, so
        // +2250720006151. The padding keeps the last part at eight digits. The avatar starts as
        // null and is set below.
        QJsonObject user =
            context.store.insert(users::table,
                                 {{QStringLiteral("nom"), person.nom},
                                  {QStringLiteral("prenoms"), person.prenoms},
                                  {QStringLiteral("email"), orNull(person.email)},
                                  {QStringLiteral("telephone"),
                                   QStringLiteral("+22507%1").arg(20000000 + index * 6151, 8, 10, QLatin1Char('0'))},
                                  {QStringLiteral("genre"), orNull(person.genre)},
                                  {QStringLiteral("date_de_naissance"), orNull(person.birthDate)},
                                  {QStringLiteral("avatar"), QJsonValue::Null},
                                  {QStringLiteral("pays"), QStringLiteral("Côte d'Ivoire")},
                                  {QStringLiteral("ville"), QStringLiteral("Abidjan")},
                                  {QStringLiteral("statut"), 1},
                                  {QStringLiteral("is_admin"), false},
                                  {QStringLiteral("is_blocked"), false},
                                  {QStringLiteral("telephone_verifie"), true},
                                  {QStringLiteral("created_at"), now},
                                  {QStringLiteral("updated_at"), now}});
        if (person.picture) {
            // The hue moves 47 degrees per person and wraps at 360, so index 8 gives 376, which
            // becomes 16. writeBadge returns an empty text when nothing was written, hence orNull.
            const QString picture =
                demo_media::writeBadge(mediaRoot, QStringLiteral("users/avatar_%1.png").arg(recordId(user)),
                                       QColor::fromHsv((index * 47) % 360, 150, 200), QColor(250, 250, 250));
            user.insert(QStringLiteral("avatar"), orNull(picture));
            // `user` is a local copy, so the avatar path reaches the store only through this
            // replace.
            context.store.replace(users::table, user);
        }
        // Covers both -1 and an index beyond the stored teams. With ten teams the person planned
        // for index 11 is still created, just without a membership.
        if (person.team >= 0 && person.team < teams.size()) {
            context.store.insert(QStringLiteral("positions"),
                                 {{QStringLiteral("id_utilisateur"), recordId(user)},
                                  {QStringLiteral("id_equipe"), recordId(teams.at(person.team))},
                                  {QStringLiteral("poste"), person.poste},
                                  {QStringLiteral("categorie"), person.categorie},
                                  {QStringLiteral("type"), person.type},
                                  {QStringLiteral("statut"), 1},
                                  {QStringLiteral("created_at"), now}});
        }
        ++index;
    }
}

} // namespace kelza::devserver::demo_users
