# The third-party headers that nearly every batch of test sources reads (Qt, Qt Test, QCoro,
# Boost.JSON, the standard library), parsed once into a precompiled header that the test
# programs' batches load instead of parsing them again. Clang only, in debug builds: Clang reads
# a precompiled header lazily, where GCC loads all of it into every unit (about 4 CPU-s a unit
# on these machines, which ate the gain); a release build compiles each unit once anyway.
#
# CMake's own precompiled headers record the folders of the build, so they differ from one
# clone to the next and every unit that loads one misses the compiler cache in a fresh clone
# (CI clones into a new folder every time). This one is built from standard input, in the root
# folder, with the include folders of the libraries only, without timestamps: it names no folder
# of the clone, and is the same file, byte for byte, in every clone of the same code.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(_kelza_test_pch_default ON)
else()
    set(_kelza_test_pch_default OFF)
endif()
option(KELZA_PRECOMPILE_TEST_HEADERS "Precompile the third-party headers of the test programs (Clang)"
    ${_kelza_test_pch_default})
if(KELZA_PRECOMPILE_TEST_HEADERS AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KELZA_PRECOMPILE_TEST_HEADERS needs Clang (the compiler is ${CMAKE_CXX_COMPILER_ID})")
endif()

set(KELZA_TEST_PCH ${CMAKE_BINARY_DIR}/tests/kelza_tests.pch)

# kelza_test_precompiled_header(HEADER <header> LIBS <targets...>)
#
# Builds the precompiled header from <header>, which includes third-party headers only, with the
# definitions and options of a unit linking <targets>: what every test program links (a unit
# whose definitions differ from the header's fails to compile, it is never silently wrong).
function(kelza_test_precompiled_header)
    cmake_parse_arguments(ARG "" "HEADER" "LIBS" ${ARGN})
    if(NOT KELZA_PRECOMPILE_TEST_HEADERS)
        return()
    endif()
    cmake_path(ABSOLUTE_PATH ARG_HEADER)
    # Gives the header the compile settings of a test unit; never built itself.
    set(host kelza_test_precompiled)
    add_library(${host} OBJECT EXCLUDE_FROM_ALL ${ARG_HEADER})
    set_target_properties(${host} PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF)
    target_link_libraries(${host} PRIVATE ${ARG_LIBS})

    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    set(definitions "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${host},COMPILE_DEFINITIONS>>")
    # The libraries' folders only: not the project's, nor the compiler's own, which CMake leaves
    # out of every unit's command line (named again, they would change the compiler's order).
    set(implicit ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(TRANSFORM implicit REPLACE "\\+" "\\\\+")
    list(JOIN implicit "|" implicit)
    set(folders "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${host},INCLUDE_DIRECTORIES>>")
    set(folders "$<FILTER:${folders},EXCLUDE,^(${CMAKE_SOURCE_DIR}/|${CMAKE_BINARY_DIR}/|(${implicit})/?$)>")
    add_custom_command(OUTPUT ${KELZA_TEST_PCH}
        COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/compile-relocatable-pch.sh ${ARG_HEADER} ${KELZA_TEST_PCH}
            ${CMAKE_CXX_COMPILER} ${flags} ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}
            "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
            "$<$<BOOL:${folders}>:-isystem;$<JOIN:${folders},;-isystem;>>"
            "$<TARGET_PROPERTY:${host},COMPILE_OPTIONS>"
        DEPENDS ${ARG_HEADER} ${PROJECT_SOURCE_DIR}/cmake/compile-relocatable-pch.sh
        DEPFILE ${KELZA_TEST_PCH}.d
        COMMENT "Precompiling the test programs' third-party headers"
        COMMAND_EXPAND_LISTS VERBATIM)
    add_custom_target(kelza_test_pch DEPENDS ${KELZA_TEST_PCH})
endfunction()

# kelza_use_test_precompiled_header(<program>)
#
# <program>'s units load the test programs' precompiled header, and are compiled again when it
# changes. Not the unit of moc's output, most often empty, where loading it costs more than it
# saves.
function(kelza_use_test_precompiled_header program)
    if(NOT KELZA_PRECOMPILE_TEST_HEADERS)
        return()
    endif()
    add_dependencies(${program} kelza_test_pch)
    # Once every folder is read and the program's batches are written (cmake/UnityBatches.cmake).
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _kelza_load_test_pch [[${program}]])")
endfunction()

function(_kelza_load_test_pch program)
    get_target_property(source_dir ${program} SOURCE_DIR)
    get_target_property(sources ${program} SOURCES)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        get_source_file_property(header_only ${source} TARGET_DIRECTORY ${program} HEADER_FILE_ONLY)
        if(source MATCHES "\\.cpp$" AND NOT header_only)
            set_property(SOURCE ${source} TARGET_DIRECTORY ${program} APPEND PROPERTY
                COMPILE_OPTIONS -include-pch ${KELZA_TEST_PCH})
            set_property(SOURCE ${source} TARGET_DIRECTORY ${program} APPEND PROPERTY
                OBJECT_DEPENDS ${KELZA_TEST_PCH})
        endif()
    endforeach()
endfunction()
