# Helpers shared by every folder: one function per kind of target.
#
# noval_core_library(<target> [EXCLUDE <files>...] [ALONE <files>...] [DEPS <targets>...])
#   A library on Qt Core alone (SQLite allowed): every .cpp/.h in the calling folder and its
#   subfolders, except subfolders that have a CMakeLists.txt of their own and the files
#   EXCLUDE names. The configure stops when one reaches Qt Gui or Qt Widgets through what
#   it links. The sources are compiled in batches (NOVAL_UNITY), except the files ALONE
#   names: each of these defines a file-local name that another source of the library
#   defines too, so it is compiled on its own.
#
# noval_gui_library(<target> [EXCLUDE <files>...] [ALONE <files>...] [DEPS <targets>...])
#   The same for a library that draws (the page drawing and the procedures that print): it
#   may link Qt Gui, and the configure stops when one reaches Qt Widgets.
#
# noval_ui_library(<target> [EXCLUDE <files>...] [ALONE <files>...] [DEPS <targets>...])
#   The same for a library of the interface, which may link Qt Widgets.
#
# noval_test_library(<target> SOURCES <files>... LIBS <targets>...)
#   Fixtures shared by test programs.
#
# noval_program(<target> SOURCES <files>... LIBS <targets>...)
#   The program, written to the top of the build folder.
#
# noval_tests([LIBS <targets>...] [ALONE <files>...] [OWN <files>...])
#   One Qt Test program per folder, tests_<folder>, of every tst_*.cpp in the calling folder:
#   each file's QTEST_MAIN(<class>) registers its class with the shared main
#   (tests/support/test_main.h), which runs the class its command line names. CTest has one
#   test per file, under the file's name, running its class under the offscreen platform, a
#   fixed locale and UTC, with misspelt field names stopping the program
#   (NOVAL_STRICT_FIELDS, see db::setUnknownFieldHandler). The files are compiled in batches
#   as a library's are, ALONE naming those whose file-local names clash; OWN names a test
#   that needs a process of its own making (it reads its program's name, say): it gets a
#   program of its own, named after the file. NOVAL_TEST_SOURCE_DIR names the folder
#   relative to the program's own folder (its golden files are under golden/);
#   support::testSourcePath() gives it whole.
#
# noval_benchmark(<name> LIBS <targets>...)
#   The benchmark bench_<name>, from <name>.cpp in the calling folder, using <targets>.
# noval_benchmark_program()
#   Once every benchmark is named: one program of them all, benchmarks, compiled in batches as
#   a library is (each file in a namespace of its own, so that their file-local names never
#   clash), with bench_<name> a hard link to it that runs the benchmark of that name; a target
#   bench_<name> builds it. The configure stops when a .cpp of the folder has no benchmark.
#
# Every target compiles against one of a few precompiled headers of Qt and the standard
# library (cmake/pch/), each built once and shared by every target of its kind; the
# kind of a test follows from what it links. NOVAL_PCH=OFF compiles without them (a
# check that every file includes what it uses).
#
# A library compiles its sources in batches of NOVAL_UNITY_BATCH files, each batch one
# compile: most of a compile goes to loading the precompiled header and to the code the
# headers give every file, which a batch does once. A changed source recompiles its batch.
# A source that defines a file-local name (in an anonymous namespace, or static) that
# another source of its library defines too goes to ALONE; NOVAL_UNITY=OFF compiles every
# source on its own.
#
# moc reads the headers of a Qt object's source but not the standard library's (see
# NOVAL_MOC): most of the time of a clean build's moc went to those. Measured with
# scripts/cpu-per-step.sh, which sums each step's CPU time by kind of step.

option(NOVAL_PCH "Compile against precompiled headers of Qt and the standard library" ON)
option(NOVAL_UNITY "Compile the sources of a library in batches, a few files to one compile" ON)
set(NOVAL_UNITY_BATCH 8 CACHE STRING "The most sources a library compiles in one batch")

# ccache keeps a file compiled against a precompiled header only when told to ignore the
# macros that the header may have defined differently and the time macros (no source uses
# them); the header itself is part of what it hashes.
if(NOVAL_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros
                                  ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Qt Test gives every test program its build and source folders (for QFINDTESTDATA, which
# no test uses: they find their files through NOVAL_TEST_SOURCE_DIR). Taken away, one
# precompiled header serves the tests of every folder, and two checkouts compile the same
# text.
function(noval_without_testcase_dirs target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# The folders a test's includes are found in: the sources, the tests and tests/include,
# whose <QtTest> stands for Qt's (it brings Qt Test and the Qt Core classes the tests use,
# not the whole of Qt Core).
function(noval_test_includes target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/include
                                               ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
endfunction()

# A test program's own code is compiled for debugging (-Og) whatever the build type: its
# optimisation cost most of a test's compile and buys nothing, while the libraries it
# tests keep the build type's. The precompiled headers of the tests are built the same way.
function(noval_test_program_flags target)
  noval_without_testcase_dirs(${target})
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Og>)
endfunction()

# moc reads every header a source includes that it finds on its include path, the standard
# library's among them, and most of its time went there; a source's Qt object never needs the
# standard library's declarations, so moc runs with the compiler's own include folders taken
# off its command line (the project's and Qt's stay), through the script written here.
get_target_property(noval_real_moc Qt6::moc LOCATION)
set(noval_moc_skipped "")
foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  string(APPEND noval_moc_skipped "|\"-I${dir}\"")
endforeach()
string(SUBSTRING "${noval_moc_skipped}" 1 -1 noval_moc_skipped)
set(NOVAL_MOC ${CMAKE_BINARY_DIR}/noval_moc.sh)
file(CONFIGURE OUTPUT ${NOVAL_MOC} @ONLY CONTENT [=[#!/bin/bash
# moc without the compiler's own include folders (written by cmake/Noval.cmake).
args=()
for arg; do
  case $arg in
    @noval_moc_skipped@) ;;
    *) args+=("$arg") ;;
  esac
done
exec "@noval_real_moc@" "${args[@]}"
]=])
file(CHMOD ${NOVAL_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)

# moc runs only for a target whose sources declare Qt objects: the others are spared its
# scan of their files at every build.
function(noval_moc_if_needed target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(needed OFF)
  foreach(src ${sources})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${dir}/${src})
    endif()
    if(EXISTS ${src})
      file(STRINGS ${src} marks REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(marks)
        set(needed ON)
        break()
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC ${needed} AUTOMOC_EXECUTABLE ${NOVAL_MOC})
endfunction()

# The donor of one precompiled header: a target of its own, built with the flags of the
# targets that share it (every target is compiled as position-independent code, as Qt
# asks). <kind> is core or ui (libraries and benchmarks), core_test, gui_test or ui_test
# (tests); gui_test takes the headers of core_test, built with the definitions of Qt Gui (Qt
# Test's headers test them). A library that draws uses the header of core: no header of it
# tests the definitions of Qt Gui, so the compiler takes it as it is.
function(noval_pch_donor kind)
  set(source ${CMAKE_BINARY_DIR}/noval_pch/${kind}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the shared precompiled header.\n")
  set(donor noval_pch_${kind})
  add_library(${donor} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(${donor} PROPERTIES AUTOMOC OFF POSITION_INDEPENDENT_CODE ON)
  if(kind MATCHES "^core")
    target_link_libraries(${donor} PRIVATE Qt6::Core)
  elseif(kind MATCHES "^gui")
    target_link_libraries(${donor} PRIVATE Qt6::Gui)
  else()
    target_link_libraries(${donor} PRIVATE Qt6::Widgets)
  endif()
  if(kind MATCHES "_test$")
    target_link_libraries(${donor} PRIVATE Qt6::Test)
    noval_test_includes(${donor})
    noval_test_program_flags(${donor})
  endif()
  string(REGEX REPLACE "^gui" "core" header ${kind})
  target_precompile_headers(${donor} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header}.h)
endfunction()

if(NOVAL_PCH)
  foreach(kind core ui core_test gui_test ui_test)
    noval_pch_donor(${kind})
  endforeach()
endif()

function(noval_use_pch target kind)
  if(NOVAL_PCH)
    if(kind STREQUAL "gui")
      set(kind core)
    endif()
    target_precompile_headers(${target} REUSE_FROM noval_pch_${kind})
    # The moc output that a target's sources do not include themselves (that of its headers)
    # is compiled in one file of its own; it is empty for most targets and then needs no
    # precompiled header.
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    set(headers_moc OFF)
    foreach(src ${sources})
      if(NOT IS_ABSOLUTE ${src})
        set(src ${dir}/${src})
      endif()
      if(src MATCHES "\\.h$" AND EXISTS ${src})
        file(STRINGS ${src} marks REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
        if(marks)
          set(headers_moc ON)
          break()
        endif()
      endif()
    endforeach()
    if(NOT headers_moc)
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
                                  TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endif()
endfunction()

# "ui" when one of <libs> is a library of the interface or a Qt module with widgets, else
# "gui" when one is a library that draws or Qt Gui, else "core".
function(noval_kind_of out)
  set(kind core)
  foreach(lib ${ARGN})
    if(lib MATCHES "^Qt6::(Widgets|PrintSupport)$")
      set(kind ui)
    elseif(lib STREQUAL "Qt6::Gui")
      if(kind STREQUAL "core")
        set(kind gui)
      endif()
    elseif(TARGET ${lib})
      get_target_property(lib_kind ${lib} NOVAL_KIND)
      if(lib_kind STREQUAL "gui")
        if(kind STREQUAL "core")
          set(kind gui)
        endif()
      elseif(NOT lib_kind STREQUAL "core")
        set(kind ui)
      endif()
    endif()
  endforeach()
  set(${out} ${kind} PARENT_SCOPE)
endfunction()

function(noval_add_library target kind)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;ALONE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A subfolder with a CMakeLists.txt of its own is another library (e.g. a subsystem's panels).
  file(GLOB_RECURSE nested LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${nested})
    get_filename_component(sub ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub}/")
  endforeach()
  list(TRANSFORM ARG_EXCLUDE PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  list(REMOVE_ITEM sources ${ARG_EXCLUDE})
  add_library(${target} ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES NOVAL_KIND ${kind})
  noval_moc_if_needed(${target})
  noval_use_pch(${target} ${kind})
  if(NOVAL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NOVAL_UNITY_BATCH})
    set_source_files_properties(${ARG_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  target_link_libraries(noval_all INTERFACE ${target})
  set_property(GLOBAL APPEND PROPERTY NOVAL_LIBRARIES_${kind} ${target})
endfunction()

function(noval_core_library target)
  noval_add_library(${target} core ${ARGN})
endfunction()

function(noval_gui_library target)
  noval_add_library(${target} gui ${ARGN})
endfunction()

function(noval_ui_library target)
  noval_add_library(${target} ui ${ARGN})
endfunction()

function(noval_test_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  noval_kind_of(kind ${ARG_LIBS})
  add_library(${target} ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/tests/include ${PROJECT_SOURCE_DIR}/tests
                                             ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS} Qt6::Test)
  noval_without_testcase_dirs(${target})
  set_target_properties(${target} PROPERTIES NOVAL_KIND ${kind})
  noval_moc_if_needed(${target})
  noval_use_pch(${target} ${kind})
  if(NOVAL_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NOVAL_UNITY_BATCH})
  endif()
endfunction()

function(noval_program target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  noval_moc_if_needed(${target})
endfunction()

# A test program of <kind> from <sources>, each a test class that registers itself with the
# shared main (tests/support/test_main.h).
function(noval_test_program program kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ALONE" ${ARGN})
  add_executable(${program} ${ARG_SOURCES})
  target_link_libraries(${program} PRIVATE ${ARG_LIBS} noval_test_main Qt6::Test)
  noval_test_includes(${program})
  noval_test_program_flags(${program})
  set_target_properties(${program} PROPERTIES AUTOMOC_EXECUTABLE ${NOVAL_MOC})
  noval_use_pch(${program} ${kind}_test)
  if(NOVAL_UNITY)
    set_target_properties(${program} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NOVAL_UNITY_BATCH})
    set_source_files_properties(${ARG_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  # The folder of the tests' sources: their golden files are kept there (support/golden.h).
  # Given relative to the program's own folder, so that two checkouts compile the same text.
  file(RELATIVE_PATH source_dir ${CMAKE_CURRENT_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${program} PRIVATE NOVAL_TEST_SOURCE_DIR="${source_dir}")
endfunction()

function(noval_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;ALONE;OWN" ${ARGN})
  noval_kind_of(kind ${ARG_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  list(TRANSFORM ARG_OWN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  set(shared ${tests})
  list(REMOVE_ITEM shared ${ARG_OWN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(shared)
    noval_test_program(tests_${folder} ${kind} SOURCES ${shared} LIBS ${ARG_LIBS} ALONE ${ARG_ALONE})
  endif()
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC;NOVAL_STRICT_FIELDS=1")
  if(NOVAL_SANITIZE)
    # Every finding fails the test, with the stack that led to it.
    list(APPEND environment "ASAN_OPTIONS=abort_on_error=1:detect_stack_use_after_return=1"
                            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  foreach(src ${tests})
    get_filename_component(name ${src} NAME_WE)
    if(src IN_LIST ARG_OWN)
      noval_test_program(${name} ${kind} SOURCES ${src} LIBS ${ARG_LIBS})
      set(program ${name})
    else()
      set(program tests_${folder})
    endif()
    # The class the file registers (QTEST_MAIN and its kin, see tests/include/QtTest).
    file(STRINGS ${src} mains REGEX "^QTEST_(GUILESS_|APPLESS_)?MAIN\\(")
    list(LENGTH mains count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "${src} must register one test class, with QTEST_MAIN(<class>) or "
                          "QTEST_GUILESS_MAIN(<class>) on a line of its own")
    endif()
    string(REGEX REPLACE "^QTEST_[A-Z_]*MAIN\\(([A-Za-z0-9_]+)\\).*$" "\\1" class "${mains}")
    add_test(NAME ${name} COMMAND ${program} ${class})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300)
  endforeach()
endfunction()

function(noval_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY NOVAL_BENCHMARKS ${name})
  set_property(DIRECTORY APPEND PROPERTY NOVAL_BENCHMARK_LIBS ${ARG_LIBS})
endfunction()

# Every benchmark's file goes into a batch file whose head includes what the files of the batch
# include, and then each file inside a namespace of its own (its includes, already read, add
# nothing there), its main registered under its name (bench/harness/benchmark_main.h).
function(noval_benchmark_program)
  get_property(names DIRECTORY PROPERTY NOVAL_BENCHMARKS)
  get_property(libs DIRECTORY PROPERTY NOVAL_BENCHMARK_LIBS)
  list(REMOVE_DUPLICATES libs)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(src ${sources})
    get_filename_component(name ${src} NAME_WE)
    if(NOT name IN_LIST names)
      message(FATAL_ERROR "bench/${name}.cpp has no benchmark: add noval_benchmark(${name} LIBS ...) "
                          "to bench/CMakeLists.txt")
    endif()
  endforeach()
  list(SORT names)
  list(LENGTH names count)
  set(size ${NOVAL_UNITY_BATCH})
  if(NOT NOVAL_UNITY)
    set(size 1)
  endif()
  set(batches "")
  set(heads "")
  set(bodies "")
  set(in_batch 0)
  set(done 0)
  foreach(name ${names})
    set(src ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
    file(STRINGS ${src} includes REGEX "^#include ")
    list(JOIN includes "\n" includes)
    string(APPEND heads "${includes}\n")
    string(APPEND bodies "\nnamespace noval_bench_${name} {\n#include \"${src}\"\n}\n"
                         "static const bool noval_bench_${name}_registered =\n"
                         "    bench::registerBenchmark(\"${name}\", &noval_bench_${name}::main);\n")
    math(EXPR in_batch "${in_batch} + 1")
    math(EXPR done "${done} + 1")
    if(in_batch EQUAL size OR done EQUAL count)
      list(LENGTH batches index)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/benchmarks_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "// Benchmarks compiled together (cmake/Noval.cmake).\n#include \"harness/benchmark_main.h\"\n${heads}${bodies}")
      list(APPEND batches ${batch})
      set(heads "")
      set(bodies "")
      set(in_batch 0)
    endif()
  endforeach()
  add_executable(benchmarks ${batches} ${CMAKE_CURRENT_SOURCE_DIR}/harness/benchmark_main.cpp
                            ${CMAKE_CURRENT_SOURCE_DIR}/harness/benchmark_main.h)
  target_include_directories(benchmarks PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(benchmarks PRIVATE ${libs})
  noval_moc_if_needed(benchmarks)
  noval_kind_of(kind ${libs})
  noval_use_pch(benchmarks ${kind})
  set(links "")
  foreach(name ${names})
    list(APPEND links COMMAND ${CMAKE_COMMAND} -E rm -f bench_${name}
                      COMMAND ${CMAKE_COMMAND} -E create_hardlink benchmarks bench_${name})
    add_custom_target(bench_${name})
    add_dependencies(bench_${name} benchmarks)
  endforeach()
  add_custom_command(TARGET benchmarks POST_BUILD ${links} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                     COMMENT "Linking the benchmarks' names to their program" VERBATIM)
endfunction()

# Stops the configure when a library reaches a Qt module above its kind through what it
# links, itself or through other libraries: a core library (the core, the data layer, and
# the procedures, stores and form models of the subsystems) neither Qt Gui nor Qt Widgets;
# a gui library (the page drawing, and the procedures that print) not Qt Widgets. Runs
# once every target is known; the message names the chain of links.
function(noval_check_layers)
  foreach(kind core gui)
    if(kind STREQUAL "core")
      set(forbidden "^Qt6::(Gui|Widgets|PrintSupport)$")
    else()
      set(forbidden "^Qt6::(Widgets|PrintSupport)$")
    endif()
    get_property(libraries GLOBAL PROPERTY NOVAL_LIBRARIES_${kind})
    foreach(library ${libraries})
      set(seen ${library})
      set(queue ${library})
      set(via_${library} ${library})
      while(queue)
        list(POP_FRONT queue current)
        set(links "")
        get_target_property(imported ${current} IMPORTED)
        get_target_property(type ${current} TYPE)
        if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
          get_target_property(own ${current} LINK_LIBRARIES)
          if(own)
            list(APPEND links ${own})
          endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
          list(APPEND links ${interface})
        endif()
        foreach(link ${links})
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
          if(link IN_LIST seen OR NOT TARGET ${link})
            continue()
          endif()
          list(APPEND seen ${link})
          set(via_${link} "${via_${current}} -> ${link}")
          if(link MATCHES "${forbidden}")
            message(FATAL_ERROR "${library} is a ${kind} library: it may not link ${link}, but does: "
                                "${via_${link}}. What needs ${link} belongs to the subsystem's panels/ "
                                "or to src/ui/ (see README, \"Where things are\").")
          endif()
          list(APPEND queue ${link})
        endforeach()
      endwhile()
    endforeach()
  endforeach()
endfunction()
