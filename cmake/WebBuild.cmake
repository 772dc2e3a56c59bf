# The browser build of a program: its page, the assets packed beside it, and the browser's
# facilities the engine's web platform uses (the persistent file system for settings).
# FP_WEB_ASSETS and FP_WEB_FONT name what is packed: scripts/build-web.sh passes the shrunk copies
# it makes (optimised pictures, sounds for a tablet's speaker, the font's glyphs the game shows).
set(FP_WEB_ASSETS "${PROJECT_SOURCE_DIR}/assets" CACHE PATH "The asset folder packed for the browser")
set(FP_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The font packed for the browser, under the system font's path")
function(fp_configure_web_program target)
  # The page is web/index.html, which loads the program's .js (with its .wasm and .data).
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(font_path /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  target_link_options(${target} PRIVATE
    # The assets keep the path the program looks them up under.
    "SHELL:--preload-file ${FP_WEB_ASSETS}@/assets"
    # The editable sources of the pictures stay out of the download.
    "SHELL:--exclude-file ${FP_WEB_ASSETS}/art"
    "SHELL:--preload-file ${FP_WEB_FONT}@${font_path}"
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sMAX_WEBGL_VERSION=2
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','UTF8ToString']"
    # SDL's audio asks the runtime to resume its context on the first touch or key.
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/sdl_runtime_deps.js"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=fingerpaint_keep_sdl_runtime
    -sENVIRONMENT=web
    # Made for size: the paint engine's loops keep their speed (src/CMakeLists.txt).
    -Oz)
endfunction()
