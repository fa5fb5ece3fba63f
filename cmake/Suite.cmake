include(GoogleTest)

# suite_add_library(<target> SOURCES ... [DEPENDS ...])
# A static library whose headers are reached from the project root
# ("framework/db/Connection.h").
function(suite_add_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
endfunction()

# suite_add_tests(<target> SOURCES ... DEPENDS ... [DATABASE])
# One test program per library. Its ctest names start with the library's
# name ("framework_db.ConnectionDbTest.Execute"), so "ctest -R framework_db"
# selects it.
#
# DATABASE: the program holds database tests, which run again on MariaDB
# when scripts/test provides a server (label "db"); its other tests carry
# the label "unit" like every test of other programs. Database tests are
# told apart by name: their suites end in "DbTest" (fixtures derived from
# testing_support::DatabaseTest), which the fixture enforces both ways.
function(suite_add_tests target)
  cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} suite_testing suite_test_main GTest::gmock GTest::gtest)
  string(REGEX REPLACE "_tests$" "" prefix "${target}")
  set(database_suites "*DbTest.*:*DbTest/*")
  if(ARG_DATABASE)
    _suite_discover_tests(${target} "${prefix}" db "${database_suites}")
    _suite_discover_tests(${target} "${prefix}" unit "-${database_suites}")
  else()
    _suite_discover_tests(${target} "${prefix}" unit "*")
  endif()
endfunction()

# The tests of <target> that <filter> selects, named "<prefix>.<suite>.<test>"
# and labelled <label>; the test learns its label from SUITE_TEST_LABEL.
function(_suite_discover_tests target prefix label filter)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${prefix}."
    TEST_FILTER "${filter}"
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "SUITE_TEST_LABEL=set:${label}")
endfunction()
