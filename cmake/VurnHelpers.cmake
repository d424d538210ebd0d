# vurn_add_test(<name> [QT] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable with the test doubles (tests/doubles), registered with ctest test by
# test and labelled with its name (so that `ctest -L` can run the suites a partial build made).
# Tests that use Qt run with the offscreen platform. A QT suite runs under the shared Qt test main
# (tests/support), which makes the application object as the program does, and saves its
# screenshots in screenshots/.
function(vurn_add_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_QT)
    set(main qt_test_support)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_doubles GTest::gtest GTest::gmock ${main} Threads::Threads)
  target_compile_definitions(${name} PRIVATE VURN_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             VURN_PROGRAM_DIR="${VURN_PROGRAM_DIR}")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 LABELS ${name})
endfunction()
