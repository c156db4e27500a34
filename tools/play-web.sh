#!/usr/bin/env bash
# ./play --web [--port N]: installs what is missing, builds SDL and its companions from
# Debian's sources once (build/web-deps), builds the game for the browser (build/web) and
# serves it on http://127.0.0.1:PORT/ (8080 unless --port says otherwise) until stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
while [ $# -gt 0 ]; do
    case "$1" in
        --port)
            [ $# -ge 2 ] || { echo "play: --port needs a number" >&2; exit 2; }
            port="$2"
            shift 2
            ;;
        --port=*) port="${1#--port=}"; shift ;;
        --help | -h)
            echo "usage: ./play --web [--port N]: build the game for the browser (build/web) and serve it"
            echo "       on http://127.0.0.1:N/ (8080 unless --port says otherwise) until stopped"
            exit 0
            ;;
        *) echo "play: --web takes only --port N (got $1)" >&2; exit 2 ;;
    esac
done
case "$port" in
    '' | *[!0-9]*) echo "play: --port needs a number from 1 to 65535 (got '$port')" >&2; exit 2 ;;
esac
if [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
    echo "play: --port needs a number from 1 to 65535 (got $port)" >&2
    exit 2
fi
source tools/packages.sh
ensure_packages "${WEB_PACKAGES[@]}"
tools/web-deps.sh "${PLIMBLE_WEB_JOBS:-4}"
tools/web-deps.sh "${PLIMBLE_WEB_JOBS:-4}" single
if [ ! -f build/web/build.ninja ]; then
    cmake --preset web >&2
fi
cmake --build --preset web -j "${PLIMBLE_WEB_JOBS:-4}" >&2
exec python3 build/web/serve.py --port "$port" build/web
