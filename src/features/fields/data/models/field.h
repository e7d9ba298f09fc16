#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

// A playing field (venue) as the server lists and details it and as the cache stores it
// ("field" rows). Read strictly, like the other stored records: json::JsonTypeError for a
// required key missing or null or a value of another JSON type, except the coordinates
// and the distance, which are read by field::toDouble.
namespace kelza {

namespace field {

// A real from a loosely typed value: a JSON number as it is; a text, blanks around it
// ignored, when it spells a real with a decimal point ("5,3" gives none, and so do "nan"
// and "inf"); none for null, a boolean, a list, an object or no value.
std::optional<double> toDouble(const boost::json::value *value);

// A real typed by the user: every comma taken as a decimal point, blanks around it ignored;
// none when it spells no finite real ("5,3364" gives 5.3364; "", "5.3.3", "nan" give none).
std::optional<double> readTypedReal(const QString &text);

} // namespace field

// The user who registered the field. Unlike the other person references it has no
// avatar, and its name puts the surname first.
struct FieldOwnerRef
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;

    static FieldOwnerRef fromJson(const boost::json::object &json);
    // "id", "nom", "prenoms"; absent texts as null.
    boost::json::object toJson() const;

    // nom then prenoms joined by one blank, an absent or empty part left out; "" when both are.
    QString fullName() const;

    bool operator==(const FieldOwnerRef &) const = default;
};

struct Field
{
    // Negative for a field created offline, not yet sent.
    qint64 id = 0;
    // The owner's user id.
    qint64 idUtilisateur = 0;
    QString nomTerrain;
    std::optional<QString> lieu;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<QString> photo;
    qint64 statut = 1;
    std::optional<FieldOwnerRef> owner;
    // Kilometres from the searched point; sent by the nearby search only.
    std::optional<double> distanceKm;
    std::optional<QString> updatedAt;

    static Field fromJson(const boost::json::object &json);
    // The eleven keys in order, absent values as null.
    boost::json::object toJson() const;

    // The web maps search of the field: the search address of the build followed by "?q=":
    // both coordinates as shortest reals joined by a comma when both are known, else the
    // place when it is not empty, else the name, percent-encoded as a URI component.
    QUrl mapsUrl() const;

    bool operator==(const Field &) const = default;
};

} // namespace kelza
