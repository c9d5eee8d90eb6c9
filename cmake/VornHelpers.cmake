# vorn_layer_check(): the target every engine library waits for. It runs
# cmake/CheckLayers.cmake over the folders of cmake/VornLayers.cmake
# whenever one of their files changes, and fails the build on a wrong-way
# include.
function(vorn_layer_check)
  set(sources ${CMAKE_SOURCE_DIR}/cmake/VornLayers.cmake ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake)
  foreach(part IN LISTS VORN_LAYERS VORN_CHECKED_PARTS)
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${part}/*.h ${CMAKE_SOURCE_DIR}/${part}/*.cpp
         ${CMAKE_SOURCE_DIR}/${part}/*.c)
    list(APPEND sources ${files})
  endforeach()
  set(stamp ${CMAKE_BINARY_DIR}/layer_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DVORN_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
    DEPENDS ${sources}
    COMMENT "Checking the includes against the layer order"
    VERBATIM)
  add_custom_target(vorn_layer_check DEPENDS ${stamp})
endfunction()

# vorn_engine_part(NAME): the static library of every .cpp in the calling
# folder (ui/ subfolders are separate targets), linking the libraries of the
# folders it is built on (VORN_LAYER_USES_<folder>), built only once the
# layer check has passed.
function(vorn_engine_part name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VORN_SOURCE_DATA_DIR="${VORN_SOURCE_DATA_DIR}"
    VORN_BUILD_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    VORN_DATA_FROM_BIN="${VORN_DATA_FROM_BIN}"
    VORN_LIBRARY_FROM_BIN="${VORN_LIBRARY_FROM_BIN}")
  foreach(below IN LISTS VORN_LAYER_USES_${folder})
    if(TARGET vorn_${below})
      target_link_libraries(${name} PUBLIC vorn_${below})
    endif()
  endforeach()
  add_dependencies(${name} vorn_layer_check)
endfunction()

# vorn_gtest(NAME): one GoogleTest program of every .cpp in the calling
# folder, linked with the engine and the test support code.
function(vorn_gtest name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vorn_test_support vorn_engine GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VORN_SOURCE_DATA_DIR="${VORN_SOURCE_DATA_DIR}"
    VORN_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    VORN_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    VORN_TEST_FONTS="${CMAKE_BINARY_DIR}/test-fonts")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "VORN_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# vorn_widget_part(NAME ENGINE): an editor's widget library (Qt) of every
# source in the calling folder, on its engine library and the glyph area's
# widgets, built once the layer check has passed.
function(vorn_widget_part name engine)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${engine} vorn_glyph_ui Qt6::Widgets)
  add_dependencies(${name} vorn_layer_check)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
endfunction()
