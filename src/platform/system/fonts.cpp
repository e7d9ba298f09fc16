#include "platform/system/fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStandardPaths>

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

QStringList fontDirectories()
{
    QStringList dirs = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (QString &dir : dirs)
        dir += QLatin1String("/fonts");
    dirs << QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    dirs << QCoreApplication::applicationDirPath() + QLatin1String("/fonts");
    return dirs;
}

void addFontFiles(const FontFiles &files, const QStringList &dirs)
{
    for (const QString &dir : dirs) {
        const QDir folder(dir + QLatin1Char('/') + files.folder);
        const QStringList names = folder.entryList({files.pattern}, QDir::Files, QDir::Name);
        for (const QString &name : names)
            QFontDatabase::addApplicationFont(folder.filePath(name));
        if (!names.isEmpty())
            return;
    }
}

} // namespace

QStringList registerApplicationFonts()
{
    const QStringList dirs = fontDirectories();
    QStringList missing;
    for (const FontFiles &files : fontFiles) {
        const QString family(files.family);
        if (!QFontDatabase::hasFamily(family))
            addFontFiles(files, dirs);
        if (!QFontDatabase::hasFamily(family))
            missing << family;
    }
    return missing;
}

} // namespace kelza::fonts
