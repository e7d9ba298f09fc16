#include "body_texts.h"

#include <QJsonArray>

namespace kelza::devserver {

namespace {

// Walks a body's texts with the check, gathering the fields it refuses.
class TextWalk
{
public:
    TextWalk(const TextCheck &check, KeysChecked keys)
        : m_check(check)
        , m_keys(keys)
    { }

    void walkObject(const QJsonObject &object)
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (m_keys == KeysChecked::yes)
                checkText(it.key(), it.key());
            walk(it.key(), it.value());
        }
    }

    const QList<FieldRefusal> &refusals() const { return m_refusals; }

private:
    void walk(const QString &field, const QJsonValue &value)
    {
        if (value.isString()) {
            checkText(field, value.toString());
        } else if (value.isObject()) {
            walkObject(value.toObject());
        } else if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                walk(field, item);
        }
    }

    void checkText(const QString &field, const QString &text)
    {
        const std::optional<QString> refusal = m_check(field, text);
        if (!refusal)
            return;
        // A field refused once (the items of one list) is named once.
        const FieldRefusal named(field, *refusal);
        if (!m_refusals.contains(named))
            m_refusals.append(named);
    }

    const TextCheck &m_check;
    KeysChecked m_keys;
    QList<FieldRefusal> m_refusals;
};

} // namespace

std::optional<HttpResponse> refuseTexts(const QJsonObject &body, const TextCheck &check, KeysChecked keys)
{
    TextWalk walk(check, keys);
    walk.walkObject(body);
    if (walk.refusals().isEmpty())
        return std::nullopt;
    return HttpResponse::validation(walk.refusals());
}

} // namespace kelza::devserver
