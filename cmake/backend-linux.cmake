# The Linux desktop program (preset "linux", POMU_BACKEND=linux): the screen saver as an
# X11 screen-saver hack, build/linux/pomuran-saver. The core is the same portable code
# every front end compiles; the backend is platform/linux/ (Xlib with XShm, FreeType and
# fontconfig, SDL2 audio, FluidSynth) over the POSIX file code, with the C library's iconv
# for code page 932. The core is archived, so the program links only what it uses: the
# screen and its outputs, not the DirectSound and MCI outputs nor the dialogs' toolkit.
find_package(PkgConfig REQUIRED)
pkg_check_modules(POMU_LINUX_LIBS REQUIRED IMPORTED_TARGET
  x11 xext xrandr xinerama freetype2 fontconfig sdl2 fluidsynth)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)

# The effect and music outputs over DirectSound and MCI are the Windows and headless
# backends'; this one has its own (SDL2, FluidSynth).
list(REMOVE_ITEM POMU_PORTABLE_SOURCES ${CMAKE_SOURCE_DIR}/sound/system_sound_outputs.cpp)
file(GLOB POMU_LINUX_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/linux/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/posix/*.cpp)
# Code page 932 through iconv, as the headless backend converts, and the list of a window's
# waiting areas the browser's windows keep (both portable code kept in those backends).
list(APPEND POMU_LINUX_BACKEND_SOURCES ${CMAKE_SOURCE_DIR}/platform/headless/text_cp932.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/repaint_areas.cpp)

add_library(pomu_linux STATIC ${POMU_PORTABLE_SOURCES} ${POMU_LINUX_BACKEND_SOURCES} ${POMU_EMBEDDED})
target_include_directories(pomu_linux PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(pomu_linux PUBLIC POMU_WEB_PAGE="${POMU_WEB_PAGE}")
target_link_libraries(pomu_linux PUBLIC PkgConfig::POMU_LINUX_LIBS JPEG::JPEG PNG::PNG)

file(GLOB POMU_HACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/linux/*.cpp)
list(FILTER POMU_HACK_SOURCES EXCLUDE REGEX ".*/settings_absent\\.cpp$")
add_executable(pomuran_saver ${POMU_HACK_SOURCES})
target_link_libraries(pomuran_saver PRIVATE pomu_linux)
set_target_properties(pomuran_saver PROPERTIES OUTPUT_NAME pomuran-saver)
# The settings dialog (--settings) is a part of its own, built in when GTK 3 is found: its
# sources, among them the definition of RunSettingsDialog (app/linux/settings_entry.h), are
# added by cmake/settings-linux.cmake. Without it the program says that this build has no
# settings dialog.
include(${CMAKE_SOURCE_DIR}/cmake/settings-linux.cmake)
# The shipped data lie beside the program, as they lie in /usr/share/pomuran-saver/ of an
# installed system, so the program runs straight from the build folder.
add_custom_command(TARGET pomuran_saver POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/PomuranScrData ${CMAKE_BINARY_DIR}/PomuranScrData
  VERBATIM)

# The benchmark's floor: the least a hack can do (tests/e2e/linux/floor_hack.c).
add_executable(floor_hack ${CMAKE_SOURCE_DIR}/tests/e2e/linux/floor_hack.c)
target_link_libraries(floor_hack PRIVATE PkgConfig::POMU_LINUX_LIBS)
