#pragma once

#include "http_core/http_response.h"

#include <QByteArray>
#include <QMetaType>

#include <boost/json/value.hpp>

#include <chrono>

namespace kelza::test {

// One answer of the loopback server: status, headers, body or a dropped connection.
struct ScriptedResponse : httpcore::HttpResponse
{
    // Wall-clock wait before answering (for transfer time-outs only).
    std::chrono::milliseconds delay{0};

    static ScriptedResponse json(int status, const char *body);
    static ScriptedResponse json(int status, const QByteArray &body);
    static ScriptedResponse json(int status, const boost::json::value &body);
    static ScriptedResponse html(int status, const QByteArray &body);
    static ScriptedResponse empty(int status);
    static ScriptedResponse redirect(int status, const QByteArray &location);
    static ScriptedResponse dropped();

    ScriptedResponse withHeader(const QByteArray &name, const QByteArray &value) const;
    ScriptedResponse withDelay(std::chrono::milliseconds wait) const;
};

} // namespace kelza::test

Q_DECLARE_METATYPE(kelza::test::ScriptedResponse)
