# Sourced by ./play and ./check: makes sure the Debian packages a command needs are installed.
# As root it installs what is missing with apt-get; otherwise it prints the exact apt-get
# line to run and stops.

ensure_packages() {
    local missing=()
    local p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "installing: ${missing[*]}" >&2
        DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
    else
        echo "Some packages are missing. Install them with:" >&2
        echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
}

# What every build needs.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config nlohmann-json3-dev
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libcurl4-openssl-dev
    librsvg2-bin fonts-comic-neue libfluidsynth-dev timgm6mb-soundfont)
# What the tests, benchmarks and fuzz targets need on top (the fuzz targets: clang with
# libFuzzer and its sanitizers; Xvfb for the windowed start; the launcher entry's and the
# metainfo's validators). Mono is optional: the two record tests that compare with its
# formatter skip without it.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev mono-mcs mono-runtime clang libclang-rt-14-dev
    xvfb desktop-file-utils appstream)
# What the web build needs (./play --web): Emscripten, the tools that unpack Debian's source
# packages of SDL and its companions, what the desktop build bakes the art with, and brotli for
# the precompressed copies the page is served from.
WEB_PACKAGES=(emscripten node-acorn dpkg-dev cmake ninja-build nlohmann-json3-dev librsvg2-bin fonts-comic-neue python3 brotli)
# What the web build's browser test needs on top: headless Chromium, driven over its
# DevTools protocol; Firefox ESR over WebDriver BiDi; WebKitGTK's MiniBrowser over WebDriver
# in a virtual X display.
WEB_TEST_PACKAGES=(chromium python3-websocket firefox-esr webkit2gtk-driver libwebkit2gtk-4.1-0 xvfb)
