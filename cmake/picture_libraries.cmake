# The libraries behind WebP, HEIC and AVIF pictures and colour management, for the
# interface library every core links (pomu_deps): Debian's packages natively (pkg-config),
# and for MinGW-w64 and WebAssembly the static builds that scripts/build-picture-deps.sh
# makes from Debian's source packages into build/deps/<library>-<target>.
function(pomu_link_picture_libraries deps)
  if(NOT WIN32 AND NOT EMSCRIPTEN)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(POMU_PICTURE_LIBS REQUIRED IMPORTED_TARGET GLOBAL libheif libavif libwebp lcms2)
    target_link_libraries(${deps} INTERFACE PkgConfig::POMU_PICTURE_LIBS)
    return()
  endif()
  set(POMU_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps CACHE PATH "the static libraries scripts/setup.sh builds")
  if(EMSCRIPTEN)
    set(target wasm)
  else()
    set(target ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  # Each library before the ones it uses, for the linker's single pass.
  set(archives heif/libheif.a de265/libde265.a avif/libavif.a dav1d/libdav1d.a webp/libwebpdecoder.a
    lcms2/liblcms2.a)
  set(includes "")
  set(files "")
  foreach(archive ${archives})
    get_filename_component(name ${archive} DIRECTORY)
    get_filename_component(file ${archive} NAME)
    set(prefix ${POMU_DEPS_DIR}/${name}-${target})
    if(NOT EXISTS ${prefix}/lib/${file})
      message(FATAL_ERROR "${prefix}/lib/${file} is missing: scripts/build-picture-deps.sh ${target} builds it")
    endif()
    list(APPEND includes ${prefix}/include)
    list(APPEND files ${prefix}/lib/${file})
  endforeach()
  target_include_directories(${deps} INTERFACE ${includes})
  # The static libraries' headers must not ask for DLL imports.
  target_compile_definitions(${deps} INTERFACE LIBHEIF_STATIC_BUILD LIBDE265_STATIC_BUILD)
  # lcms2.h uses `register`, which C++17 no longer has, unless told not to.
  target_compile_definitions(${deps} INTERFACE CMS_NO_REGISTER_KEYWORD=1)
  target_link_libraries(${deps} INTERFACE ${files})
endfunction()

# The licence texts of those libraries as "<file>|<name in the delivery or site>" pairs,
# from the unpacked Debian source packages the static builds were made from (the native
# build's libraries are Debian's own, whose texts are in /usr/share/doc). libheif and
# libde265 are LGPL-3 (their COPYING files carry its text and the GPL-3 it builds on);
# libwebp, libavif and dav1d are BSD licences and Little CMS is MIT.
function(pomu_picture_licenses out_var)
  set(POMU_DEPS_DIR ${CMAKE_SOURCE_DIR}/build/deps CACHE PATH "the static libraries scripts/setup.sh builds")
  set(pairs "")
  foreach(entry "libheif-[0-9]*/COPYING|libheif.txt" "libde265-[0-9]*/COPYING|libde265.txt"
      "libwebp-[0-9]*/COPYING|libwebp.txt" "libwebp-[0-9]*/PATENTS|libwebp-PATENTS.txt"
      "libavif-[0-9]*/LICENSE|libavif.txt" "dav1d-[0-9]*/COPYING|dav1d.txt" "lcms2-[0-9]*/COPYING|lcms2.txt")
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 pattern)
    list(GET parts 1 name)
    file(GLOB found ${POMU_DEPS_DIR}/src/${pattern})
    if(NOT found)
      message(FATAL_ERROR "${POMU_DEPS_DIR}/src/${pattern} is missing: scripts/build-picture-deps.sh unpacks it")
    endif()
    list(GET found 0 file)
    list(APPEND pairs "${file}|${name}")
  endforeach()
  set(${out_var} ${pairs} PARENT_SCOPE)
endfunction()
