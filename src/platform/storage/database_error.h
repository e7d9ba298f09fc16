#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace kelza {

// An error of the database engine or of its file, as the SQL driver reported it.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QSqlError &error);
    explicit DatabaseError(const QString &message);

    // The error of an operation asked of a database that has been closed.
    static DatabaseError closed();

    const QSqlError &sqlError() const { return m_error; }

private:
    QSqlError m_error;
};

} // namespace kelza
