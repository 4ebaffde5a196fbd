# Each layer of src/ is one static library. Its headers are reachable as "<layer>/File.h" only
# through a private include root that holds nothing but a link to that layer, so a layer that
# includes a header of a layer it does not link fails to compile.
function(vellumar_layer name)
  cmake_parse_arguments(L "" "" "LAYERS;LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded}.cpp)
    list(REMOVE_ITEM hdrs ${CMAKE_CURRENT_SOURCE_DIR}/${excluded}.h)
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${name})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${name} SYMBOLIC)
  endif()
  set(deps)
  foreach(layer IN LISTS L_LAYERS)
    list(APPEND deps vellumar_${layer})
  endforeach()
  if(srcs)
    add_library(vellumar_${name} STATIC ${srcs} ${hdrs})
    target_include_directories(vellumar_${name} PUBLIC ${root})
    target_link_libraries(vellumar_${name} PUBLIC ${deps} ${L_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  else()
    add_library(vellumar_${name} INTERFACE)
    target_include_directories(vellumar_${name} INTERFACE ${root})
    target_link_libraries(vellumar_${name} INTERFACE ${deps} ${L_LIBS})
  endif()
endfunction()

# One test program per folder of tests/, linking tests/support, registered with CTest test by
# test. Each program sets up its own HOME, config folder and Qt's offscreen platform before
# main() (TestEnvironment.cpp), so that nothing touches the user's settings; CTest's ENVIRONMENT
# property cannot carry a list through gtest_discover_tests in this CMake version.
function(vellumar_tests name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  target_link_libraries(${name}_tests PRIVATE ${T_LIBS} vellumar_test_support GTest::gtest GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE
    VELLUMAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VELLUMAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
    VELLUMAR_TEST_HOME="${CMAKE_BINARY_DIR}/test-home/${name}")
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()

# tests/, tools/ and bench/ take every sub-folder that has a CMakeLists.txt of its own, so a new
# test program, tool or benchmark needs no line anywhere else.
function(vellumar_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
