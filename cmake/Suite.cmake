include(GoogleTest)

# suite_add_library(<target> [WIDGETS] SOURCES ... [DEPENDS ...])
# A static library whose headers are reached from the project root
# ("framework/db/Connection.h"). Only a library marked WIDGETS (screens,
# dialogs, the Qt implementations of the ui seam, test support) may link Qt
# Widgets, directly or through what it links: logic libraries stay usable
# without a screen. The rule is checked when the project is configured.
function(suite_add_library target)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  if(NOT ARG_WIDGETS)
    set_property(GLOBAL APPEND PROPERTY SUITE_LOGIC_LIBRARIES ${target})
  endif()
endfunction()

# Collects into <out> every target <target> links, directly or not.
function(_suite_link_closure target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:X> and similar wrappers around a target name.
      string(REGEX REPLACE "^\\$<[A-Z_]+:([^>]+)>$" "\\1" link "${link}")
      if(TARGET ${link})
        get_target_property(aliased ${link} ALIASED_TARGET)
        if(aliased)
          set(link ${aliased})
        endif()
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_suite_check_logic_libraries)
  get_property(libraries GLOBAL PROPERTY SUITE_LOGIC_LIBRARIES)
  get_target_property(widgets Qt6::Widgets ALIASED_TARGET)
  if(NOT widgets)
    set(widgets Qt6::Widgets)
  endif()
  foreach(library IN LISTS libraries)
    _suite_link_closure(${library} closure)
    if(widgets IN_LIST closure OR "Qt6::Widgets" IN_LIST closure)
      message(FATAL_ERROR "${library} links Qt Widgets; only libraries marked WIDGETS may (cmake/Suite.cmake)")
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _suite_check_logic_libraries)

# suite_add_tests(<target> SOURCES ... DEPENDS ... [DATABASE | SYSTEM])
# One test program per library. Its ctest names start with the library's
# name ("framework_db.ConnectionDbTest.Execute"), so "ctest -R framework_db"
# selects it.
#
# DATABASE: the program holds database tests, which run again on MariaDB
# when scripts/test provides a server (label "db"); its other tests carry
# the label "unit" like every test of other programs. Database tests are
# told apart by name: their suites end in "DbTest" (fixtures derived from
# testing_support::DatabaseTest), which the fixture enforces both ways.
# SYSTEM: every test starts an assembled program on a database of its own
# (label "system"; run on MariaDB too).
# SERIAL: the tests run with no other test beside them (programs in several
# processes racing one another, whose timing a loaded machine distorts).
function(suite_add_tests target)
  cmake_parse_arguments(ARG "DATABASE;SYSTEM;SERIAL" "" "SOURCES;DEPENDS" ${ARGN})
  set(SUITE_RUN_SERIAL ${ARG_SERIAL})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} suite_testing suite_test_main GTest::gmock GTest::gtest)
  string(REGEX REPLACE "_tests$" "" prefix "${target}")
  set(database_suites "*DbTest.*:*DbTest/*")
  if(ARG_SYSTEM)
    # The assembled program on a database: label "system", which the
    # MariaDB pass runs with the "db" ones; on the smallest screen the
    # programs are made for.
    suite_offscreen_config(1024x768 smallest)
    _suite_discover_tests(${target} "${prefix}" system "*" "${smallest}")
  elseif(ARG_DATABASE)
    _suite_discover_tests(${target} "${prefix}" db "${database_suites}")
    _suite_discover_tests(${target} "${prefix}" unit "-${database_suites}")
  else()
    _suite_discover_tests(${target} "${prefix}" unit "*")
  endif()
endfunction()

# The tests of <target> that <filter> selects, named "<prefix>.<suite>.<test>"
# and labelled <label>; the test learns its label from SUITE_TEST_LABEL.
# With a fifth argument, the offscreen screen is the one that file
# describes (see suite_offscreen_config).
function(_suite_discover_tests target prefix label filter)
  set(platform "offscreen")
  set(serial FALSE)
  if(SUITE_RUN_SERIAL)
    set(serial TRUE)
  endif()
  if(ARGC GREATER 4)
    set(platform "offscreen:configfile=${ARGV4}")
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${prefix}."
    TEST_FILTER "${filter}"
    PROPERTIES LABELS ${label} ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
               ENVIRONMENT_MODIFICATION "SUITE_TEST_LABEL=set:${label}"
               RUN_SERIAL ${serial})
endfunction()

# suite_offscreen_config(<WxH> <out>): the file that gives the offscreen
# platform one screen of that size, written into the build tree.
function(suite_offscreen_config screen_size out)
  string(REPLACE "x" ";" sides "${screen_size}")
  list(GET sides 0 width)
  list(GET sides 1 height)
  set(config "${PROJECT_BINARY_DIR}/screens/offscreen-${screen_size}.json")
  # Written only when it changes: tests read it while a later configure runs.
  file(CONFIGURE OUTPUT "${config}"
    CONTENT "{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":${width},\"height\":${height},\"logicalDpi\":96}]}\n"
    @ONLY)
  set(${out} "${config}" PARENT_SCOPE)
endfunction()

# suite_add_screen_tests(<target> SIZES <WxH>... SOURCES ... DEPENDS ...)
# The screen tests of a program: each test runs once per screen size, on an
# offscreen screen of that size ("<prefix>_<WxH>.<suite>.<test>", label
# "system", run on MariaDB too). SUITE_SCREENS_DIR names the folder of the
# pictures they write.
function(suite_add_screen_tests target)
  cmake_parse_arguments(ARG "" "" "SIZES;SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} suite_testing suite_test_main GTest::gmock GTest::gtest)
  target_compile_definitions(${target} PRIVATE SUITE_SCREENS_DIR="${PROJECT_BINARY_DIR}/screens")
  string(REGEX REPLACE "_tests$" "" prefix "${target}")
  foreach(screen_size IN LISTS ARG_SIZES)
    suite_offscreen_config(${screen_size} config)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${prefix}_${screen_size}."
      PROPERTIES LABELS system ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config}"
                 ENVIRONMENT_MODIFICATION "SUITE_TEST_LABEL=set:system")
  endforeach()
endfunction()

# suite_add_desktop_tests(<target> SIZES <WxH>... SOURCES ... DEPENDS ...)
# The desktop system tests of a program: each test program starts an X server
# of its own with a window manager at each size (suite_desktop_main), runs the
# assembled program on it and touches it through the X server
# ("<prefix>_<WxH>.<suite>.<test>", label "desktop", run on SQLite only).
function(suite_add_desktop_tests target)
  cmake_parse_arguments(ARG "" "" "SIZES;SOURCES;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  # Its main() first, before the one the program fixtures bring.
  target_link_libraries(${target} PRIVATE suite_desktop_main ${ARG_DEPENDS} suite_testing suite_test_main GTest::gmock
                        GTest::gtest)
  target_compile_definitions(${target} PRIVATE SUITE_SCREENS_DIR="${PROJECT_BINARY_DIR}/screens")
  string(REGEX REPLACE "_tests$" "" prefix "${target}")
  foreach(screen_size IN LISTS ARG_SIZES)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${prefix}_${screen_size}."
      PROPERTIES LABELS desktop TIMEOUT 180 ENVIRONMENT "SUITE_DESKTOP_SIZE=${screen_size}"
                 ENVIRONMENT_MODIFICATION "SUITE_TEST_LABEL=set:desktop")
  endforeach()
endfunction()
