#include "features/activities/data/models/activity_report.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_writer.h"

#include <boost/json/object.hpp>

#include <cmath>
#include <limits>

namespace kelza {

namespace {

std::optional<ReportNumber> finiteReal(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

// A text holding a whole number gives that integer, one holding a real that real;
// surrounding blanks are ignored. Anything else, a number beyond the range of a real or
// a non-finite one included, gives none.
std::optional<ReportNumber> parseNumber(const QString &raw)
{
    const QString text = raw.trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = text.toDouble(&ok);
    return ok ? finiteReal(real) : std::nullopt;
}

// The reader of the report's value: a JSON number stays the number it is; any other
// value is read from its text form (null and a boolean give none).
std::optional<ReportNumber> readNumber(const boost::json::value *value)
{
    if (!value)
        return std::nullopt;
    switch (value->kind()) {
    case boost::json::kind::int64:
        return value->get_int64();
    case boost::json::kind::uint64: {
        const auto number = value->get_uint64();
        if (number > quint64(std::numeric_limits<qint64>::max()))
            return double(number);
        return qint64(number);
    }
    case boost::json::kind::double_:
        return finiteReal(value->get_double());
    case boost::json::kind::string:
        return parseNumber(json::toQString(value->get_string()));
    default:
        // The text of null, a boolean, a list or an object is never a number.
        return std::nullopt;
    }
}

QString realLabel(double number)
{
    if (number != std::trunc(number))
        return QString::number(number, 'f', 1);
    // 2^63: a whole real below it in magnitude converts to an integer exactly.
    constexpr double limit = 9223372036854775808.0;
    if (number > -limit && number < limit)
        return QString::number(qint64(number));
    return QString::number(number, 'f', 0);
}

} // namespace

ActivityReport ActivityReport::fromJson(const boost::json::object &json)
{
    ActivityReport report;
    report.id = json::readInt(json, "id");
    report.idUtilisateur = json::readInt(json, "id_utilisateur");
    report.performance = json::readString(json, "performance");
    report.valeur = readNumber(json.if_contains("valeur"));
    report.categorie = json::readOptionalString(json, "categorie");
    report.type = json::readOptionalString(json, "type");
    report.createdAt = json::readOptionalString(json, "created_at");
    report.user = json::readOptionalRecord(json, "user", PersonRef::fromJson);
    return report;
}

boost::json::object ActivityReport::toJson() const
{
    boost::json::value value = nullptr;
    if (valeur)
        std::visit([&value](auto number) { value = number; }, *valeur);
    return {
        {"id", id},
        {"id_utilisateur", idUtilisateur},
        {"performance", json::toJsonValue(performance)},
        {"valeur", std::move(value)},
        {"categorie", json::toJsonValue(categorie)},
        {"type", json::toJsonValue(type)},
        {"created_at", json::toJsonValue(createdAt)},
        {"user", json::recordOrNull(user)},
    };
}

QString ActivityReport::valueLabel() const
{
    if (!valeur)
        return QStringLiteral("—");
    if (const qint64 *whole = std::get_if<qint64>(&*valeur))
        return QString::number(*whole);
    return realLabel(std::get<double>(*valeur));
}

} // namespace kelza
