# The Linux program's settings dialog, the program pomuran-saver-settings beside the hack
# (pomuran-saver --settings starts it, so the hack itself never loads GTK): the dialog
# part of the contract over GTK 3 (platform/gtk/, with GTK's own file, folder and font
# choosers) and its entry (app/linux/gtk/). Built when GTK 3 is found, unless
# POMU_LINUX_SETTINGS is turned off; the hack then says that there is no settings dialog.
find_package(PkgConfig REQUIRED)
pkg_check_modules(POMU_GTK3 QUIET IMPORTED_TARGET gtk+-3.0 fontconfig)
option(POMU_LINUX_SETTINGS "Build the GTK settings dialog, pomuran-saver-settings" ${POMU_GTK3_FOUND})

if(POMU_LINUX_SETTINGS)
  if(NOT POMU_GTK3_FOUND)
    message(FATAL_ERROR "POMU_LINUX_SETTINGS needs GTK 3 (Debian's libgtk-3-dev; scripts/setup.sh installs it)")
  endif()
  file(GLOB POMU_LINUX_SETTINGS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/gtk/*.cpp
    ${CMAKE_SOURCE_DIR}/app/linux/gtk/*.cpp)
  add_executable(pomuran_saver_settings ${POMU_LINUX_SETTINGS_SOURCES})
  target_link_libraries(pomuran_saver_settings PRIVATE pomu_linux PkgConfig::POMU_GTK3)
  set_target_properties(pomuran_saver_settings PROPERTIES OUTPUT_NAME pomuran-saver-settings)
else()
  message(STATUS "pomuran-saver is built without its settings dialog (GTK 3 not found or POMU_LINUX_SETTINGS off)")
endif()
