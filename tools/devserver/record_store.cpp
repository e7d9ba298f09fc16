#include "record_store.h"

#include <QFile>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <atomic>

namespace kelza::devserver {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const char *const schema[] = {
    "CREATE TABLE IF NOT EXISTS records (tbl TEXT NOT NULL, id INTEGER NOT NULL, body TEXT NOT NULL, "
    "UNIQUE (tbl, id))",
    "CREATE TABLE IF NOT EXISTS next_ids (tbl TEXT PRIMARY KEY, next_id INTEGER NOT NULL)",
};

QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("kelza-devserver-store-%1").arg(++counter);
}

// Password digests and tokens live in the file and its log: readable by the owner only,
// from the first byte on (SQLite gives its log files the mode of the database file).
bool createOwnerOnly(const QString &path)
{
    if (QFile::exists(path)) {
        for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
            if (QFile::exists(file) && !QFile::setPermissions(file, ownerOnly))
                return false;
        }
        return true;
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly);
}

} // namespace

qint64 recordId(const QJsonObject &record)
{
    return record.value(QStringLiteral("id")).toInteger();
}

RecordStore::RecordStore(QString filePath)
    : m_filePath(std::move(filePath))
{ }

RecordStore::~RecordStore()
{
    if (!hasDatabase())
        return;
    commit();
    {
        QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
        database.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool RecordStore::fail(const QString &what, const QString &error)
{
    m_errorString = error.isEmpty() ? what : QStringLiteral("%1 : %2").arg(what, error);
    return false;
}

bool RecordStore::open()
{
    if (m_filePath.isEmpty() || hasDatabase())
        return true;
    if (!createOwnerOnly(m_filePath))
        return fail(QStringLiteral("impossible de créer %1 pour son seul propriétaire").arg(m_filePath), {});
    const QString name = newConnectionName();
    bool ok = true;
    QString error;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(m_filePath);
        ok = database.open();
        QSqlQuery query(database);
        const QStringList setup = {QStringLiteral("PRAGMA busy_timeout = 5000"),
                                   QStringLiteral("PRAGMA journal_mode = WAL"),
                                   QStringLiteral("PRAGMA synchronous = NORMAL")};
        for (const QString &statement : setup) {
            if (ok && !query.exec(statement))
                ok = false;
        }
        for (const char *statement : schema) {
            if (ok && !query.exec(QString::fromLatin1(statement)))
                ok = false;
        }
        if (!ok) {
            error = (query.lastError().isValid() ? query.lastError() : database.lastError()).text();
            database.close();
        }
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(name);
        return fail(QStringLiteral("impossible d'ouvrir %1").arg(m_filePath), error);
    }
    m_connectionName = name;
    createOwnerOnly(m_filePath);
    return true;
}

bool RecordStore::load()
{
    clear();
    m_cleared = false; // what is read is already written
    if (!hasDatabase())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName));
    if (!query.exec(QStringLiteral("SELECT tbl, body FROM records ORDER BY rowid")))
        return fail(QStringLiteral("lecture impossible"), query.lastError().text());
    bool any = false;
    while (query.next()) {
        m_tables[query.value(0).toString()].append(
            QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object());
        any = true;
    }
    if (!query.exec(QStringLiteral("SELECT tbl, next_id FROM next_ids")))
        return fail(QStringLiteral("lecture impossible"), query.lastError().text());
    while (query.next())
        m_nextIds.insert(query.value(0).toString(), query.value(1).toLongLong());
    for (const auto &[table, rows] : m_tables)
        reindex(table);
    ++m_generation;
    return any;
}

bool RecordStore::commit()
{
    if (!m_cleared && m_changed.isEmpty())
        return true;
    if (!hasDatabase()) {
        m_changed.clear();
        m_cleared = false;
        return true;
    }
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!database.transaction())
        return fail(QStringLiteral("écriture impossible"), database.lastError().text());
    if (!writePending()) {
        database.rollback();
        return false;
    }
    if (!database.commit()) {
        fail(QStringLiteral("écriture impossible"), database.lastError().text());
        database.rollback();
        return false;
    }
    m_changed.clear();
    m_cleared = false;
    return true;
}

bool RecordStore::writePending()
{
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery query(database);
    auto run = [this, &query](const QVariantList &values) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        return query.exec() || fail(QStringLiteral("écriture impossible"), query.lastError().text());
    };
    if (m_cleared) {
        if (!query.exec(QStringLiteral("DELETE FROM records")) || !query.exec(QStringLiteral("DELETE FROM next_ids")))
            return fail(QStringLiteral("écriture impossible"), query.lastError().text());
    }
    for (auto it = m_changed.cbegin(); it != m_changed.cend(); ++it) {
        const QString &table = it.key();
        QSet<qint64> removed = it.value();
        // Written in the order of the table, so that a new record comes after the older ones.
        query.prepare(QStringLiteral("INSERT INTO records (tbl, id, body) VALUES (?, ?, ?) "
                                     "ON CONFLICT (tbl, id) DO UPDATE SET body = excluded.body"));
        for (const QJsonObject &row : all(table)) {
            const qint64 id = recordId(row);
            if (!removed.remove(id))
                continue;
            const QString body = QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
            if (!run({table, id, body}))
                return false;
        }
        query.prepare(QStringLiteral("DELETE FROM records WHERE tbl = ? AND id = ?"));
        for (const qint64 id : std::as_const(removed)) {
            if (!run({table, id}))
                return false;
        }
        query.prepare(QStringLiteral("INSERT INTO next_ids (tbl, next_id) VALUES (?, ?) "
                                     "ON CONFLICT (tbl) DO UPDATE SET next_id = excluded.next_id"));
        if (m_nextIds.contains(table) && !run({table, m_nextIds.value(table)}))
            return false;
    }
    return true;
}

void RecordStore::clear()
{
    m_tables.clear();
    m_nextIds.clear();
    m_positions.clear();
    for (auto &fields : m_groups) {
        for (Groups &groups : fields)
            groups.clear();
    }
    m_texts.clear();
    m_changed.clear();
    m_cleared = true;
    ++m_generation;
}

QStringList RecordStore::tables() const
{
    QStringList names;
    for (const auto &[table, rows] : m_tables) {
        if (!rows.isEmpty())
            names.append(table);
    }
    return names;
}

QList<QJsonObject> RecordStore::all(const QString &table) const
{
    const auto it = m_tables.find(table);
    return it == m_tables.end() ? QList<QJsonObject>{} : it->second;
}

QByteArray RecordStore::jsonAt(const QString &table, qsizetype position) const
{
    const auto rows = m_tables.find(table);
    if (rows == m_tables.end() || position < 0 || position >= rows->second.size())
        return {};
    QList<QByteArray> &texts = m_texts[table];
    if (texts.size() < rows->second.size())
        texts.resize(rows->second.size());
    QByteArray &text = texts[position];
    if (text.isEmpty())
        text = QJsonDocument(rows->second.at(position)).toJson(QJsonDocument::Compact);
    return text;
}

std::optional<QJsonObject> RecordStore::find(const QString &table, qint64 id) const
{
    const auto rows = m_tables.find(table);
    if (rows == m_tables.end())
        return std::nullopt;
    const auto positions = m_positions.find(table);
    if (positions == m_positions.end() || !positions->contains(id))
        return std::nullopt;
    return rows->second.at(positions->value(id));
}

QList<QJsonObject> RecordStore::withValue(const QString &table, const QString &field, qint64 value) const
{
    const auto rows = m_tables.find(table);
    if (rows == m_tables.end())
        return {};
    auto fields = m_groups.find(table);
    if (fields == m_groups.end() || !fields->contains(field)) {
        Groups groups;
        for (const QJsonObject &row : rows->second)
            groups[row.value(field).toInteger()].append(recordId(row));
        m_groups[table].insert(field, groups);
    }
    const QHash<qint64, qsizetype> &positions = m_positions[table];
    QList<QJsonObject> found;
    for (const qint64 id : m_groups[table][field].value(value))
        found.append(rows->second.at(positions.value(id)));
    return found;
}

void RecordStore::reindex(const QString &table)
{
    m_texts.remove(table);
    QHash<qint64, qsizetype> &positions = m_positions[table];
    positions.clear();
    QHash<QString, Groups> &fields = m_groups[table];
    for (Groups &groups : fields)
        groups.clear();
    const QList<QJsonObject> &rows = m_tables[table];
    for (qsizetype i = 0; i < rows.size(); ++i)
        noteInserted(table, rows.at(i), i);
}

void RecordStore::noteInserted(const QString &table, const QJsonObject &record, qsizetype position)
{
    const qint64 id = recordId(record);
    QHash<qint64, qsizetype> &positions = m_positions[table];
    if (positions.contains(id))
        return; // a second record with that id is never found by it
    positions.insert(id, position);
    QHash<QString, Groups> &fields = m_groups[table];
    for (auto it = fields.begin(); it != fields.end(); ++it)
        it.value()[record.value(it.key()).toInteger()].append(id);
}

std::optional<QJsonObject> RecordStore::findFirst(const QString &table,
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

QJsonObject RecordStore::insert(const QString &table, QJsonObject record)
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
    noteInserted(table, record, rows.size() - 1);
    m_changed[table].insert(recordId(record));
    ++m_generation;
    return record;
}

bool RecordStore::replace(const QString &table, const QJsonObject &record)
{
    const qint64 id = recordId(record);
    const auto positions = m_positions.find(table);
    if (positions == m_positions.end() || !positions->contains(id))
        return false;
    QJsonObject &row = m_tables[table][positions->value(id)];
    const QHash<QString, Groups> fields = m_groups.value(table);
    const bool regroup = std::any_of(fields.keyBegin(), fields.keyEnd(), [&](const QString &field) {
        return row.value(field).toInteger() != record.value(field).toInteger();
    });
    row = record;
    if (auto texts = m_texts.find(table); texts != m_texts.end() && positions->value(id) < texts->size())
        (*texts)[positions->value(id)].clear();
    m_changed[table].insert(id);
    ++m_generation;
    if (regroup)
        reindex(table);
    return true;
}

bool RecordStore::remove(const QString &table, qint64 id)
{
    return removeIf(table, [id](const QJsonObject &row) { return recordId(row) == id; }) > 0;
}

int RecordStore::removeIf(const QString &table, const std::function<bool(const QJsonObject &)> &match)
{
    auto it = m_tables.find(table);
    if (it == m_tables.end())
        return 0;
    const int removed = int(it->second.removeIf([&](const QJsonObject &row) {
        if (!match(row))
            return false;
        m_changed[table].insert(recordId(row));
        return true;
    }));
    if (removed > 0) {
        reindex(table);
        ++m_generation;
    }
    return removed;
}

} // namespace kelza::devserver
