# jni_tests: the JNI bridge against a real Java VM embedded in the test
# process. A VM can be created only once per process, so these tests have an
# executable of their own; tests/jni/JvmFixture.h creates the VM.
#
#   PIMBRELLA_JNI_TESTS=OFF   leave them out (no javac, no JVM to link)
option(PIMBRELLA_JNI_TESTS "Build the JNI bridge tests against an embedded Java VM" ON)
if(NOT PIMBRELLA_JNI_TESTS)
  return()
endif()
find_package(Java REQUIRED COMPONENTS Development)

file(GLOB JNI_TEST_JAVA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/java/*.java)
set(JNI_TEST_CLASS_DIR ${CMAKE_BINARY_DIR}/jni-test-classes)
set(JNI_TEST_CLASS_STAMP ${CMAKE_BINARY_DIR}/jni-test-classes.stamp)
add_custom_command(
  OUTPUT ${JNI_TEST_CLASS_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${JNI_TEST_CLASS_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JNI_TEST_CLASS_DIR}
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -Xlint:all -Werror -encoding UTF-8 -d ${JNI_TEST_CLASS_DIR} ${JNI_TEST_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${JNI_TEST_CLASS_STAMP}
  DEPENDS ${JNI_TEST_JAVA_SOURCES}
  COMMENT "Compiling the Java host classes of the JNI tests"
  VERBATIM)
add_custom_target(jni_test_classes DEPENDS ${JNI_TEST_CLASS_STAMP})

file(GLOB JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/jni/*.cpp)
if(JNI_TEST_SOURCES)
  add_executable(jni_tests ${JNI_TEST_SOURCES} ${PIMBRELLA_TEST_ENVIRONMENT})
  add_dependencies(jni_tests jni_test_classes)
  pimbrella_quick_test_build(jni_tests)
  target_link_libraries(jni_tests PRIVATE pimbrella_game GTest::gtest GTest::gtest_main ${JAVA_JVM_LIBRARY})
  target_include_directories(jni_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${JNI_INCLUDE_DIRS})
  target_compile_definitions(jni_tests PRIVATE PIMBRELLA_JNI_TEST_CLASS_PATH="${JNI_TEST_CLASS_DIR}")
  # The VM uses SIGSEGV itself; a sanitizer must leave that signal to it.
  gtest_discover_tests(jni_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:detect_leaks=0")
endif()

# The Android host's plain Java (HostSettings) against the native game's
# tables, run on the machine's JVM.
find_package(Java REQUIRED COMPONENTS Runtime)
set(HOST_TEST_CLASS_DIR ${CMAKE_BINARY_DIR}/host-test-classes)
set(HOST_TEST_JAVA_SOURCES
  ${CMAKE_SOURCE_DIR}/android/app/src/main/java/org/pimbrella/app/HostSettings.java
  ${CMAKE_SOURCE_DIR}/tests/android/WebAddressTableTest.java)
add_custom_command(
  OUTPUT ${HOST_TEST_CLASS_DIR}.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HOST_TEST_CLASS_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${HOST_TEST_CLASS_DIR}
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -Xlint:all -Werror -encoding UTF-8 -d ${HOST_TEST_CLASS_DIR} ${HOST_TEST_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${HOST_TEST_CLASS_DIR}.stamp
  DEPENDS ${HOST_TEST_JAVA_SOURCES}
  COMMENT "Compiling the Android host's settings classes"
  VERBATIM)
add_custom_target(host_test_classes ALL DEPENDS ${HOST_TEST_CLASS_DIR}.stamp)
add_test(NAME host.web_addresses
  COMMAND ${Java_JAVA_EXECUTABLE} -cp ${HOST_TEST_CLASS_DIR} org.pimbrella.app.WebAddressTableTest
          ${CMAKE_SOURCE_DIR}/tests/fixtures/addresses/web_addresses.tsv)
