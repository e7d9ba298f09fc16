#include "shared/utils/person_name.h"

namespace kelza {

QString joinNames(const std::optional<QString> &first, const std::optional<QString> &second)
{
    const QString a = first.value_or(QString());
    const QString b = second.value_or(QString());
    if (a.isEmpty() || b.isEmpty())
        return a + b;
    return a + u' ' + b;
}

} // namespace kelza
