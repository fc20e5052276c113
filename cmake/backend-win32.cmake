# The Win32 backend (presets win64 and win32, MinGW-w64): the screen saver, the installer, the
# small programs the end-to-end tests run under Wine, and the delivery folder. The decoders'
# libraries are the static MinGW builds of scripts/build-mingw-jpeg.sh and build-mingw-png.sh.
# The program entries live beside their programs (app/win32/, installer/win32/), so the
# platform layer includes nothing above it.
file(GLOB POMU_WIN32_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
pomu_add_core(pomu_core ${POMU_WIN32_SOURCES} ${POMU_DSOUND_MCI_SOURCES})
pomu_add_installer(win32)

if(NOT POMU_JPEG_PREFIX)
  message(FATAL_ERROR "POMU_JPEG_PREFIX must name the MinGW libjpeg-turbo install (scripts/build-mingw-jpeg.sh)")
endif()
if(NOT POMU_PNG_PREFIX OR NOT POMU_ZLIB_PREFIX)
  message(FATAL_ERROR "POMU_PNG_PREFIX and POMU_ZLIB_PREFIX must name the MinGW libpng and zlib installs (scripts/build-mingw-png.sh)")
endif()
target_include_directories(pomu_deps INTERFACE ${POMU_JPEG_PREFIX}/include ${POMU_PNG_PREFIX}/include ${POMU_ZLIB_PREFIX}/include)
target_compile_definitions(pomu_deps INTERFACE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
target_link_libraries(pomu_deps INTERFACE ${POMU_JPEG_PREFIX}/lib/libjpeg.a
  ${POMU_PNG_PREFIX}/lib/libpng.a ${POMU_ZLIB_PREFIX}/lib/libz.a
  dsound dxguid ole32 oleaut32 uuid winmm shell32 shlwapi gdi32 user32 kernel32 imm32 advapi32)
# Stripped, and with sections aligned to whole pages in the file, so that the loader can
# map the program's pages where they lie instead of reading the whole image into fresh
# memory (Wine does so for smaller alignments); pages never used, such as the double-size
# pictures at 96 DPI, then never cost memory.
set(POMU_WIN_LINK -static -municode -mwindows -s -Wl,--file-alignment,4096)
# Address-space randomisation and no execution of data, stated rather than left to the
# linker's defaults; terminal-server aware, so that on a Remote Desktop host Windows gives
# the programs the machine's Windows folder rather than a per-user one.
list(APPEND POMU_WIN_LINK -Wl,--dynamicbase -Wl,--nxcompat -Wl,--tsaware)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  list(APPEND POMU_WIN_LINK -Wl,--high-entropy-va)
else()
  # The 32-bit programs decode phone photos: up to 4 GB of address space on 64-bit Windows.
  list(APPEND POMU_WIN_LINK -Wl,--large-address-aware)
endif()
enable_language(RC)
include(${CMAKE_SOURCE_DIR}/cmake/resources.cmake)

add_executable(pomuran_scr WIN32 app/win32/winmain_scr.cpp app/win32/launch_request_win32.cpp)
target_link_libraries(pomuran_scr PRIVATE pomu_core)
target_link_options(pomuran_scr PRIVATE ${POMU_WIN_LINK})
set_target_properties(pomuran_scr PROPERTIES OUTPUT_NAME "ぽむらんセーバー" SUFFIX ".scr")
pomu_add_resources(pomuran_scr PROGRAM "ぽむらんセーバー" FILE_NAME "ぽむらんセーバー.scr"
  DESCRIPTION "ぽむらんセーバー" SCREEN_SAVER_NAME "ぽむらんセーバー" EXECUTION_LEVEL asInvoker)
# The shipped data lie beside the program, as in an installed system, so the program
# runs straight from the build folder.
add_custom_command(TARGET pomuran_scr POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets/PomuranScrData ${CMAKE_BINARY_DIR}/PomuranScrData
  VERBATIM)

if(EXISTS ${CMAKE_SOURCE_DIR}/installer/win32/winmain_setup.cpp)
  add_executable(pomuran_setup WIN32 installer/win32/winmain_setup.cpp)
  target_link_libraries(pomuran_setup PRIVATE pomu_installer)
  target_link_options(pomuran_setup PRIVATE ${POMU_WIN_LINK})
  set_target_properties(pomuran_setup PROPERTIES OUTPUT_NAME "PomuranScrSetUp")
  # It runs as the user who starts it, so the user's own files and registry are that user's;
  # for the Windows folder and the machine's list of installed programs it starts an
  # elevated copy of itself (installer/machine_part.h).
  pomu_add_resources(pomuran_setup PROGRAM "PomuranScrSetUp" FILE_NAME "PomuranScrSetUp.exe"
    DESCRIPTION "ぽむらんセーバーのインストール" EXECUTION_LEVEL asInvoker)
  # The installer carries the SHA-256 of every file it installs into the Windows folder
  # and of itself (installer/payload_digests.h), written into the linked program. It is
  # linked again, and so stamped again, whenever one of those files changes.
  find_program(POMU_PYTHON python3 REQUIRED)
  set(stamp_pairs "ぽむらんセーバー.scr=$<TARGET_FILE:pomuran_scr>" "ReadMe.txt=${CMAKE_SOURCE_DIR}/assets/ReadMe.txt")
  set(stamped_files ${CMAKE_SOURCE_DIR}/assets/ReadMe.txt)
  foreach(name Seikai.wav Shometu2.wav Shutugen.wav Haikei.bmp Haikei1.jpg)
    list(APPEND stamp_pairs "PomuranScrData\\${name}=${CMAKE_SOURCE_DIR}/assets/PomuranScrData/${name}")
    list(APPEND stamped_files ${CMAKE_SOURCE_DIR}/assets/PomuranScrData/${name})
  endforeach()
  add_dependencies(pomuran_setup pomuran_scr)
  set_target_properties(pomuran_setup PROPERTIES LINK_DEPENDS "$<TARGET_FILE:pomuran_scr>;${stamped_files}")
  add_custom_command(TARGET pomuran_setup POST_BUILD
    COMMAND ${POMU_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/stamp_installer_digests.py $<TARGET_FILE:pomuran_setup> ${stamp_pairs}
    COMMENT "Writing the payload digests into the installer"
    VERBATIM)
endif()

# Small Windows programs the end-to-end tests run under Wine (drivers, comparisons,
# the benchmark's reference program): one program per source file.
file(GLOB POMU_E2E_PROGRAMS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/programs/*.cpp)
foreach(program_source ${POMU_E2E_PROGRAMS})
  get_filename_component(program_name ${program_source} NAME_WE)
  add_executable(${program_name} ${program_source})
  target_link_libraries(${program_name} PRIVATE pomu_core)
  target_link_options(${program_name} PRIVATE -static -municode)
endforeach()

# The delivery folder and zip a user downloads.
include(${CMAKE_SOURCE_DIR}/cmake/delivery.cmake OPTIONAL)
