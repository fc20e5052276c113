# Windows resources of the two programs: icon, version information, manifest and (for the
# screen saver) the name the display settings list it by. Each program gets its own .rc and
# manifest, made from the templates in platform/win32/resources/ with the project version.
#
#   pomu_add_resources(<target> PROGRAM <name> FILE_NAME <file> DESCRIPTION <text>
#                      EXECUTION_LEVEL asInvoker|requireAdministrator [SCREEN_SAVER_NAME <text>])

set(POMU_ICON_FILE ${CMAKE_SOURCE_DIR}/assets/icons/pomuran.ico)
set(POMU_COPYRIGHT_YEAR 2026)

function(pomu_add_resources target)
  cmake_parse_arguments(R "" "PROGRAM;FILE_NAME;DESCRIPTION;EXECUTION_LEVEL;SCREEN_SAVER_NAME" "" ${ARGN})
  set(templates ${CMAKE_SOURCE_DIR}/platform/win32/resources)
  set(out ${CMAKE_BINARY_DIR}/generated/resources)

  set(POMU_MANIFEST_PROGRAM "${R_PROGRAM}")
  set(POMU_MANIFEST_NAME "RurukaKobo.PomuranScr.${target}")
  set(POMU_EXECUTION_LEVEL "${R_EXECUTION_LEVEL}")
  set(POMU_VERSION_QUAD "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(POMU_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(POMU_MANIFEST_FILE ${out}/${target}.manifest)
  set(POMU_RC_PROGRAM "${R_PROGRAM}")
  set(POMU_RC_DESCRIPTION "${R_DESCRIPTION}")
  set(POMU_RC_FILE_NAME "${R_FILE_NAME}")
  get_filename_component(POMU_RC_INTERNAL_NAME "${R_FILE_NAME}" NAME_WE)
  set(POMU_RC_STRINGS "")
  if(R_SCREEN_SAVER_NAME)
    set(POMU_RC_STRINGS "STRINGTABLE\nBEGIN\n  1 \"${R_SCREEN_SAVER_NAME}\"\nEND")
  endif()

  configure_file(${templates}/program.manifest.in ${POMU_MANIFEST_FILE} @ONLY)
  configure_file(${templates}/program.rc.in ${out}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${out}/${target}.rc)
  # windres reports no dependencies: rebuild the resources when the icon or manifest change.
  set_source_files_properties(${out}/${target}.rc PROPERTIES OBJECT_DEPENDS "${POMU_ICON_FILE};${POMU_MANIFEST_FILE}")
endfunction()
