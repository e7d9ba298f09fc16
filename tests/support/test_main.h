#pragma once

#include <QTest>

// Each folder's tests are compiled into one program; CTest runs one test of it by
// name. A test declares its class with one of these in place of QTEST_MAIN and its
// variants; its name is its file's name without the extension (tst_login_screen).
//
//   KELZA_TEST_MAIN(TestObject)          the application QTEST_MAIN makes here
//   KELZA_TEST_GUILESS_MAIN(TestObject)  a QCoreApplication
//   KELZA_TEST_APPLESS_MAIN(TestObject)  no application object

namespace kelza::test {

enum class TestApplication { None, Core, Gui, Widgets };

struct RegisteredTest
{
    const char *sourceFile;
    TestApplication application;
    int (*run)(int argc, char **argv);
};

// Adds the test to the program's list; returns true so that it can initialise a constant.
bool registerTest(const RegisteredTest &test);

} // namespace kelza::test

#if defined(QT_WIDGETS_LIB)
#define KELZA_TEST_DEFAULT_APPLICATION ::kelza::test::TestApplication::Widgets
#elif defined(QT_GUI_LIB)
#define KELZA_TEST_DEFAULT_APPLICATION ::kelza::test::TestApplication::Gui
#else
#define KELZA_TEST_DEFAULT_APPLICATION ::kelza::test::TestApplication::Core
#endif

#define KELZA_TEST_REGISTRATION(TestObject, application)                                                               \
    namespace {                                                                                                        \
    const bool registered##TestObject =                                                                                \
        ::kelza::test::registerTest({__FILE__, application, [](int argc, char **argv) {                                \
                                         TestObject test;                                                              \
                                         return QTest::qExec(&test, argc, argv);                                       \
                                     }});                                                                              \
    }

#define KELZA_TEST_MAIN(TestObject) KELZA_TEST_REGISTRATION(TestObject, KELZA_TEST_DEFAULT_APPLICATION)
#define KELZA_TEST_GUILESS_MAIN(TestObject) KELZA_TEST_REGISTRATION(TestObject, ::kelza::test::TestApplication::Core)
#define KELZA_TEST_APPLESS_MAIN(TestObject) KELZA_TEST_REGISTRATION(TestObject, ::kelza::test::TestApplication::None)
