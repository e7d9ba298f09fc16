#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace kelza {

// The four kinds of record an administrator supervises, in their fixed order.
class AdminEntity
{
public:
    enum Value { utilisateurs, equipes, competitions, terrains };

    constexpr AdminEntity(Value value)
        : m_value(value)
    { }

    static const std::array<AdminEntity, 4> &values();
    // The entity whose key is exactly `key` (case-sensitive, no trimming); none otherwise.
    static std::optional<AdminEntity> fromKey(QStringView key);

    constexpr Value value() const { return m_value; }
    QString key() const; // used in page paths: "equipes"
    QString label() const; // singular French name: "Équipe"
    // "AdminEntity." followed by the value's name: "AdminEntity.equipes".
    QString toString() const;

    friend constexpr bool operator==(AdminEntity, AdminEntity) = default;

private:
    Value m_value;
};

} // namespace kelza
