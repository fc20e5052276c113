# The headless backend (preset native): recorded windows, a virtual clock, fixed-cell
# captions and recording fakes of the devices, over the POSIX file code. It is the backend of
# the unit tests, the native tools and the simulator (cmake/tests.cmake), so a test plays a
# whole game without a window. The decoders' libraries are Debian's.
file(GLOB POMU_HEADLESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/headless/*.cpp)
pomu_add_core(pomu_core ${POMU_HEADLESS_SOURCES} ${POMU_POSIX_SOURCES} ${POMU_DSOUND_MCI_SOURCES})
pomu_add_installer(headless)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(pomu_deps INTERFACE JPEG::JPEG PNG::PNG)
