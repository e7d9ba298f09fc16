# The client's executables, in release builds, name first the libraries most of the symbols
# bound at start-up come from: Qt Core, Gui and Widgets, the C++ runtime, the C and maths
# libraries. The dynamic loader looks a symbol up in the libraries in the order the executable
# names them (then their own dependencies); by default the client's other libraries (SQL,
# network, D-Bus, charts...) came first, and each of the thousands of symbols bound before the
# first frame was first looked for in each of them: about 5 M instructions of the start-up.
# The order is that of the link line's first mention of each library. They are named before
# the objects that need them, which --as-needed (the default of some toolchains) would take
# for unneeded in GNU ld: it is turned off for these few, all of which the client uses.
find_library(KELZA_LIBC_SHARED NAMES libc.so.6)
find_library(KELZA_LIBM_SHARED NAMES libm.so.6)
mark_as_advanced(KELZA_LIBC_SHARED KELZA_LIBM_SHARED)

function(kelza_name_busiest_libraries_first)
    set(first LINKER:--push-state,--no-as-needed $<TARGET_LINKER_FILE:Qt6::Core> $<TARGET_LINKER_FILE:Qt6::Gui>
              $<TARGET_LINKER_FILE:Qt6::Widgets> -lstdc++)
    foreach(library IN ITEMS ${KELZA_LIBC_SHARED} ${KELZA_LIBM_SHARED})
        list(APPEND first ${library})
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
