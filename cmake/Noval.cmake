# Helpers shared by every folder.
#
# noval_library(<target> [DEPS <targets>...])
#   A static library of every .cpp/.h in the calling folder and its subfolders, except
#   subfolders that have a CMakeLists.txt of their own.
#
# noval_tests([LIBS <targets>...])
#   One Qt Test program per tst_*.cpp in the calling folder, registered with CTest
#   under the offscreen platform, a fixed locale and UTC, with misspelt field names
#   stopping the program (NOVAL_STRICT_FIELDS, see db::setUnknownFieldHandler);
#   NOVAL_TEST_SOURCE_DIR names the folder relative to the program's own folder (its
#   golden files are under golden/); support::testSourcePath() gives it whole.

function(noval_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A subfolder with a CMakeLists.txt of its own is another library (e.g. a subsystem's panels).
  file(GLOB_RECURSE nested LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${nested})
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  target_link_libraries(noval_all INTERFACE ${target})
endfunction()

function(noval_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    # The folder of the test's source: its golden files are kept there (support/golden.h).
    # Given relative to the program's own folder, so that two checkouts compile the same text.
    file(RELATIVE_PATH source_dir ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE NOVAL_TEST_SOURCE_DIR="${source_dir}")
    add_test(NAME ${name} COMMAND ${name})
    set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC;NOVAL_STRICT_FIELDS=1")
    if(NOVAL_SANITIZE)
      # Every finding fails the test, with the stack that led to it.
      list(APPEND environment "ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1"
                              "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  endforeach()
endfunction()
