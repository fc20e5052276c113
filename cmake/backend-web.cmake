# The web backend (preset "web", Emscripten): the core in WebAssembly with two backends, and
# libjpeg-turbo, libpng and zlib built for it by scripts/build-wasm-deps.sh. The page's module
# is built without the newer picture formats' libraries (POMU_PICTURE_LIBRARIES is off): the
# page downloads it before its first frame, and they would almost double it. They are in a
# second module, the picture decoder, which the page fetches only when a picture needs it.
#  - build/web/pomuran_sim: the simulator on the headless backend, run under Node on the
#    real files (a small launcher taking the native simulator's arguments and giving its
#    output and exit code);
#  - build/web/site/: the browser page on platform/web/: our index.html and page script
#    (web/site/), the module (pomuran.js, pomuran.wasm), the picture decoder
#    (pomuran_pictures.js, pomuran_pictures.wasm) and the shipped data beside them
#    (PomuranScrData/). Everything is served from the one folder.
foreach(dep JPEG PNG ZLIB)
  if(NOT POMU_${dep}_PREFIX)
    message(FATAL_ERROR "POMU_${dep}_PREFIX must name the WebAssembly build of that library (scripts/build-wasm-deps.sh)")
  endif()
endforeach()

# Two backends over the one compiled core. The simulator keeps the headless backend
# (pomu_core); the browser page gets platform/web/ (pomu_web). Both use the web build's own
# code page 932 in place of the C library's iconv, which has none, and the POSIX file code.
set(POMU_WEB_POSIX_SOURCES ${POMU_POSIX_SOURCES})
list(FILTER POMU_WEB_POSIX_SOURCES EXCLUDE REGEX ".*/posix/text_iconv\\.cpp$")
set(POMU_CP932_SOURCES ${CMAKE_SOURCE_DIR}/platform/web/cp932_table.cpp ${CMAKE_SOURCE_DIR}/platform/web/text_cp932_web.cpp)
file(GLOB POMU_HEADLESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/headless/*.cpp)
# The simulator refuses WebP, HEIC and AVIF and leaves colours as decoded (the stand-ins); the
# page's backend has its own (platform/web/picture_libraries_web.cpp: calls into the decoder).
pomu_add_core(pomu_core ${POMU_HEADLESS_SOURCES} ${POMU_WEB_POSIX_SOURCES} ${POMU_CP932_SOURCES}
  ${POMU_DSOUND_MCI_SOURCES} ${POMU_PICTURE_LIBRARY_STAND_INS})
# The browser backend.
file(GLOB POMU_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
pomu_add_core(pomu_web ${POMU_WEB_BACKEND_SOURCES} ${POMU_WEB_POSIX_SOURCES})

target_include_directories(pomu_deps INTERFACE ${POMU_JPEG_PREFIX}/include ${POMU_PNG_PREFIX}/include ${POMU_ZLIB_PREFIX}/include)
target_link_libraries(pomu_deps INTERFACE ${POMU_JPEG_PREFIX}/lib/libjpeg.a
  ${POMU_PNG_PREFIX}/lib/libpng.a ${POMU_ZLIB_PREFIX}/lib/libz.a)
foreach(lib pomu_portable pomu_core pomu_web)
  # clang (unlike gcc) warns on aggregates initialised with their leading fields only, which
  # the code does on purpose.
  target_compile_options(${lib} PRIVATE -Wno-missing-field-initializers)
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
# browser only, the user's folder in IndexedDB. The shipped data are files of the site
# (PomuranScrData/), which the page fetches into /pomuran as it needs them.
set(POMU_SITE ${CMAKE_BINARY_DIR}/site)
file(GLOB POMU_SITE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/site/*)
add_executable(pomuran_page ${CMAKE_SOURCE_DIR}/app/web/page_main.cpp ${CMAKE_SOURCE_DIR}/app/web/page_settings.cpp
  ${CMAKE_SOURCE_DIR}/app/web/page_music.cpp ${CMAKE_SOURCE_DIR}/app/web/page_pictures.cpp
  ${CMAKE_SOURCE_DIR}/app/web/page_answer.cpp)
target_link_libraries(pomuran_page PRIVATE pomu_web)
target_link_options(pomuran_page PRIVATE -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','UTF8ToString','stringToUTF8']" "-sEXPORTED_FUNCTIONS=['_malloc','_free']")
set_target_properties(pomuran_page PROPERTIES OUTPUT_NAME pomuran SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${POMU_SITE})

# The picture decoder: the WebP, HEIC and AVIF decoders and the colour conversion, the same
# sources as the other programs', on the WebAssembly builds of their libraries
# (scripts/build-picture-deps.sh wasm), with the little C interface the page's module calls
# (app/web/pictures_main.cpp). A factory of its own (PomuranPictures), no file system, built
# for size, loaded by the page and by the page's picture worker (web/site/picture_worker.js); the helpers the decoders share with the core come from its archive, which gives
# only the objects they use.
include(${CMAKE_SOURCE_DIR}/cmake/picture_libraries.cmake)
add_library(pomu_picture_libraries INTERFACE)
pomu_link_picture_libraries(pomu_picture_libraries)
add_executable(pomuran_pictures ${CMAKE_SOURCE_DIR}/app/web/pictures_main.cpp ${POMU_PICTURE_LIBRARY_SOURCES})
target_link_libraries(pomuran_pictures PRIVATE pomu_picture_libraries pomu_core)
target_compile_options(pomuran_pictures PRIVATE -Oz -Wno-missing-field-initializers)
target_link_options(pomuran_pictures PRIVATE -Oz -sMODULARIZE=1 -sEXPORT_NAME=PomuranPictures -sENVIRONMENT=web,worker
  -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0 -sMALLOC=emmalloc "-sINCOMING_MODULE_JS_API=['locateFile','onAbort']" -sTEXTDECODER=2 "-sEXPORTED_FUNCTIONS=['_malloc','_free']")
set_target_properties(pomuran_pictures PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${POMU_SITE})

# The shipped data as the site serves them: a BMP compressed without loss into PNG under
# its own name (web/compress_picture.py; the screen's reader goes by the bytes), every
# other file as it is. The Windows delivery keeps the BMP.
file(GLOB POMU_SHIPPED_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/PomuranScrData/*)
set(POMU_SITE_DATA_FILES)
foreach(file ${POMU_SHIPPED_DATA})
  get_filename_component(name ${file} NAME)
  set(out ${POMU_SITE}/PomuranScrData/${name})
  if(name MATCHES "\\.[bB][mM][pP]$")
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${POMU_SITE}/PomuranScrData
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/compress_picture.py ${file} ${out}
      DEPENDS ${file} ${CMAKE_SOURCE_DIR}/web/compress_picture.py COMMENT "PNG of ${name} for the site" VERBATIM)
  else()
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${out} DEPENDS ${file} VERBATIM)
  endif()
  list(APPEND POMU_SITE_DATA_FILES ${out})
endforeach()
add_custom_target(pomuran_site_data DEPENDS ${POMU_SITE_DATA_FILES})

# The page's own files are copied again at every build, and the release is named from the
# whole site's content and written into it (web/stamp_release.mjs), after everything else.
find_program(POMU_NODE node REQUIRED)
add_custom_target(pomuran_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/web/site ${POMU_SITE}
  COMMAND ${POMU_NODE} ${CMAKE_SOURCE_DIR}/web/stamp_release.mjs ${POMU_SITE}
  DEPENDS ${POMU_SITE_FILES} ${CMAKE_SOURCE_DIR}/web/stamp_release.mjs VERBATIM)
add_dependencies(pomuran_site pomuran_page pomuran_pictures pomuran_site_data)

# The page's MIDI music (web/music/): its npm packages exactly as locked (installed in the
# build tree, so the source tree holds no node_modules), bundled by esbuild into one script
# of the site (without the Vorbis decoder, see no_vorbis.js); beside it the synthesizer's AudioWorklet processor and the General MIDI
# SoundFont of Debian's timgm6mb-soundfont (scripts/setup.sh installs it) with its licence.
set(POMU_SOUND_FONT /usr/share/sounds/sf2/TimGM6mb.sf2 CACHE FILEPATH "the General MIDI SoundFont the page plays music with")
set(POMU_SOUND_FONT_COPYRIGHT /usr/share/doc/timgm6mb-soundfont/copyright CACHE FILEPATH "its licence terms")
foreach(file POMU_SOUND_FONT POMU_SOUND_FONT_COPYRIGHT)
  if(NOT EXISTS ${${file}})
    message(FATAL_ERROR "${${file}} is missing: scripts/setup.sh installs timgm6mb-soundfont")
  endif()
endforeach()
find_program(POMU_NPM npm REQUIRED)
set(POMU_MUSIC ${CMAKE_BINARY_DIR}/music)
set(POMU_SYNTH ${POMU_MUSIC}/node_modules/spessasynth_lib)
add_custom_command(OUTPUT ${POMU_MUSIC}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E make_directory ${POMU_MUSIC}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/music/package.json ${CMAKE_SOURCE_DIR}/web/music/package-lock.json ${POMU_MUSIC}
  COMMAND ${POMU_NPM} ci --prefix ${POMU_MUSIC} --ignore-scripts --no-audit --no-fund --loglevel=error
  DEPENDS ${CMAKE_SOURCE_DIR}/web/music/package.json ${CMAKE_SOURCE_DIR}/web/music/package-lock.json
  COMMENT "npm ci for the page's music (web/music)" VERBATIM)
add_custom_command(OUTPUT ${POMU_SITE}/pomuran_music.js
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/music/pomuran_music.js ${CMAKE_SOURCE_DIR}/web/music/no_vorbis.js
    ${POMU_MUSIC}
  COMMAND ${POMU_MUSIC}/node_modules/.bin/esbuild ${POMU_MUSIC}/pomuran_music.js --bundle --minify --format=iife
    --target=es2020 --alias:stb-vorbis=${POMU_MUSIC}/no_vorbis.js --log-level=warning
    --outfile=${POMU_SITE}/pomuran_music.js
  DEPENDS ${CMAKE_SOURCE_DIR}/web/music/pomuran_music.js ${CMAKE_SOURCE_DIR}/web/music/no_vorbis.js
    ${POMU_MUSIC}/node_modules/.package-lock.json
  COMMENT "esbuild: the page's music into pomuran_music.js" VERBATIM)
set(POMU_LICENSES ${POMU_SITE}/licenses)
add_custom_command(OUTPUT ${POMU_SITE}/spessasynth_processor.min.js ${POMU_SITE}/TimGM6mb.sf2
    ${POMU_LICENSES}/TimGM6mb-copyright.txt ${POMU_LICENSES}/GPL-2.txt ${POMU_LICENSES}/spessasynth_lib.txt
    ${POMU_LICENSES}/spessasynth_core.txt ${POMU_LICENSES}/stb-vorbis.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${POMU_LICENSES}
  COMMAND ${CMAKE_COMMAND} -E copy ${POMU_SYNTH}/dist/spessasynth_processor.min.js ${POMU_SITE}/
  COMMAND ${CMAKE_COMMAND} -E copy ${POMU_SOUND_FONT} ${POMU_SITE}/TimGM6mb.sf2
  COMMAND ${CMAKE_COMMAND} -E copy ${POMU_SOUND_FONT_COPYRIGHT} ${POMU_LICENSES}/TimGM6mb-copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy /usr/share/common-licenses/GPL-2 ${POMU_LICENSES}/GPL-2.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${POMU_SYNTH}/LICENSE ${POMU_LICENSES}/spessasynth_lib.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${POMU_MUSIC}/node_modules/spessasynth_core/LICENSE ${POMU_LICENSES}/spessasynth_core.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${POMU_MUSIC}/node_modules/stb-vorbis/LICENSE ${POMU_LICENSES}/stb-vorbis.txt
  DEPENDS ${POMU_MUSIC}/node_modules/.package-lock.json ${POMU_SOUND_FONT} ${POMU_SOUND_FONT_COPYRIGHT}
  COMMENT "the synthesizer's processor, the SoundFont and their licences" VERBATIM)
# The licences of the picture libraries the picture decoder is linked with.
pomu_picture_licenses(POMU_PICTURE_LICENSE_PAIRS)
set(POMU_PICTURE_LICENSE_COPIES "")
set(POMU_PICTURE_LICENSE_OUTPUTS "")
foreach(pair ${POMU_PICTURE_LICENSE_PAIRS})
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 from)
  list(GET parts 1 name)
  list(APPEND POMU_PICTURE_LICENSE_COPIES COMMAND ${CMAKE_COMMAND} -E copy ${from} ${POMU_LICENSES}/${name})
  list(APPEND POMU_PICTURE_LICENSE_OUTPUTS ${POMU_LICENSES}/${name})
endforeach()
add_custom_command(OUTPUT ${POMU_PICTURE_LICENSE_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${POMU_LICENSES}
  ${POMU_PICTURE_LICENSE_COPIES}
  COMMENT "the picture libraries' licences" VERBATIM)
add_custom_target(pomuran_site_licenses ALL DEPENDS ${POMU_PICTURE_LICENSE_OUTPUTS})
add_dependencies(pomuran_site_licenses pomuran_pictures)
add_dependencies(pomuran_site pomuran_site_licenses)
add_custom_target(pomuran_site_music ALL DEPENDS ${POMU_SITE}/pomuran_music.js ${POMU_SITE}/spessasynth_processor.min.js
  ${POMU_SITE}/TimGM6mb.sf2 ${POMU_LICENSES}/GPL-2.txt)
add_dependencies(pomuran_site_music pomuran_page)
# The preset builds pomuran_site: the music's files come with it.
add_dependencies(pomuran_site pomuran_site_music)
