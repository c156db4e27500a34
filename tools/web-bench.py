#!/usr/bin/python3
"""The web build's figures in headless Chromium, served from this machine:

- the download: the page, script, wasm and packed data, in MB;
- the first drawn frame: milliseconds from the start of the page's loading to the game's
  first frame on the canvas (the page's "plimble-first-frame" mark), over fresh loads;
- the frame rate: frames the browser showed a second, and the longest gap between two,
  in each scene given, reached through the page's ?scene= option.

    tools/web-bench.py BUILD_FOLDER [--loads N] [--seconds S] [SCENE ...]

Headless Chromium draws with its software GPU, on a machine other work shares: the figures
are an upper bound of what a browser with a GPU does."""

import argparse
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ beside the tools
from web_browser import ServedGame  # noqa: E402

DOWNLOAD = ["index.html", "plimble.js", "plimble.worker.js", "plimble.wasm", "plimble.data"]
# Counts the frames the browser shows, from the page's side, once the game has drawn.
COUNT_FRAMES = """
new Promise(done => {
  const gaps = []; let last = 0; const end = performance.now() + %d;
  function frame(now) {
    if (last) gaps.push(now - last);
    last = now;
    if (now < end) requestAnimationFrame(frame); else done(gaps);
  }
  requestAnimationFrame(frame);
})
"""


def first_frame_ms(game, page):
    start = len(page.console)
    page.call("Page.navigate", url=game.url())
    if page.wait_for_line("[engine] scene 0 MainScene active", 60, start) is None:
        return None
    end = time.monotonic() + 10
    while time.monotonic() < end:
        mark = page.evaluate("(performance.getEntriesByName('plimble-first-frame')[0] || {}).startTime")
        if mark is not None:
            return mark
        time.sleep(0.05)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("scenes", nargs="*", default=["RhymesTwinkle", "PuzzlesFarmerDell"])
    args = parser.parse_args()

    sizes = {name: os.path.getsize(os.path.join(args.build, name)) for name in DOWNLOAD}
    print(f"download: {sum(sizes.values()) / 1e6:.1f} MB ("
          + ", ".join(f"{name} {size / 1e6:.1f}" for name, size in sizes.items()) + ")")

    game = ServedGame(args.build)
    try:
        page = game.page
        times = [first_frame_ms(game, page) for _ in range(args.loads)]
        measured = [t for t in times if t is not None]
        if measured:
            print(f"first drawn frame: median {statistics.median(measured):.0f} ms, "
                  f"range {min(measured):.0f} to {max(measured):.0f} ms over {len(measured)} loads")
        if len(measured) < len(times):
            print(f"first drawn frame: {len(times) - len(measured)} loads never drew")
        for scene in args.scenes:
            start = len(page.console)
            page.call("Page.navigate", url=game.url(f"?scene={scene}"))
            if page.wait_for_line(f" {scene} active", 60, start) is None:
                print(f"{scene}: never became active")
                continue
            time.sleep(1)  # past the scene's set-up frames
            gaps = page.evaluate(COUNT_FRAMES % int(args.seconds * 1000), args.seconds + 10)
            gaps.sort()
            rate = len(gaps) / (sum(gaps) / 1000)
            p99 = gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))]
            print(f"{scene}: {rate:.1f} frames a second over {args.seconds:g} s; gap p99 {p99:.1f} ms, "
                  f"longest {gaps[-1]:.1f} ms")
    finally:
        game.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
