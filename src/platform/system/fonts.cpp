#include "platform/system/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFontDatabase>
#include <QStandardPaths>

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
    // Added even when the system has them: the system also lists the family in a
    // compressed web format (WOFF2), listed after these files and so the copy the font
    // database would use, which is unpacked each time the family is first drawn.
    bool preferOverSystemCopies = false;
};

// Where the Debian packages fonts-manrope, fonts-inter and
// fonts-material-design-icons-iconfont put their files; a packaged build ships the same
// files under "fonts" beside the executable.
const FontFiles fontFiles[] = {
    {displayFamily, QLatin1String("truetype/manrope"), QLatin1String("Manrope-"), QLatin1String(".ttf")},
    {textFamily, QLatin1String("opentype/inter"), QLatin1String("Inter-"), QLatin1String(".otf")},
    {iconFamily, QLatin1String("truetype/material-design-icons-iconfont"), QLatin1String("MaterialIcons-"),
     QLatin1String(".ttf"), true},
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

bool isFontFile(const QString &name, const FontFiles &files)
{
    return name.startsWith(files.prefix) && name.endsWith(files.suffix);
}

QStringList fontFilesIn(const QString &dir, const FontFiles &files)
{
    const QDir folder(dir + QLatin1Char('/') + files.folder);
    QStringList paths;
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        if (isFontFile(name, files))
            paths << folder.filePath(name);
    }
    return paths;
}

// Whether one of the system's folders holds a file of the family: each listing stops at
// the first (a family's folder may hold dozens of styles).
bool systemHasFontFiles(const QStringList &systemDirs, const FontFiles &files)
{
    for (const QString &dir : systemDirs) {
        QDirIterator folder(dir + QLatin1Char('/') + files.folder, QDir::Files);
        while (folder.hasNext()) {
            if (isFontFile(folder.nextFileInfo().fileName(), files))
                return true;
        }
    }
    return false;
}

} // namespace

// Only the few folders where the families' files can be are looked at. Files are added
// once the system's fonts are listed (which the first text drawn would do anyway): an
// added file then replaces a system copy of the same family and style.
QStringList registerApplicationFonts()
{
    const QStringList systemDirs = systemFontDirectories();
    const QString bundled = QCoreApplication::applicationDirPath() + QLatin1String("/fonts");
    QStringList missing;
    bool systemListed = false;
    for (const FontFiles &files : fontFiles) {
        if (!files.preferOverSystemCopies && systemHasFontFiles(systemDirs, files))
            continue;
        // The system's copies of a family added even so, or none.
        QStringList systemFiles;
        for (qsizetype i = 0; files.preferOverSystemCopies && systemFiles.isEmpty() && i < systemDirs.size(); ++i)
            systemFiles = fontFilesIn(systemDirs.at(i), files);
        const QStringList paths = systemFiles.isEmpty() ? fontFilesIn(bundled, files) : systemFiles;
        if (!paths.isEmpty() && !systemListed) {
            // Lists them without resolving a family's aliases, which the font configuration
            // works out through all its rules (far more than the listing itself).
            QFontDatabase::families();
            systemListed = true;
        }
        bool added = false;
        for (const QString &path : paths)
            added = QFontDatabase::addApplicationFont(path) >= 0 || added;
        // A system copy still draws the family when its files could not be added.
        if (!added && systemFiles.isEmpty())
            missing << QString(files.family);
    }
    return missing;
}

} // namespace kelza::fonts
