# px_library(NAME DIR [EXCLUDE regex] [DEPS ...]): a static library of every .cpp below DIR.
# An empty folder gives an interface library so targets can depend on it before it has code.
function(px_library name dir)
  cmake_parse_arguments(PX "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(PX_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${PX_EXCLUDE}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${PX_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${PX_DEPS})
  endif()
endfunction()

# px_tests(NAME DIR DEPS...): one GoogleTest program of every .cpp below DIR, registered with CTest.
function(px_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    PIXELART_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    PIXELART_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PIXELART_RESOURCES=${PROJECT_SOURCE_DIR}/resources")
endfunction()

# px_layer_check(TARGET LAYER FILES... ALLOWED prefixes...): the target builds only when no file
# of the layer includes a project header outside the allowed prefixes (app/README.md draws them).
function(px_layer_check target layer)
  cmake_parse_arguments(PX "" "" "FILES;ALLOWED" ${ARGN})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${layer}.layer-checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER=${layer} "-DALLOWED=${PX_ALLOWED}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake ${PX_FILES}
    DEPENDS ${PX_FILES} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking what the ${layer} layer includes" VERBATIM)
  add_custom_target(${target}_layer DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer)
endfunction()
