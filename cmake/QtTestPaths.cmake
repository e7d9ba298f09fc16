# Qt Test defines the absolute source and build folders of every target that links it
# (QT_TESTCASE_SOURCEDIR, QT_TESTCASE_BUILDDIR, for QFINDTESTDATA and QTEST_MAIN). Baked into
# each object, they make a clone in another folder (CI clones into a new one every time)
# miss the compiler cache for every test. No test looks its data up by path: the build
# folder is "." for all of them and the source folder is left out.
get_target_property(_kelza_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
list(FILTER _kelza_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(SOURCE|BUILD)DIR=")
list(APPEND _kelza_test_definitions "QT_TESTCASE_BUILDDIR=\".\"")
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_kelza_test_definitions}")
