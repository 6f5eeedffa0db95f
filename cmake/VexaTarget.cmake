# How every Vexa library and program is compiled. Each CMakeLists.txt calls vexa_target(<name>)
# once for each target it declares; that gives the target
#  - the warning flags (VEXA_WARNINGS),
#  - the shared precompiled headers: the standard library, fmt and JSON for every target, the
#    engine's core headers for targets that link the engine, GoogleTest for test programs. Which
#    set a target gets is read from what it links, once every target is declared
#    (vexa_apply_precompiled_headers, called at the end of the top-level CMakeLists.txt).
# When ccache is installed, every compile goes through it (VEXA_CCACHE).

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(vexa_pch_default ON)
else()
  # The shared headers are precompiled with the flags of g++ builds; other compilers build
  # without them rather than reject a precompiled header made with other options.
  set(vexa_pch_default OFF)
endif()
option(VEXA_PCH "Precompile the headers that nearly every source file includes" ${vexa_pch_default})
option(VEXA_CCACHE "Compile through ccache when it is installed" ON)

if(VEXA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(VEXA_CCACHE_PROGRAM ccache)
  if(VEXA_CCACHE_PROGRAM)
    # The base folder makes the cache hit for another clone of the tree in another folder; the
    # sloppiness is what ccache needs to cache compiles that use a precompiled header.
    set(vexa_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VEXA_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${vexa_launcher})
    set(CMAKE_C_COMPILER_LAUNCHER ${vexa_launcher})
    # A precompiled header is looked up by the contents of every header it holds (depend mode),
    # never by the preprocessed text: two headers that differ only in comments preprocess alike,
    # and a precompiled header made from the other one makes its users include it a second time
    # (GCC checks each header against the size and checksum it recorded).
    set(VEXA_PCH_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_DEPEND=1
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VEXA_CCACHE_PROGRAM})
    message(STATUS "Compiling through ${VEXA_CCACHE_PROGRAM}")
  endif()
endif()

# The precompiled sets, each larger one a superset of the one before. Only headers that change
# rarely belong here: a change to any of them recompiles every target that uses the set.
set(VEXA_PCH_BASE
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <filesystem> <fstream> <functional>
  <map> <memory> <mutex> <optional> <set> <sstream> <string> <string_view> <thread>
  <unordered_map> <utility> <vector>
  <fmt/format.h> <nlohmann/json.hpp>)
set(VEXA_PCH_ENGINE ${VEXA_PCH_BASE}
  <glm/glm.hpp> <glm/gtc/quaternion.hpp>
  [["engine/core/Log.h"]] [["engine/core/Assert.h"]] [["engine/core/Object.h"]]
  [["engine/core/Node.h"]] [["engine/core/Component.h"]] [["engine/core/Scene.h"]]
  [["engine/core/World.h"]] [["engine/core/ComponentRegistry.h"]])
set(VEXA_PCH_TEST ${VEXA_PCH_ENGINE} <gtest/gtest.h> <gmock/gmock.h>)

function(vexa_target target)
  target_compile_options(${target} PRIVATE ${VEXA_WARNINGS})
  set_property(GLOBAL APPEND PROPERTY VEXA_TARGETS ${target})
endfunction()

# Collects into out_var every target that target links, directly or through other targets.
function(vexa_linked_targets target out_var)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(real ${current} ALIASED_TARGET)
    if(real)
      set(current ${real})
    endif()
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    foreach(link ${links})
      # Static libraries list their private links as $<LINK_ONLY:name>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# One object library owns each precompiled set; the targets that use it reuse its header, so
# the set is compiled once per build folder. The owner links what its users link, so that the
# definitions the headers see are the same.
function(vexa_pch_owner name)
  cmake_parse_arguments(P "" "" "HEADERS;LIBS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles the precompiled header ${name} for the targets that reuse it.\n")
  endif()
  add_library(${name} OBJECT ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_compile_options(${name} PRIVATE ${VEXA_WARNINGS})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
  if(VEXA_PCH_LAUNCHER)
    set_target_properties(${name} PROPERTIES CXX_COMPILER_LAUNCHER "${VEXA_PCH_LAUNCHER}")
  endif()
endfunction()

function(vexa_apply_precompiled_headers)
  if(NOT VEXA_PCH)
    return()
  endif()
  vexa_pch_owner(vexa_pch_base HEADERS ${VEXA_PCH_BASE}
    LIBS fmt::fmt nlohmann_json::nlohmann_json)
  vexa_pch_owner(vexa_pch_engine HEADERS ${VEXA_PCH_ENGINE}
    LIBS fmt::fmt nlohmann_json::nlohmann_json glm::glm spdlog::spdlog)
  if(TARGET GTest::gtest)
    vexa_pch_owner(vexa_pch_test HEADERS ${VEXA_PCH_TEST}
      LIBS fmt::fmt nlohmann_json::nlohmann_json glm::glm spdlog::spdlog GTest::gtest GTest::gmock)
  endif()
  get_property(targets GLOBAL PROPERTY VEXA_TARGETS)
  foreach(target ${targets})
    vexa_linked_targets(${target} linked)
    if(GTest::gtest IN_LIST linked AND vexa_engine_core IN_LIST linked)
      set(owner vexa_pch_test)
    elseif(vexa_engine_core IN_LIST linked)
      set(owner vexa_pch_engine)
    elseif(fmt::fmt IN_LIST linked AND nlohmann_json::nlohmann_json IN_LIST linked)
      set(owner vexa_pch_base)
    else()
      continue()
    endif()
    # CMake adds -Winvalid-pch, so a header that does not fit the target's flags is reported.
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endforeach()
endfunction()
