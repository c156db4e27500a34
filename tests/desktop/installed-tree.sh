#!/usr/bin/env bash
# The installed game: `cmake --install` with DESTDIR puts every file where a desktop looks for
# it, the game holds no path of the build or the source tree, and moved elsewhere (the build
# out of its reach) and started from another folder, it finds its assets, art and font.
# usage: installed-tree.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
id=com.plimble.rhymes
scratch=$(mktemp -d "${TMPDIR:-/tmp}/plimble-installed-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "installed tree: $*" >&2; exit 1; }

DESTDIR="$scratch/stage" cmake --install "$build" --prefix /usr >/dev/null
root=$scratch/stage/usr
for file in bin/plimble share/plimble/assets/settings.json share/plimble/assets/scenes/MainScene.json \
    share/plimble/art/star.png share/plimble/fonts/ComicNeue-Bold.otf share/plimble/icon.png \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/doc/plimble/LICENSE; do
    [ -s "$root/$file" ] || fail "no $file"
done
for size in 16 24 32 48 64 128 256 512; do
    [ -s "$root/share/icons/hicolor/${size}x${size}/apps/$id.png" ] || fail "no ${size} px icon"
done
[ ! -e "$root/bin/plimble-folders.txt" ] || fail "the build's folder file was installed"
# The folders the game reads its files from; a sanitizer build names its source files for its
# reports (the headers among them through the build's include roots), which is no folder the
# game reads.
if grep -q -F "$source/assets" "$root/bin/plimble" || grep -q -F "$build/baked" "$root/bin/plimble"; then
    fail "bin/plimble names a folder of the build or the source tree"
fi

mv "$root" "$scratch/moved"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$scratch/moved/bin/plimble" --version | grep -q -E '^plimble [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"
"$scratch/moved/bin/plimble" --check-assets >/dev/null || fail "the asset check failed"
"$scratch/moved/bin/plimble" --headless --offline --seconds 2 --data-dir "$scratch/data" \
    --log "$scratch/run.log" --screenshot "1.5:$scratch/shot.png" 2>"$scratch/err.txt" ||
    fail "the run failed: $(cat "$scratch/err.txt")"
grep -q ' \[engine\] scene 0 MainScene active$' "$scratch/run.log" || fail "the home screen did not load"
[ -s "$scratch/shot.png" ] || fail "no screenshot"
# Moved away from its files, it says where it looked.
mv "$scratch/moved/share" "$scratch/share-away"
if "$scratch/moved/bin/plimble" --headless --seconds 1 2>"$scratch/err.txt"; then fail "ran without its files"; fi
grep -q "cannot find the game's files" "$scratch/err.txt" || fail "unclear: $(cat "$scratch/err.txt")"
echo "installed tree: fine"
