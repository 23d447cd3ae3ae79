# cmake -D PROGRAM=<test program> -D TARGET=<name> -D WORKING_DIR=<dir>
#       -D OUTPUT=<file> -P ListTestSuites.cmake
# Lists the program's GoogleTest suites and writes a ctest file with one test
# per suite that has an enabled test. Suites named DISABLED_ hold the child
# halves of tests that run them in a process of their own: they are left out.
# A suite's time limit is five minutes a test, twenty minutes at most: in the
# sanitised build every suite needs under a thirteenth of that in processor
# time, so the limit holds on a machine loaded six times its cores, where a
# test gets a seventh of a core. (The story's suites and the damaged save
# game suites need more: they have limits of their own, tests/CMakeLists.txt.)
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}" TIMEOUT 60
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${PROGRAM} failed (${result}):\n${listing}")
endif()

# Suite lines start in the first column ("Suite." and perhaps a comment on
# its type parameter); test lines are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      set(suite "")
    endif()
  elseif(NOT suite STREQUAL "" AND line MATCHES "^  ([^ ]+)")
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      if(NOT suite IN_LIST suites)
        list(APPEND suites "${suite}")
        set(count_${suite} 0)
      endif()
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endif()
endforeach()

set(text "")
foreach(suite IN LISTS suites)
  math(EXPR timeout "${count_${suite}} * 300")
  if(timeout GREATER 1200)
    set(timeout 1200)
  endif()
  string(APPEND text
    "add_test([==[${suite}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==] TIMEOUT ${timeout})\n")
endforeach()
string(APPEND text "set(${TARGET}_TESTS ${suites})\n")
file(WRITE "${OUTPUT}" "${text}")
