/*
 * Stores the demo posts, then the comments on them, then one like. addNews keeps each post as the
 * store returned it, because comments and the like need its id and every comment raises the
 * counter of its post. Posts, authors and comments refer to each other by list position, so the
 * order of `people` and of the planned posts matters. `stamp` is called once per post and then
 * once per comment, in that order.
 */
#include "demo_news.h"

#include "json_fields.h"
#include "news_api.h"
#include "users.h"

namespace kelza::devserver::demo_news {

namespace {

// The author of a demo comment who no longer has an account.
constexpr qint64 goneUserId = 999999;

// One post to store. The like and view counts are written as given, with no matching rows: the
// welcome post shows 31 likes while a single like is stored.
struct PostPlan
{
    // The plans go up to index 6, so `people` must hold at least seven users.
    int author; // index into the demo users
    QString html;
    int likes;
    int views;
    // Published unless a plan says otherwise; only the draft at the end of the list sets it to 0.
    int statut = 1;
};

struct CommentPlan
{
    // Position in the list postPlans returns. A post inserted in the middle of that list shifts
    // the targets of the comments and of the like, so new posts belong at the end.
    int post; // index into the posts
    // A user id and not an index like PostPlan::author, so that a comment can name an account that
    // does not exist.
    qint64 authorId;
    QString text;
};

// Builds the posts with `banner` filled in. The texts given to arg() must hold no other percent
// sign followed by a digit, as it would be taken for a place marker.
QList<PostPlan> postPlans(const QString &banner)
{
    const QString picture = QStringLiteral("<p><img src=\"/storage/%1\" alt=\"Affiche\"></p>").arg(banner);
    return {
        {1,
         QStringLiteral("<h2>L'ES Plateau s'impose à Treichville</h2>%1<p>Menés au score, les joueurs d'Ibrahim Koné "
                        "ont renversé la rencontre en seconde période (3-1). <strong>Prochain rendez-vous : "
                        "l'Olympique Cocody au Stade Municipal.</strong></p>")
             .arg(picture),
         14, 120},
        {0,
         QStringLiteral("<h2>Bienvenue sur KELZA</h2><p>Retrouvez vos équipes, vos matchs et vos compétitions au même "
                        "endroit. Les gestionnaires peuvent dès maintenant créer leurs équipes et inscrire leurs "
                        "joueurs.</p><ul><li>Calendrier partagé</li><li>Console de match en direct</li>"
                        "<li>Messagerie de groupe</li></ul>"),
         31, 402},
        {3,
         QStringLiteral("<h2>Détection des jeunes talents</h2><p>L'Olympique Cocody organise une journée de détection "
                        "pour les joueurs nés en 2010 et 2011. Inscriptions auprès de Mariam Touré.</p>"),
         9, 77},
        {2,
         QStringLiteral("<h2>Tournoi de la Paix : le bilan</h2><p>Trois équipes, six buts par match en moyenne et une "
                        "belle victoire des juniors de l'ES Plateau. Merci aux bénévoles !</p>"),
         5, 58},
        {4, QStringLiteral("<p><img src=\"%1\" alt=\"Affiche de la Coupe du District\"></p>").arg(banner), 3, 21},
        {5,
         QStringLiteral(
             "<h2>Stage de pré-saison à Grand-Bassam</h2><p>Du lundi au vendredi, les seniors de l'Olympique "
             "Cocody ont enchaîné deux séances par jour sur la plage puis au stade. Au programme : travail "
             "foncier le matin, jeu réduit et coups de pied arrêtés l'après-midi, vidéo le soir. Le staff "
             "technique a aussi profité du stage pour intégrer quatre jeunes du centre de formation, qui "
             "ont tous convaincu. Prochaine étape : deux matchs amicaux avant la reprise du championnat, "
             "dont un face aux juniors de l'ES Plateau le samedi suivant au Stade Municipal.</p>"),
         12, 95},
        {6,
         QStringLiteral("<p>Résultats &amp; classements : l&#39;équipe &quot;U17&quot; gagne 2&nbsp;à&nbsp;1 &lt;3 "
                        "&mdash; merci &eacute;norm&eacute;ment !</p>"),
         2, 18},
        {1, QStringLiteral("<h2>Brouillon</h2><p>Composition de l'équipe pour le prochain match, à compléter.</p>"), 0,
         0, 0},
    };
}

} // namespace

void addNews(ServerContext &context, const QList<QJsonObject> &people, const QString &banner,
             const std::function<QString()> &stamp)
{
    // Holds the records with the ids the store gave them, in the order of the plans.
    QList<QJsonObject> posts;
    for (const PostPlan &plan : postPlans(banner)) {
        // Taken once per post, so "created_at" and "updated_at" are equal until a comment arrives.
        const QString now = stamp();
        const QJsonObject author = people.at(plan.author);
        posts.append(context.store.insert(NewsApi::table,
                                          {{QStringLiteral("id_utilisateur"), recordId(author)},
                                           {QStringLiteral("contenu"), plan.html},
                                           {QStringLiteral("statut"), plan.statut},
                                           {QStringLiteral("comments_count"), 0},
                                           {QStringLiteral("likes_count"), plan.likes},
                                           {QStringLiteral("views_count"), plan.views},
                                           {QStringLiteral("created_at"), now},
                                           {QStringLiteral("updated_at"), now},
                                           {QStringLiteral("author"), users::personRef(author)}}));
    }

    const qint64 manager = recordId(people.at(1));
    const QList<CommentPlan> comments = {
        {0, recordId(people.at(3)), QStringLiteral("Quelle remontée ! Bravo à toute l'équipe.")},
        {0, goneUserId, QStringLiteral("Belle victoire, on se voit au Stade Municipal.")},
        {2, manager, QStringLiteral("Nous enverrons nos cadets.")},
        {5, recordId(people.at(2)), QStringLiteral("Bon courage pour la reprise !")},
        {6, manager, QStringLiteral("Félicitations aux U17.")},
    };
    for (const CommentPlan &plan : comments) {
        // A reference, so the raised counter stays in `posts` for the next comment. The first post
        // has two comments: the second reads 1 and writes 2, while a copy would read 0 again and
        // leave the counter at 1.
        QJsonObject &post = posts[plan.post];
        const QString now = stamp();
        context.store.insert(NewsApi::commentsTable,
                             {{QStringLiteral("id_utilisateur"), plan.authorId},
                              {QStringLiteral("id_entre"), recordId(post)},
                              {QStringLiteral("contenu"), plan.text},
                              {QStringLiteral("statut"), 1},
                              {QStringLiteral("created_at"), now}});
        post.insert(QStringLiteral("comments_count"), intOf(post, QStringLiteral("comments_count")) + 1);
        // A comment also moves the post's update time to its own.
        post.insert(QStringLiteral("updated_at"), now);
        // Written back after each comment, since changes to `posts` do not reach the store by
        // themselves.
        context.store.replace(NewsApi::table, post);
    }

    // The demo manager likes the welcome post (counted in its likes).
    context.store.insert(
        NewsApi::likesTable,
        {{QStringLiteral("id_entre"), recordId(posts.at(1))}, {QStringLiteral("id_utilisateur"), manager}});
}

} // namespace kelza::devserver::demo_news
