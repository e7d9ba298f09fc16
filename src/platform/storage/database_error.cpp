#include "platform/storage/database_error.h"

namespace kelza {

DatabaseError::DatabaseError(const QSqlError &error)
    : std::runtime_error(error.text().toStdString())
    , m_error(error)
{ }

DatabaseError::DatabaseError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_error(QString(), message, QSqlError::ConnectionError)
{ }

DatabaseError DatabaseError::closed()
{
    return DatabaseError(QStringLiteral("La base de données locale est fermée."));
}

} // namespace kelza
