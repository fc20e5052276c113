# The delivery a user downloads: the folder <build>/delivery/ぽむらんセーバー/ with both
# programs, ReadMe.txt and PomuranScrData/ with the shipped data files, and its zip
# <build>/delivery/PomuranScr-<arch>.zip (arch: x86_64 or i686), with the licences of the
# libraries linked into the screen saver in Licenses/.
#
# The screen saver links libheif and libde265, which are LGPL-3, statically. The LGPL asks
# that a user can relink the program with a modified version of those libraries, so beside
# the delivery comes <build>/delivery/PomuranScr-<arch>-relink.zip: the screen saver's own
# object files and every other library it is linked with, the Debian source packages of
# libheif and libde265 it was built from, and relink.sh with the exact link command.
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
  include(${CMAKE_SOURCE_DIR}/cmake/picture_libraries.cmake)
  pomu_picture_licenses(license_pairs)
  string(REPLACE ";" "*" license_arg "${license_pairs}")
  # What the screen saver is linked from (the linker's order), for the relink kit.
  get_target_property(scr_links pomu_deps INTERFACE_LINK_LIBRARIES)
  set(link_archives "")
  foreach(item ${scr_links})
    if(item MATCHES "\\.a$")
      list(APPEND link_archives ${item})
    elseif(NOT item MATCHES "::|^\\$<")
      list(APPEND link_archives "-l${item}")
    endif()
  endforeach()
  # and the system libraries the toolchain adds to every link
  separate_arguments(standard_libraries UNIX_COMMAND "${CMAKE_CXX_STANDARD_LIBRARIES}")
  list(APPEND link_archives ${standard_libraries})
  string(REPLACE ";" "*" link_arg "${link_archives}")
  # The screen saver's own link options (static, GUI, the security bits of its header).
  get_target_property(scr_link_options pomuran_scr LINK_OPTIONS)
  string(REPLACE ";" "*" link_options_arg "${scr_link_options}")
  file(GLOB lgpl_sources ${POMU_DEPS_DIR}/src/libheif_* ${POMU_DEPS_DIR}/src/libde265_*)
  string(REPLACE ";" "*" lgpl_arg "${lgpl_sources}")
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
        "-DPOMU_LICENSE_FILES=${license_arg}"
        -DPOMU_SCR_OBJECTS=${CMAKE_BINARY_DIR}/CMakeFiles/pomuran_scr.dir
        -DPOMU_CORE_ARCHIVE=$<TARGET_FILE:pomu_core>
        "-DPOMU_LINK_ARCHIVES=${link_arg}"
        "-DPOMU_LINK_OPTIONS=${link_options_arg}"
        "-DPOMU_LGPL_SOURCES=${lgpl_arg}"
        -DPOMU_CXX=${CMAKE_CXX_COMPILER}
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

# The licences of the libraries inside the screen saver.
file(MAKE_DIRECTORY "${folder}/Licenses")
string(REPLACE "*" ";" license_pairs "${POMU_LICENSE_FILES}")
foreach(pair ${license_pairs})
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 from)
  list(GET parts 1 to)
  file(COPY_FILE "${from}" "${folder}/Licenses/${to}")
endforeach()
file(WRITE "${folder}/Licenses/ReadMe.txt"
"The screen saver reads HEIC, WebP and AVIF pictures and converts picture colours with these\r
libraries, built from Debian's source packages and linked into the program:\r
\r
  libheif, libde265   GNU LGPL version 3 (libheif.txt, libde265.txt)\r
  libwebp             BSD licence and patent grant (libwebp.txt, libwebp-PATENTS.txt)\r
  libavif, dav1d      BSD licences (libavif.txt, dav1d.txt)\r
  Little CMS          MIT licence (lcms2.txt)\r
\r
libheif and libde265 are linked statically. So that you can use the program with your own\r
modified version of them, as the LGPL provides, PomuranScr-${POMU_ARCH}-relink.zip is\r
published beside this delivery: it holds the program's object files, the other libraries,\r
the exact source packages of libheif and libde265 used, and the command that links them.\r
")

# Paths in the zip are relative to the delivery folder, so it unpacks into one folder.
file(ARCHIVE_CREATE OUTPUT "${zip}" PATHS "${POMU_DELIVERY_FOLDER_NAME}" FORMAT zip)

# The relink kit (see the top of this file).
set(kit_name "PomuranScr-${POMU_ARCH}-relink")
set(kit "${POMU_OUT}/${kit_name}")
file(REMOVE_RECURSE "${kit}")
file(REMOVE "${kit}.zip")
file(GLOB_RECURSE scr_objects "${POMU_SCR_OBJECTS}/*.obj" "${POMU_SCR_OBJECTS}/*.res")
set(link_line "")
foreach(object ${scr_objects})
  get_filename_component(name "${object}" NAME)
  file(COPY "${object}" DESTINATION "${kit}/objects")
  string(APPEND link_line " objects/${name}")
endforeach()
file(COPY "${POMU_CORE_ARCHIVE}" DESTINATION "${kit}/lib")
string(APPEND link_line " lib/libpomu_core.a")
string(REPLACE "*" ";" link_archives "${POMU_LINK_ARCHIVES}")
foreach(item ${link_archives})
  if(item MATCHES "^-l")
    string(APPEND link_line " ${item}")
  else()
    get_filename_component(item "${item}" REALPATH)  # libpng.a is a link to libpng16.a
    get_filename_component(dir "${item}" DIRECTORY)
    get_filename_component(lib_dir_name "${dir}/.." ABSOLUTE)
    get_filename_component(prefix_name "${lib_dir_name}" NAME)  # e.g. heif-x86_64
    get_filename_component(name "${item}" NAME)
    file(COPY "${item}" DESTINATION "${kit}/lib/${prefix_name}")
    string(APPEND link_line " lib/${prefix_name}/${name}")
  endif()
endforeach()
string(REPLACE "*" ";" lgpl_sources "${POMU_LGPL_SOURCES}")
foreach(source ${lgpl_sources})
  get_filename_component(name "${source}" NAME)
  file(COPY "${source}" DESTINATION "${kit}/source")
endforeach()
get_filename_component(cxx "${POMU_CXX}" NAME)
string(REPLACE "*" " " link_options "${POMU_LINK_OPTIONS}")
file(WRITE "${kit}/relink.sh" "#!/bin/sh
# Links the screen saver again from its object files. To use a modified libheif or libde265,
# build it as a static library for ${POMU_ARCH}-w64-mingw32 (their source packages are in
# source/) and put it in place of lib/heif-${POMU_ARCH}/libheif.a or
# lib/de265-${POMU_ARCH}/libde265.a first.
set -e
cd \"$(dirname \"$0\")\"
${cxx} ${link_options} -o ${POMU_DELIVERY_FOLDER_NAME}.scr${link_line}
")
file(ARCHIVE_CREATE OUTPUT "${kit}.zip" PATHS "${kit_name}" FORMAT zip)
message(STATUS "delivery: ${kit}.zip")

# The first entry (the folder) has a Japanese name: its local header must carry bit 11.
file(READ "${zip}" header HEX LIMIT 8)
string(SUBSTRING "${header}" 15 1 flag_nibble)  # bits 8..11 of the little-endian flags
if(NOT header MATCHES "^504b0304" OR NOT flag_nibble MATCHES "[89abcdef]")
  file(REMOVE "${zip}")
  message(FATAL_ERROR "delivery: ${zip} was written without the UTF-8 name flag; run it in a UTF-8 locale")
endif()
message(STATUS "delivery: ${folder}")
message(STATUS "delivery: ${zip}")
