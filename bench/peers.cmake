# The peer benchmark (bench/peers/): our stroke-and-frame workload written
# with SFML. Built only where SFML 2.5 is installed (Debian's libsfml-dev);
# neither the build nor the tests need it.
if(PIMBRELLA_BENCH)
  find_package(benchmark QUIET)
  pkg_check_modules(SFML QUIET IMPORTED_TARGET sfml-graphics>=2.5)
  if(benchmark_FOUND AND SFML_FOUND)
    add_executable(bench_peer_sfml bench/peers/sfml_peer.cpp)
    target_link_libraries(bench_peer_sfml PRIVATE PkgConfig::SFML benchmark::benchmark)
    target_compile_definitions(bench_peer_sfml PRIVATE PIMBRELLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
endif()
