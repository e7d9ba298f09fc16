# Use ccache when it is installed. The base directory and the hash settings make a
# build in a fresh clone (CI clones into a new folder every time) hit the cache.
# In depend mode ccache keys a unit by the headers the compiler's dependency file lists,
# without running the preprocessor first: a miss costs one compilation instead of two passes,
# and units that load a precompiled header are cached at all (the preprocessor cannot expand
# one read from standard input, cmake/PrecompiledHeaders.cmake).
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    cmake_path(GET CMAKE_SOURCE_DIR PARENT_PATH _kelza_parent)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${_kelza_parent} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
endif()
