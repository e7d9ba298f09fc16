#include "platform/http/headers.h"

namespace kelza::http {

namespace {

bool sameName(const QByteArray &a, const QByteArray &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

Headers::Headers(std::initializer_list<Field> fields)
{
    for (const Field &field : fields)
        set(field.first, field.second);
}

void Headers::set(const QByteArray &name, const QByteArray &value)
{
    qsizetype kept = -1;
    for (qsizetype i = m_fields.size() - 1; i >= 0; --i) {
        if (!sameName(m_fields.at(i).first, name))
            continue;
        if (kept >= 0)
            m_fields.removeAt(kept);
        kept = i;
    }
    if (kept >= 0)
        m_fields[kept].second = value;
    else
        m_fields.append({name, value});
}

void Headers::remove(const QByteArray &name)
{
    m_fields.removeIf([&name](const Field &field) { return sameName(field.first, name); });
}

std::optional<QByteArray> Headers::value(const QByteArray &name) const
{
    for (const Field &field : m_fields) {
        if (sameName(field.first, name))
            return field.second;
    }
    return std::nullopt;
}

Headers Headers::mergedWith(const Headers &overrides) const
{
    Headers merged = *this;
    for (const Field &field : overrides.fields())
        merged.set(field.first, field.second);
    return merged;
}

} // namespace kelza::http
