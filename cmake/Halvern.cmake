# Helpers that keep the per-folder build files short: a library is every
# .cpp/.h below its folder; a test is every test_*.cpp below a tests folder.

set(HALVERN_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# Every library and test sees the same Qt modules, hence the same QT_*_LIB
# macros, so that one precompiled header serves them all.
add_library(halvern_qt INTERFACE)
target_link_libraries(halvern_qt INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
# The tests find no data through Qt Test's source and build folder macros;
# without them a test's compile line names no folder, so ccache shares it
# between clones and the tests can share one precompiled header.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)

# moc. A target with AUTOMOC gets a step of its own that runs moc on the
# target's sources and headers that need it (halvern_automoc); the step runs
# through the wrapper cmake/moc.in, which spares moc the standard headers.
get_target_property(HALVERN_QT_MOC Qt6::moc IMPORTED_LOCATION)
if(NOT HALVERN_QT_MOC)
  get_target_property(HALVERN_QT_MOC Qt6::moc LOCATION)
endif()
set(dropped)
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  list(APPEND dropped "'-I${dir}'")
endforeach()
if(NOT dropped)
  set(dropped "''")
endif()
list(JOIN dropped "|" HALVERN_MOC_DROPPED)
configure_file(${PROJECT_SOURCE_DIR}/cmake/moc.in ${PROJECT_BINARY_DIR}/halvern-moc @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
# The tests' moc is given no include folder at all: a test file declares its
# test class with Qt's own macros only (Q_OBJECT, private slots), which moc
# knows without reading a header, and moc writes the same code for every
# test file with or without its folders, in a twentieth of the time. A test
# class must therefore not take its slots or signals from a macro of a
# header: moc would not see them.
set(HALVERN_MOC_DROPPED "-I*")
configure_file(${PROJECT_SOURCE_DIR}/cmake/moc.in ${PROJECT_BINARY_DIR}/halvern-moc-tests @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
unset(HALVERN_MOC_DROPPED)
unset(dropped)

# halvern_automoc(<target>): moc for <target>. CMake's moc step runs again
# when a file it read changes, not when the target gains a file: a test file
# or a header that a folder's glob finds after a merge or a checkout would
# never be seen by moc ("test_x.moc: No such file", an undefined
# staticMetaObject) until the step's files were deleted. So at the end of
# each configure the target's list of sources is compared with the one the
# last configure saw, and where it differs the step's output is removed,
# which runs the step again in the next build.
function(halvern_automoc target)
  get_target_property(dir ${target} SOURCE_DIR)
  string(FIND "${dir}/" "${PROJECT_SOURCE_DIR}/tests/" at)
  if(at EQUAL 0)
    set(moc ${PROJECT_BINARY_DIR}/halvern-moc-tests)
  else()
    set(moc ${PROJECT_BINARY_DIR}/halvern-moc)
  endif()
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE ${moc})
  get_property(targets GLOBAL PROPERTY HALVERN_AUTOMOC_TARGETS)
  if(NOT targets)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL halvern_automoc_rescan)
  endif()
  set_property(GLOBAL APPEND PROPERTY HALVERN_AUTOMOC_TARGETS ${target})
endfunction()

function(halvern_automoc_rescan)
  get_property(targets GLOBAL PROPERTY HALVERN_AUTOMOC_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} BINARY_DIR)
    get_target_property(sources ${target} SOURCES)
    list(JOIN sources "\n" sources)
    set(seen ${dir}/CMakeFiles/${target}_automoc_sources.txt)
    set(before "")
    if(EXISTS ${seen})
      file(READ ${seen} before)
    endif()
    if(NOT before STREQUAL sources)
      file(REMOVE ${dir}/${target}_autogen/timestamp)
      file(WRITE ${seen} "${sources}")
    endif()
  endforeach()
endfunction()

# moc runs only for targets whose sources declare a Q_OBJECT, Q_GADGET or
# Q_NAMESPACE (CMAKE_AUTOMOC is off): each target with AUTOMOC costs a scan
# of its sources and a step of its own in every build. A target found
# without any is configured again when one of its files changes, so that
# the first Q_OBJECT added to it turns moc on.
function(halvern_automoc_if_needed target)
  foreach(f IN LISTS ARGN)
    if(f MATCHES "\\.(h|cpp)$")
      file(STRINGS ${f} hit REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(hit)
        halvern_automoc(${target})
        return()
      endif()
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
endfunction()

option(HALVERN_TEST_DEBUG_INFO "Keep debug information in the test and benchmark executables" OFF)
# The tests' own units are compiled without debug information: the test
# programs are linked without it (see halvern_test_program), and with it
# a test's object is twenty times as large and takes twice as long to
# compile. The libraries keep theirs, for the program.
if(HALVERN_TEST_DEBUG_INFO)
  set(HALVERN_TEST_COMPILE_OPTIONS)
else()
  set(HALVERN_TEST_COMPILE_OPTIONS -g0)
endif()

# The precompiled headers: one built for the libraries (static, position
# independent code) and one for the test programs (executables), each
# reused by every target of its kind. Every target that reuses one compiles
# with the same flags (a unit whose flags differ from its header's, such as
# -pthread's _REENTRANT, would silently compile without it): a test unit
# that cannot use its header fails to compile.
if(HALVERN_PRECOMPILED_HEADERS)
  add_library(halvern_pch_libraries STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/libraries.cpp)
  add_executable(halvern_pch_tests ${PROJECT_SOURCE_DIR}/cmake/pch/tests.cpp)
  target_link_libraries(halvern_pch_libraries PRIVATE halvern_qt)
  target_link_libraries(halvern_pch_tests PRIVATE halvern_qt Qt6::Test)
  foreach(t halvern_pch_libraries halvern_pch_tests)
    target_compile_definitions(${t} PRIVATE HALVERN_VERSION="${PROJECT_VERSION}")
    target_compile_options(${t} PRIVATE ${HALVERN_WARNINGS})
  endforeach()
  target_compile_options(halvern_pch_tests PRIVATE ${HALVERN_TEST_COMPILE_OPTIONS})
  # Named through the include path, not by the source root: the header
  # CMake generates to include them is then the same in every clone, and
  # so are the precompiled header and every unit ccache keeps for it.
  target_precompile_headers(halvern_pch_libraries PRIVATE <pch/libraries.h>)
  target_precompile_headers(halvern_pch_tests PRIVATE <pch/tests.h>)
  foreach(t halvern_pch_libraries halvern_pch_tests)
    target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
  endforeach()
endif()

# halvern_use_precompiled_headers(<target> libraries|tests)
function(halvern_use_precompiled_headers target kind)
  if(HALVERN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM halvern_pch_${kind})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake)
    if(kind STREQUAL "tests")
      target_compile_options(${target} PRIVATE -Werror=invalid-pch)
    endif()
  elseif(kind STREQUAL "tests")
    # What the tests' header would have brought: the test program's main.
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/support/testprogram.h)
  endif()
endfunction()

# halvern_add_library(<target> [EXCLUDE <file>...] [DEPS <target>...])
function(halvern_add_library target)
  cmake_parse_arguments(A "" "" "EXCLUDE;DEPS;RESOURCES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(x IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  add_library(${target} STATIC ${srcs} ${A_RESOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${HALVERN_WARNINGS})
  target_link_libraries(${target} PUBLIC ${A_DEPS} halvern_qt)
  target_compile_definitions(${target} PUBLIC
    HALVERN_VERSION="${PROJECT_VERSION}")
  halvern_use_precompiled_headers(${target} libraries)
  halvern_automoc_if_needed(${target} ${srcs})
endfunction()

# What every test program and fixture library shares.
function(halvern_test_target target)
  target_link_libraries(${target} PRIVATE halvern_testsupport halvern_qt Qt6::Test)
  target_compile_options(${target} PRIVATE ${HALVERN_WARNINGS} ${HALVERN_TEST_COMPILE_OPTIONS})
  halvern_use_precompiled_headers(${target} tests)
endfunction()

# A test program: links the support's start-up hooks and the test doubles
# are built before it.
function(halvern_test_program exe)
  halvern_test_target(${exe})
  target_link_libraries(${exe} PRIVATE halvern_testsupport_hooks)
  if(NOT HALVERN_TEST_DEBUG_INFO)
    # Every test program links the whole stack statically: with its debug
    # information each takes hundreds of MB. Configure with
    # -DHALVERN_TEST_DEBUG_INFO=ON to keep it for a debugger.
    target_link_options(${exe} PRIVATE LINKER:--strip-debug)
  endif()
  # The tests' moc output is each file's own .moc, included by the file:
  # the generated collection is empty, and loading the header would cost
  # more than compiling it.
  halvern_automoc(${exe})
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  if(TARGET halvern_test_doubles)
    add_dependencies(${exe} halvern_test_doubles)
  endif()
endfunction()

# halvern_add_tests([LIBS <target>...]): a CTest test per test_*.cpp of the
# calling folder, named after its path below tests/ ("movement_reports_
# test_movereports"). The tests of one subsystem (the first folder below
# tests/, with its subfolders) are one program, tests_<subsystem>, that
# runs each test in a process of its own (tests/support/testprogram.h); a
# test file with a main() of its own at the start of a line keeps a program
# of its own, named as its test. The folder's *_fixture.cpp/.h are compiled
# once, into the library <prefix>_fixtures, which other folders' tests may
# link too (its folder is then on their include path). Screens run on the
# offscreen platform.
function(halvern_add_tests)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB fixtures CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp
                                       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  string(REGEX REPLACE "/.*" "" subsystem "${rel}")
  set(libs ${A_LIBS})
  if(fixtures MATCHES "\\.cpp")
    add_library(${prefix}_fixtures STATIC ${fixtures})
    target_include_directories(${prefix}_fixtures PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${prefix}_fixtures PUBLIC ${A_LIBS})
    halvern_test_target(${prefix}_fixtures)
    halvern_automoc_if_needed(${prefix}_fixtures ${fixtures})
    list(APPEND libs ${prefix}_fixtures)
  endif()
  set(program tests_${subsystem})
  set(grouped)
  math(EXPR timeout "300 * ${HALVERN_TEST_TIME_SCALE}")
  # Qt Test's own limit for one test function (5 minutes) grows alike.
  math(EXPR function_timeout "300000 * ${HALVERN_TEST_TIME_SCALE}")
  foreach(t IN LISTS tests)
    get_filename_component(name ${t} NAME_WE)
    set(test "${prefix}_${name}")
    file(STRINGS ${t} own_main REGEX "^int main\\(" LIMIT_COUNT 1)
    if(own_main)
      add_executable(${test} ${t})
      halvern_test_program(${test})
      target_link_libraries(${test} PRIVATE ${libs})
      add_test(NAME ${test} COMMAND ${test})
      set_property(GLOBAL PROPERTY HALVERN_TEST_PROGRAM_${test} ${test})
    else()
      list(APPEND grouped ${t})
      add_test(NAME ${test} COMMAND ${program} ${test})
      set_property(GLOBAL PROPERTY HALVERN_TEST_PROGRAM_${test} ${program})
    endif()
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HALVERN_SOURCE_DIR=${PROJECT_SOURCE_DIR};HALVERN_BINARY_DIR=${PROJECT_BINARY_DIR};QTEST_FUNCTION_TIMEOUT=${function_timeout}"
      TIMEOUT ${timeout})
  endforeach()
  if(grouped)
    if(NOT TARGET ${program})
      add_executable(${program} ${PROJECT_SOURCE_DIR}/tests/support/program/testprogram.cpp)
      target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
      halvern_test_program(${program})
    endif()
    target_sources(${program} PRIVATE ${grouped})
    target_link_libraries(${program} PRIVATE ${libs})
  endif()
endfunction()

# halvern_test_program_of(<variable> <test>): the program target that runs
# the CTest test <test> (for its dependencies and compile definitions).
function(halvern_test_program_of var test)
  get_property(program GLOBAL PROPERTY HALVERN_TEST_PROGRAM_${test})
  if(NOT program)
    message(FATAL_ERROR "No test named ${test}")
  endif()
  set(${var} ${program} PARENT_SCOPE)
endfunction()

# Adds every subfolder that has a CMakeLists.txt.
function(halvern_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(c IN LISTS children)
    if(IS_DIRECTORY ${c} AND EXISTS ${c}/CMakeLists.txt)
      add_subdirectory(${c})
    endif()
  endforeach()
endfunction()

# halvern_add_test_library(<target> OUTPUT_NAME <file name without .so>
#                          [SUBDIR <folder>] SOURCES <file>... [DEPS ...]):
# a test double of one of the suite's outside libraries, built as
# <build>/testlibs[/<SUBDIR>]/<OUTPUT_NAME>.so. Tests point the suite's
# library folder at that folder (or copy the file into one of their own).
function(halvern_add_test_library target)
  cmake_parse_arguments(A "" "OUTPUT_NAME;SUBDIR" "SOURCES;DEPS" ${ARGN})
  set(dir ${PROJECT_BINARY_DIR}/testlibs)
  if(A_SUBDIR)
    set(dir ${dir}/${A_SUBDIR})
  endif()
  add_library(${target} SHARED ${A_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${A_OUTPUT_NAME} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    C_VISIBILITY_PRESET default CXX_VISIBILITY_PRESET default)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(A_DEPS)
    target_link_libraries(${target} PRIVATE ${A_DEPS})
  endif()
  add_dependencies(halvern_test_doubles ${target})
endfunction()
