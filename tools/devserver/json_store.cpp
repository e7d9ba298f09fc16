#include "json_store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <algorithm>

namespace kelza::devserver {

qint64 recordId(const QJsonObject &record)
{
    return record.value(QStringLiteral("id")).toInteger();
}

JsonStore::JsonStore(QString filePath)
    : m_filePath(std::move(filePath))
{ }

bool JsonStore::load()
{
    clear();
    if (m_filePath.isEmpty())
        return false;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject tables = document.object().value(QStringLiteral("tables")).toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        QList<QJsonObject> &rows = m_tables[it.key()];
        for (const QJsonValue &row : it.value().toArray())
            rows.append(row.toObject());
    }
    const QJsonObject nextIds = document.object().value(QStringLiteral("next_ids")).toObject();
    for (auto it = nextIds.begin(); it != nextIds.end(); ++it)
        m_nextIds.insert(it.key(), it.value().toInteger());
    return true;
}

bool JsonStore::save() const
{
    if (m_filePath.isEmpty())
        return true;
    QJsonObject tables;
    for (const auto &[name, rows] : m_tables) {
        QJsonArray array;
        for (const QJsonObject &row : rows)
            array.append(row);
        tables.insert(name, array);
    }
    QJsonObject nextIds;
    for (auto it = m_nextIds.begin(); it != m_nextIds.end(); ++it)
        nextIds.insert(it.key(), it.value());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("tables"), tables}, {QStringLiteral("next_ids"), nextIds}})
                   .toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    // Password hashes and token digests live here: readable by the owner only.
    return QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void JsonStore::clear()
{
    m_tables.clear();
    m_nextIds.clear();
}

QList<QJsonObject> JsonStore::all(const QString &table) const
{
    const auto it = m_tables.find(table);
    return it == m_tables.end() ? QList<QJsonObject>{} : it->second;
}

std::optional<QJsonObject> JsonStore::find(const QString &table, qint64 id) const
{
    return findFirst(table, [id](const QJsonObject &row) { return recordId(row) == id; });
}

std::optional<QJsonObject> JsonStore::findFirst(const QString &table,
                                                const std::function<bool(const QJsonObject &)> &match) const
{
    const auto it = m_tables.find(table);
    if (it == m_tables.end())
        return std::nullopt;
    for (const QJsonObject &row : it->second) {
        if (match(row))
            return row;
    }
    return std::nullopt;
}

QJsonObject JsonStore::insert(const QString &table, QJsonObject record)
{
    QList<QJsonObject> &rows = m_tables[table];
    qint64 &next = m_nextIds[table];
    if (next == 0) {
        next = 1;
        for (const QJsonObject &row : rows)
            next = std::max(next, recordId(row) + 1);
    }
    if (!record.contains(QStringLiteral("id")))
        record.insert(QStringLiteral("id"), next);
    next = std::max(next, recordId(record) + 1);
    rows.append(record);
    return record;
}

bool JsonStore::replace(const QString &table, const QJsonObject &record)
{
    QList<QJsonObject> &rows = m_tables[table];
    const qint64 id = recordId(record);
    for (QJsonObject &row : rows) {
        if (recordId(row) == id) {
            row = record;
            return true;
        }
    }
    return false;
}

bool JsonStore::remove(const QString &table, qint64 id)
{
    return removeIf(table, [id](const QJsonObject &row) { return recordId(row) == id; }) > 0;
}

int JsonStore::removeIf(const QString &table, const std::function<bool(const QJsonObject &)> &match)
{
    auto it = m_tables.find(table);
    if (it == m_tables.end())
        return 0;
    return int(it->second.removeIf(match));
}

} // namespace kelza::devserver
