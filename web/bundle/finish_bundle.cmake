# Completes the browser bundle once the game is linked: the page and its scripts, the
# manifest and icons, the pages behind the game's links, the printable cards, and last the
# service worker with the lists of every file (those the game starts with, and the rest)
# and a version drawn from their contents.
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

# A SHA-256 digest given in hex, in base64 as a Content-Security-Policy hash source takes it.
function(hex_digest_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(result "")
  # 32 bytes: ten groups of three, then two bytes and a pad.
  foreach(at RANGE 0 54 6)
    string(SUBSTRING "${hex}" ${at} 6 group)
    math(EXPR bits "0x${group}")
    foreach(shift 18 12 6 0)
      math(EXPR index "(${bits} >> ${shift}) & 63")
      string(SUBSTRING "${alphabet}" ${index} 1 char)
      string(APPEND result "${char}")
    endforeach()
  endforeach()
  string(SUBSTRING "${hex}" 60 4 group)
  math(EXPR bits "0x${group} << 8")
  foreach(shift 18 12 6)
    math(EXPR index "(${bits} >> ${shift}) & 63")
    string(SUBSTRING "${alphabet}" ${index} 1 char)
    string(APPEND result "${char}")
  endforeach()
  set(${out} "${result}=" PARENT_SCOPE)
endfunction()

# Copies a page, giving it a Content-Security-Policy: scripts only from the bundle (and
# the page's inline scripts, by hash), no plugins, no other origins' content. `scripts`
# is what else the page's scripts need ('wasm-unsafe-eval' for the game).
function(copy_page from to policy scripts)
  file(READ "${from}" html)
  set(sources "${scripts}")
  set(rest "${html}")
  string(FIND "${rest}" "<script>" open)
  while(NOT open EQUAL -1)
    math(EXPR start "${open} + 8")
    string(SUBSTRING "${rest}" ${start} -1 rest)
    string(FIND "${rest}" "</script>" close)
    string(SUBSTRING "${rest}" 0 ${close} inline)
    string(SHA256 hex "${inline}")
    hex_digest_base64("${hex}" digest)
    string(APPEND sources " 'sha256-${digest}'")
    string(SUBSTRING "${rest}" ${close} -1 rest)
    string(FIND "${rest}" "<script>" open)
  endwhile()
  string(STRIP "${sources}" sources)
  if(sources STREQUAL "")
    set(sources "'none'")
  endif()
  string(REPLACE "@SCRIPTS@" "${sources}" policy "${policy}")
  string(REPLACE "<meta charset=\"utf-8\">"
                 "<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"${policy}\">"
                 html "${html}")
  if(NOT html MATCHES "Content-Security-Policy")
    message(FATAL_ERROR "bundle: ${from} has no <meta charset=\"utf-8\"> to put its policy after")
  endif()
  get_filename_component(folder "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${to}" "${html}")
endfunction()

set(game_policy "default-src 'self'; script-src @SCRIPTS@; style-src 'self'; img-src 'self' data: blob:; \
connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'")
set(page_policy "default-src 'none'; script-src @SCRIPTS@; style-src 'self'; img-src 'self'; connect-src 'self'; \
object-src 'none'; base-uri 'none'; form-action 'none'")
# A first visit runs the game's loader from the page's own download of it
# (web/page/game_download.js), as an inline script: its hash lets that one text run.
file(SHA256 "${DIST}/tovenra.js" loader_hex)
hex_digest_base64("${loader_hex}" loader_digest)
copy_page("${WEB}/index.html" "${DIST}/index.html" "${game_policy}" "'self' 'wasm-unsafe-eval' 'sha256-${loader_digest}'")
copy_to("${WEB}/manifest.webmanifest" "${DIST}/manifest.webmanifest")
file(GLOB page_files "${WEB}/page/*.js" "${WEB}/page/*.css" "${WEB}/pages/*.css")
foreach(file IN LISTS page_files)
  get_filename_component(name "${file}" NAME)
  copy_to("${file}" "${DIST}/page/${name}")
endforeach()

# The addresses the game's links open, each a folder with its index page, as every static
# host serves them.
copy_page("${WEB}/pages/rules_en.html" "${DIST}/blogs/rules/tovenra-en/index.html" "${page_policy}" "")
copy_page("${WEB}/pages/rules_ja.html" "${DIST}/blogs/rules/tovenra-ja/index.html" "${page_policy}" "")
copy_page("${WEB}/pages/privacy.html" "${DIST}/pages/privacy-policy/index.html" "${page_policy}" "")
copy_page("${WEB}/pages/open.html" "${DIST}/open/index.html" "${page_policy}" "")

foreach(paper a4 letter)
  copy_to("${GENERATED}/cards/tovenra-cards-${paper}.pdf" "${DIST}/cards/tovenra-cards-${paper}.pdf")
endforeach()
foreach(side 180 192 512)
  copy_to("${GENERATED}/icons/icon-${side}.png" "${DIST}/icons/icon-${side}.png")
endforeach()

# Every file but the worker itself, as the page asks for it: a folder's index by the folder.
file(GLOB_RECURSE bundle_files RELATIVE "${DIST}" "${DIST}/*")
list(REMOVE_ITEM bundle_files "sw.js")
# The development scenes' package is fetched only by an address that names a scene: a
# player's offline copy does without it.
list(REMOVE_ITEM bundle_files "tovenra-dev.js" "tovenra-dev.data")
list(SORT bundle_files)
# The worker's own code is part of the version: a new one must not reuse an old cache.
file(SHA256 "${WEB}/service_worker.js.in" digests)
string(APPEND digests "\n")
# What the game needs to start, offline too: the worker keeps these before it takes a page
# over, and the rest of the version (the linked pages, the printable cards, the icons for
# installing) once the game has drawn its first frame.
set(start_pattern "^(index\\.html|manifest\\.webmanifest|icons/icon-192\\.png|page/[^/]*\\.js|page/page\\.css|tovenra\\.(js|wasm|data))$")
set(start_urls "")
set(rest_urls "")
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
  # Each file with its digest: the worker keeps only files that match this build.
  if(file MATCHES "${start_pattern}")
    list(APPEND start_urls "[\"${url}\", \"${digest}\"]")
  else()
    list(APPEND rest_urls "[\"${url}\", \"${digest}\"]")
  endif()
endforeach()
string(SHA256 BUNDLE_VERSION "${digests}")
string(SUBSTRING "${BUNDLE_VERSION}" 0 16 BUNDLE_VERSION)
list(JOIN start_urls ",\n  " BUNDLE_START_FILES)
set(BUNDLE_START_FILES "[\n  ${BUNDLE_START_FILES},\n]")
list(JOIN rest_urls ",\n  " BUNDLE_REST_FILES)
set(BUNDLE_REST_FILES "[\n  ${BUNDLE_REST_FILES},\n]")
configure_file("${WEB}/service_worker.js.in" "${DIST}/sw.js" @ONLY)
list(LENGTH bundle_files count)
message(STATUS "bundle: ${count} files, version ${BUNDLE_VERSION}")
