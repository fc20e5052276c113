# The Linux desktop program (preset "linux", POMU_BACKEND=linux): the screen saver as an
# X11 screen-saver hack, build/linux/pomuran-saver. The core is the same portable code
# every front end compiles; the backend is platform/linux/ (Xlib with XShm, FreeType and
# fontconfig, SDL2 audio, FluidSynth) over the POSIX file code, with the C library's iconv
# for code page 932. The core is archived, so the program links only what it uses: the
# screen and its outputs, not the dialogs (the optional part of the contract).
find_package(PkgConfig REQUIRED)
pkg_check_modules(POMU_LINUX_LIBS REQUIRED IMPORTED_TARGET x11 xext xrandr xinerama freetype2 fontconfig)
# The sound libraries are loaded when the first sound plays (platform/linux/late_library.h):
# their headers only, no link. Their packages are the program's dependencies all the same
# (libsdl2-2.0-0, libfluidsynth3), which dpkg-shlibdeps cannot see.
pkg_check_modules(POMU_SOUND_LIBS REQUIRED sdl2 fluidsynth)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(pomu_deps INTERFACE JPEG::JPEG PNG::PNG)
# WebP, HEIC, AVIF and colour management: Debian's libraries, as the headless build has them.
include(${CMAKE_SOURCE_DIR}/cmake/picture_libraries.cmake)
pomu_link_picture_libraries(pomu_deps)

# The backend over the POSIX file code and code page.
file(GLOB POMU_LINUX_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/linux/*.cpp)
pomu_add_core(pomu_linux ${POMU_LINUX_BACKEND_SOURCES} ${POMU_POSIX_SOURCES})
target_include_directories(pomu_linux_backend PRIVATE ${POMU_SOUND_LIBS_INCLUDE_DIRS})
target_link_libraries(pomu_linux_backend PUBLIC PkgConfig::POMU_LINUX_LIBS)
target_link_libraries(pomu_linux PUBLIC PkgConfig::POMU_LINUX_LIBS ${CMAKE_DL_LIBS})

file(GLOB POMU_HACK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/linux/*.cpp)
add_executable(pomuran_saver ${POMU_HACK_SOURCES})
target_link_libraries(pomuran_saver PRIVATE pomu_linux)
set_target_properties(pomuran_saver PROPERTIES OUTPUT_NAME pomuran-saver)
# The settings dialog (--settings) is a program of its own, built when GTK 3 is found
# (cmake/settings-linux.cmake); the hack starts it (app/linux/settings_entry.h).
include(${CMAKE_SOURCE_DIR}/cmake/settings-linux.cmake)
# The shipped data lie beside the program, as they lie in /usr/share/pomuran-saver/ of an
# installed system, so the program runs straight from the build folder.
add_custom_command(TARGET pomuran_saver POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/PomuranScrData ${CMAKE_BINARY_DIR}/PomuranScrData
  VERBATIM)

# The benchmark's floor: the least a hack can do (tests/e2e/linux/floor_hack.c).
add_executable(floor_hack ${CMAKE_SOURCE_DIR}/tests/e2e/linux/floor_hack.c)
target_link_libraries(floor_hack PRIVATE PkgConfig::POMU_LINUX_LIBS)
# The window the end-to-end tests hand to the hack (tests/e2e/linux/test_window.c).
add_executable(test_window ${CMAKE_SOURCE_DIR}/tests/e2e/linux/test_window.c)
target_link_libraries(test_window PRIVATE PkgConfig::POMU_LINUX_LIBS)
# The benchmark's first-frame watcher (tests/e2e/watch/screen_watch.cpp), as in the native build.
add_executable(screen_watch ${CMAKE_SOURCE_DIR}/tests/e2e/watch/screen_watch.cpp)
target_link_libraries(screen_watch PRIVATE PkgConfig::POMU_LINUX_LIBS)
