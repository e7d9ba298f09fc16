# Link with LLVM's lld when the compiler can use it (scripts/setup installs it). In the sanitizer
# build GNU ld spent about 3 CPU-seconds on each of the 264 executables and libraries (800 in
# all), lld about a third of that. Only the link steps change: compiler cache keys stay the same.
find_program(KELZA_LLD ld.lld)
if(KELZA_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=lld" KELZA_LINKER_LLD_WORKS)
    if(KELZA_LINKER_LLD_WORKS)
        add_link_options(-fuse-ld=lld)
    endif()
endif()
