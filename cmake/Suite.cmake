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
# One test program per library. DATABASE marks tests that run again on
# MariaDB when scripts/test provides a server (label "db").
function(suite_add_tests target)
  cmake_parse_arguments(ARG "DATABASE" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} suite_testing GTest::gmock GTest::gtest)
  set(labels unit)
  if(ARG_DATABASE)
    set(labels db)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "${labels}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
