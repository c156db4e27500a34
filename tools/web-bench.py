#!/usr/bin/python3
"""The web build's figures in headless Chromium, served from this machine:

- the download: the page, script, wasm and packed data, in MB;
- the first drawn frame: milliseconds from the start of the page's loading to the game's
  first frame on the canvas (the page's "plimble-first-frame" mark), over fresh loads;
- the frame rate: frames the browser showed a second, and the longest gap between two,
  in each scene given, reached through the page's ?scene= option, on a screen of --ratio
  device pixels to the page's (the game draws at the device's pixels), the page's CPU slowed
  --throttle times (Chromium's own throttling of the page's process);
- the page's peak memory: the largest resident size of Chromium's page (renderer) process
  and of its GPU process, sampled through the scenes, and the game's own heap.

    tools/web-bench.py [--loads N] [--seconds S] [--ratio R] [--throttle T] BUILD_FOLDER [SCENE ...]

Run under taskset to hold the browser to one core: its threads and processes inherit it.

Headless Chromium draws with its software GPU, on a machine other work shares: the figures
are an upper bound of what a browser with a GPU does."""

import argparse
import os
import threading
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


def resident_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            return next(int(line.split()[1]) for line in f if line.startswith("VmRSS:")) / 1024
    except (OSError, StopIteration):
        return 0


def descendants(pid):
    children = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        children.append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    return children + [d for c in children for d in descendants(c)]


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline") as f:
            return f.read()
    except OSError:
        return ""


class PeakMemory:
    """The largest resident sizes of Chromium's renderer and GPU processes, sampled twice a second."""

    def __init__(self, browser_pid):
        self.peaks = {"renderer": 0.0, "gpu-process": 0.0}
        self.done = threading.Event()
        self.thread = threading.Thread(target=self.sample, args=(browser_pid,), daemon=True)
        self.thread.start()

    def sample(self, browser_pid):
        while not self.done.wait(0.5):
            for pid in descendants(browser_pid):
                for kind in self.peaks:
                    if f"--type={kind}" in command_line(pid):
                        self.peaks[kind] = max(self.peaks[kind], resident_mb(pid))

    def stop(self):
        self.done.set()
        self.thread.join()
        return self.peaks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--ratio", type=float, default=1, help="device pixels to the page's")
    parser.add_argument("--throttle", type=float, default=1, help="the page's CPU slowed this many times")
    parser.add_argument("scenes", nargs="*", default=["RhymesTwinkle", "PuzzlesFarmerDell"])
    args = parser.parse_args()

    sizes = {name: os.path.getsize(os.path.join(args.build, name)) for name in DOWNLOAD}
    print(f"download: {sum(sizes.values()) / 1e6:.1f} MB ("
          + ", ".join(f"{name} {size / 1e6:.1f}" for name, size in sizes.items()) + ")")

    game = ServedGame(args.build)
    try:
        page = game.page
        memory = PeakMemory(game.browser.pid)
        if args.ratio != 1:
            page.call("Emulation.setDeviceMetricsOverride", width=1280, height=720, deviceScaleFactor=args.ratio,
                      mobile=False)
        if args.throttle != 1:
            page.call("Emulation.setCPUThrottlingRate", rate=args.throttle)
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
            drawable = page.evaluate("canvas.width + 'x' + canvas.height")
            print(f"{scene}: {rate:.1f} frames a second over {args.seconds:g} s at {drawable}; gap p99 {p99:.1f} ms, "
                  f"longest {gaps[-1]:.1f} ms")
        heap = page.evaluate("typeof HEAP8 === 'undefined' ? 0 : HEAP8.length") or 0
        peaks = memory.stop()
        print(f"peak memory: page process {peaks['renderer']:.0f} MB, GPU process {peaks['gpu-process']:.0f} MB, "
              f"game heap {heap / 1e6:.0f} MB")
    finally:
        game.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
