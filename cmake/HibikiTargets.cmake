# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers shared by every CMakeLists.txt of the project.

# Adds every immediate subfolder of DIR that has a CMakeLists.txt, in name order.
function(hibiki_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

set(HIBIKI_SANITIZE_FLAGS "")
if(HIBIKI_SANITIZE STREQUAL "address")
  set(HIBIKI_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
elseif(HIBIKI_SANITIZE STREQUAL "thread")
  set(HIBIKI_SANITIZE_FLAGS -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT HIBIKI_SANITIZE STREQUAL "")
  message(FATAL_ERROR "HIBIKI_SANITIZE must be '', 'address' or 'thread'")
endif()
if(HIBIKI_FUZZ)
  # Undefined behaviour stops the run like a crash, so the fuzzer reports it.
  list(APPEND HIBIKI_SANITIZE_FLAGS -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
endif()
if(HIBIKI_SANITIZE_FLAGS)
  add_compile_options(${HIBIKI_SANITIZE_FLAGS})
  add_link_options(${HIBIKI_SANITIZE_FLAGS})
endif()

# Warning set for the project's own code.
function(hibiki_project_target tgt)
  target_compile_options(${tgt} PRIVATE -Wall -Wextra)
  if(HIBIKI_WERROR)
    target_compile_options(${tgt} PRIVATE -Werror)
    # GCC 12's optimiser reports std::string concatenations as overlapping
    # copies (-Wrestrict inside libstdc++); keep the warning, not the error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
       AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${tgt} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# A driver library loaded at run time: bin/Plugins/<NAME>.so, no "lib" prefix;
# installed to lib/hibiki/plugins/.
function(hibiki_add_plugin name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${HIBIKI_PLUGIN_DIR}
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden)
  hibiki_project_target(${name})
  install(TARGETS ${name} LIBRARY DESTINATION ${HIBIKI_INSTALL_PLUGIN_DIR})
endfunction()

# Test programs (tests and benchmarks, never the program) may name the folder of
# their driver libraries in HIBIKI_PLUGIN_DIR.
set(HIBIKI_TEST_PLUGIN_FOLDER_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../tests/support/TestPluginFolder.cpp)

# A GoogleTest executable registered with CTest test by test.
#   hibiki_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y [CONCURRENCY] [LABELS l] [RESOURCE_LOCK r]
#                    [ENVIRONMENT VAR=value...])
# CONCURRENCY marks tests that the ThreadSanitizer build runs (target concurrency_tests).
# RESOURCE_LOCK keeps the tests of every program naming the same resource from running at once.
function(hibiki_add_gtest name)
  cmake_parse_arguments(T "CONCURRENCY" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${HIBIKI_TEST_PLUGIN_FOLDER_SOURCE})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    HIBIKI_TESTSONGS_DIR="${HIBIKI_TESTSONGS_DIR}"
    HIBIKI_PLUGIN_DIR="${HIBIKI_PLUGIN_DIR}"
    HIBIKI_BIN_DIR="${HIBIKI_BIN_DIR}"
    HIBIKI_BUILD_DIR="${CMAKE_BINARY_DIR}"
    HIBIKI_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  hibiki_project_target(${name})
  set(labels ${T_LABELS})
  if(T_CONCURRENCY)
    list(APPEND labels concurrency)
    add_dependencies(concurrency_tests ${name})
  endif()
  set(props TIMEOUT 600)
  if(T_ENVIRONMENT)
    list(APPEND props ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  if(labels)
    list(APPEND props LABELS "${labels}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# A Google Benchmark executable (never run by CTest).
function(hibiki_add_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT HIBIKI_BUILD_BENCHMARKS)
    return()
  endif()
  add_executable(${name} ${B_SOURCES} ${HIBIKI_TEST_PLUGIN_FOLDER_SOURCE})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_compile_definitions(${name} PRIVATE HIBIKI_TESTSONGS_DIR="${HIBIKI_TESTSONGS_DIR}"
    HIBIKI_PLUGIN_DIR="${HIBIKI_PLUGIN_DIR}")
  hibiki_project_target(${name})
endfunction()

# A libFuzzer target (HIBIKI_FUZZ builds only): build/fuzz/<name>.
function(hibiki_add_fuzzer name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_targets ${name})
endfunction()
