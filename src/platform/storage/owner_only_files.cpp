#include "platform/storage/owner_only_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace kelza::owner_only_files {

namespace {

constexpr QFile::Permissions fileMode = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions folderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

bool makeFolders(const QString &folder)
{
    QStringList missing;
    for (QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString &path : std::as_const(missing)) {
        if (!QDir().mkdir(path, folderMode) && !QFileInfo(path).isDir())
            return false;
    }
    return QFileInfo(folder).isDir();
}

bool prepareFile(const QString &path)
{
    if (!makeFolders(QFileInfo(path).absolutePath()))
        return false;
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        // NewOnly: a file made at the same moment by another process keeps its content;
        // its mode is set below.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, fileMode))
            return true;
    }
    return restrictFile(path);
}

bool restrictFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return true;
    return file.setPermissions(fileMode);
}

} // namespace kelza::owner_only_files
