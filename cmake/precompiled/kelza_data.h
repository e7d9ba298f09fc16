#pragma once

// The third-party headers most batches of kelza_data read, precompiled once for the library
// (cmake/PrecompiledHeaders.cmake). Never the project's own headers: the precompiled header
// names no folder of the clone, and a change to any header in it recompiles the library.

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <optional>
