#pragma once

#include <QString>

#include <optional>

namespace kelza {

// Absolute address of a stored media file: a path such as "teams/logo.png" or
// "/storage/a.jpg" is served under the server root's "/storage/"; an "http://" or
// "https://" address is kept as it is. Blank or missing gives none.
std::optional<QString> mediaUrl(const std::optional<QString> &path);
// The same against another server root (the media base address).
std::optional<QString> mediaUrl(const std::optional<QString> &path, const QString &mediaBaseUrl);

// Initials for an avatar tile: the upper-cased first letters of the first two
// words, or "?" when the name is blank.
QString initialsOf(const QString &name);

} // namespace kelza
