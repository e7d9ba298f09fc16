#pragma once

#include "http_message.h"

#include <optional>

namespace kelza::devserver {

// What keeps a web page in the user's browser away from the server: the answer that
// refuses the request, or none when it may go on.
// - Host must name this server: a loopback address or "localhost", with its port
//   (a page reaching it through a name of its own carries that name);
// - Origin, when sent, must be this server's own origin (a browser sends it with
//   every request a page makes across origins);
// - a request that changes something carries its body as JSON or multipart form data
//   (a page may post text and URL-encoded forms anywhere without asking first).
std::optional<HttpResponse> refuseForeignRequest(const HttpRequest &request, quint16 port);

// Whether the method may change the server's records; GET and HEAD never do.
bool changesState(const QByteArray &method);

// The address a request came from, as text; an IPv4 address mapped into IPv6 counts as
// itself.
QString clientAddress(const HttpRequest &request);

} // namespace kelza::devserver
