#!/usr/bin/env bash
# Builds what the game links on Android, for each ABI, with the NDK: SDL2 as libSDL2.so (the
# library SDL's activity loads before libmain.so), SDL2_image, SDL2_ttf and SDL2_mixer as static
# libraries linked into libmain.so, and nlohmann-json's CMake package. The versions are those of
# Debian 12, which the desktop build uses.
#
#   ANDROID_NDK=/path/to/ndk android/build-deps.sh [ABI ...]   (default: arm64-v8a armeabi-v7a)
#
# Results, all below build/android-deps (never committed):
#   <abi>/           the install prefix the "android" preset and the Gradle build search
#   jniLibs/<abi>/   libSDL2.so, packaged into the APK by android/app/build.gradle
#   SDL/             SDL's sources; its android-project/app/src/main/java holds SDL's Java classes
set -euo pipefail
: "${ANDROID_NDK:?set ANDROID_NDK to the folder of the Android NDK (r26 or later)}"
repo="$(cd "$(dirname "$0")/.." && pwd)"
deps="$repo/build/android-deps"
abis=("$@")
((${#abis[@]})) || abis=(arm64-v8a armeabi-v7a)
jobs=${JOBS:-$(nproc)}
mkdir -p "$deps"

fetch() {  # folder repository tag
  [ -d "$deps/$1" ] && return
  git clone --depth 1 --branch "$3" --recurse-submodules --shallow-submodules "$2" "$deps/$1"
}
fetch SDL https://github.com/libsdl-org/SDL.git release-2.26.5
fetch SDL_image https://github.com/libsdl-org/SDL_image.git release-2.6.3
fetch SDL_ttf https://github.com/libsdl-org/SDL_ttf.git release-2.20.2
fetch SDL_mixer https://github.com/libsdl-org/SDL_mixer.git release-2.6.3
fetch json https://github.com/nlohmann/json.git v3.11.2

for abi in "${abis[@]}"; do
  prefix="$deps/$abi"
  common=(-DCMAKE_TOOLCHAIN_FILE="$ANDROID_NDK/build/cmake/android.toolchain.cmake"
          -DANDROID_ABI="$abi" -DANDROID_PLATFORM=android-24 -DANDROID_STL=c++_shared
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_POSITION_INDEPENDENT_CODE=ON
          -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
          -DCMAKE_PREFIX_PATH="$prefix")
  build() {  # folder, then its options
    local name="$1"
    shift
    cmake -S "$deps/$name" -B "$deps/build/$abi/$name" "${common[@]}" "$@"
    cmake --build "$deps/build/$abi/$name" -j "$jobs"
    cmake --install "$deps/build/$abi/$name"
  }
  build SDL -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
  # PNG through stb_image, the only format the game reads.
  build SDL_image -DBUILD_SHARED_LIBS=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
  build SDL_ttf -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=ON \
    -DSDL2TTF_HARFBUZZ=OFF
  # Ogg Vorbis through stb_vorbis, the only format the game plays.
  build SDL_mixer -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=ON \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF
  build json -DJSON_BuildTests=OFF -DJSON_Install=ON
  mkdir -p "$deps/jniLibs/$abi"
  cp "$prefix/lib/libSDL2.so" "$deps/jniLibs/$abi/"
done
echo "Android libraries in $deps for: ${abis[*]}"
