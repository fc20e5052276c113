# The unit tests, the tools and the fuzz programs, on the headless backend (POMU_TESTS).
find_package(GTest REQUIRED)
enable_testing()
file(GLOB POMU_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/*.cpp)
add_executable(unit_tests ${POMU_UNIT_TESTS})
target_link_libraries(unit_tests PRIVATE pomu_core GTest::gtest GTest::gtest_main)
# The web build's table-driven code page 932, checked against this backend's iconv, and
# the web backend's logic that needs no browser.
target_sources(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/cp932_table.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/web_font.cpp ${CMAKE_SOURCE_DIR}/platform/web/upload_name.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/midi_check.cpp)
# The Linux backend's logic that needs no X server.
target_sources(unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/platform/linux/xdg_paths.cpp
  ${CMAKE_SOURCE_DIR}/platform/linux/x_resources.cpp)
target_link_libraries(unit_tests PRIVATE pomu_installer)
target_compile_definitions(unit_tests PRIVATE POMU_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
include(GoogleTest)
gtest_discover_tests(unit_tests DISCOVERY_TIMEOUT 60)
# Every function the core takes from the backend is declared in the contract (platform/backend.h).
# A backend written from the contract alone (parts 1 to 8, no dialogs, no sound devices)
# links with the core's objects and the POSIX file code, and the screen plays on it.
add_library(pomu_core_alone STATIC $<TARGET_OBJECTS:pomu_portable>)
target_link_libraries(pomu_core_alone PUBLIC pomu_deps)
add_executable(contract_screen_only tests/contract/screen_only_backend.cpp ${POMU_POSIX_SOURCES})
target_link_libraries(contract_screen_only PRIVATE pomu_core_alone)
add_test(NAME backend_contract_screen_only COMMAND contract_screen_only ${CMAKE_SOURCE_DIR}/assets
  ${CMAKE_BINARY_DIR}/contract_user)
add_test(NAME backend_contract COMMAND bash ${CMAKE_SOURCE_DIR}/tests/contract/check_contract.sh ${CMAKE_SOURCE_DIR}
  --core $<TARGET_OBJECTS:pomu_portable> --backend $<TARGET_OBJECTS:pomu_core_backend>)

# The benchmark's first-frame watcher reads the X display the end-to-end tests run on.
find_package(X11)
if(X11_FOUND)
  add_executable(screen_watch tests/e2e/watch/screen_watch.cpp)
  target_link_libraries(screen_watch PRIVATE X11::X11)
endif()

file(GLOB POMU_TOOLS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/*.cpp)
foreach(tool_source ${POMU_TOOLS})
  get_filename_component(tool_name ${tool_source} NAME_WE)
  add_executable(${tool_name} ${tool_source})
  target_link_libraries(${tool_name} PRIVATE pomu_core)
endforeach()

if(POMU_FUZZ)
  # One fuzz program per source file; "fuzzers" builds them all (scripts/fuzz.sh runs them).
  file(GLOB POMU_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
  add_custom_target(fuzzers)
  foreach(fuzz_source ${POMU_FUZZ_SOURCES})
    get_filename_component(fuzz_name ${fuzz_source} NAME_WE)
    add_executable(${fuzz_name} EXCLUDE_FROM_ALL ${fuzz_source})
    target_link_libraries(${fuzz_name} PRIVATE pomu_core)
    target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${fuzz_name})
  endforeach()
endif()
