#include "platform/system/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStandardPaths>

#include <algorithm>

namespace kelza::fonts {

namespace {

struct FontFiles
{
    QLatin1String family;
    QLatin1String folder; // relative to a fonts directory
    QLatin1String pattern;
};

// Where the Debian packages fonts-manrope, fonts-inter and
// fonts-material-design-icons-iconfont put their files; a packaged build ships the same
// files under "fonts" beside the executable.
const FontFiles fontFiles[] = {
    {displayFamily, QLatin1String("truetype/manrope"), QLatin1String("Manrope-*.ttf")},
    {textFamily, QLatin1String("opentype/inter"), QLatin1String("Inter-*.otf")},
    {iconFamily, QLatin1String("truetype/material-design-icons-iconfont"), QLatin1String("MaterialIcons-*.ttf")},
};

// The folders the system's font configuration reads: fonts found there need no
// registering.
QStringList systemFontDirectories()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (QString &dir : dirs)
        dir += QLatin1String("/fonts");
    dirs << QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    return dirs;
}

QStringList fontFilesIn(const QString &dir, const FontFiles &files)
{
    const QDir folder(dir + QLatin1Char('/') + files.folder);
    QStringList paths;
    for (const QString &name : folder.entryList({files.pattern}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

} // namespace

// Only the few folders where the families' files can be are looked at: the system's
// whole font list is never loaded here (the first text drawn loads what it needs).
QStringList registerApplicationFonts()
{
    const QStringList systemDirs = systemFontDirectories();
    const QString bundled = QCoreApplication::applicationDirPath() + QLatin1String("/fonts");
    QStringList missing;
    for (const FontFiles &files : fontFiles) {
        const bool installed = std::any_of(systemDirs.begin(), systemDirs.end(),
                                           [&](const QString &dir) { return !fontFilesIn(dir, files).isEmpty(); });
        if (installed)
            continue;
        bool added = false;
        for (const QString &path : fontFilesIn(bundled, files))
            added = QFontDatabase::addApplicationFont(path) >= 0 || added;
        if (!added)
            missing << QString(files.family);
    }
    return missing;
}

} // namespace kelza::fonts
