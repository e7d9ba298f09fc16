#pragma once

#include <QColor>
#include <QString>

namespace kelza::devserver::demo_media {

// Small generated pictures for the demo records, written as PNG under the media
// folder; each returns the stored path ("teams/logo_3.png") or an empty text when
// the folder is not set or the file could not be written.
QString writeBadge(const QString &mediaRoot, const QString &relativePath, const QColor &primary,
                   const QColor &secondary);
QString writePitch(const QString &mediaRoot, const QString &relativePath);
QString writeBanner(const QString &mediaRoot, const QString &relativePath, const QColor &from, const QColor &to);

} // namespace kelza::devserver::demo_media
