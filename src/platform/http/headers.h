#pragma once

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

namespace kelza::http {

// HTTP header fields in insertion order; names compare without regard to case.
class Headers
{
public:
    using Field = std::pair<QByteArray, QByteArray>;

    Headers() = default;
    Headers(std::initializer_list<Field> fields);

    // Replaces every field of that name by one field with the value.
    void set(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);
    std::optional<QByteArray> value(const QByteArray &name) const;
    bool contains(const QByteArray &name) const { return value(name).has_value(); }
    const QList<Field> &fields() const { return m_fields; }

    // Fields of `overrides` replace those of the same name.
    Headers mergedWith(const Headers &overrides) const;

    friend bool operator==(const Headers &, const Headers &) = default;

private:
    QList<Field> m_fields;
};

} // namespace kelza::http
