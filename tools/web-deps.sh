#!/usr/bin/env bash
# Builds the libraries the web build links (SDL2, SDL2_image, FreeType, SDL2_ttf)
# from Debian's own source packages with Emscripten, once: the result is kept in
# build/web-deps/prefix and a second run does nothing. Emscripten's ports download code at
# build time, which this project never does. With "single", the libraries are built without
# threads, into build/web-deps/prefix-single, for the build that browsers without shared
# memory run. Usage: tools/web-deps.sh [JOBS] [single]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-4}"
root="$PWD/build/web-deps"
variant="${2:-threads}"
prefix="$root/prefix"
[ "$variant" = single ] && prefix="$root/prefix-single"
[ -f "$prefix/.complete" ] && exit 0
# Emscripten's tools need Debian's acorn, which a node from elsewhere does not search for.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# apt-get source needs the source lists, which a Debian image does not enable by default.
ensure_source_lists() {
    if apt-get source --simulate libsdl2 >/dev/null 2>&1; then return 0; fi
    if [ "$(id -u)" -ne 0 ]; then
        echo "The Debian source lists are not enabled. As root, add a deb-src line for bookworm and run apt-get update." >&2
        exit 1
    fi
    cat >/etc/apt/sources.list.d/plimble-src.sources <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
    DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
}

# Unpacks a source package into $root/src once and prints its folder.
fetch() {
    local package="$1" folder
    mkdir -p "$root/src"
    folder="$(find "$root/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)"
    if [ -z "$folder" ]; then
        (cd "$root/src" && apt-get source -q "$package" >&2)
        folder="$(find "$root/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)"
    fi
    echo "$folder"
}

# Every object of a threaded wasm program must be built for shared memory, and none of a
# program without threads may be. The optimisation level is the Release type's alone: these
# flags reach every configure check too, and with an optimisation level each check's link
# runs the optimiser over the whole program.
flags="-pthread"
threads=ON
if [ "$variant" = single ]; then
    flags=""
    threads=OFF
fi

build() {
    local source="$1" name="$2"
    shift 2
    emcmake cmake -S "$source" -B "$root/build/$variant/$name" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >&2
    cmake --build "$root/build/$variant/$name" -j "$jobs" >&2
    cmake --install "$root/build/$variant/$name" >&2
}

ensure_source_lists
sdl="$(fetch libsdl2)"
image="$(fetch libsdl2-image)"
freetype="$(fetch freetype)"
ttf="$(fetch libsdl2-ttf)"

build "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=$threads -DSDL_THREADS=$threads
# PNG and JPEG through the stb_image the package carries; PNG saving through its miniz.
build "$image" sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
build "$freetype" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build "$ttf" sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# nlohmann/json is header-only: Debian's copy, with its CMake package, goes beside the
# libraries, since the host's include folder must not be searched by a wasm build.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
touch "$prefix/.complete"
