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
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} ENVIRONMENT "KESTRIN_DISPLAY=headless;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
endfunction()
