#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The football vocabulary shared by every form, filter and card that offers a post, a
// post type, an age category or a skill: the texts are sent to the server as they
// stand, so they are spelled here once.
namespace kelza::football_constants {

// A post type and its posts, in order.
struct PostGroup
{
    QString type;
    QStringList posts;
};

// A group of a skill type: its label (the code before the first blank names a radar
// axis) and its skills, in order.
struct SkillGroup
{
    QString label;
    QStringList skills;
};

struct SkillType
{
    QString type;
    QList<SkillGroup> groups;
};

// 5 post types, 51 posts; "Joueurs" first.
const QList<PostGroup> &footballPositions();
// Every post, flattened in table order.
QStringList allPositions();

// "Sous minimes" to "Major".
const QStringList &ageCategories();

// "Techniques" (OFF, DEF, TEC, STA, POW, SPD) then "Physiques" (STA, DEF, SPD, TEC, POW).
const QList<SkillType> &skillTaxonomy();

// The icon glyph of a skill name, by keyword; "bolt" when none matches.
QString skillIcon(const QString &name);

// The icon glyph and the colour of a match-event label (exact, case-sensitive).
QString gameEventIcon(const QString &label);
QColor gameEventColor(const QString &label);

// "5 mars 2024" in local time; "—" for no text; the text itself when it is no date.
QString formatDateFr(const std::optional<QString> &text);

// "à l'instant", "il y a 12 minutes", "il y a une heure", "il y a 3 heures", "hier",
// "4 jours", "2 mois", "1 an", "3 ans" from the date to `now`; "" when it is no date.
QString timeAgo(const std::optional<QString> &text, const QDateTime &now = QDateTime::currentDateTime());

} // namespace kelza::football_constants
