#!/usr/bin/python3
"""The web build played in browsers, one row of DEVICES a browser at a size.

On the laptop row (headless Chromium, 1280x720), as a child would: the page loads, the home
screen comes up, a tap opens the rhymes menu and a click opens Mary's rhyme; the page's
console must show the engine's scene lines. The saved record must be in the browser's
storage, and still there after the page is reloaded and after the browser is closed and
started again; with --desktop-record-of, it must be byte for byte the record that desktop
binary writes over the same starts. Then what leaves the game through the gate (a link to
a new tab, a text to the share sheet or the clipboard), a puzzle opened by the page's
address, the page's manners and its message when the game cannot start, and last the
installed game: no installability errors, every file in the service worker's cache, and a
start with the network gone that draws the home screen and finds the record. The other
rows (a tablet and a phone at their pixel ratios, Firefox, WebKit) open the home screen and
tap the rhymes button; the phone is also held upright.

    tools/web-browser-test.py BUILD_FOLDER SCREENSHOT_FOLDER [--desktop-record-of PLIMBLE] [--only ROW]

Prints one line per step, then "N passed, N failed, N expected failures"; exits 1 when a
check failed outside a row that is expected to fail. The screenshots (ROW-*.png) and each
row's page console (ROW-console.txt) are left in SCREENSHOT_FOLDER."""

import argparse
import collections
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.dont_write_bytecode = True  # no __pycache__ beside the tools
from web_browser import FirefoxGame, ServedGame, WebKitGame  # noqa: E402

# In page pixels (origin top left), from the scenes' layouts at 1280x720.
RHYMES_BUTTON = (500, 420)
MARY_TILE = (655, 382)
# The home screen's row of gated buttons.
SHARE_BUTTON = (455, 665)
PUBLISHER_BUTTON = (732, 665)
GATE_SECONDS = 2.6  # the gate opens after two seconds held
RECORD = "/data/savedGame.dat"
HOME = "[engine] scene 0 MainScene active"
MENU = "[engine] scene 1 MenuRhymes active"

# One row a device. `expected_failure` gives why a row cannot pass yet; its checks still run.
Device = collections.namedtuple("Device", "name browser width height ratio mobile expected_failure")
DEVICES = [
    Device("laptop", "chromium", 1280, 720, 1, False, None),
    Device("tablet", "chromium", 1024, 768, 2, True,
           "the game draws a CSS pixel's worth of its canvas until it sizes its drawing by the pixel ratio"),
    Device("phone", "chromium", 915, 412, 2.625, True,
           "the game draws a CSS pixel's worth of its canvas until it sizes its drawing by the pixel ratio"),
    Device("firefox", "firefox", 1280, 720, 1, False, None),
    Device("webkit", "webkit", 1280, 720, 1, False,
           "WebKitGTK gives the page no SharedArrayBuffer, which the threaded build needs"),
]


class OtherSite:
    """A server of another origin that lets the page read it (CORS), as the game's ad and
    more-apps servers must: settings that point the game at it (which the page must refuse
    from there, and take from its own origin), an ad list naming one picture, the picture,
    and a more-apps text over the cap."""

    def __init__(self, picture):
        self.folder = tempfile.mkdtemp(prefix="plimble-web-site-")
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(self.Handler, directory=self.folder))
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        os.makedirs(os.path.join(self.folder, "ads"))
        self.write("settings.json", ('{"inHouseAdFolderUrl": "%sads/", "moreAppsListUrl": "%smore-apps.txt"}'
                                     % (self.url, self.url)).encode())
        self.write("ads/android_plimble_interstitial.txt", b"12;abc")
        with open(picture, "rb") as f:
            self.picture = f.read()
        self.write("ads/abc.png", self.picture)
        self.write("more-apps.txt", b"x" * (64 * 1024 + 1))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def end_headers(self):
            self.send_header("Access-Control-Allow-Origin", "*")
            super().end_headers()

        def log_message(self, format, *args):
            pass

    def write(self, name, data):
        with open(os.path.join(self.folder, name), "wb") as f:
            f.write(data)

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.folder, ignore_errors=True)


def fetches(game, args, check):
    """The game's web requests through the browser: a picture downloaded into the data
    folder and read from there at the next start; a text over the cap refused."""
    site = OtherSite(os.path.join(args.build, "icons", "icon-128.png"))  # the page's art is SVG; any picture will do
    own, own_path = tempfile.mkstemp(prefix="browser-test-settings-", suffix=".json", dir=args.build)
    try:
        page = game.page
        start = len(page.console)
        page.call("Page.navigate", url=game.url(f"?settings={site.url}settings.json"))
        check(page.wait_for_line(f"the settings at {site.url}settings.json are refused", 30, start) is not None
              and page.wait_for_line(HOME, 60, start) is not None,
              "settings from another origin are refused with a warning, and the home screen starts")
        with os.fdopen(own, "wb") as f:
            with open(os.path.join(site.folder, "settings.json"), "rb") as theirs:
                f.write(theirs.read())
        start = len(page.console)
        page.call("Page.navigate", url=game.url(f"?settings={os.path.basename(own_path)}"))
        check(page.wait_for_line("[web] GET " + site.url + "more-apps.txt is larger than 64 KiB", 30, start) is not None,
              "a text over the cap ends as a network error, logged")
        picture = None
        end = time.monotonic() + 10
        while picture is None and time.monotonic() < end:
            data = page.evaluate("FS.analyzePath('/data/abc.png').exists ? Array.from(FS.readFile('/data/abc.png')) : null")
            picture = None if data is None else bytes(data)
            time.sleep(0.1)
        check(picture == site.picture, "the ad's picture is downloaded into the data folder")
        start = len(page.console)
        page.call("Page.reload", ignoreCache=True)
        check(page.wait_for_line("Image found on local path :: file:///data/abc.png", 30, start) is not None,
              "at the next start the picture is read from the data folder (file://)")
    finally:
        os.remove(own_path)
        site.close()


def shot(page, args, name):
    page.screenshot(os.path.join(args.screenshots, f"{args.row}-{name}.png"))


def page_point(page, x, y):
    """A point of the 1280x720 layouts on this page: the scenes keep their height, centred."""
    left, top, width, height = page.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")
    scale = height / 720
    return left + width / 2 + (x - 640) * scale, top + y * scale


def png_pixels(path):
    """A screenshot's rows of (r, g, b): 8-bit RGB or RGBA, not interlaced, as browsers write them."""
    with open(path, "rb") as f:
        data = f.read()
    chunks, at = {}, 8
    while at < len(data):
        size = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        chunks[kind] = chunks.get(kind, b"") + data[at + 8:at + 8 + size]
        at += 12 + size
    width, height = int.from_bytes(chunks[b"IHDR"][0:4], "big"), int.from_bytes(chunks[b"IHDR"][4:8], "big")
    step = {2: 3, 6: 4}[chunks[b"IHDR"][9]]
    raw, stride = zlib.decompress(chunks[b"IDAT"]), width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                near = min((abs(p - left), left), (abs(p - up), up), (abs(p - corner), corner), key=lambda c: c[0])
                line[i] = (line[i] + near[1]) & 255
        rows.append(line)
        previous = line
    return [[tuple(row[x * step:x * step + 3]) for x in range(width)] for row in rows], width


def fills_canvas(page, path):
    """Whether the picture reaches the canvas's far corner: the screenshot is not black there."""
    rows, width = png_pixels(path)
    left, top, w, h, css_width = page.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height, innerWidth]; })()")
    scale = width / css_width
    points = [(left + w * fx, top + h * fy) for fx, fy in ((0.95, 0.95), (0.95, 0.6), (0.6, 0.95))]
    return all(max(rows[int(y * scale)][int(x * scale)]) > 40 for x, y in points)


def wait_for(page, expression, seconds=10):
    """The expression's value once it is truthy, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = page.evaluate(expression)
        if value:
            return value
        time.sleep(0.1)
    return None


def outward(game, args, check):
    """What leaves the game through the gate: a link opens in a new tab (a store link falls
    back to its web address), and sharing goes to the browser's share sheet, or to the
    clipboard where there is none. The browser's own are stood in for, to see what they get."""
    page = game.page
    start = len(page.console)
    page.call("Page.navigate", url=game.url("?offline"))
    if not check(page.wait_for_line("[engine] scene 0 MainScene active", 60, start) is not None, "the home screen again"):
        return
    page.evaluate("""(() => {
        window.openedTabs = [];
        window.open = (address, target) => { window.openedTabs.push([String(address), String(target)]); return null; };
        window.sharedTexts = [];
        Object.defineProperty(navigator, 'share', {configurable: true,
            value: (data) => { window.sharedTexts.push(data.text); return Promise.resolve(); }});
        window.copiedTexts = [];
        Object.defineProperty(navigator, 'clipboard', {configurable: true,
            value: {writeText: (text) => { window.copiedTexts.push(text); return Promise.resolve(); }}});
        return true;
    })()""")
    time.sleep(1)
    page.tap(*PUBLISHER_BUTTON, seconds=GATE_SECONDS)
    tabs = wait_for(page, "window.openedTabs.length ? window.openedTabs : null")
    check(tabs is not None and len(tabs) == 1 and tabs[0][0].startswith("https://") and tabs[0][1] == "_blank",
          f"the publisher's store link, held through the gate, opens its web address in a new tab ({tabs})")
    check(page.wait_for_line("only http, https and mailto addresses are opened", 5, start) is not None,
          "the store address the browser cannot open is logged")
    page.tap(*SHARE_BUTTON, seconds=GATE_SECONDS)
    shared = wait_for(page, "window.sharedTexts.length ? window.sharedTexts : null")
    check(shared is not None and len(shared) == 1 and "https://" in shared[0],
          "sharing, held through the gate, goes to the browser's share sheet")
    page.evaluate("delete navigator.share; Object.defineProperty(navigator, 'share', {configurable: true, value: undefined}); true")
    page.tap(*SHARE_BUTTON, seconds=GATE_SECONDS)
    copied = wait_for(page, "window.copiedTexts.length ? window.copiedTexts : null")
    check(copied is not None and copied == shared, "without a share sheet the same text goes to the clipboard")
    time.sleep(0.3)
    shot(page, args, "copied-notice")


def puzzle(game, args, check):
    """A puzzle scene drawn in the browser, straight from the page's address."""
    page = game.page
    start = len(page.console)
    page.call("Page.navigate", url=game.url("?scene=PuzzlesTwinkle&offline"))
    check(page.wait_for_line("[engine] scene 12 PuzzlesTwinkle active", 60, start) is not None,
          "the page's address opens a puzzle")
    time.sleep(2)
    shot(page, args, "puzzle-twinkle")


def desktop_record(binary, starts):
    """The record the desktop writes over `starts` starts of the game, left at the home screen."""
    folder = tempfile.mkdtemp(prefix="plimble-web-record-")
    try:
        for _ in range(starts):
            subprocess.run([binary, "--headless", "--seconds", "1", "--data-dir", folder],
                           check=True, capture_output=True, timeout=60)
        with open(os.path.join(folder, "savedGame.dat"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def read_record(page):
    data = page.evaluate(f"FS.analyzePath('{RECORD}').exists ? Array.from(FS.readFile('{RECORD}')) : null")
    return None if data is None else bytes(data)


def next_record(page, previous, seconds=10):
    """The record once the game has saved one other than `previous`, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        record = read_record(page)
        if record is not None and record != previous:
            return record
        time.sleep(0.05)
    return None


def play(game, args, check):
    """Plays the steps, each checked; stops early when the game never comes up."""
    page = game.page
    started = time.monotonic()
    page.call("Page.navigate", url=game.url())
    home = page.wait_for_line("[engine] scene 0 MainScene active", 60)
    if not check(home is not None, f"home screen active ({time.monotonic() - started:.2f} s after loading began)"):
        return
    time.sleep(1)
    shot(page, args, "home")
    check(page.wait_for_line("[web] data folder stored", 10) is not None, "the record stored in the browser")
    # The ad list's address has no server: the browser's request fails and says so.
    check(page.wait_for_line("[web] GET https://www.plimble-games.example/", 20) is not None,
          "web requests go through the browser and their failures are logged")
    first_record = read_record(page)
    check(first_record is not None, f"the record is in the data folder ({len(first_record or b'')} bytes)")

    # Browsers keep a page silent until it is touched; the first tap starts the sound.
    sound = "(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'"
    check(page.evaluate(sound) == "suspended", f"the sound waits for the first tap ({page.evaluate(sound)})")
    page.tap(*RHYMES_BUTTON)
    menu = page.wait_for_line("[engine] scene 1 MenuRhymes active", 15, home)
    check(menu is not None, "a tap on the rhymes button opens the rhymes menu")
    check(page.evaluate(sound) == "running", f"the tap started the sound ({page.evaluate(sound)})")
    time.sleep(2)
    shot(page, args, "rhymes-menu")
    page.click(*MARY_TILE)
    rhyme = page.wait_for_line("[engine] scene 5 RhymesMary active", 15, menu or home)
    check(rhyme is not None, "a click on Mary's tile opens her rhyme")
    time.sleep(2)
    shot(page, args, "rhyme-mary")

    reload_from = len(page.console)
    page.call("Page.reload", ignoreCache=True)
    again = page.wait_for_line("[engine] scene 0 MainScene active", 60, reload_from)
    check(again is not None, "the home screen again after a reload")
    second_record = next_record(page, first_record)
    check(second_record is not None, "after the reload the game found its record and saved the next one")

    # Closed as soon as the game has saved, before IndexedDB has answered: the save must
    # not wait for it.
    earlier_console = page.console
    game.restart_browser()
    page = game.page
    page.call("Page.navigate", url=game.url())
    check(page.wait_for_line("[engine] scene 0 MainScene active", 60) is not None,
          "the home screen again after a restart of the browser")
    third_record = next_record(page, second_record)
    check(third_record is not None, "after the restart the game found its record and saved the next one")

    if args.desktop_record_of:
        desktop = desktop_record(args.desktop_record_of, 2), desktop_record(args.desktop_record_of, 3)
        check(second_record == desktop[0] and third_record == desktop[1],
              "the records are byte for byte the desktop's after the same starts")
    errors = [line for line in earlier_console + page.console if line.startswith("exception:") or "plimble:" in line]
    check(not errors, "no errors in the console" + (": " + "; ".join(errors[:3]) if errors else ""))


def started(page, seconds=60):
    """The page's state once its game has drawn a frame or failed: "started", "failed" or None."""
    return wait_for(page, "['started', 'failed'].includes(document.documentElement.dataset.plimble)"
                          " ? document.documentElement.dataset.plimble : null", seconds)


def manners(game, args, check):
    """A touch screen's gestures stay the game's: no scroll, zoom, selection or long-press menu,
    and the back gesture does not leave the game."""
    page = game.page
    style = page.evaluate("""(() => { const s = getComputedStyle(document.body);
        return [s.touchAction, s.overscrollBehaviorY, s.userSelect || s.webkitUserSelect]; })()""")
    check(style == ["none", "none", "none"], f"no page scroll, pull-to-refresh or selection ({style})")
    viewport = page.evaluate("document.querySelector('meta[name=viewport]').content")
    check("user-scalable=no" in viewport, "no zoom")
    check(page.evaluate("""(() => { const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
        document.getElementById('canvas').dispatchEvent(e); return e.defaultPrevented; })()"""),
          "no long-press menu")
    page.evaluate("window.stillHere = true")
    page.tap(*page_point(page, 640, 80))
    page.evaluate("history.back(), true")
    time.sleep(0.5)
    check(page.evaluate("window.stillHere === true && history.state && history.state.plimble === true") is True,
          "the back gesture stays in the game")


def cannot_start(game, args, check):
    """A browser that cannot run the game gets a friendly message, never a black page. The
    cases reach past the service worker to the network, where the faults are made."""
    page = game.page
    page.call("Network.enable")
    page.call("Network.setBypassServiceWorker", bypass=True)
    cases = [
        ("no-webassembly", "delete window.WebAssembly;", [], "cannot play"),
        ("script-missing", "", ["*/plimble.js"], "could not be loaded"),
        ("start-throws", "WebAssembly.instantiateStreaming = WebAssembly.instantiate ="
                         " () => Promise.reject(new Error('broken'));", [], "could not start"),
    ]
    for name, script, blocked, text in cases:
        added = page.call("Page.addScriptToEvaluateOnNewDocument", source=script)["identifier"]
        page.call("Network.setBlockedURLs", urls=blocked)
        page.navigate(game.url("?offline"))
        state = started(page, 20)
        message = page.evaluate("document.getElementById('trouble').hidden ? ''"
                                " : document.getElementById('trouble-text').textContent")
        check(state == "failed" and text in (message or ""), f"{name}: the page says so ({message!r})")
        shot(page, args, name)
        page.call("Page.removeScriptToEvaluateOnNewDocument", identifier=added)
    page.call("Network.setBlockedURLs", urls=[])
    page.call("Network.setBypassServiceWorker", bypass=False)


def installed(game, args, check):
    """The game as an installed app: nothing keeps Chromium from installing it, the service
    worker holds every file of the build, and with the network gone the game still starts and
    finds its record."""
    page = game.page
    start = len(page.console)
    page.navigate(game.url())
    check(page.wait_for_line(HOME, 60, start) is not None, "the home screen, served by the service worker")
    errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
    check(not errors, f"no installability errors ({errors})")
    with open(os.path.join(args.build, "sw.js")) as f:
        files = json.loads(f.read().split("const FILES = ")[1].split(";")[0].replace("'", '"'))
    kept = page.evaluate("""navigator.serviceWorker.ready.then(() => caches.keys()).then((names) =>
        names.length === 1 ? caches.open(names[0]).then((c) => c.keys()).then((keys) => keys.length) : -names.length)""", 30)
    check(kept == len(files), f"one cache holds every file of the build ({kept} of {len(files)})")
    updates(game, args, check, files)
    before = read_record(page)
    game.server.stop()
    page.call("Network.enable")
    page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    start = len(page.console)
    page.navigate(game.url())
    check(page.wait_for_line(HOME, 60, start) is not None, "with no network the game starts at its home screen")
    check(next_record(page, before) is not None, "and finds its record, and saves the next")
    time.sleep(1)
    shot(page, args, "offline")


def serve_version(game, folder, cache, files):
    """The server again on the same address, now serving the build with its service worker
    changed to keep `files` in the cache named `cache`."""
    build = os.path.abspath(game.server.build)
    for name in os.listdir(build):
        if name != "sw.js":
            os.symlink(os.path.join(build, name), os.path.join(folder, name))
    with open(os.path.join(build, "sw.js")) as f:
        head, rest = f.read().split("const CACHE = ", 1)
    rest = rest.split("\n", 2)[2]
    with open(os.path.join(folder, "sw.js"), "w") as f:
        f.write(f"{head}const CACHE = '{cache}';\nconst FILES = {json.dumps(files)};\n{rest}")
    game.server.stop()
    game.server.start(folder)


CACHES = "caches.keys().then((names) => names.sort())"


def updates(game, args, check, files):
    """A new version reaches the installed game at its next start; one whose download fails
    half-way leaves the old version in use, whole."""
    page = game.page
    old_caches = page.evaluate(CACHES)
    for cache, listed, whole in [("plimble-half-downloaded", files + ["missing.bin"], False),
                                 ("plimble-next-version", files, True)]:
        folder = tempfile.mkdtemp(prefix="plimble-web-version-")
        try:
            serve_version(game, folder, cache, listed)
            start = len(page.console)
            page.navigate(game.url())
            came = page.wait_for_line(HOME, 60, start) is not None
            # The browser looks for an update some seconds after the page opens; asked here at once.
            # A new version is taken over once the game runs.
            page.evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => 1, () => 1)", 30)
            wanted = [cache] if whole else old_caches
            settled = wait_for(page, f"""navigator.serviceWorker.getRegistration().then((r) => !r.installing &&
                !r.waiting && {CACHES}.then((names) => JSON.stringify(names) === '{json.dumps(wanted)}'))""", 20)
            kept = page.evaluate(CACHES)
            if whole:
                start = len(page.console)
                page.navigate(game.url())
                came = came and page.wait_for_line(HOME, 60, start) is not None
                running = page.evaluate("caches.open('plimble-next-version').then((c) => c.match('plimble.wasm')).then((r) => !!r)")
                check(came and settled and running,
                      f"a new version is used from the next start on, its cache alone kept ({kept})")
            else:
                check(came and settled,
                      f"a version whose download fails leaves the old one in use ({kept})")
        finally:
            shutil.rmtree(folder, ignore_errors=True)


def visit(game, args, check, device):
    """What every device does today: the home screen, and a tap on the rhymes button."""
    page = game.page
    start = len(page.console)
    page.navigate(game.url("?offline"))
    state = started(page)
    check(state == "started", f"the game draws its first frame ({state}"
          f"{': ' + str(page.evaluate('document.documentElement.dataset.plimbleCause')) if state == 'failed' else ''})")
    time.sleep(1)
    shot(page, args, "home")
    if state != "started":
        return
    # The page's size in device pixels, which a browser may round either way.
    check(fills_canvas(page, os.path.join(args.screenshots, f"{args.row}-home.png")),
          "the home screen fills the canvas to its far corner")
    canvas, wanted = page.evaluate("""(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return [[c.width, c.height], [r.width * devicePixelRatio, r.height * devicePixelRatio]]; })()""")
    check(all(abs(c - w) <= 1 for c, w in zip(canvas, wanted)),
          f"the canvas has a pixel for each of the screen's ({canvas} for {wanted[0]:.1f}x{wanted[1]:.1f})")
    page.tap(*page_point(page, *RHYMES_BUTTON))
    if device.browser != "webkit":  # WebDriver gives no console lines
        check(page.wait_for_line(MENU, 10, start) is not None, "a tap on the rhymes button opens the rhymes menu")
    time.sleep(1)
    shot(page, args, "tapped")
    if device.name == "phone":
        ServedGame.resize(page, device.height, device.width, device.ratio, True)
        time.sleep(0.5)
        check(page.evaluate("getComputedStyle(document.getElementById('turn')).display") == "flex",
              "held upright, the phone asks to be turned")
        shot(page, args, "upright")
        ServedGame.resize(page, device.width, device.height, device.ratio, True)
        time.sleep(0.3)
        check(page.evaluate("getComputedStyle(document.getElementById('turn')).display") == "none",
              "turned on its side, the game shows again")
        manners(game, args, check)


def open_game(build, device):
    if device.browser == "firefox":
        return FirefoxGame(build, device.width, device.height, device.ratio)
    if device.browser == "webkit":
        return WebKitGame(build, device.width, device.height, device.ratio)
    return ServedGame(build, device.width, device.height, device.ratio, device.mobile)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("screenshots")
    parser.add_argument("--desktop-record-of")
    parser.add_argument("--only", choices=[d.name for d in DEVICES], help="one row of the device table")
    args = parser.parse_args()
    os.makedirs(args.screenshots, exist_ok=True)

    counts = collections.Counter()
    for device in DEVICES:
        if args.only and device.name != args.only:
            continue
        args.row = device.name
        print(f"== {device.name}: {device.browser} {device.width}x{device.height} at {device.ratio}"
              + (f" (expected to fail: {device.expected_failure})" if device.expected_failure else ""), flush=True)
        began = time.monotonic()

        def check(ok, what):
            kind = "ok" if ok else "xfail" if device.expected_failure else "FAIL"
            print(f"{kind:5}{what}", flush=True)
            counts[kind] += 1
            return ok

        game = None
        try:
            game = open_game(args.build, device)
            if device.name == "laptop":
                play(game, args, check)
                fetches(game, args, check)
                outward(game, args, check)
                puzzle(game, args, check)
                manners(game, args, check)
                cannot_start(game, args, check)
                installed(game, args, check)
            else:
                visit(game, args, check, device)
        except Exception as e:
            check(False, f"the row ran to its end ({type(e).__name__}: {e})")
        finally:
            if game is not None:
                game.close()
                with open(os.path.join(args.screenshots, f"{device.name}-console.txt"), "w") as f:
                    f.write("\n".join(game.page.console) + "\n")
        print(f"   ({time.monotonic() - began:.1f} s)", flush=True)
    print(f"{counts['ok']} passed, {counts['FAIL']} failed, {counts['xfail']} expected failures")
    return 1 if counts["FAIL"] else 0


if __name__ == "__main__":
    sys.exit(main())
