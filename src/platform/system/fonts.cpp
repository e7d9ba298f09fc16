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
    // The files' names begin and end so: matched by hand, as a wildcard filter of the
    // folder listing would compile a regular expression each time (most of the listing's
    // cost at start-up).
    QLatin1String prefix;
    QLatin1String suffix;
};

// Where the Debian packages fonts-manrope, fonts-inter and
// fonts-material-design-icons-iconfont put their files; a packaged build ships the same
// files under "fonts" beside the executable.
const FontFiles fontFiles[] = {
    {displayFamily, QLatin1String("truetype/manrope"), QLatin1String("Manrope-"), QLatin1String(".ttf")},
    {textFamily, QLatin1String("opentype/inter"), QLatin1String("Inter-"), QLatin1String(".otf")},
    {iconFamily, QLatin1String("truetype/material-design-icons-iconfont"), QLatin1String("MaterialIcons-"),
     QLatin1String(".ttf")},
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
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (name.startsWith(files.prefix) && name.endsWith(files.suffix))
            paths << folder.filePath(name);
    }
    return paths;
}

QString bundledFontDirectory()
{
    return QCoreApplication::applicationDirPath() + QLatin1String("/fonts");
}

} // namespace

// Only the few folders where the families' files can be are looked at. Files are added
// once the system's fonts are listed (which the first text drawn would do anyway): an
// added file then replaces a system copy of the same family and style.
QStringList registerApplicationFonts()
{
    const QStringList systemDirs = systemFontDirectories();
    const QString bundled = bundledFontDirectory();
    QStringList missing;
    bool systemListed = false;
    for (const FontFiles &files : fontFiles) {
        if (std::any_of(systemDirs.begin(), systemDirs.end(),
                        [&files](const QString &dir) { return !fontFilesIn(dir, files).isEmpty(); }))
            continue;
        const QStringList paths = fontFilesIn(bundled, files);
        if (!paths.isEmpty() && !systemListed) {
            QFontDatabase::hasFamily(QString(files.family));
            systemListed = true;
        }
        bool added = false;
        for (const QString &path : paths)
            added = QFontDatabase::addApplicationFont(path) >= 0 || added;
        if (!added)
            missing << QString(files.family);
    }
    return missing;
}

QString iconFontFile()
{
    const FontFiles &icons = *std::find_if(std::begin(fontFiles), std::end(fontFiles),
                                           [](const FontFiles &f) { return f.family == iconFamily; });
    const QStringList dirs = systemFontDirectories() << bundledFontDirectory();
    for (const QString &dir : dirs) {
        const QStringList files = fontFilesIn(dir, icons);
        if (!files.isEmpty())
            return files.first();
    }
    return {};
}

} // namespace kelza::fonts
