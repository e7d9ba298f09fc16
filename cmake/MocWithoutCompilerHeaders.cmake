# CMake gives moc every include folder of its target plus the compiler's own ones: the
# standard library's, the compiler's and the system's (/usr/include and the like). Behind
# each header moc then preprocesses the whole C++ standard library and every library that
# lives there (Boost among them), which declare no meta-object, no metatype and no macro
# that moc reads. The libraries moc must see (Qt, QCoro) are given by their own targets'
# include folders, which stay. Without the compiler's folders moc writes the same files byte
# for byte (every moc output of the project compared, both times) in about half the
# processor time.
#
# Every target of the project that runs moc is pointed at a generated wrapper that drops
# those folders from moc's command line.

set(KELZA_MOC_DROPPED_DIRS ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})

function(kelza_moc_targets_of_directory directory out)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        kelza_moc_targets_of_directory("${subdirectory}" nested)
        list(APPEND targets ${nested})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(kelza_moc_without_compiler_headers)
    if(NOT KELZA_MOC_DROPPED_DIRS)
        return()
    endif()
    get_target_property(KELZA_MOC_EXECUTABLE Qt6::moc LOCATION)
    list(TRANSFORM KELZA_MOC_DROPPED_DIRS PREPEND "-I" OUTPUT_VARIABLE patterns)
    list(JOIN patterns "|" KELZA_MOC_DROPPED_PATTERNS)
    set(wrapper "${PROJECT_BINARY_DIR}/moc-without-compiler-headers")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/moc-without-compiler-headers.sh.in" "${wrapper}"
        @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE)
    kelza_moc_targets_of_directory("${PROJECT_SOURCE_DIR}" targets)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${wrapper}")
        endif()
    endforeach()
endfunction()

# Once every target is declared.
cmake_language(DEFER CALL kelza_moc_without_compiler_headers)
