#!/usr/bin/python3
"""The web build's figures in headless Chromium, served from this machine:

- the download: the page, script, wasm and packed data, in MB;
- a first visit (--cold N, N times on each link): the time from the start of the page's
  loading to the game's first frame on the canvas (the page's "plimble-first-frame" mark),
  and the bytes before that frame: those the server sent (headers and the precompressed
  copies serve.py chooses; the service worker's fetches of the whole build, which start
  with the page, included) and the page's own; on an unthrottled link and on a 10 Mbit/s
  link of 40 ms latency (Chromium's emulation, which holds back the page's requests, not
  the service worker's); the browser's cache, service worker and storage cleared before each;
- the first drawn frame of a later visit (--loads N): the same time, the files now coming
  from the service worker;
- the CPU of the browser in each scene given by --cpu, in % of one core over 10 s, at the
  page's 1280x720 and ratio 1: its page process, its GPU process and all its processes;
- the frame rate: frames the browser showed a second, and the longest gap between two,
  in each scene given, reached through the page's ?scene= option, on a screen of --ratio
  device pixels to the page's (the game draws at the device's pixels), the page's CPU slowed
  --throttle times (Chromium's own throttling of the page's process);
- the page's peak memory: the largest resident size of Chromium's page (renderer) process
  and of its GPU process, sampled through the scenes, and the game's own heap.

    tools/web-bench.py [--cold N] [--loads N] [--cpu SCENE]...  [--seconds S] [--ratio R] [--throttle T]
                       BUILD_FOLDER [SCENE ...]

Run under taskset to hold the browser to one core: its threads and processes inherit it.

Headless Chromium draws with its software GPU, on a machine other work shares: the figures
are an upper bound of what a browser with a GPU does."""

import argparse
import os
import socket
import statistics
import sys
import threading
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


def first_frame(page, url):
    """The page's first frame after loading `url`: (ms from the start of its loading, the
    epoch time of it in s), or None."""
    start = len(page.console)
    page.call("Page.navigate", url=url)
    if page.wait_for_line("[engine] scene 0 MainScene active", 60, start) is None:
        return None
    end = time.monotonic() + 10
    while time.monotonic() < end:
        mark = page.evaluate("(() => { const m = performance.getEntriesByName('plimble-first-frame')[0];"
                             " return m ? [m.startTime, (performance.timeOrigin + m.startTime) / 1000] : null; })()")
        if mark is not None:
            return tuple(mark)
        time.sleep(0.05)
    return None


def first_frame_ms(game, page):
    frame = first_frame(page, game.url())
    return None if frame is None else frame[0]


class CountingProxy:
    """A loopback port in front of the server that counts the bytes the server sends the
    browser, and when."""

    def __init__(self, port):
        self.upstream = port
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.sent = []  # (epoch seconds, bytes)
        self.lock = threading.Lock()
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while True:
            try:
                browser, _ = self.listener.accept()
            except OSError:
                return
            server = socket.create_connection(("127.0.0.1", self.upstream))
            threading.Thread(target=self.pump, args=(browser, server, False), daemon=True).start()
            threading.Thread(target=self.pump, args=(server, browser, True), daemon=True).start()

    def pump(self, source, sink, counted):
        try:
            while data := source.recv(65536):
                if counted:
                    with self.lock:
                        self.sent.append((time.time(), len(data)))
                sink.sendall(data)
        except OSError:
            pass
        finally:
            for s in (source, sink):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def sent_until(self, epoch):
        """The bytes sent from the last clear() to `epoch`."""
        with self.lock:
            return sum(n for t, n in self.sent if t <= epoch)

    def clear(self):
        with self.lock:
            self.sent = []

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"

    def close(self):
        self.listener.close()


# A link of 10 Mbit/s each way and 40 ms of latency, as Chromium's emulation takes it (bytes a second).
SLOW_LINK = {"offline": False, "latency": 40, "downloadThroughput": 1.25e6, "uploadThroughput": 1.25e6}
FAST_LINK = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}


# What the page itself received before its first frame, headers included (Resource Timing).
PAGE_BYTES = """(() => { const frame = performance.getEntriesByName('plimble-first-frame')[0].startTime;
    return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
        .filter((e) => e.responseEnd <= frame).reduce((sum, e) => sum + e.transferSize, 0); })()"""


def first_visits(page, proxy, link, times):
    """`times` first visits through `proxy` over `link`: a list of (ms to the first frame,
    bytes the server sent before it, bytes the page received before it)."""
    page.call("Network.enable")
    page.call("Network.emulateNetworkConditions", **link)
    visits = []
    for _ in range(times):
        page.call("Page.navigate", url="about:blank")
        page.call("Storage.clearDataForOrigin", origin=proxy.url().rstrip("/"), storageTypes="all")
        page.call("Network.clearBrowserCache")
        time.sleep(0.5)  # the service worker's last fetches, if any, end before the count starts
        proxy.clear()
        frame = first_frame(page, proxy.url())
        if frame is not None:
            visits.append((frame[0], proxy.sent_until(frame[1]), page.evaluate(PAGE_BYTES)))
    page.call("Network.emulateNetworkConditions", **FAST_LINK)
    return visits


def browser_cpu(game, page, scene, seconds=10, warmup=3):
    """The CPU of the browser's processes in `scene`, in % of one core: {kind: %} for the
    page's (renderer) process, the GPU process and all of them."""
    start = len(page.console)
    page.call("Page.navigate", url=game.url("" if scene == "MainScene" else f"?scene={scene}"))
    if page.wait_for_line(f" {scene} active", 60, start) is None:
        return None
    time.sleep(warmup)
    before = cpu_ticks(game.browser.pid)
    time.sleep(seconds)
    after = cpu_ticks(game.browser.pid)
    return {kind: 100 * (after[kind] - before[kind]) / os.sysconf("SC_CLK_TCK") / seconds for kind in after}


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


def cpu_ticks(pid):
    """User and system ticks of the browser's renderer processes, its GPU process and all its
    processes running now."""
    ticks = {"renderer": 0, "gpu-process": 0, "all": 0}
    for p in [pid] + descendants(pid):
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        used = int(fields[11]) + int(fields[12])
        ticks["all"] += used
        for kind in ("renderer", "gpu-process"):
            if f"--type={kind}" in command_line(p):
                ticks[kind] += used
    return ticks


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
    parser.add_argument("--cold", type=int, default=0, help="first visits on each link")
    parser.add_argument("--loads", type=int, default=5, help="later visits")
    parser.add_argument("--cpu", action="append", default=[], metavar="SCENE", help="a scene whose CPU is measured (repeatable)")
    parser.add_argument("--seconds", type=float, default=5)
    parser.add_argument("--ratio", type=float, default=1, help="device pixels to the page's")
    parser.add_argument("--throttle", type=float, default=1, help="the page's CPU slowed this many times")
    parser.add_argument("scenes", nargs="*", help="scenes whose frame rate is measured")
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
        if args.cold:
            proxy = CountingProxy(game.port)
            try:
                for name, link in (("unthrottled", FAST_LINK), ("10 Mbit/s 40 ms", SLOW_LINK)):
                    visits = first_visits(page, proxy, link, args.cold)
                    if visits:
                        times, sent, received = zip(*visits)
                        print(f"first visit, {name}: first frame median {statistics.median(times):.0f} ms,"
                              f" range {min(times):.0f} to {max(times):.0f} ms; sent before it median"
                              f" {statistics.median(sent) / 1e6:.2f} MB, the page's own"
                              f" {statistics.median(received) / 1e6:.2f} MB, over {len(visits)} visits")
                    else:
                        print(f"first visit, {name}: never drew")
            finally:
                proxy.close()
        times = [first_frame_ms(game, page) for _ in range(args.loads)]
        measured = [t for t in times if t is not None]
        if measured:
            print(f"first drawn frame: median {statistics.median(measured):.0f} ms, "
                  f"range {min(measured):.0f} to {max(measured):.0f} ms over {len(measured)} loads")
        if len(measured) < len(times):
            print(f"first drawn frame: {len(times) - len(measured)} loads never drew")
        for scene in args.cpu:
            cpu = browser_cpu(game, page, scene)
            print(f"CPU {scene}: " + ("never became active" if cpu is None else
                                      f"page process {cpu['renderer']:.1f} %, GPU process {cpu['gpu-process']:.1f} %,"
                                      f" all {cpu['all']:.1f} % of a core"))
        for scene in args.scenes:
            # The last scene's page is let go of first, so that the peak is one page's.
            page.call("Page.navigate", url="about:blank")
            page.call("HeapProfiler.collectGarbage", 30)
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
