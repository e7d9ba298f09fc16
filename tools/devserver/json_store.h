#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace kelza::devserver {

// The server's records: named tables of JSON objects keyed by their "id", kept in
// memory and written to one JSON file after every change (atomically, owner-only).
class JsonStore
{
public:
    // An empty path keeps the records in memory only.
    explicit JsonStore(QString filePath = {});

    // Reads the file; false when it is missing or unreadable (the store is then empty).
    bool load();
    // Writes the file; false when it could not be written.
    bool save() const;
    void clear();

    QList<QJsonObject> all(const QString &table) const;
    std::optional<QJsonObject> find(const QString &table, qint64 id) const;
    std::optional<QJsonObject> findFirst(const QString &table,
                                         const std::function<bool(const QJsonObject &)> &match) const;
    // Gives the record the next id of its table when it has none; returns what was stored.
    QJsonObject insert(const QString &table, QJsonObject record);
    // Replaces the record with the same id; false when there is none.
    bool replace(const QString &table, const QJsonObject &record);
    bool remove(const QString &table, qint64 id);
    // Removes every record that matches; returns how many went.
    int removeIf(const QString &table, const std::function<bool(const QJsonObject &)> &match);

private:
    QString m_filePath;
    std::map<QString, QList<QJsonObject>> m_tables;
    QHash<QString, qint64> m_nextIds;
};

qint64 recordId(const QJsonObject &record);

} // namespace kelza::devserver
