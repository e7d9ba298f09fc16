#pragma once

// The third-party headers most batches of test sources read, precompiled once for every
// test program (cmake/PrecompiledHeaders.cmake). Never the project's own headers: the
// precompiled header names no folder of the clone, and a change to any header in it
// recompiles every test.

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QHostAddress>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>
