# The delivery a user downloads: the folder <build>/delivery/ぽむらんセーバー/ with both
# programs, ReadMe.txt and PomuranScrData/ with the shipped data files, and its zip
# <build>/delivery/PomuranScr-<arch>.zip (arch: x86_64 or i686).
#
#   cmake --build <windows build folder> --target delivery
#
# Included by the top CMakeLists in Windows builds, this file defines the target; the target
# runs this same file in script mode (cmake -P) to do the work.
#
# The zip names are UTF-8 with the zip's UTF-8 flag (general purpose bit 11) set, so the
# Japanese names unpack readably on Windows. CMake's archive writer sets that flag only when
# it runs in a UTF-8 locale, hence the C.UTF-8 environment of the command.

set(POMU_DELIVERY_FOLDER_NAME "ぽむらんセーバー")
set(POMU_DELIVERY_DATA_FILES Shutugen.wav Seikai.wav Shometu2.wav Haikei.bmp Haikei1.jpg 追加問題.txt)

if(NOT CMAKE_SCRIPT_MODE_FILE)
  if(NOT TARGET pomuran_setup)
    message(FATAL_ERROR "delivery: the installer program (installer/win32/winmain_setup.cpp) is missing")
  endif()
  set(delivery_out ${CMAKE_BINARY_DIR}/delivery)
  add_custom_target(delivery
    COMMAND ${CMAKE_COMMAND} -E make_directory ${delivery_out}
    COMMAND ${CMAKE_COMMAND} -E chdir ${delivery_out}
      ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 LANG=C.UTF-8
      ${CMAKE_COMMAND}
        -DPOMU_SCR=$<TARGET_FILE:pomuran_scr>
        -DPOMU_SETUP=$<TARGET_FILE:pomuran_setup>
        -DPOMU_ASSETS=${CMAKE_SOURCE_DIR}/assets
        -DPOMU_OUT=${delivery_out}
        -DPOMU_ARCH=${CMAKE_SYSTEM_PROCESSOR}
        -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Making the delivery folder and PomuranScr-${CMAKE_SYSTEM_PROCESSOR}.zip"
    VERBATIM)
  add_dependencies(delivery pomuran_scr pomuran_setup)
  return()
endif()

# ---- script mode: copy the files, then zip the folder ----

set(sources
  "${POMU_SCR}|${POMU_DELIVERY_FOLDER_NAME}.scr"
  "${POMU_SETUP}|PomuranScrSetUp.exe"
  "${POMU_ASSETS}/ReadMe.txt|ReadMe.txt")
foreach(name ${POMU_DELIVERY_DATA_FILES})
  list(APPEND sources "${POMU_ASSETS}/PomuranScrData/${name}|PomuranScrData/${name}")
endforeach()

# Every file must be there: a delivery without its help text or a sound is not one to ship.
set(missing "")
foreach(pair ${sources})
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 from)
  if(NOT EXISTS "${from}" OR IS_DIRECTORY "${from}")
    string(APPEND missing "\n  ${from}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "delivery: these files are missing, so no delivery was made:${missing}")
endif()

set(folder "${POMU_OUT}/${POMU_DELIVERY_FOLDER_NAME}")
set(zip "${POMU_OUT}/PomuranScr-${POMU_ARCH}.zip")
# Start from nothing so no file of an earlier delivery lingers in the folder or the zip.
file(REMOVE_RECURSE "${folder}")
file(REMOVE "${zip}")
file(MAKE_DIRECTORY "${folder}/PomuranScrData")
foreach(pair ${sources})
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  file(COPY_FILE "${from}" "${folder}/${to}")
endforeach()

# Paths in the zip are relative to the delivery folder, so it unpacks into one folder.
file(ARCHIVE_CREATE OUTPUT "${zip}" PATHS "${POMU_DELIVERY_FOLDER_NAME}" FORMAT zip)

# The first entry (the folder) has a Japanese name: its local header must carry bit 11.
file(READ "${zip}" header HEX LIMIT 8)
string(SUBSTRING "${header}" 15 1 flag_nibble)  # bits 8..11 of the little-endian flags
if(NOT header MATCHES "^504b0304" OR NOT flag_nibble MATCHES "[89abcdef]")
  file(REMOVE "${zip}")
  message(FATAL_ERROR "delivery: ${zip} was written without the UTF-8 name flag; run it in a UTF-8 locale")
endif()
message(STATUS "delivery: ${folder}")
message(STATUS "delivery: ${zip}")
