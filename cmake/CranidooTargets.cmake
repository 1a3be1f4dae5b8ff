# Shared compile settings, and helpers so that each folder's CMakeLists stays short.

# Warnings our code builds clean with (CI makes them errors). Outside headers
# come in as system headers and stay quiet. The sign of an index is left
# alone: every int used as one would need a cast that tells nothing.
set(CRANIDOO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wold-style-cast -Wcast-qual
  -Wzero-as-null-pointer-constant -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override -Wextra-semi
  -Wmissing-declarations -Wredundant-decls -Wmismatched-tags -Wundef -Wformat=2 -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND CRANIDOO_WARNINGS -Wduplicated-cond -Wduplicated-branches -Wlogical-op -Wdeprecated-copy-dtor
    -Wunused-const-variable=1)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Clang's -Wconversion takes in -Wsign-conversion, GCC's does not.
  list(APPEND CRANIDOO_WARNINGS -Wno-sign-conversion)
endif()

# Warnings (and sanitizers when asked) for a target of ours.
function(cranidoo_flags target)
  target_compile_options(${target} PRIVATE ${CRANIDOO_WARNINGS})
  if(CRANIDOO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CRANIDOO_SANITIZE OR CRANIDOO_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(CRANIDOO_FUZZ)
    # Coverage for libFuzzer in every library of ours; the fuzz programs add
    # the fuzzer's own main when they link.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# A static library from every .cpp in the current folder (and below).
#   cranidoo_library(NAME engine_core LINKS SDL2::SDL2 ...)
function(cranidoo_library)
  cmake_parse_arguments(A "" "NAME" "LINKS;PUBLIC_INCLUDES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${A_NAME} STATIC ${srcs})
  target_include_directories(${A_NAME} PUBLIC ${CMAKE_SOURCE_DIR} ${A_PUBLIC_INCLUDES})
  target_link_libraries(${A_NAME} PUBLIC ${A_LINKS})
  cranidoo_flags(${A_NAME})
  if(CRANIDOO_SANITIZE OR CRANIDOO_FUZZ)
    target_link_options(${A_NAME} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# One GoogleTest executable from every .cpp in the current folder; each test
# case becomes its own ctest entry. They run in their own folder: the harness
# finds the baked assets from the executable's place, never the working one.
# Windows a test opens use SDL's dummy video driver (sound is OpenAL's, not SDL's).
#   cranidoo_test_folder(NAME engine_display_tests LINKS engine_core)
function(cranidoo_test_folder)
  cmake_parse_arguments(A "" "NAME" "LINKS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${A_NAME} ${srcs})
  target_link_libraries(${A_NAME} PRIVATE ${A_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${A_NAME} PRIVATE
    CRANIDOO_TEST_ASSETS="${CRANIDOO_ASSET_DIR}"
    CRANIDOO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  cranidoo_flags(${A_NAME})
  # Half a build's time goes into the test files, whose own code is thin calls
  # into the libraries (which keep their full optimisation and debug
  # information): lighter flags nearly halve it and change no verdict.
  if(CRANIDOO_SANITIZE)
    target_compile_options(${A_NAME} PRIVATE -O0)
  elseif(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    # Line tables only: enough for every stack trace, memcheck's among them.
    target_compile_options(${A_NAME} PRIVATE -O1 -g1)
  endif()
  gtest_discover_tests(${A_NAME} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT SDL_VIDEODRIVER=dummy)
endfunction()

# Adds every immediate sub-folder that has a CMakeLists.txt, so that a new
# module needs no edit of its parent.
function(cranidoo_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The kinds a folder declares, gathered from its headers into a list that the
# folder's registration includes, so that a new kind is its file pair alone.
# A header declares one by a line of its own in the folder's namespace:
#   ActorKind crateKind();
# The list ("declaredKinds.inc" in the build folder) is made again whenever a
# header of the folder changes.
#   cranidoo_declared_kinds(TARGET game_worldObjects NAMESPACE game::worldObjects)
function(cranidoo_declared_kinds)
  cmake_parse_arguments(A "" "TARGET;NAMESPACE" "" ${ARGN})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(SORT headers)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(includes "")
  set(entries "")
  foreach(header ${headers})
    file(STRINGS ${header} lines REGEX "^ActorKind [A-Za-z0-9_]+Kind\\(\\);")
    if(lines)
      get_filename_component(name ${header} NAME)
      string(APPEND includes "#include \"${folder}/${name}\"\n")
      foreach(line ${lines})
        string(REGEX REPLACE "^ActorKind ([A-Za-z0-9_]+)\\(\\);.*" "\\1" declaration "${line}")
        string(APPEND entries "    ${declaration},\n")
      endforeach()
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/declaredKinds.inc CONTENT
"// Made by cranidoo_declared_kinds from the headers of ${folder}: not to be edited.
#include <vector>

#include \"game/level/actorContracts.h\"
${includes}
namespace ${A_NAMESPACE} {
inline const std::vector<ActorKind (*)()> kDeclaredKinds = {
${entries}};
}
" @ONLY)
  target_include_directories(${A_TARGET} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
