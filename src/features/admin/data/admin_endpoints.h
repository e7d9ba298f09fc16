#pragma once

#include <QString>
#include <QtGlobal>

namespace kelza {

// Paths of the administration endpoints that the API constants do not build.
class AdminEndpoints
{
public:
    AdminEndpoints() = delete;

    // "/plans/7/image": where a plan's picture is uploaded.
    static QString planImage(qint64 id);
};

} // namespace kelza
