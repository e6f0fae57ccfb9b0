# The asset tree a build reads: TOVENRA_ASSET_DIR, under the build folder. The source tree's
# assets/ holds only what is committed; each of its files is linked into the build's tree
# (so an edited scene shows without a build), and the build-time generators write beside
# those links: atlases/ (tools/atlas), fonts/ (tools/font), the .wav clips of Audio/
# (tools/synth). Two build trees thus never write the same file. A sound of your own is an
# .ogg dropped into the source's assets/Audio/SE or BGM; it is linked in like the rest.
#
# TOVENRA_WEB_GENERATED_DIR holds what the native tools make for the browser bundle only (the
# Ogg clips, the printable cards, the home-screen icons). The browser build is configured
# with TOVENRA_NATIVE_BUILD_DIR, the native build whose two folders it packs.

set(TOVENRA_SOURCE_ASSET_DIR "${PROJECT_SOURCE_DIR}/assets")

if(EMSCRIPTEN)
  set(TOVENRA_NATIVE_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/headless" CACHE PATH
      "The native build whose generated assets the browser bundle packs")
  set(TOVENRA_ASSET_DIR "${TOVENRA_NATIVE_BUILD_DIR}/assets")
  set(TOVENRA_WEB_GENERATED_DIR "${TOVENRA_NATIVE_BUILD_DIR}/web-generated")
  return()
endif()

set(TOVENRA_ASSET_DIR "${CMAKE_BINARY_DIR}/assets")
set(TOVENRA_WEB_GENERATED_DIR "${CMAKE_BINARY_DIR}/web-generated")

# What the generators own is never linked from the source: an older checkout may still hold
# such files in assets/, and they would shadow what this build makes.
set(generated_pattern "^(atlases/|fonts/|Audio/[^/]+/[^/]+\\.wav(\\.part.*)?$)")

file(GLOB_RECURSE source_assets RELATIVE "${TOVENRA_SOURCE_ASSET_DIR}" CONFIGURE_DEPENDS
     "${TOVENRA_SOURCE_ASSET_DIR}/*")
list(FILTER source_assets EXCLUDE REGEX "${generated_pattern}")

# Links left from files since removed or renamed in the source go, or the game would still
# find them.
file(GLOB_RECURSE linked_assets RELATIVE "${TOVENRA_ASSET_DIR}" LIST_DIRECTORIES false "${TOVENRA_ASSET_DIR}/*")
foreach(relative IN LISTS linked_assets)
  if(IS_SYMLINK "${TOVENRA_ASSET_DIR}/${relative}" AND NOT relative IN_LIST source_assets)
    file(REMOVE "${TOVENRA_ASSET_DIR}/${relative}")
  endif()
endforeach()

foreach(relative IN LISTS source_assets)
  set(link "${TOVENRA_ASSET_DIR}/${relative}")
  set(target "${TOVENRA_SOURCE_ASSET_DIR}/${relative}")
  if(IS_SYMLINK "${link}")
    file(READ_SYMLINK "${link}" current)
    if(current STREQUAL target)
      continue()
    endif()
  endif()
  get_filename_component(folder "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(REMOVE "${link}")
  file(CREATE_LINK "${target}" "${link}" SYMBOLIC)
endforeach()
