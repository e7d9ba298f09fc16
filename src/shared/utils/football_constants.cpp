#include "shared/utils/football_constants.h"

#include "shared/utils/api_date.h"
#include "shared/utils/french_dates.h"

#include <array>
#include <utility>

namespace kelza::football_constants {

const QList<PostGroup> &footballPositions()
{
    static const QList<PostGroup> groups{
        {QStringLiteral("Joueurs"),
         {QStringLiteral("Gardien de But"), QStringLiteral("Défenseur Central"),
          QStringLiteral("Défenseur Latéral Droit"), QStringLiteral("Défenseur Latéral Gauche"),
          QStringLiteral("Milieu Défensif"), QStringLiteral("Milieu Central"), QStringLiteral("Milieu Offensif"),
          QStringLiteral("Attaquant"), QStringLiteral("Avant-Centre"), QStringLiteral("Remplaçant")}},
        {QStringLiteral("Personnel Technique"),
         {QStringLiteral("Entraîneur Principal"), QStringLiteral("Entraîneur Adjoint"),
          QStringLiteral("Entraîneur des Gardiens de But"), QStringLiteral("Préparateur Physique"),
          QStringLiteral("Analyste Vidéo"), QStringLiteral("Médecin de l'Équipe"), QStringLiteral("Kinésithérapeute"),
          QStringLiteral("Nutritionniste Sportif"), QStringLiteral("Psychologue Sportif"), QStringLiteral("Recruteur"),
          QStringLiteral("Responsable Médical"), QStringLiteral("Responsable de l'Équipe"),
          QStringLiteral("Responsable de la Formation des Jeunes")}},
        {QStringLiteral("Personnel Administratif"),
         {QStringLiteral("Trésorier"), QStringLiteral("Secrétaire Général"), QStringLiteral("Directeur Général"),
          QStringLiteral("Directeur Sportif"), QStringLiteral("Directeur Administratif"),
          QStringLiteral("Responsable des Relations Publiques"), QStringLiteral("Responsable Marketing"),
          QStringLiteral("Responsable Communication"), QStringLiteral("Responsable des Opérations de Match"),
          QStringLiteral("Responsable des Installations"), QStringLiteral("Responsable de la Sécurité"),
          QStringLiteral("Secrétaire du Club"), QStringLiteral("Agent de Voyage de l'Équipe"),
          QStringLiteral("Responsable des Équipements"), QStringLiteral("Responsable des Médias Sociaux"),
          QStringLiteral("Photographe de l'Équipe")}},
        {QStringLiteral("Postes Honorifiques"),
         {QStringLiteral("Président du Club"), QStringLiteral("Vice-Président du Club"),
          QStringLiteral("Membre d'Honneur"), QStringLiteral("Ambassadeur du Club")}},
        {QStringLiteral("Postes Match"),
         {QStringLiteral("Arbitre"), QStringLiteral("Commentateur"), QStringLiteral("Chronométreur"),
          QStringLiteral("Opérateur de Caméra"), QStringLiteral("Coordinateur des Médias"),
          QStringLiteral("Coordonnateur de la Sécurité"), QStringLiteral("Annonceur Public"),
          QStringLiteral("Responsable des Installations de Match")}},
    };
    return groups;
}

QStringList allPositions()
{
    QStringList posts;
    for (const PostGroup &group : footballPositions())
        posts += group.posts;
    return posts;
}

const QStringList &ageCategories()
{
    static const QStringList categories{
        QStringLiteral("Sous minimes"), QStringLiteral("Minime"), QStringLiteral("Cadet"), QStringLiteral("Junior"),
        QStringLiteral("Senior"),       QStringLiteral("Élite"),  QStringLiteral("Major")};
    return categories;
}

const QList<SkillType> &skillTaxonomy()
{
    static const QList<SkillType> taxonomy{
        {QStringLiteral("Techniques"),
         {
             {QStringLiteral("OFF (Offensive)"),
              {QStringLiteral("Précision de passe courte"), QStringLiteral("Précision de passe longue"),
               QStringLiteral("Précision de tir"), QStringLiteral("Précision de coup franc"), QStringLiteral("Effet"),
               QStringLiteral("Finition"), QStringLiteral("Tir de loin"), QStringLiteral("Précision de passe")}},
             {QStringLiteral("DEF (Défensive)"),
              {QStringLiteral("Tête"), QStringLiteral("Saut"), QStringLiteral("Agressivité"),
               QStringLiteral("Gardien de but"), QStringLiteral("Contrôle aérien")}},
             {QStringLiteral("TEC (Téchnique)"),
              {QStringLiteral("Précision de dribble"), QStringLiteral("Contrôle de balle"),
               QStringLiteral("Technique de tir"), QStringLiteral("Coordination")}},
             {QStringLiteral("STA (Endurance)"), {QStringLiteral("Endurance")}},
             {QStringLiteral("POW (Puissance)"),
              {QStringLiteral("Puissance de tir"), QStringLiteral("Force musculaire"),
               QStringLiteral("Condition physique")}},
             {QStringLiteral("SPD (Vitesse)"),
              {QStringLiteral("Réactivité"), QStringLiteral("Agilité"), QStringLiteral("Vitesse de dribble"),
               QStringLiteral("Vitesse de passe courte"), QStringLiteral("Vitesse de passe longue")}},
         }},
        {QStringLiteral("Physiques"),
         {
             {QStringLiteral("STA (Stamina)"), {QStringLiteral("Condition physique"), QStringLiteral("Endurance")}},
             {QStringLiteral("DEF (Defensive)"), {QStringLiteral("Défense"), QStringLiteral("Équilibre du corps")}},
             {QStringLiteral("SPD (Speed)"),
              {QStringLiteral("Vitesse maximale"), QStringLiteral("Accélération"), QStringLiteral("Réactivité"),
               QStringLiteral("Agilité")}},
             {QStringLiteral("TEC (Technique)"), {QStringLiteral("Coordination"), QStringLiteral("Souplesse")}},
             {QStringLiteral("POW (Power)"), {QStringLiteral("Force musculaire")}},
         }},
    };
    return taxonomy;
}

QString skillIcon(const QString &name)
{
    struct Family
    {
        QStringList keywords;
        const char *glyph;
    };
    static const std::array<Family, 10> families{{
        {{QStringLiteral("passe")}, "swap_calls"},
        {{QStringLiteral("tir"), QStringLiteral("finition"), QStringLiteral("coup franc"), QStringLiteral("effet")},
         "gps_fixed"},
        {{QStringLiteral("tête"), QStringLiteral("saut"), QStringLiteral("aérien")}, "height"},
        {{QStringLiteral("endurance"), QStringLiteral("condition")}, "favorite_border"},
        {{QStringLiteral("force"), QStringLiteral("puissance")}, "fitness_center"},
        {{QStringLiteral("vitesse"), QStringLiteral("accélération"), QStringLiteral("réactivité")}, "speed"},
        {{QStringLiteral("agilité")}, "directions_run"},
        {{QStringLiteral("défense"), QStringLiteral("équilibre"), QStringLiteral("gardien")}, "shield_outlined"},
        {{QStringLiteral("dribble"), QStringLiteral("balle")}, "sports_soccer"},
        {{QStringLiteral("souplesse")}, "self_improvement"},
    }};
    const QString lowered = name.toLower();
    for (const Family &family : families) {
        for (const QString &keyword : family.keywords) {
            if (lowered.contains(keyword))
                return QString::fromLatin1(family.glyph);
        }
    }
    return QStringLiteral("bolt");
}

QString gameEventIcon(const QString &label)
{
    static const QList<std::pair<QString, QString>> icons{
        {QStringLiteral("Buts Marqués"), QStringLiteral("sports_soccer")},
        {QStringLiteral("Tirs Cadrés"), QStringLiteral("gps_fixed")},
        {QStringLiteral("Tirs non Cadrés"), QStringLiteral("gps_fixed")},
        {QStringLiteral("Tirs au But"), QStringLiteral("gps_fixed")},
        {QStringLiteral("Corners"), QStringLiteral("flag_outlined")},
        {QStringLiteral("Fautes"), QStringLiteral("front_hand_outlined")},
        {QStringLiteral("Cartons Jaunes"), QStringLiteral("style")},
        {QStringLiteral("Cartons Rouges"), QStringLiteral("style")},
        {QStringLiteral("Hors-Jeu"), QStringLiteral("block")},
        {QStringLiteral("Arrêts du Gardien"), QStringLiteral("pan_tool_outlined")},
        {QStringLiteral("Duel Gagné"), QStringLiteral("sports_mma")},
        {QStringLiteral("Passes Réussies"), QStringLiteral("swap_calls")},
        {QStringLiteral("Centres Réussis"), QStringLiteral("swap_calls")},
    };
    for (const auto &[known, glyph] : icons) {
        if (label == known)
            return glyph;
    }
    return QStringLiteral("timer_outlined");
}

QColor gameEventColor(const QString &label)
{
    if (label == u"Buts Marqués")
        return QColor(0x22, 0xA5, 0x59);
    if (label == u"Cartons Jaunes")
        return QColor(0xF5, 0x9E, 0x0B);
    if (label == u"Cartons Rouges" || label == u"Tirs non Cadrés")
        return QColor(0xE5, 0x3E, 0x4D);
    return QColor(0x2E, 0x90, 0xFA);
}

QString formatDateFr(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QStringLiteral("—");
    const std::optional<QDateTime> moment = parseApiDate(*text);
    if (!moment)
        return *text;
    const QDate date = moment->toLocalTime().date();
    return QStringLiteral("%1 %2 %3").arg(date.day()).arg(french_dates::monthName(date.month())).arg(date.year());
}

QString timeAgo(const std::optional<QString> &text, const QDateTime &now)
{
    if (!text)
        return QString();
    const std::optional<QDateTime> moment = parseApiDate(*text);
    if (!moment)
        return QString();
    const qint64 elapsedMs = moment->toLocalTime().msecsTo(now);
    const qint64 days = elapsedMs / (24 * 3600 * 1000LL);
    if (days >= 365) {
        const qint64 years = days / 365;
        return QString::number(years) + (years > 1 ? QStringLiteral(" ans") : QStringLiteral(" an"));
    }
    if (days >= 30)
        return QString::number(days / 30) + QStringLiteral(" mois");
    if (days >= 2)
        return QString::number(days) + QStringLiteral(" jours");
    if (days == 1)
        return QStringLiteral("hier");
    const qint64 hours = elapsedMs / (3600 * 1000LL);
    if (hours >= 2)
        return QStringLiteral("il y a %1 heures").arg(hours);
    if (hours == 1)
        return QStringLiteral("il y a une heure");
    const qint64 minutes = elapsedMs / (60 * 1000LL);
    if (minutes < 1)
        return QStringLiteral("à l'instant");
    return QStringLiteral("il y a %1 minutes").arg(minutes);
}

} // namespace kelza::football_constants
