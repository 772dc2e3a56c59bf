# Shared compile settings: warnings are errors everywhere, sanitizers on request.
add_library(fp_options INTERFACE)
target_compile_options(fp_options INTERFACE -Wall -Wextra -Wpedantic -Werror)
# The painting rules fix every byte of their float blends: no fused multiply-add may change them.
target_compile_options(fp_options INTERFACE -ffp-contract=off)
# g++ 12 reports false -Wrestrict overlaps inside libstdc++'s own string concatenation when
# optimising (GCC bug 105329); the warning stays on for every other compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(fp_options INTERFACE -Wno-restrict)
endif()
# The browser build's library offers coroutines under their experimental names (see
# engine/core/coroutine_support.hpp); its compiler warns that they are deprecated.
if(EMSCRIPTEN)
  target_compile_options(fp_options INTERFACE -Wno-deprecated-experimental-coroutine
                         "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/libcxx_compat.hpp")
  # The engine reports bad files and failed calls with exceptions that it catches and logs; a
  # browser build that cannot catch them stops the game at the first one. Emscripten's JavaScript
  # catching costs about a tenth more work in a painting frame and 90 KB of gzip; WebAssembly's
  # own exceptions ("wasm") fault at start with Debian's emscripten 3.1.6, and "off" catches none.
  set(FP_WEB_EXCEPTIONS "js" CACHE STRING "How the browser build catches exceptions: js, wasm or off")
  if(FP_WEB_EXCEPTIONS STREQUAL "js")
    target_compile_options(fp_options INTERFACE "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")
    target_link_options(fp_options INTERFACE "SHELL:-s DISABLE_EXCEPTION_CATCHING=0")
  elseif(FP_WEB_EXCEPTIONS STREQUAL "wasm")
    target_compile_options(fp_options INTERFACE -fwasm-exceptions)
    target_link_options(fp_options INTERFACE -fwasm-exceptions)
  endif()
endif()
if(FP_PORTABLE_KERNELS)
  target_compile_definitions(fp_options INTERFACE FP_PORTABLE_KERNELS)
endif()
if(FP_SANITIZE)
  target_compile_options(fp_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(fp_options INTERFACE -fsanitize=address,undefined)
endif()
if(FP_FUZZ)
  # Every library is instrumented for libFuzzer's coverage; the fuzz targets link libFuzzer itself.
  target_compile_options(fp_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                              -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(fp_options INTERFACE -fsanitize=address,undefined)
endif()

# fp_add_library(NAME DIR [DEPS...]): a static library of every .cpp below DIR.
function(fp_add_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC fp_options ${ARGN})
endfunction()
