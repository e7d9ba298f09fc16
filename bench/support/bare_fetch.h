#pragma once

// How the bare views of the benchmarks read the server: a QNetworkAccessManager gets the
// address, Boost.JSON parses the answer, and the caller shows it; the step ends when the
// window is complete.

#include "support/screen_complete.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

namespace kelza::bench {

// The text under `key` of a record, empty when it has none.
inline QString jsonText(const boost::json::object &record, const char *key)
{
    const boost::json::value *value = record.if_contains(key);
    if (!value || !value->is_string())
        return {};
    const boost::json::string &text = value->get_string();
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Gets `url`, gives the parsed answer to `show`, and runs the event loop until that is done
// and `window` is complete; then paints it unless told not to.
template<typename Show>
bool fetchAndShow(QNetworkAccessManager &network, const QUrl &url, QWidget &window, Show show, bool paint = true)
{
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    bool done = false;
    QObject::connect(reply, &QNetworkReply::finished, [reply, &show, &done] {
        const QByteArray body = reply->readAll();
        show(boost::json::parse(boost::json::string_view(body.constData(), std::size_t(body.size()))));
        reply->deleteLater();
        done = true;
    });
    return completeScreen(
        window, [&done] { return done; }, paint);
}

} // namespace kelza::bench
