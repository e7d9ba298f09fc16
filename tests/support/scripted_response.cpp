/*
 * Builds the answers that tests script for the loopback server. The json() overloads narrow down
 * to the byte array one, which shares bodyAnswer() with html(); redirect() adds a header to
 * empty(). The with...() methods return changed copies, so calls can be chained.
 */
#include "support/scripted_response.h"

#include "platform/json/json_codec.h"

namespace kelza::test {

namespace {

ScriptedResponse bodyAnswer(int status, const QByteArray &contentType, const QByteArray &body)
{
    return ScriptedResponse{httpcore::HttpResponse::withBody(status, contentType, body)};
}

} // namespace

ScriptedResponse ScriptedResponse::json(int status, const char *body)
{
    // The explicit QByteArray selects the other overload; passing `body` as it is would call this
    // one again without end.
    return json(status, QByteArray(body));
}

ScriptedResponse ScriptedResponse::json(int status, const QByteArray &body)
{
    return bodyAnswer(status, QByteArrayLiteral("application/json"), body);
}

ScriptedResponse ScriptedResponse::json(int status, const boost::json::value &body)
{
    return json(status, kelza::json::serializeJson(body));
}

ScriptedResponse ScriptedResponse::html(int status, const QByteArray &body)
{
    return bodyAnswer(status, QByteArrayLiteral("text/html; charset=utf-8"), body);
}

ScriptedResponse ScriptedResponse::empty(int status)
{
    ScriptedResponse response;
    response.status = status;
    return response;
}

ScriptedResponse ScriptedResponse::redirect(int status, const QByteArray &location)
{
    return empty(status).withHeader(QByteArrayLiteral("Location"), location);
}

ScriptedResponse ScriptedResponse::dropped()
{
    ScriptedResponse response;
    response.dropConnection = true;
    return response;
}

ScriptedResponse ScriptedResponse::withHeader(const QByteArray &name, const QByteArray &value) const
{
    // Works on a copy, so a response used for several routes stays as it was. The header is
    // appended, not put in place of one with the same name.
    ScriptedResponse copy = *this;
    copy.headers.append({name, value});
    return copy;
}

ScriptedResponse ScriptedResponse::withDelay(std::chrono::milliseconds wait) const
{
    ScriptedResponse copy = *this;
    copy.delay = wait;
    return copy;
}

} // namespace kelza::test
