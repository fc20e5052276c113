# The web build (preset "web", Emscripten): the core in WebAssembly with two backends, and
# libjpeg-turbo, libpng and zlib built for it by scripts/build-wasm-deps.sh.
#  - build/web/pomuran_sim: the simulator on the headless backend, run under Node on the
#    real files (a small launcher taking the native simulator's arguments and giving its
#    output and exit code);
#  - build/web/site/: the browser page on platform/web/: our index.html and page script
#    (web/site/), the module (pomuran.js, pomuran.wasm) and the shipped data packed beside
#    it (pomuran.data). Everything is served from the one folder.
foreach(dep JPEG PNG ZLIB)
  if(NOT POMU_${dep}_PREFIX)
    message(FATAL_ERROR "POMU_${dep}_PREFIX must name the WebAssembly build of that library (scripts/build-wasm-deps.sh)")
  endif()
endforeach()

# The browser backend over the same compiled core.
file(GLOB POMU_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/posix/*.cpp)
add_library(pomu_web STATIC $<TARGET_OBJECTS:pomu_portable> ${POMU_WEB_BACKEND_SOURCES})
target_include_directories(pomu_web PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(pomu_web PUBLIC POMU_WEB_PAGE="${POMU_WEB_PAGE}")

foreach(lib pomu_portable pomu_core pomu_web)
  target_include_directories(${lib} PUBLIC ${POMU_JPEG_PREFIX}/include ${POMU_PNG_PREFIX}/include ${POMU_ZLIB_PREFIX}/include)
  # clang (unlike gcc) warns on aggregates initialised with their leading fields only, which
  # the code does on purpose.
  target_compile_options(${lib} PRIVATE -Wno-missing-field-initializers)
endforeach()
foreach(lib pomu_core pomu_web)
  target_link_libraries(${lib} PUBLIC ${POMU_JPEG_PREFIX}/lib/libjpeg.a
    ${POMU_PNG_PREFIX}/lib/libpng.a ${POMU_ZLIB_PREFIX}/lib/libz.a)
endforeach()

# Node only; the real file system (NODERAWFS), so paths mean what they mean natively; the
# module compiled as it loads (Node 20 cannot fetch the .wasm asynchronously); the exit code
# passed on; memory as the screen sizes need it.
add_executable(pomuran_sim_wasm ${CMAKE_SOURCE_DIR}/tools/pomuran_sim.cpp)
target_link_libraries(pomuran_sim_wasm PRIVATE pomu_core)
target_link_options(pomuran_sim_wasm PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
  -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)
set_target_properties(pomuran_sim_wasm PROPERTIES OUTPUT_NAME pomuran_sim SUFFIX ".js")

configure_file(${CMAKE_SOURCE_DIR}/cmake/node_launcher.sh.in ${CMAKE_BINARY_DIR}/pomuran_sim @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The page: no main (the page script drives the play through the exported functions), the
# browser only, the user's folder in IndexedDB, the shipped data packed at /pomuran.
set(POMU_SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB POMU_SITE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
file(GLOB POMU_SHIPPED_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/PomuranScrData/*)
add_executable(pomuran_page ${CMAKE_SOURCE_DIR}/app/web/page_main.cpp ${CMAKE_SOURCE_DIR}/app/web/page_settings.cpp)
target_link_libraries(pomuran_page PRIVATE pomu_web)
target_link_options(pomuran_page PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','UTF8ToString','stringToUTF8']" "-sEXPORTED_FUNCTIONS=['_malloc','_free']"
  --preload-file ${CMAKE_SOURCE_DIR}/assets/PomuranScrData@/pomuran/PomuranScrData)
set_target_properties(pomuran_page PROPERTIES OUTPUT_NAME pomuran SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${POMU_SITE}
  LINK_DEPENDS "${POMU_SHIPPED_DATA}")
add_custom_command(TARGET pomuran_page POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/site ${POMU_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/assets/forms/ball1_2x.png ${POMU_SITE}/icon.png
  VERBATIM)
# The page's own files are copied again whenever one changes.
add_custom_target(pomuran_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/site ${POMU_SITE}
  DEPENDS ${POMU_SITE_FILES} VERBATIM)
add_dependencies(pomuran_site pomuran_page)
