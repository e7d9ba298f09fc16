#pragma once

#include "record_store.h"

#include <QHash>

namespace kelza::devserver {

// Values worked out from a store's records: each once, then kept until a record of the store
// changes. At most `limit` are kept (all of them are dropped beyond).
template<typename Key, typename Value>
class KeptWhileUnchanged
{
public:
    explicit KeptWhileUnchanged(qsizetype limit = 20000)
        : m_limit(limit)
    { }

    // The value kept for `key`, or the one `work` returns, kept from now on.
    template<typename Work>
    Value value(const RecordStore &store, const Key &key, Work &&work)
    {
        if (store.generation() != m_generation || m_values.size() >= m_limit) {
            m_values.clear();
            m_generation = store.generation();
        }
        if (const auto kept = m_values.constFind(key); kept != m_values.cend())
            return *kept;
        Value value = work();
        m_values.insert(key, value);
        return value;
    }

private:
    qsizetype m_limit;
    quint64 m_generation = 0;
    QHash<Key, Value> m_values;
};

} // namespace kelza::devserver
