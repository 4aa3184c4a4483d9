# cmake -DPROGRAM=<test program> -DREGISTERED=<function,function,...> -P CheckTestFunctions.cmake
# Fails when the test functions a Qt Test program lists differ from those registered with CTest one by one
# (nvl_add_test ... EACH_FUNCTION reads them from the source).
execute_process(COMMAND ${PROGRAM} -functions OUTPUT_VARIABLE listed RESULT_VARIABLE result ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} -functions failed: ${result}")
endif()
string(REGEX MATCHALL "[A-Za-z0-9_]+\\(\\)" listed "${listed}")
list(TRANSFORM listed REPLACE "\\(\\)$" "")
string(REPLACE "," ";" registered "${REGISTERED}")
if(NOT listed STREQUAL registered)
  string(JOIN ", " listed ${listed})
  string(REPLACE "," ", " registered "${REGISTERED}")
  message(FATAL_ERROR "${PROGRAM} has the test functions ${listed}; CTest runs ${registered}. Declare each one as "
                      "`void name()`, indented by four spaces, in a Q_SLOTS section: cmake/NuvoletTesting.cmake reads "
                      "them so.")
endif()
