# nvl_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [EACH_FUNCTION] [COST <seconds>])
# One Qt Test executable per class or feature, registered with CTest in a pinned environment.
# EACH_FUNCTION registers each test function of the first source as a test of its own, <name>::<function>, which runs
# `<name> <function>`: ctest then runs the functions of a long program side by side.
# COST is about the seconds the test (each of its functions) takes on a quiet machine. ctest starts the costliest tests
# first; without it, a build that has no timings of its own yet (a fresh clone) starts them in the order they are
# added, and the long end-to-end tests, added last, would finish long after the rest.
function(nvl_add_test name)
  cmake_parse_arguments(ARG "GUI;EACH_FUNCTION" "COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE nvl_testsupport Qt6::Test ${ARG_LIBS})
  if(ARG_EACH_FUNCTION)
    list(GET ARG_SOURCES 0 source)
    nvl_test_functions(${CMAKE_CURRENT_SOURCE_DIR}/${source} functions)
    set(tests)
    foreach(function IN LISTS functions)
      add_test(NAME ${name}::${function} COMMAND ${name} ${function})
      list(APPEND tests ${name}::${function})
    endforeach()
    # A function missing from that list would never run: the build fails when it differs from the program's own.
    string(JOIN "," registered ${functions})
    add_custom_command(TARGET ${name} POST_BUILD VERBATIM
                       COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DREGISTERED=${registered}
                               -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestFunctions.cmake)
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  set(env "LC_ALL=en_US.UTF-8" "LANG=en_US.UTF-8" "LANGUAGE=" "TZ=Europe/Berlin" "QT_HASH_SEED=0"
          "QT_QPA_PLATFORM=offscreen" "NUVOLET_SYSTEM_VERSION=")
  set_tests_properties(${tests} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  if(DEFINED ARG_COST)
    set_tests_properties(${tests} PROPERTIES COST ${ARG_COST})
  endif()
endfunction()

# The test functions of a Qt Test source, in order: the slots without arguments of its test class, less Qt Test's own
# init and cleanup and the _data tables. The source is read again whenever it changes.
function(nvl_test_functions source out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} lines REGEX "^((private|protected|public)( Q_SLOTS)?:|};|    void [A-Za-z0-9_]+\\(\\))")
  set(functions)
  set(slots FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(private|protected|public) Q_SLOTS:")
      set(slots TRUE)
    elseif(line MATCHES "^(private|protected|public):" OR line MATCHES "^};")
      set(slots FALSE)
    elseif(slots AND line MATCHES "^    void ([A-Za-z0-9_]+)\\(\\)")
      set(function ${CMAKE_MATCH_1})
      if(NOT function MATCHES "^(init|cleanup|initTestCase|cleanupTestCase)$|_data$")
        list(APPEND functions ${function})
      endif()
    endif()
  endforeach()
  if(NOT functions)
    message(FATAL_ERROR "No test functions found in ${source}")
  endif()
  set(${out} ${functions} PARENT_SCOPE)
endfunction()
