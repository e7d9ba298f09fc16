#include "test_main.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <vector>

namespace kelza::test {

namespace {

std::vector<RegisteredTest> &registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

QByteArray nameOf(const RegisteredTest &test)
{
    return QFileInfo(QString::fromUtf8(test.sourceFile)).completeBaseName().toUtf8();
}

// Runs the test inside the application object QTEST_MAIN and its variants would make.
template<typename Application>
int runIn(const RegisteredTest &test, int argc, char **argv)
{
    Application application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    return test.run(argc, argv);
}

int run(const RegisteredTest &test, int argc, char **argv)
{
    switch (test.application) {
    case TestApplication::None:
        return test.run(argc, argv);
    case TestApplication::Core:
        return runIn<QCoreApplication>(test, argc, argv);
    case TestApplication::Gui:
        return runIn<QGuiApplication>(test, argc, argv);
    case TestApplication::Widgets:
        return runIn<QApplication>(test, argc, argv);
    }
    return 2;
}

void printUsage(const char *program)
{
    std::fprintf(stderr, "usage: %s <test> [Qt Test options]\ntests of this program:\n", program);
    for (const RegisteredTest &test : registeredTests())
        std::fprintf(stderr, "  %s\n", nameOf(test).constData());
}

} // namespace

bool registerTest(const RegisteredTest &test)
{
    registeredTests().push_back(test);
    return true;
}

} // namespace kelza::test

// The first argument names the test to run; the others go to Qt Test.
int main(int argc, char **argv)
{
    using namespace kelza::test;
    if (argc >= 2) {
        for (const RegisteredTest &test : registeredTests()) {
            if (nameOf(test) != argv[1])
                continue;
            // Named as the test, as when each test was a program of its own: standard paths in
            // Qt's test mode, settings and the local store are the test's own.
            QCoreApplication::setApplicationName(QString::fromUtf8(argv[1]));
            std::vector<char *> arguments{argv[0]};
            arguments.insert(arguments.end(), argv + 2, argv + argc);
            arguments.push_back(nullptr);
            return run(test, argc - 1, arguments.data());
        }
    }
    printUsage(argv[0]);
    return 2;
}
