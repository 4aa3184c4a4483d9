# nvl_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# One Qt Test executable per class or feature, registered with CTest in a pinned environment.
function(nvl_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE nvl_testsupport Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set(env "LC_ALL=en_US.UTF-8" "LANG=en_US.UTF-8" "LANGUAGE=" "TZ=Europe/Berlin" "QT_HASH_SEED=0"
          "QT_QPA_PLATFORM=offscreen" "NUVOLET_SYSTEM_VERSION=")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
