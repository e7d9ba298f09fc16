#pragma once

#include "dev_server.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTemporaryDir>

#include <stdexcept>

namespace kelza::test {

// The local server fills a folder without records with the demo data: pictures drawn and
// written, passwords derived, thousands of records stored. A test program fills one folder
// the first time it asks and copies it for each server after that: every server still starts
// on demo data of its own, as it would have filled it, for the price of a file copy.
class DemoServerFolder
{
public:
    // Puts a copy of the demo data in `dataDir` (made if missing, the owner's only then).
    static void copyTo(const QString &dataDir)
    {
        const QDir source(instance().m_filled.path());
        if (!QFileInfo::exists(dataDir)) {
            if (!QDir().mkpath(dataDir))
                throw std::runtime_error("cannot create the server's folder");
            QFile::setPermissions(dataDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QDirIterator files(source.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file = files.nextFileInfo();
            const QString target = QDir(dataDir).filePath(source.relativeFilePath(file.filePath()));
            const bool copied = file.isDir() ? QDir().mkpath(target) : QFile::copy(file.filePath(), target);
            if (!copied)
                throw std::runtime_error("cannot copy the demo data");
        }
    }

private:
    DemoServerFolder()
    {
        devserver::DevServer::Options options;
        options.dataDir = m_filled.path();
        options.console = [](const QString &) {};
        devserver::DevServer server(options);
        if (!m_filled.isValid() || !server.start(QHostAddress::LocalHost, 0))
            throw std::runtime_error("the local server could not fill its demo data");
    }

    static DemoServerFolder &instance()
    {
        static DemoServerFolder folder;
        return folder;
    }

    QTemporaryDir m_filled;
};

} // namespace kelza::test
