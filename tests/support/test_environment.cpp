#include "support/test_environment.h"

#include <QDir>
#include <QStandardPaths>

#include <stdexcept>

namespace kelza::test {

void prepareTestEnvironment()
{
    QStandardPaths::setTestModeEnabled(true);
}

TemporaryFolder::TemporaryFolder()
    : m_dir(QDir::tempPath() + QStringLiteral("/kelza-test-XXXXXX"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

} // namespace kelza::test
