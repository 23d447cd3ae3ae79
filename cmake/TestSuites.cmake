# engine_add_test_suites(<test program>): one ctest test per GoogleTest suite
# of the program, each running the suite's tests in one process
# (--gtest_filter=<suite>.*). A process per test started Mesa, OpenAL and the
# sanitizer runtimes once per test, about a third of the test run; a suite
# still runs apart from every other suite. The suites are listed after each
# link (cmake/ListTestSuites.cmake) into a file ctest reads, and the program's
# <target>_TESTS variable holds their names there, as gtest_discover_tests
# would set it, for property files read after it.
function(engine_add_test_suites target)
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(suites_file "${base}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${suites_file}"
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "TARGET=${target}"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "OUTPUT=${suites_file}"
            -P "${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake"
    VERBATIM)
  set(include_file "${base}_suites_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${suites_file}\")\n"
    "  include(\"${suites_file}\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
