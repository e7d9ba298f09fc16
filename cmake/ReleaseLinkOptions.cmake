# The client's executables, in release builds, name first the libraries most of the symbols
# bound at start-up come from. The dynamic loader looks a symbol up in the libraries in the
# order the executable names them (then their own dependencies, breadth first); by default the
# client's other libraries came first, and each of the thousands of symbols bound before the
# first frame was first looked for in each of them.
#
# The order is that of the number of symbols bound to each library before the first frame
# (LD_DEBUG=bindings on the release client, signed in): Qt Core, the C++ runtime, libc, Qt Gui,
# SQLite (most of its own symbols are bound through its API table), ICU, Qt Widgets, the D-Bus
# library, Qt D-Bus, systemd (the D-Bus library's), Qt Network, HarfBuzz, Xlib, libpng,
# FreeType, QCoro, GSSAPI and libproxy (Qt Network's), then the maths library. Several of them
# are only dependencies of Qt's: named here, they are loaded as before, only looked in sooner.
# A library this system lacks is left out. The order is that of the link line's first mention
# of each library. They are named before the objects that need them, which --as-needed (the
# default of some toolchains) would take for unneeded in GNU ld: it is turned off for these.
function(kelza_find_start_up_library variable)
    find_library(${variable} NAMES ${ARGN})
    mark_as_advanced(${variable})
endfunction()

kelza_find_start_up_library(KELZA_LIBC_SHARED libc.so.6)
kelza_find_start_up_library(KELZA_LIBM_SHARED libm.so.6)
kelza_find_start_up_library(KELZA_LIBICUUC_SHARED icuuc)
kelza_find_start_up_library(KELZA_LIBDBUS_SHARED dbus-1 libdbus-1.so.3)
kelza_find_start_up_library(KELZA_LIBSYSTEMD_SHARED systemd libsystemd.so.0)
kelza_find_start_up_library(KELZA_LIBHARFBUZZ_SHARED harfbuzz libharfbuzz.so.0)
kelza_find_start_up_library(KELZA_LIBX11_SHARED X11 libX11.so.6)
kelza_find_start_up_library(KELZA_LIBPNG_SHARED png16 libpng16.so.16)
kelza_find_start_up_library(KELZA_LIBFREETYPE_SHARED freetype libfreetype.so.6)
kelza_find_start_up_library(KELZA_LIBGSSAPI_SHARED gssapi_krb5 libgssapi_krb5.so.2)
kelza_find_start_up_library(KELZA_LIBPROXY_SHARED proxy libproxy.so.1)

function(kelza_name_busiest_libraries_first)
    set(first LINKER:--push-state,--no-as-needed)
    foreach(
        library IN
        ITEMS "$<TARGET_LINKER_FILE:Qt6::Core>"
              -lstdc++
              KELZA_LIBC_SHARED
              "$<TARGET_LINKER_FILE:Qt6::Gui>"
              "$<TARGET_LINKER_FILE:SQLite::SQLite3>"
              KELZA_LIBICUUC_SHARED
              "$<TARGET_LINKER_FILE:Qt6::Widgets>"
              KELZA_LIBDBUS_SHARED
              "$<TARGET_LINKER_FILE:Qt6::DBus>"
              KELZA_LIBSYSTEMD_SHARED
              "$<TARGET_LINKER_FILE:Qt6::Network>"
              KELZA_LIBHARFBUZZ_SHARED
              KELZA_LIBX11_SHARED
              KELZA_LIBPNG_SHARED
              KELZA_LIBFREETYPE_SHARED
              "$<TARGET_LINKER_FILE:QCoro6::Core>"
              KELZA_LIBGSSAPI_SHARED
              KELZA_LIBPROXY_SHARED
              KELZA_LIBM_SHARED)
        if(library MATCHES "^KELZA_")
            if(${library})
                list(APPEND first ${${library}})
            endif()
        else()
            list(APPEND first ${library})
        endif()
    endforeach()
    list(APPEND first LINKER:--pop-state)
    foreach(target IN ITEMS kelza bench_startup_client)
        if(TARGET ${target})
            target_link_options(${target} BEFORE PRIVATE "$<$<CONFIG:Release>:${first}>")
        endif()
    endforeach()
endfunction()

# Once every target is declared.
cmake_language(DEFER CALL kelza_name_busiest_libraries_first)

# Release builds take Boost.JSON from its static archive, one library fewer for the dynamic
# loader to map and relocate at each start (its own symbols, bound to itself, included). The
# package's archive is position-independent and compiled from the same sources; the shared
# library's compile definitions, kept, only mark symbols as imported, which GCC and Clang
# ignore on ELF. Other build types keep the shared library.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT WIN32)
    find_library(KELZA_BOOST_JSON_ARCHIVE NAMES libboost_json.a HINTS ${Boost_LIBRARY_DIRS})
    mark_as_advanced(KELZA_BOOST_JSON_ARCHIVE)
    if(KELZA_BOOST_JSON_ARCHIVE)
        set_target_properties(Boost::json PROPERTIES IMPORTED_LOCATION_RELEASE ${KELZA_BOOST_JSON_ARCHIVE})
    endif()
endif()
