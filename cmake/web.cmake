# The web build (preset "web", Emscripten): the core and the headless backend in WebAssembly,
# with libjpeg-turbo, libpng and zlib built for it by scripts/build-wasm-deps.sh. For now it
# makes the simulator, run under Node on the real files: build/web/pomuran_sim is a small
# launcher taking the native simulator's arguments and giving its output and exit code.
foreach(dep JPEG PNG ZLIB)
  if(NOT POMU_${dep}_PREFIX)
    message(FATAL_ERROR "POMU_${dep}_PREFIX must name the WebAssembly build of that library (scripts/build-wasm-deps.sh)")
  endif()
endforeach()
target_include_directories(pomu_core PUBLIC ${POMU_JPEG_PREFIX}/include ${POMU_PNG_PREFIX}/include ${POMU_ZLIB_PREFIX}/include)
# clang (unlike gcc) warns on aggregates initialised with their leading fields only, which
# the code does on purpose.
target_compile_options(pomu_core PRIVATE -Wno-missing-field-initializers)
target_link_libraries(pomu_core PUBLIC ${POMU_JPEG_PREFIX}/lib/libjpeg.a
  ${POMU_PNG_PREFIX}/lib/libpng.a ${POMU_ZLIB_PREFIX}/lib/libz.a)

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
