# kelza_add_test(<name> LABEL <unit|db|net|ui|e2e> SOURCES <files...> [LIBS <targets...>] [PRIVATE_BUS])
#
# One Qt Test executable per unit, registered with CTest under its label. Tests run
# offscreen, in Qt's test mode for standard paths, with a private runtime directory.
# PRIVATE_BUS runs the test on a session bus of its own (dbus-run-session) where no
# service is activatable: only what the test puts on the bus answers.
function(kelza_add_test name)
    cmake_parse_arguments(ARG "PRIVATE_BUS" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "kelza_add_test(${name}): LABEL is required")
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kelza_test_support Qt6::Test ${ARG_LIBS})
    if(ARG_PRIVATE_BUS)
        add_test(NAME ${name} COMMAND dbus-run-session
            --config-file=${PROJECT_SOURCE_DIR}/cmake/private-session-bus.conf -- $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES
        LABELS ${ARG_LABEL}
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${KELZA_TEST_RUNTIME_DIR};QT_LOGGING_RULES=qt.qpa.*=false")
endfunction()
