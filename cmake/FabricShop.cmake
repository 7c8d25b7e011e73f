# One static library per subsystem folder: every .cpp of the folder, nothing listed by hand.
function(fabric_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  target_link_libraries(${name} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY FABRIC_LIBRARIES ${name})
endfunction()

# One test executable per test folder; each test runs under the offscreen
# platform and the tests' own fonts (FABRIC_TEST_FONTS_CONF). The tests named
# by MACHINE_FONTS (a test filter) run under the machine's font configuration
# instead: they check the layout in each face the machine has.
function(fabric_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MACHINE_FONTS" "")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} testsupport GTest::gtest)
  target_compile_definitions(${name} PRIVATE
    TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TEMPLATE_DB="${CMAKE_BINARY_DIR}/bin/Data/ZQData.mdb"
    PROGRAM_DIR="${CMAKE_BINARY_DIR}/bin")
  add_dependencies(${name} template_db fabricshop-reader)
  # ENVIRONMENT takes one variable here: gtest_discover_tests splits a list.
  set(own_fonts ENVIRONMENT_MODIFICATION "FONTCONFIG_FILE=set:${FABRIC_TEST_FONTS_CONF}")
  if(arg_MACHINE_FONTS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${arg_MACHINE_FONTS}"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${own_fonts} TIMEOUT 300)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${arg_MACHINE_FONTS}"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${own_fonts} TIMEOUT 300)
  endif()
endfunction()
