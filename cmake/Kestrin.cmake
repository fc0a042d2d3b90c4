# Helpers shared by the folders' CMakeLists.

# Sources of a folder: every .cpp in it (and in the given subfolders), picked up
# at configure time so that adding a file needs no CMake edit.
function(kestrin_sources out)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# One test executable per tests/<label>/*_test.cpp, every test carrying the label.
function(kestrin_test_folder label)
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${label}/*_test.cpp")
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    set(target "${label}_${name}")
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE kestrin_testsupport ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
    # "// Lock: name" for tests that hold something only one test may hold at a time (a fixed port).
    set(lock)
    file(STRINGS ${src} lock_line REGEX "^// Lock: [A-Za-z0-9_]+" LIMIT_COUNT 1)
    if(lock_line)
      string(REGEX REPLACE "^// Lock: ([A-Za-z0-9_]+).*" "\\1" lock_name "${lock_line}")
      set(lock RESOURCE_LOCK ${lock_name})
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} ENVIRONMENT "KESTRIN_DISPLAY=headless;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1" ${lock})
  endforeach()
endfunction()

# Compiles resources into a target (see platform/base/Resource.h):
#   kestrin_add_resources(target  name type file ...  declarations.cpp ...)
# Each "name type file" triple embeds a file from the source tree: the name is a word or a
# number (an id below 65536); the type is ICON, CURSOR, BITMAP or a word of our own
# ("PlumBitmap", "WAVE"). A .cpp file in the list holds C++-declared tables (strings, dialog
# templates). The files are turned into arrays when CMake configures, again whenever one of
# them changes. A static or interface library passes its resources to what links it, so that
# nothing is dropped by the linker.
function(kestrin_add_resources target)
  get_target_property(type ${target} TYPE)
  set(objects "")
  if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "INTERFACE_LIBRARY")
    set(objects ON)
  endif()
  get_property(calls TARGET ${target} PROPERTY KESTRIN_RESOURCE_CALLS)
  if(NOT calls)
    set(calls 0)
  endif()
  math(EXPR calls "${calls} + 1")
  set_property(TARGET ${target} PROPERTY KESTRIN_RESOURCE_CALLS ${calls})
  # A library's resources are compiled once, into an object library whose objects
  # every program linking the library takes whole (so the linker drops no table).
  set(dest ${target})
  if(objects)
    set(dest ${target}_resources${calls})
    add_library(${dest} OBJECT)
    target_include_directories(${dest} PRIVATE ${PROJECT_SOURCE_DIR}/client)
    target_link_libraries(${dest} PRIVATE platform)
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${dest}>)
  endif()

  set(arrays "")
  set(entries "")
  set(index 0)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args first)
    if(first MATCHES "\\.cpp$")
      get_filename_component(source "${first}" ABSOLUTE)
      target_sources(${dest} PRIVATE "${source}")
      continue()
    endif()
    list(LENGTH args left)
    if(left LESS 2)
      message(FATAL_ERROR "kestrin_add_resources(${target}): \"${first}\" needs a type and a file")
    endif()
    list(POP_FRONT args kind file)
    if(first MATCHES "^[0-9]+$")
      if(first GREATER 65535)
        message(FATAL_ERROR "kestrin_add_resources(${target}): id ${first} is above 65535")
      endif()
      set(name "${first}")
    elseif(first MATCHES "^[A-Za-z_][A-Za-z0-9_.-]*$")
      set(name "\"${first}\"")
    else()
      message(FATAL_ERROR "kestrin_add_resources(${target}): \"${first}\" is no resource name")
    endif()
    if(kind STREQUAL "ICON" OR kind STREQUAL "CURSOR" OR kind STREQUAL "BITMAP")
      set(kind "RT_${kind}")
    elseif(kind MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      set(kind "\"${kind}\"")
    else()
      message(FATAL_ERROR "kestrin_add_resources(${target}): \"${kind}\" is no resource type")
    endif()
    get_filename_component(path "${file}" ABSOLUTE)
    if(NOT EXISTS "${path}")
      message(FATAL_ERROR "kestrin_add_resources(${target}): ${path} does not exist")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    file(SIZE "${path}" size)
    file(READ "${path}" hex HEX)
    if(size EQUAL 0)
      set(hex "00")  # an empty file still gets an address
    endif()
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REPEAT "0x..," 16 line)
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    file(RELATIVE_PATH shown "${PROJECT_SOURCE_DIR}" "${path}")
    string(APPEND arrays "// ${shown}\nconst unsigned char r${index}[] = {\n    ${bytes}\n};\n")
    string(APPEND entries "    {${kind}, ${name}, r${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
  endwhile()

  if(index GREATER 0)
    set(out "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources${calls}.cpp")
    file(CONFIGURE OUTPUT "${out}" @ONLY CONTENT
"// Made by kestrin_add_resources from the files named below; edit those, not this.
#include \"base/Resource.h\"

namespace {

@arrays@
const ResourceEntry kEntries[] = {
@entries@};

const ResourceRegistration kRegistration(kEntries);

}  // namespace
")
    target_sources(${dest} PRIVATE "${out}")
  endif()
endfunction()
