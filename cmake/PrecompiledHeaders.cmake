# The third-party headers (Qt, QCoro, Boost.JSON, the standard library) that nearly every unit
# of the libraries and test programs reads, parsed once into a precompiled header that their
# units load instead of parsing them again: about a quarter of a unit's processor time in the
# sanitizer build. Clang only, in debug builds: Clang reads a precompiled header lazily, where
# GCC loads all of it into every unit (about 4 CPU-s a unit on these machines, which ate the
# gain); a release build compiles each unit once anyway.
#
# CMake's own precompiled headers record the folders of the build, so they differ from one
# clone to the next and every unit that loads one misses the compiler cache in a fresh clone
# (CI clones into a new folder every time). These are built from standard input, in the root
# folder, with the include folders of the libraries only, without timestamps: they name no
# folder of the clone, and are the same files, byte for byte, in every clone of the same code.
# The headers they are built from (cmake/precompiled/) include third-party headers only.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(_kelza_precompile_default ON)
else()
    set(_kelza_precompile_default OFF)
endif()
option(KELZA_PRECOMPILE_HEADERS "Precompile the third-party headers of the libraries and tests (Clang)"
    ${_kelza_precompile_default})
if(KELZA_PRECOMPILE_HEADERS AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KELZA_PRECOMPILE_HEADERS needs Clang (the compiler is ${CMAKE_CXX_COMPILER_ID})")
endif()

# kelza_precompiled_header(<name> SETTINGS_OF <target>)
#
# Builds the precompiled header <name> from cmake/precompiled/<name>.h with the definitions,
# include folders and options of <target>'s units. The units that load it must be compiled with
# at least those definitions: one whose definitions differ fails to compile, it is never
# silently wrong.
function(kelza_precompiled_header name)
    cmake_parse_arguments(ARG "" "SETTINGS_OF" "" ${ARGN})
    if(NOT KELZA_PRECOMPILE_HEADERS)
        return()
    endif()
    set(header ${PROJECT_SOURCE_DIR}/cmake/precompiled/${name}.h)
    set(output ${PROJECT_BINARY_DIR}/precompiled/${name}.pch)
    set(target ${ARG_SETTINGS_OF})

    string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
    separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
    set(definitions "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>>")
    # The libraries' folders only: not the project's, nor the compiler's own, which CMake leaves
    # out of every unit's command line (named again, they would change the compiler's order).
    set(implicit ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(TRANSFORM implicit REPLACE "\\+" "\\\\+")
    list(JOIN implicit "|" implicit)
    set(folders "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>>")
    set(folders "$<FILTER:${folders},EXCLUDE,^(${PROJECT_SOURCE_DIR}/|${PROJECT_BINARY_DIR}/|(${implicit})/?$)>")
    add_custom_command(OUTPUT ${output}
        COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/compile-relocatable-pch.sh ${header} ${output}
            ${CMAKE_CXX_COMPILER} ${flags} ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}
            "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
            "$<$<BOOL:${folders}>:-isystem;$<JOIN:${folders},;-isystem;>>"
            "$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>"
        DEPENDS ${header} ${PROJECT_SOURCE_DIR}/cmake/compile-relocatable-pch.sh
        DEPFILE ${output}.d
        COMMENT "Precompiling the third-party headers of ${name}"
        COMMAND_EXPAND_LISTS VERBATIM)
    add_custom_target(${name}_precompiled DEPENDS ${output})
endfunction()

# kelza_load_precompiled_header(<target> <name> [WITH_MOC_UNIT])
#
# <target>'s units load the precompiled header <name>, and are compiled again when it changes.
# The unit of moc's output only WITH_MOC_UNIT: a library's holds the meta-objects of all its
# headers, where a test program's is most often empty and loading would cost more than it saves.
function(kelza_load_precompiled_header target name)
    cmake_parse_arguments(ARG "WITH_MOC_UNIT" "" "" ${ARGN})
    if(NOT KELZA_PRECOMPILE_HEADERS)
        return()
    endif()
    add_dependencies(${target} ${name}_precompiled)
    # Once every folder is read and the target's batches are written (cmake/UnityBatches.cmake).
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]]
        CALL _kelza_load_precompiled_header [[${target}]] [[${PROJECT_BINARY_DIR}/precompiled/${name}.pch]]
        ${ARG_WITH_MOC_UNIT})")
endfunction()

function(_kelza_load_precompiled_header target output with_moc_unit)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    if(with_moc_unit)
        get_target_property(binary_dir ${target} BINARY_DIR)
        list(APPEND sources ${binary_dir}/${target}_autogen/mocs_compilation.cpp)
    endif()
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        get_source_file_property(header_only ${source} TARGET_DIRECTORY ${target} HEADER_FILE_ONLY)
        if(source MATCHES "\\.cpp$" AND NOT header_only)
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY
                COMPILE_OPTIONS -include-pch ${output})
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY
                OBJECT_DEPENDS ${output})
        endif()
    endforeach()
endfunction()
