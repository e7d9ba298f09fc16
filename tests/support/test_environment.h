#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kelza::test {

// Call from initTestCase(): standard paths point into Qt's test folders, so a
// test never touches the user's files.
void prepareTestEnvironment();

// A temporary folder removed with the object; throws when it cannot be made.
class TemporaryFolder
{
public:
    TemporaryFolder();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace kelza::test
