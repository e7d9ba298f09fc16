#pragma once

#include "core/database/app_database.h"
#include "support/test_environment.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>

namespace kelza::test {

// The moment the store tests write their rows at.
inline const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0, 0));

// A local store over a file in a temporary folder.
class DatabaseFixture
{
public:
    QString path() const { return m_folder.filePath(QStringLiteral("kelza_local.sqlite")); }

    AppDatabase &database()
    {
        if (!m_database) {
            m_database = std::make_unique<AppDatabase>([path = path()] { return path; });
        }
        return *m_database;
    }

    // Closes the store so that the next database() reopens the file.
    void reopen() { m_database.reset(); }

private:
    TemporaryFolder m_folder;
    std::unique_ptr<AppDatabase> m_database;
};

// Reads the file through a connection of its own, as another process would.
class RawFile
{
public:
    explicit RawFile(const QString &path)
        : m_name(QStringLiteral("raw_%1").arg(quintptr(this)))
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(path);
        database.open();
    }
    ~RawFile() { QSqlDatabase::removeDatabase(m_name); }

    QVariant value(const QString &sql) const
    {
        QSqlQuery query(QSqlDatabase::database(m_name));
        query.exec(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    bool exec(const QString &sql) const { return QSqlQuery(QSqlDatabase::database(m_name)).exec(sql); }

private:
    QString m_name;
};

} // namespace kelza::test
