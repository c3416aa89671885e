# libFuzzer targets, one per tests/fuzz/fuzz_*.cpp, built in the sanitized
# clang tree of tests/reliability.cmake. ctest runs each for
# PIMBRELLA_FUZZ_SECONDS (30 by default); scripts/long-reliability.sh runs
# them for ten minutes each. Seeds: tests/fuzz/corpus/NAME, dictionaries
# tests/fuzz/NAME.dict; tests/fuzz/run-fuzzer.sh runs one by hand.

include(${CMAKE_CURRENT_LIST_DIR}/reliability.cmake)  # the sanitized tree
file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)

if(PIMBRELLA_SANITIZED_TREE)
  foreach(src ${FUZZ_SOURCES})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE pimbrella_game)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(pimbrella_sanitized_programs ${name})
  endforeach()
  return()
endif()

if(NOT PIMBRELLA_SANITIZED_DIR)
  return()  # no sanitized tree (see tests/reliability.cmake)
endif()
if(NOT DEFINED PIMBRELLA_FUZZ_SECONDS)
  set(PIMBRELLA_FUZZ_SECONDS 30)
endif()
foreach(src ${FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  string(REPLACE "fuzz_" "" short ${name})
  add_test(NAME fuzz.${short}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/fuzz/run-fuzzer.sh ${PIMBRELLA_SANITIZED_DIR}/${name}
            ${PIMBRELLA_FUZZ_SECONDS} ${CMAKE_BINARY_DIR}/fuzz-work/${short})
  set_tests_properties(fuzz.${short} PROPERTIES
    ENVIRONMENT "${PIMBRELLA_SANITIZER_ENV}"
    TIMEOUT 300
    LABELS fuzz)
endforeach()
