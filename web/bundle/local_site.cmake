# The desktop's own copies of the pages behind the game's links, in the layout the links
# address (as finish_bundle.cmake lays them out in the browser bundle), with the printable
# cards and the icon. Opened as local files, where a folder address shows a listing, so
# the pages' relative folder links are pointed at the folders' index pages.
#   cmake -DWEB=<repo>/web -DGENERATED=<native tools' output> -DSITE=<folder> -P local_site.cmake

foreach(var WEB GENERATED SITE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "local_site.cmake: -D${var}=... is missing")
  endif()
endforeach()

function(copy_page from to)
  file(READ "${WEB}/pages/${from}" text)
  string(REGEX REPLACE "(href=\"[.][^\"]*/)\"" "\\1index.html\"" text "${text}")
  get_filename_component(folder "${SITE}/${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(WRITE "${SITE}/${to}" "${text}")
endfunction()

function(copy_file from to)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "local site: ${from} is missing")
  endif()
  get_filename_component(folder "${SITE}/${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${from}" "${SITE}/${to}" ONLY_IF_DIFFERENT)
endfunction()

copy_page(rules_en.html blogs/rules/tovenra-en/index.html)
copy_page(rules_ja.html blogs/rules/tovenra-ja/index.html)
copy_page(privacy.html pages/privacy-policy/index.html)
copy_page(open.html open/index.html)
copy_file("${WEB}/pages/pages.css" page/pages.css)
copy_file("${GENERATED}/icons/icon-192.png" icons/icon-192.png)
foreach(paper a4 letter)
  copy_file("${GENERATED}/cards/tovenra-cards-${paper}.pdf" cards/tovenra-cards-${paper}.pdf)
endforeach()
