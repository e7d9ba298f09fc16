#include "shared/utils/maps_search.h"

#include "shared/utils/real_text.h"

#include <QByteArray>

namespace kelza {

namespace {

// What a URI component keeps as it is besides letters, digits, "-", ".", "_" and "~".
const QByteArray componentKeeps = QByteArrayLiteral("!*'()");

} // namespace

QUrl mapsSearchUrl(std::optional<double> latitude, std::optional<double> longitude, const std::optional<QString> &place,
                   const QString &name)
{
    QString query;
    if (latitude && longitude) {
        query = shortestRealText(*latitude) + QLatin1Char(',') + shortestRealText(*longitude);
    } else {
        const QString &text = place && !place->isEmpty() ? *place : name;
        query = QString::fromLatin1(QUrl::toPercentEncoding(text, componentKeeps));
    }
    return QUrl(QStringLiteral(KELZA_MAPS_SEARCH_URL) + QStringLiteral("?q=") + query, QUrl::StrictMode);
}

} // namespace kelza
