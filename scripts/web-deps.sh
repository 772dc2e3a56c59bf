#!/usr/bin/env bash
# Builds SDL2, SDL2_image, SDL2_mixer, FreeType and SDL2_ttf for WebAssembly from Debian's source
# packages, into a cache outside the clone keyed by their versions, and prints the install prefix.
#
# Emscripten's own SDL ports download from the network at link time; these are the same libraries
# from the distribution's sources instead, so a machine with only Debian's mirrors can build the
# browser game. The system's apt lists are left untouched: the sources are fetched with a private
# sources list and private state folders; its entries are the machine's own Debian archives (the
# same mirror, suites and keys as apt's sources, see apt-source-lines.py), so a local mirror or a
# proxy serves them as it serves the rest of apt.
#
# Builds of several clones may run at once: one takes a lock on the cache while it builds, the
# others wait for it and then find the libraries there. Each build works in a private folder and
# moves the finished libraries into place in one step, so a cache folder is whole or absent.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

cache_root="${FINGERPAINT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fingerpaint}"
jobs="${WEB_JOBS:-$(nproc)}"
# The versions bookworm ships; the cache key changes when they do.
packages=(libsdl2 libsdl2-image libsdl2-mixer freetype libsdl2-ttf)
# "small": built for size, without the joystick, haptic and sensor parts, FreeType with TrueType alone.
key="sdl2-2.26.5_image-2.6.3_mixer-2.6.2_freetype-2.12.1_ttf-2.20.1_emcc-$(emcc -dumpversion)_small"
prefix="$cache_root/web/$key/prefix"
# Debian ships emscripten with its system libraries prebuilt (a frozen cache): nothing to build.

if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root/web"
exec 9>"$cache_root/web/.lock"
if ! flock -n 9; then
  echo "web-deps: another build is making the SDL libraries; waiting for it" >&2
  flock 9
fi
if [[ -f "$prefix/.complete" ]]; then  # made while this one waited
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache_root/web/.work-XXXXXX")
trap 'rm -rf "$work"' EXIT
# The libraries are installed here and moved to $prefix when all are built (their CMake package
# files find everything relative to themselves).
staged="$work/prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" \
  "$work/src" "$staged"

python3 "$here/apt-source-lines.py" >"$work/apt/sources.list.d/debian-src.sources"
apt_private=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
             -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
             -o "Debug::NoLocking=1")
apt-get "${apt_private[@]}" update >&2
(cd "$work/src" && apt-get "${apt_private[@]}" source --download-only "${packages[@]}" >&2)

unpack() {  # unpack <package-name-prefix> -> prints the source folder
  local orig
  orig=$(ls "$work/src"/"$1"_*.orig.tar.* | head -n 1)
  local dest="$work/src/$1"
  mkdir -p "$dest"
  tar -xf "$orig" -C "$dest" --strip-components=1
  echo "$dest"
}

cmake_build() {  # cmake_build <source> <name> [cmake options...]
  local src="$1" name="$2"
  shift 2
  # Built for size: the game's own paint loops are where the speed is needed, not in these.
  emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=MinSizeRel \
    "-DCMAKE_C_FLAGS_MINSIZEREL=-Oz -DNDEBUG" "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$staged" -DCMAKE_PREFIX_PATH="$staged" \
    -DCMAKE_FIND_ROOT_PATH="$staged" -DBUILD_SHARED_LIBS=OFF "$@" >&2
  cmake --build "$work/build-$name" -j "$jobs" >&2
  cmake --install "$work/build-$name" >&2
}

sdl=$(unpack libsdl2)
# A page's game takes touches, the mouse and keys: no joysticks (their table of known pads alone is
# 100 KB), rumble, motion sensors or battery readings.
cmake_build "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
  -DSDL_THREADS=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
  -DSDL_POWER=OFF

freetype=$(unpack freetype)
# The game's one font is TrueType: the other font formats' drivers and the auto-hinter stay out.
cat >"$freetype/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
cmake_build "$freetype" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

image=$(unpack libsdl2-image)
cmake_build "$image" image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_DEPS_SHARED=OFF

mixer=$(unpack libsdl2-mixer)
cmake_build "$mixer" mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF

# With the stb backend the library decodes PNG itself, but its package file still asks for libpng.
sed -i 's/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
  "$staged/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"

ttf=$(unpack libsdl2-ttf)
cmake_build "$ttf" ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF

touch "$staged/.complete"
mkdir -p "$(dirname "$prefix")"
rm -rf "$prefix"
mv "$staged" "$prefix"
echo "$prefix"
