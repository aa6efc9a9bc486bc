# kv_add_plugin(<Name> SOURCES ...): a plug-in shared library Plugins/<Name>.so in the program
# directory, built with hidden visibility so that only its extern "C" entry points are exported. The
# static libraries a plug-in carries (instr, communications, ...) keep their symbols to themselves too,
# so that two plug-ins never bind to each other's copies.
function(kv_add_plugin name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${KV_PLUGIN_DIR})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  target_link_libraries(${name} PRIVATE kvplatform ${ARG_LIBRARIES})
  add_dependencies(${name} kvdata)
endfunction()

# kv_add_test(<name> SOURCES ... LIBRARIES ...): one GoogleTest binary registered with ctest on the
# offscreen platform. Run outside ctest, the binary finds the source tree and the program directory
# of its own build (tests/support/TestMain.cpp).
function(kv_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE kvtestsupport ${ARG_LIBRARIES})
  # Tests read the shipped Data files from the program directory: building one test target alone
  # must bring them along.
  add_dependencies(${name} kvdata)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR};KV_PROGRAM_DIR=${KV_PROGRAM_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
