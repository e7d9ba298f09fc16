# kelza_add_test(<name> LABEL <unit|db|net|ui|e2e> SOURCES <files...> [LIBS <targets...>] [PRIVATE_BUS]
#                [TIMEOUT <seconds>])
#
# The tests of one feature (tests/features/<feature>/...), of one tool (tests/tools/<tool>/...)
# or of one other area (tests/core/..., tests/platform/...) are compiled into one program, in
# batches of joined sources (they share most of their headers, which are then read and compiled
# once). Each test declares its class with KELZA_TEST_MAIN (tests/support/test_main.h) and is
# registered with CTest under its own name and label; CTest runs its program with that name.
# Tests run offscreen, in Qt's test mode for standard paths, with a private runtime directory.
# PRIVATE_BUS runs the test on a session bus of its own (dbus-run-session) where no service is
# activatable: only what the test puts on the bus answers.
#
# The test's name is its source's name without the extension. Names of internal linkage
# must not clash between the sources of one program (scripts/check-unity-names).
function(kelza_add_test name)
    cmake_parse_arguments(ARG "PRIVATE_BUS" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "kelza_add_test(${name}): LABEL is required")
    endif()
    kelza_test_program(program)
    if(NOT TARGET ${program})
        add_executable(${program})
        target_link_libraries(${program} PRIVATE kelza_test_main kelza_test_support Qt6::Test)
        kelza_unity_build(${program})
        # GCC takes a batched source for a header and warns of every test class holding a type
        # of that source's anonymous namespace; each source is still compiled once (as in the
        # project's libraries).
        target_compile_options(${program} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
        kelza_load_precompiled_header(${program} tests)
    endif()
    target_sources(${program} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${program} PRIVATE ${ARG_LIBS})
    if(ARG_PRIVATE_BUS)
        add_test(NAME ${name} COMMAND dbus-run-session
            --config-file=${PROJECT_SOURCE_DIR}/cmake/private-session-bus.conf -- $<TARGET_FILE:${program}> ${name})
    else()
        add_test(NAME ${name} COMMAND ${program} ${name})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    # The time limit is also CTest's first guess of the test's cost, until it has measured it: a
    # fresh clone (CI's) starts the long tests first instead of ending on one of them alone.
    set_tests_properties(${name} PROPERTIES
        LABELS ${ARG_LABEL}
        TIMEOUT ${ARG_TIMEOUT}
        COST ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${KELZA_TEST_RUNTIME_DIR};QT_LOGGING_RULES=qt.qpa.*=false;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/leak-suppressions.txt")
endfunction()

# kelza_test_program(<variable>): the name of the test program of the current folder
# (tests/features/teams/data: tests_features_teams; tests/core/sync: tests_core).
function(kelza_test_program variable)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX MATCH "^(features|tools)/[^/]+|^[^/]+" group "${folder}")
    string(REPLACE "/" "_" group "${group}")
    set(${variable} tests_${group} PARENT_SCOPE)
endfunction()
