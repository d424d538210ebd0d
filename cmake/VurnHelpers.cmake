# vurn_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable, registered with ctest test by test and labelled with its name (so
# that `ctest -L` can run the suites a partial build made). Tests that use Qt run with the
# offscreen platform.
function(vurn_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE VURN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VURN_PROGRAM_DIR="${VURN_PROGRAM_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS ${name})
endfunction()
