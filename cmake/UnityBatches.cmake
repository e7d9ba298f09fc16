# kelza_unity_build(<target>)
#
# Compiles the target's C++ sources in batches of KELZA_UNITY_BATCH_SIZE joined sources, one
# unit each: the headers they share are read, and their inline code compiled, once a batch, a
# fraction of the CPU time on small CI machines. Names of internal linkage must therefore be
# unique in the whole target (scripts/check-unity-names).
#
# CMake's own unity build names each source by its absolute path, so a clone in another
# folder (CI clones into a new one every time) never finds a batch in the compiler cache.
# These batches name their sources relative to the batch, and a fresh clone of the same code
# reuses what was compiled before (cmake/Ccache.cmake).
#
# The batches are written once every folder of the project is read, so that the sources a
# test program gathers from several folders are batched too. A source with compile settings
# of its own (definitions, options, flags, include folders) or SKIP_UNITY_BUILD_INCLUSION is
# compiled on its own, as in CMake's unity build; the others stay in the target as headers.
function(kelza_unity_build target)
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _kelza_write_unity_batches [[${target}]])")
endfunction()

function(_kelza_write_unity_batches target)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(sources ${target} SOURCES)
    set(batch_dir ${binary_dir}/${target}_batches)

    set(joined)
    foreach(source IN LISTS sources)
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        set(alone FALSE)
        foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
                INCLUDE_DIRECTORIES)
            get_source_file_property(value ${source} TARGET_DIRECTORY ${target} ${property})
            if(value)
                set(alone TRUE)
            endif()
        endforeach()
        if(NOT alone)
            list(APPEND joined ${source})
        endif()
    endforeach()

    set(batches)
    list(LENGTH joined count)
    set(first 0)
    while(first LESS count)
        list(SUBLIST joined ${first} ${KELZA_UNITY_BATCH_SIZE} members)
        list(LENGTH batches number)
        set(batch ${batch_dir}/batch_${number}.cpp)
        set(content "// The sources of ${target} compiled as one unit (cmake/UnityBatches.cmake).\n")
        foreach(member IN LISTS members)
            cmake_path(RELATIVE_PATH member BASE_DIRECTORY ${batch_dir})
            string(APPEND content "#include \"${member}\"\n")
        endforeach()
        # Written only when it changes: an unchanged batch is not compiled again.
        file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
        list(APPEND batches ${batch})
        math(EXPR first "${first} + ${KELZA_UNITY_BATCH_SIZE}")
    endwhile()

    file(GLOB written ${batch_dir}/batch_*.cpp)
    list(REMOVE_ITEM written ${batches})
    if(written)
        file(REMOVE ${written})
    endif()

    if(joined)
        set_source_files_properties(${joined} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
        target_sources(${target} PRIVATE ${batches})
    endif()
endfunction()
