#pragma once

#include <QHash>
#include <QString>

#include <any>
#include <stdexcept>

namespace kelza {

// Thrown by a page builder whose path argument cannot be read (an id that is no integer);
// the router then shows its not-found page.
class InvalidRouteArgument : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a redirect or a page builder knows of the navigation it serves.
struct RouterState
{
    QString location; // as asked for, query string included
    QString path; // without the query string
    QHash<QString, QString> pathParameters;
    std::any extra; // the object passed along with a push; empty when none

    static RouterState forLocation(const QString &location, std::any extra = {});

    // The text bound to ":name", or the empty text when the template has no such parameter.
    QString parameter(const QString &name) const;
    // ":name" read as a decimal integer; throws InvalidRouteArgument otherwise.
    qint64 intParameter(const QString &name) const;

    // The passed object when it holds a T, else none.
    template<typename T>
    const T *extraAs() const
    {
        return std::any_cast<T>(&extra);
    }
};

} // namespace kelza
