# vorn_engine_part(NAME [DEPENDS ...]): an object library of every .cpp in the
# calling folder (ui/ subfolders are separate targets), added to the engine.
function(vorn_engine_part name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    VORN_SOURCE_DATA_DIR="${VORN_SOURCE_DATA_DIR}"
    VORN_INSTALL_DATA_DIR="${VORN_INSTALL_DATA_DIR}")
  set_property(GLOBAL APPEND PROPERTY VORN_ENGINE_OBJECTS $<TARGET_OBJECTS:${name}>)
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
