# The Linux program's dialogs: the dialog part of the contract over GTK 3 (platform/gtk/),
# with GTK's own file, folder and font choosers. Included by the Linux backend's CMake file.
# When GTK 3 is found, POMU_LINUX_DIALOGS is ON, POMU_LINUX_DIALOG_SOURCES names the sources
# and pomu_link_linux_dialogs(TARGET) gives a target the libraries and the definition
# POMU_LINUX_DIALOGS=1 (the program then opens its settings dialog with --settings);
# otherwise the program is built without dialogs and says so when asked for them.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(POMU_GTK3 QUIET IMPORTED_TARGET gtk+-3.0 fontconfig)
endif()
if(POMU_GTK3_FOUND)
  set(POMU_LINUX_DIALOGS ON)
  file(GLOB POMU_LINUX_DIALOG_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/gtk/*.cpp)
else()
  set(POMU_LINUX_DIALOGS OFF)
  set(POMU_LINUX_DIALOG_SOURCES "")
  message(STATUS "GTK 3 not found (libgtk-3-dev): the Linux program is built without its settings dialog")
endif()

function(pomu_link_linux_dialogs target)
  if(POMU_LINUX_DIALOGS)
    target_link_libraries(${target} PRIVATE PkgConfig::POMU_GTK3)
    target_compile_definitions(${target} PRIVATE POMU_LINUX_DIALOGS=1)
  endif()
endfunction()
