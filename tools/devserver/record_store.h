#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>

namespace kelza::devserver {

// The server's records: named tables of JSON objects keyed by their "id". They are read
// from an SQLite file (write-ahead log, owner-only) at start and kept in memory; changes
// are written by commit(), each commit one transaction holding only the records that
// changed since the last one.
class RecordStore
{
public:
    // An empty path keeps the records in memory only.
    explicit RecordStore(QString filePath = {});
    // Commits what is still pending.
    ~RecordStore();

    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    // Opens (or creates) the file; false when it cannot be used (see errorString()).
    bool open();
    QString errorString() const { return m_errorString; }
    // Reads the records; false when the file holds none (the store is then empty).
    bool load();
    // Writes the changes made since the last commit in one transaction; false when they
    // could not be written (they stay pending).
    bool commit();
    void clear();

    // A number that changes with every change of the records (what is derived from them may be
    // kept while it stays the same).
    quint64 generation() const { return m_generation; }

    // The names of the tables that hold records, in name order.
    QStringList tables() const;
    QList<QJsonObject> all(const QString &table) const;
    std::optional<QJsonObject> find(const QString &table, qint64 id) const;
    // The records whose integer `field` holds `value`, in the order of the table. The first
    // look-up by a field groups the table by it; every change keeps the groups up to date, so
    // that later look-ups take the time of what they answer.
    QList<QJsonObject> withValue(const QString &table, const QString &field, qint64 value) const;
    // The compact JSON text of the record at `position` of all(table): written once, then kept
    // until that record changes. Empty when there is no such record.
    QByteArray jsonAt(const QString &table, qsizetype position) const;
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
    bool hasDatabase() const { return !m_connectionName.isEmpty(); }
    bool fail(const QString &what, const QString &error);
    bool writePending();
    // Positions and groups read again from the table's records.
    void reindex(const QString &table);
    void noteInserted(const QString &table, const QJsonObject &record, qsizetype position);

    // Ids grouped by the value of one field, each group in the order of the table.
    using Groups = QHash<qint64, QList<qint64>>;

    QString m_filePath;
    QString m_connectionName; // set once the file is open
    QString m_errorString;
    std::map<QString, QList<QJsonObject>> m_tables;
    QHash<QString, qint64> m_nextIds;
    QHash<QString, QHash<qint64, qsizetype>> m_positions; // per table: id -> row
    mutable QHash<QString, QHash<QString, Groups>> m_groups; // per table and field
    mutable QHash<QString, QList<QByteArray>> m_texts; // per table: each row's JSON text, empty until asked
    // What commit() has to write: the ids changed per table (kept or removed), and
    // whether everything was removed first.
    QHash<QString, QSet<qint64>> m_changed;
    bool m_cleared = false;
    quint64 m_generation = 0;
};

qint64 recordId(const QJsonObject &record);

} // namespace kelza::devserver
