#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kelza {

// The web maps search of a venue: the search address of the build followed by "?q=":
// both coordinates as shortest reals joined by a comma when both are known (not encoded),
// else the place when it is not empty, else the name, percent-encoded as a URI component
// (letters, digits and - _ . ! ~ * ' ( ) kept).
QUrl mapsSearchUrl(std::optional<double> latitude, std::optional<double> longitude, const std::optional<QString> &place,
                   const QString &name);

} // namespace kelza
