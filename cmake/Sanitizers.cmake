# The checked build (preset "checked") and the fuzz targets. The flags go on every target of the
# project, whatever the source folders' own lists become, so that the fuzzer and the sanitizers see into
# the whole engine and game, not only into the program that calls them.
option(FW_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report" OFF)

if((FW_SANITIZE OR FW_FUZZ) AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # GCC 12 miscompiles a call through a pointer to member function with both sanitizers on; libFuzzer
  # is clang's.
  message(FATAL_ERROR "FW_SANITIZE and FW_FUZZ need clang (the preset \"checked\" sets it)")
endif()

if(FW_SANITIZE)
  # Less the check of calls through function pointers of the wrong type: clang 14 cannot assemble it
  # in a coroutine that also carries the fuzzer's coverage ("cannot represent a difference across
  # sections"), and timed routines are coroutines.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(FW_FUZZ)
  # Coverage for libFuzzer everywhere; each fuzz target links the fuzzer's own main (tests/fuzz).
  add_compile_options(-fsanitize=fuzzer-no-link)
  if(NOT FW_SANITIZE)
    add_compile_options(-fsanitize=address -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address)
  endif()
endif()
