# nlohmann-json, GLM and stb (image decoding and PNG writing) are header-only Debian
# packages under /usr/include. The browser toolchain must not see the rest of /usr/include
# (glibc headers), so both builds reach them through a folder that holds nothing but links
# to these.
set(TOVENRA_DEPS_INCLUDE "${CMAKE_BINARY_DIR}/deps/include")
file(MAKE_DIRECTORY "${TOVENRA_DEPS_INCLUDE}")
foreach(dep nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${dep}")
    message(FATAL_ERROR "/usr/include/${dep} is missing: run scripts/setup.sh to install the build dependencies")
  endif()
  file(CREATE_LINK "/usr/include/${dep}" "${TOVENRA_DEPS_INCLUDE}/${dep}" SYMBOLIC)
endforeach()
add_library(tovenra_deps INTERFACE)
target_include_directories(tovenra_deps SYSTEM INTERFACE "${TOVENRA_DEPS_INCLUDE}")
target_compile_definitions(tovenra_deps INTERFACE GLM_FORCE_SILENT_WARNINGS)
