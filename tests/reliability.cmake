# Reliability: random play, the store kill test and damaged assets, run
# under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer, and
# the libFuzzer targets of tests/fuzz.cmake.
#
# CMake allows one C++ compiler per tree, and the fuzzers need clang, so the
# sanitized programs live in a second tree of the same sources, built with
# clang into <build>/sanitized. Only what these programs need is compiled
# there (the engine, the game, the test support and the programs), never the
# other suites. The outer tree runs them as its tests.
#
#   PIMBRELLA_RELIABILITY=OFF   leave the sanitized tree out (a quicker build)
#   PIMBRELLA_RANDOM_EVENTS     events of random play in ctest (default below)
#   PIMBRELLA_DRAWN_RANDOM_EVENTS  events of the random play drawn with GL
#   scripts/long-reliability.sh the long runs

include_guard(GLOBAL)  # tests/fuzz.cmake includes this file first

if(PIMBRELLA_SANITIZED_TREE)
  # ---- inside the sanitized tree ----
  file(GLOB RELIABILITY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/reliability/*.cpp)
  add_custom_target(pimbrella_sanitized_programs)
  if(RELIABILITY_SOURCES)
    add_executable(reliability_tests ${RELIABILITY_SOURCES} ${PIMBRELLA_TEST_ENVIRONMENT})
    target_link_libraries(reliability_tests PRIVATE pimbrella_test_support GTest::gtest GTest::gtest_main)
    target_include_directories(reliability_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    add_dependencies(pimbrella_sanitized_programs reliability_tests)
  endif()
  return()
endif()

# ---- in the ordinary tree: build the sanitized tree, run its programs ----
option(PIMBRELLA_RELIABILITY "Build the sanitized random play and the fuzzers (clang)" ON)
if(NOT PIMBRELLA_RELIABILITY)
  return()
endif()
find_program(PIMBRELLA_CLANG clang)
find_program(PIMBRELLA_CLANGXX clang++)
if(NOT PIMBRELLA_CLANG OR NOT PIMBRELLA_CLANGXX)
  message(WARNING "clang not found: no sanitized random play, no fuzzers (scripts/deps.sh installs clang)")
  return()
endif()

set(PIMBRELLA_SANITIZED_DIR ${CMAKE_BINARY_DIR}/sanitized)
include(ExternalProject)
ExternalProject_Add(pimbrella_sanitized
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${PIMBRELLA_SANITIZED_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DCMAKE_C_COMPILER=${PIMBRELLA_CLANG}
    -DCMAKE_CXX_COMPILER=${PIMBRELLA_CLANGXX}
    # Coverage hooks for the fuzzers on every object; the ASan runtime
    # answers them in the programs that are not fuzzers.
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
    -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link
    -DPIMBRELLA_SANITIZE=ON
    -DPIMBRELLA_SANITIZED_TREE=ON
    -DPIMBRELLA_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${PIMBRELLA_SANITIZED_DIR} --target pimbrella_sanitized_programs
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)

file(STRINGS ${CMAKE_SOURCE_DIR}/tests/reliability/sanitizers.env PIMBRELLA_SANITIZER_ENV REGEX "^[A-Z_]+=")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/reliability/sanitizers.env)
# System libraries' own leaks (lsan.supp says which) are not the game's.
list(APPEND PIMBRELLA_SANITIZER_ENV
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/reliability/lsan.supp:print_suppressions=0")

if(NOT DEFINED PIMBRELLA_RANDOM_EVENTS)
  set(PIMBRELLA_RANDOM_EVENTS 200000)
endif()

if(NOT DEFINED PIMBRELLA_DRAWN_RANDOM_EVENTS)
  set(PIMBRELLA_DRAWN_RANDOM_EVENTS 6000)
endif()

# One ctest entry per gtest group, so that ctest -j spreads them; more
# settings of the environment may follow the filter.
function(pimbrella_reliability_test name filter)
  add_test(NAME reliability.${name}
    COMMAND ${PIMBRELLA_SANITIZED_DIR}/reliability_tests --gtest_filter=${filter})
  set_tests_properties(reliability.${name} PROPERTIES
    ENVIRONMENT "${PIMBRELLA_SANITIZER_ENV};PIMBRELLA_RANDOM_EVENTS=${PIMBRELLA_RANDOM_EVENTS};${ARGN}"
    LABELS reliability)
endfunction()

# The four shards of RandomPlayTest.cpp (kShards there), with resizes; and
# the first shard again drawn with GL, at fewer events (drawing is slow
# under the sanitizers).
foreach(shard 0 1 2 3)
  pimbrella_reliability_test(random_play.${shard} "Shards/RandomPlayTest.*/${shard}" PIMBRELLA_RANDOM_RESIZE=1)
endforeach()
# The GL driver, loaded and unloaded at run time, leaves allocations at exit
# that LeakSanitizer cannot name: the drawn play checks all but leaks.
math(EXPR drawn_total "${PIMBRELLA_DRAWN_RANDOM_EVENTS} * 4")  # one shard of four plays
set(drawn_asan ${PIMBRELLA_SANITIZER_ENV})
list(FILTER drawn_asan INCLUDE REGEX "^ASAN_OPTIONS=")
string(REPLACE "detect_leaks=1" "detect_leaks=0" drawn_asan "${drawn_asan}")
pimbrella_reliability_test(random_play.drawn "Shards/RandomPlayTest.*/0" PIMBRELLA_RANDOM_EVENTS=${drawn_total}
  PIMBRELLA_RANDOM_RESIZE=1 PIMBRELLA_RANDOM_RENDER=1 PIMBRELLA_RANDOM_SEED=2000 ${drawn_asan})
pimbrella_reliability_test(findings "Findings.*")
pimbrella_reliability_test(store_kill "StoreDurability.*")
pimbrella_reliability_test(damaged_assets "Assets/DamagedAssetsTest.*")
pimbrella_reliability_test(random_play.replay "RandomPlayReplay.*")
