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

# The precompiled headers: one built for the libraries (static, position
# independent code) and one for the test programs (executables), each
# reused by every target of its kind.
if(HALVERN_PRECOMPILED_HEADERS)
  add_library(halvern_pch_libraries STATIC ${PROJECT_SOURCE_DIR}/cmake/pch/libraries.cpp)
  add_executable(halvern_pch_tests ${PROJECT_SOURCE_DIR}/cmake/pch/tests.cpp)
  target_link_libraries(halvern_pch_libraries PRIVATE halvern_qt)
  target_link_libraries(halvern_pch_tests PRIVATE halvern_qt Qt6::Test)
  foreach(t halvern_pch_libraries halvern_pch_tests)
    target_compile_definitions(${t} PRIVATE HALVERN_VERSION="${PROJECT_VERSION}")
    target_compile_options(${t} PRIVATE ${HALVERN_WARNINGS})
    set_target_properties(${t} PROPERTIES AUTOMOC OFF)
  endforeach()
  target_precompile_headers(halvern_pch_libraries PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/libraries.h)
  target_precompile_headers(halvern_pch_tests PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/tests.h)
endif()

# halvern_use_precompiled_headers(<target> libraries|tests)
function(halvern_use_precompiled_headers target kind)
  if(HALVERN_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM halvern_pch_${kind})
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
endfunction()

option(HALVERN_TEST_DEBUG_INFO "Keep debug information in the test executables" OFF)

# halvern_add_tests(LIBS <target>...): one executable and one CTest test per
# test_*.cpp in the calling folder. Screens run on the offscreen platform.
function(halvern_add_tests)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(t IN LISTS tests)
    get_filename_component(name ${t} NAME_WE)
    set(exe "${prefix}_${name}")
    add_executable(${exe} ${t} ${helpers})
    target_link_libraries(${exe} PRIVATE ${A_LIBS} halvern_testsupport halvern_testsupport_hooks halvern_qt Qt6::Test)
    target_compile_options(${exe} PRIVATE ${HALVERN_WARNINGS})
    if(NOT HALVERN_TEST_DEBUG_INFO)
      # Every test links the whole stack statically: with its debug
      # information each executable takes about 100 MB. Configure with
      # -DHALVERN_TEST_DEBUG_INFO=ON to keep it for a debugger.
      target_link_options(${exe} PRIVATE LINKER:--strip-debug)
    endif()
    halvern_use_precompiled_headers(${exe} tests)
    # A test's moc output is its own .moc, included by the test: the
    # generated collection is empty, and loading the header would cost more
    # than compiling it.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    if(TARGET halvern_test_doubles)
      add_dependencies(${exe} halvern_test_doubles)
    endif()
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HALVERN_SOURCE_DIR=${PROJECT_SOURCE_DIR};HALVERN_BINARY_DIR=${PROJECT_BINARY_DIR}"
      TIMEOUT 300)
  endforeach()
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
