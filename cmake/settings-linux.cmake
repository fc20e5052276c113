# The Linux program's settings dialog (pomuran-saver --settings): the dialog part of the
# contract over GTK 3 (platform/gtk/, with GTK's own file, folder and font choosers) and
# its entry (app/linux/gtk/). Built in when GTK 3 is found, unless POMU_LINUX_SETTINGS is
# turned off; a build without it says so when asked for the dialog (settings_absent.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(POMU_GTK3 QUIET IMPORTED_TARGET gtk+-3.0 fontconfig)
option(POMU_LINUX_SETTINGS "Build the GTK settings dialog into pomuran-saver" ${POMU_GTK3_FOUND})

if(POMU_LINUX_SETTINGS)
  if(NOT POMU_GTK3_FOUND)
    message(FATAL_ERROR "POMU_LINUX_SETTINGS needs GTK 3 (Debian's libgtk-3-dev; scripts/setup.sh installs it)")
  endif()
  file(GLOB POMU_LINUX_SETTINGS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/gtk/*.cpp
    ${CMAKE_SOURCE_DIR}/app/linux/gtk/*.cpp)
  target_sources(pomuran_saver PRIVATE ${POMU_LINUX_SETTINGS_SOURCES})
  target_link_libraries(pomuran_saver PRIVATE PkgConfig::POMU_GTK3)
else()
  message(STATUS "pomuran-saver is built without its settings dialog (GTK 3 not found or POMU_LINUX_SETTINGS off)")
  target_sources(pomuran_saver PRIVATE ${CMAKE_SOURCE_DIR}/app/linux/settings_absent.cpp)
endif()
