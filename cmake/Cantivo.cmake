# Helpers shared by every folder of the build.

# Adds every folder below DIR that has a CMakeLists.txt of its own, so a new unit
# only needs its own folder and list file.
function(cantivo_add_subdirectories dir)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir})
    return()
  endif()
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
    return()
  endif()
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*/CMakeLists.txt)
  list(SORT lists)
  set(added "")
  foreach(list_file IN LISTS lists)
    get_filename_component(sub ${list_file} DIRECTORY)
    # Only the top-most list file of a nested tree is added; it adds its own children.
    set(nested FALSE)
    foreach(parent IN LISTS added)
      string(FIND "${sub}/" "${parent}/" at)
      if(at EQUAL 0)
        set(nested TRUE)
      endif()
    endforeach()
    if(NOT nested)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${sub})
      add_subdirectory(${sub} ${CMAKE_BINARY_DIR}/${rel})
      list(APPEND added ${sub})
    endif()
  endforeach()
endfunction()

function(cantivo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  # GCC 12 reports -Wrestrict inside std::char_traits at -O2 and above where nothing overlaps.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(CANTIVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library other programs or the program itself load: only what it marks exported is seen, every
# symbol is resolved when it links, and it is staged in OUTPUT_DIR.
function(cantivo_loadable_library target output_dir)
  if(NOT CANTIVO_SANITIZE)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${output_dir})
  cantivo_warnings(${target})
endfunction()

# Turns on moc for TARGET only if one of FILES declares a Qt meta-object (the line test of
# CMake's own scan). The files are read when cmake configures: a folder whose sources gain such a
# macro needs cmake to configure again.
function(cantivo_automoc target)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} found LIMIT_COUNT 1
      REGEX "^[ \t]*Q_(OBJECT|GADGET|NAMESPACE)(_EXPORT)?([^A-Za-z0-9_]|$)")
    if(found)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# cantivo_library(NAME [QT] LIBS ...): a static library of every .cpp in the calling folder.
function(cantivo_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  cantivo_automoc(${name} ${sources} ${headers})
  cantivo_warnings(${name})
endfunction()

# cantivo_test(NAME LIBS ...): one GoogleTest executable of every *_test.cpp in the calling folder.
# Tests run with a private program folder, the offscreen Qt platform and the build's own font
# configuration (cmake/test_fonts.conf.in).
function(cantivo_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Several sources of a test program in one compiler run: they share the Qt and GoogleTest
  # headers, whose reading is most of their compile time.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  # moc also reads a header beside a source of the same name.
  file(GLOB headers ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  cantivo_automoc(${name} ${sources} ${headers})
  target_compile_definitions(${name} PRIVATE
    CANTIVO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    CANTIVO_SHARE_DIR="${CANTIVO_SHARE_DIR}"
    CANTIVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  cantivo_warnings(${name})
  # The test code itself is not optimized; the program's libraries it tests keep their build's
  # optimization.
  target_compile_options(${name} PRIVATE -O0)
  if(CANTIVO_TEST_WHOLE)
    cantivo_add_test_shards(${name} "${sources}")
  else()
    include(GoogleTest)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${CANTIVO_TEST_FONTS_CONF}"
                 ENVIRONMENT_MODIFICATION "CANTIVO_SHARE=set:${CANTIVO_SHARE_DIR}")
  endif()
endfunction()

# A test program run as a few whole processes, each one gtest shard of it, instead of one process
# a test: the start of Qt and of the fonts is paid once a shard, which matters under the
# sanitizers. About one shard for every 12 tests written in the sources, so the window suites
# still spread over every core.
function(cantivo_add_test_shards name sources)
  set(count 0)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    list(LENGTH tests n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + 11) / 12")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}/${i} COMMAND ${name} --gtest_brief=1
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}/${i} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CANTIVO_SHARE=${CANTIVO_SHARE_DIR};FONTCONFIG_FILE=${CANTIVO_TEST_FONTS_CONF};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}"
      COST ${count})
  endforeach()
endfunction()

# cantivo_bench(NAME LIBS ...): one Google Benchmark executable of the calling folder.
function(cantivo_bench name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
  cantivo_warnings(${name})
  # A smoke pass in the tests: a few iterations of every benchmark, failing on any error, so a
  # benchmark cannot rot unseen. Measuring is a full run of the program in a Release build.
  add_test(NAME bench.${name}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/bench_smoke.py $<TARGET_FILE:${name}>)
  # No CANTIVO_SHARE: the benchmarks find the staged program files of their build as the tools do.
  set_tests_properties(bench.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FONTCONFIG_FILE=${CANTIVO_TEST_FONTS_CONF}"
    LABELS bench)
endfunction()
