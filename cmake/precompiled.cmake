# The standard-library headers most sources use, compiled once and shared by
# every area library (and, with the test framework added, by every test
# program) instead of being parsed again for each source. Project headers stay
# out: a change to one of them must not rebuild the precompiled headers.
set(DV_PCH_STD
  <algorithm> <array> <atomic> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <filesystem> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <unordered_map> <unordered_set> <utility> <variant>
  <vector>)

# The flags every test program compiles with. They must match between the
# test programs and the target that builds their precompiled header, or the
# compiler quietly ignores it.
function(dv_test_compile_settings target)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The source and build paths come from a generated header (test_paths.h),
  # not from definitions: the same flags in every checkout keep the compiler
  # cache shared between them.
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  # Test bodies are slow to optimise and gain nothing by it: the code they
  # test is built as the game builds it. -Og, not -O1: GCC 12's -O1 warns
  # falsely of array bounds inside std::string concatenation.
  # Tests build records from partial aggregates on purpose ({id, name} and
  # the rest at their defaults).
  target_compile_options(${target} PRIVATE -Og -Wno-missing-field-initializers)
endfunction()

configure_file(${CMAKE_SOURCE_DIR}/cmake/test_paths.h.in
  ${CMAKE_BINARY_DIR}/generated/test_paths.h @ONLY)

if(NOT DV_FUZZ)
  file(WRITE ${CMAKE_BINARY_DIR}/pch/empty.cpp "")
  add_library(dv_pch_areas OBJECT ${CMAKE_BINARY_DIR}/pch/empty.cpp)
  target_link_libraries(dv_pch_areas PRIVATE dv_common)
  target_precompile_headers(dv_pch_areas PRIVATE ${DV_PCH_STD})
endif()

# Gives a library the shared precompiled header.
function(dv_precompile_area target)
  if(NOT DV_FUZZ)
    target_precompile_headers(${target} REUSE_FROM dv_pch_areas)
  endif()
endfunction()

# Gives a test program the shared precompiled header of the test programs,
# made on first use (GoogleTest is found by then).
function(dv_precompile_test target)
  if(DV_FUZZ)
    return()
  endif()
  if(NOT TARGET dv_pch_tests)
    add_library(dv_pch_tests OBJECT ${CMAKE_BINARY_DIR}/pch/empty.cpp)
    target_link_libraries(dv_pch_tests PRIVATE dv_common GTest::gtest GTest::gmock)
    dv_test_compile_settings(dv_pch_tests)
    target_precompile_headers(dv_pch_tests PRIVATE ${DV_PCH_STD} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_precompile_headers(${target} REUSE_FROM dv_pch_tests)
endfunction()
