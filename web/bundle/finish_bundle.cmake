# Completes the browser bundle once the game is linked: the page and its scripts, the
# manifest and icons, the pages behind the game's links, the printable cards, and last the
# service worker with the list of every file and a version drawn from their contents.
#   cmake -DWEB=<repo>/web -DGENERATED=<native tools' output> -DDIST=<bundle> -P finish_bundle.cmake

foreach(var WEB GENERATED DIST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "finish_bundle.cmake: -D${var}=... is missing")
  endif()
endforeach()

function(copy_to from to)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "bundle: ${from} is missing; scripts/build-web.sh builds it natively first")
  endif()
  get_filename_component(folder "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${from}" "${to}" ONLY_IF_DIFFERENT)
endfunction()

copy_to("${WEB}/index.html" "${DIST}/index.html")
copy_to("${WEB}/manifest.webmanifest" "${DIST}/manifest.webmanifest")
file(GLOB page_files "${WEB}/page/*.js" "${WEB}/page/*.css" "${WEB}/pages/*.css")
foreach(file IN LISTS page_files)
  get_filename_component(name "${file}" NAME)
  copy_to("${file}" "${DIST}/page/${name}")
endforeach()

# The addresses the game's links open, each a folder with its index page, as every static
# host serves them.
copy_to("${WEB}/pages/rules_en.html" "${DIST}/blogs/rules/tovenra-en/index.html")
copy_to("${WEB}/pages/rules_ja.html" "${DIST}/blogs/rules/tovenra-ja/index.html")
copy_to("${WEB}/pages/privacy.html" "${DIST}/pages/privacy-policy/index.html")
copy_to("${WEB}/pages/open.html" "${DIST}/open/index.html")

foreach(paper a4 letter)
  copy_to("${GENERATED}/cards/tovenra-cards-${paper}.pdf" "${DIST}/cards/tovenra-cards-${paper}.pdf")
endforeach()
foreach(side 180 192 512)
  copy_to("${GENERATED}/icons/icon-${side}.png" "${DIST}/icons/icon-${side}.png")
endforeach()

# Every file but the worker itself, as the page asks for it: a folder's index by the folder.
file(GLOB_RECURSE bundle_files RELATIVE "${DIST}" "${DIST}/*")
list(REMOVE_ITEM bundle_files "sw.js")
list(SORT bundle_files)
# The worker's own code is part of the version: a new one must not reuse an old cache.
file(SHA256 "${WEB}/service_worker.js.in" digests)
string(APPEND digests "\n")
set(urls "")
foreach(file IN LISTS bundle_files)
  file(SHA256 "${DIST}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
  if(file STREQUAL "index.html")
    set(url "./")
  elseif(file MATCHES "^(.*/)index\\.html$")
    set(url "${CMAKE_MATCH_1}")
  else()
    set(url "${file}")
  endif()
  list(APPEND urls "\"${url}\"")
endforeach()
string(SHA256 BUNDLE_VERSION "${digests}")
string(SUBSTRING "${BUNDLE_VERSION}" 0 16 BUNDLE_VERSION)
list(JOIN urls ",\n  " BUNDLE_FILES)
set(BUNDLE_FILES "[\n  ${BUNDLE_FILES},\n]")
configure_file("${WEB}/service_worker.js.in" "${DIST}/sw.js" @ONLY)
list(LENGTH bundle_files count)
message(STATUS "bundle: ${count} files, version ${BUNDLE_VERSION}")
