# Writes the CTest file of one GoogleTest program's suites (see zr_gtest_suites in
# ZrTestSuites.cmake): run after each link with -D PARAMS=<the program's parameters>
# -D OUTPUT=<the file to write>.
include(${PARAMS})

execute_process(COMMAND ${emulator} ${executable} --gtest_list_tests
                WORKING_DIRECTORY ${working_directory}
                TIMEOUT 120
                OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${executable} failed (${status}):\n${listing}\n${errors}")
endif()

# The listing names each suite on a line of its own ("Suite." or "Prefix/Suite/0.", perhaps with a
# comment after it) followed by its cases, indented.
set(suites "")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite ${CMAKE_MATCH_1})
    list(APPEND suites ${suite})
    set(enabled_${suite} 0)
    set(disabled_${suite} 0)
  elseif(line MATCHES "^  +([^ ]+)$")
    # Kept apart: the suite's match below clears CMAKE_MATCH_1.
    set(case ${CMAKE_MATCH_1})
    if(suite MATCHES "^DISABLED_|/DISABLED_" OR case MATCHES "^DISABLED_")
      math(EXPR disabled_${suite} "${disabled_${suite}} + 1")
    else()
      math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
    endif()
  endif()
endforeach()

set(case_timeout "")
set(other_properties "")
list(LENGTH properties count)
set(index 0)
while(index LESS count)
  list(GET properties ${index} name)
  math(EXPR index "${index} + 1")
  list(GET properties ${index} value)
  math(EXPR index "${index} + 1")
  if(name STREQUAL "TIMEOUT")
    set(case_timeout ${value})
  else()
    string(APPEND other_properties " ${name} [==[${value}]==]")
  endif()
endwhile()

set(command "")
foreach(part IN LISTS emulator ITEMS ${executable})
  string(APPEND command " [==[${part}]==]")
endforeach()

# Each test is named after its program and suite: two programs may hold suites of one name.
get_filename_component(program ${executable} NAME)
set(content "")
foreach(suite IN LISTS suites)
  set(cases ${enabled_${suite}})
  set(name ${program}:${suite})
  string(APPEND content "add_test([==[${name}]==]${command} [==[--gtest_filter=${suite}.*]==])\n")
  if(cases EQUAL 0)
    string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    continue()
  endif()
  set(timeout "")
  if(case_timeout)
    math(EXPR seconds "${case_timeout} + 60 * (${cases} - 1)")
    set(timeout " TIMEOUT ${seconds}")
  endif()
  string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY "
                        "[==[${working_directory}]==] COST ${cases}${timeout}${other_properties})\n")
endforeach()
file(WRITE ${OUTPUT} "${content}")
