#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// Types that the tests of several folders put in data rows, declared once: the tests of a
// folder are compiled together, where a second declaration does not compile.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
