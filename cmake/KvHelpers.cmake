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
    LIBRARY_OUTPUT_DIRECTORY ${KV_PLUGIN_DIR}
    # The shared libraries of the program (libkvplatform.so, libkvcomp.so) stand beside kv480pc, one
    # folder up: found there wherever the program directory is copied.
    BUILD_RPATH "$ORIGIN/.."
    INSTALL_RPATH "$ORIGIN/..")
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  target_link_libraries(${name} PRIVATE kvplatform ${ARG_LIBRARIES})
  add_dependencies(${name} kvdata)
endfunction()

# kv_plugin_libraries(<target>...): the static libraries of a plug-in's folder, carried into its
# module (and the simulated analyzer's records): position-independent, hidden visibility, headers
# named from the source root.
function(kv_plugin_libraries)
  foreach(library ${ARGN})
    set_target_properties(${library} PROPERTIES
      POSITION_INDEPENDENT_CODE ON
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR})
  endforeach()
endfunction()

# kv_add_screenshot_views(<Name> SOURCES ... LIBRARIES ...): the views a folder shows in the screenshot
# program (tools/screenshots/README.md), usually one <Name>Views.cpp. An object library, so that the
# static registration in it is never dropped by the linker, compiled with KV_SCREENSHOT_VIEW_SET set
# to <Name> and listed in the global property KV_SCREENSHOT_VIEW_SETS, which tools/screenshots links
# in the order the folders are added. The folder (from the source root) goes to the global property
# KV_SCREENSHOT_VIEW_FOLDERS, against which tests/screenshots checks that every folder with forms
# declared its views.
function(kv_add_screenshot_views name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_library(${name}Views OBJECT ${ARG_SOURCES})
  target_compile_definitions(${name}Views PRIVATE KV_SCREENSHOT_VIEW_SET="${name}")
  target_link_libraries(${name}Views PRIVATE kvshots ${ARG_LIBRARIES})
  set_property(GLOBAL APPEND PROPERTY KV_SCREENSHOT_VIEW_SETS ${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY KV_SCREENSHOT_VIEW_FOLDERS ${folder})
endfunction()

# kv_add_test(<name> SOURCES ... LIBRARIES ...): one GoogleTest binary registered with ctest on the
# offscreen platform. Run outside ctest, the binary finds the source tree and the program directory
# of its own build (tests/support/TestMain.cpp).
set(KV_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_SOURCE_DIR=${CMAKE_SOURCE_DIR};KV_PROGRAM_DIR=${KV_PROGRAM_DIR};LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")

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
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${KV_TEST_ENVIRONMENT}")
endfunction()

# kv_add_fuzz_target(<name> LIBRARIES ...), called in a tests/<Folder>/fuzz folder: the target
# fuzz_<name> from fuzz_<name>.cpp, which defines LLVMFuzzerTestOneInput. Configured with KV_FUZZ
# (scripts/fuzz) it is a libFuzzer program; in the test build the same source is linked to a replay
# main and ctest's corpus_<Folder>_<name> feeds it every seed in tests/fixtures/<Folder>/corpus/<name>/.
# Names are unique across folders.
function(kv_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "LIBRARIES" ${ARGN})
  get_filename_component(folderDir ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  get_filename_component(folder ${folderDir} NAME)
  if(KV_FUZZ)
    add_executable(fuzz_${name} fuzz_${name}.cpp)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz_targets fuzz_${name})
  else()
    add_executable(fuzz_${name} fuzz_${name}.cpp ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    set(corpus ${PROJECT_SOURCE_DIR}/tests/fixtures/${folder}/corpus/${name})
    add_test(NAME corpus_${folder}_${name} COMMAND fuzz_${name} ${corpus})
    set_tests_properties(corpus_${folder}_${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${KV_TEST_ENVIRONMENT}")
  endif()
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBRARIES})
endfunction()
