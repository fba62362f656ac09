# zr_gtest_suites(TARGET [PROPERTIES NAME VALUE...]): TARGET's GoogleTest cases as CTest tests,
# one test for each test suite, named PROGRAM:SUITE (PROGRAM the file name of TARGET), which runs
# the suite's cases in one process (--gtest_filter=SUITE.*). A process a case costs a sanitizer build most of its test time: the
# start-up of a large instrumented program is longer than most cases. A failing case is still
# named in the test's output ("[  FAILED  ] SUITE.CASE").
#
# The suites are listed after each link (the program run with --gtest_list_tests through its
# CROSSCOMPILING_EMULATOR, as the test itself runs) and written to a file CTest includes. The
# PROPERTIES are set on every suite's test; a TIMEOUT among them is the time of one case: a
# suite has that for its slowest case and a minute for each of its other cases. Each suite's COST
# is its number of cases, so that a run with no record of earlier times starts the large suites
# first. A suite whose cases are all disabled is listed as a disabled test.
set(ZR_SUITE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/zr_suite_tests.cmake)

function(zr_gtest_suites target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(properties "")
  foreach(item IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  file(GENERATE OUTPUT ${base}_suite_params.cmake CONTENT
       "set(executable [==[$<TARGET_FILE:${target}>]==])
set(emulator [==[$<TARGET_PROPERTY:${target},CROSSCOMPILING_EMULATOR>]==])
set(working_directory [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(properties${properties})
")
  # The listing runs again when its script changes, not only when the program does.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZR_SUITE_SCRIPT})
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${CMAKE_COMMAND} -D PARAMS=${base}_suite_params.cmake
                             -D OUTPUT=${base}_suites.cmake -P ${ZR_SUITE_SCRIPT}
                     BYPRODUCTS ${base}_suites.cmake
                     VERBATIM)
  file(WRITE ${base}_suites_include.cmake
       "if(EXISTS [==[${base}_suites.cmake]==])
  include([==[${base}_suites.cmake]==])
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()
