#pragma once

// The third-party headers most batches of kelza_ui read, precompiled once for the library
// (cmake/PrecompiledHeaders.cmake). Never the project's own headers: the precompiled header
// names no folder of the clone, and a change to any header in it recompiles the library.

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <functional>
#include <memory>
#include <optional>
