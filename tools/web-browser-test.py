#!/usr/bin/python3
"""The web build played in browsers, one row of DEVICES a browser at a size.

On the laptop row (headless Chromium, 1280x720), as a child would: the page loads, the home
screen comes up, a tap opens the rhymes menu and a click opens Mary's rhyme; the page's
console must show the engine's scene lines. The saved record must be in the browser's
storage, and still there after the page is reloaded and after the browser is closed and
started again, byte for byte the record the desktop binary writes over the same starts.
Then what leaves the game through the gate (a link to a new tab, a text to the share sheet
or the clipboard); a puzzle opened by the page's address and hidden at once, whose sound,
frames and time stop until it is shown, and whose sticker is then dragged onto its shadow
by touch; the page's manners and its message when the game cannot start; and last the
installed game: no installability errors, every file in the service worker's cache, a new
version taken at the next start, and a start with the network gone that draws the home
screen and finds the record. Every row shows the game over the whole page, opens the rhymes
menu by a tap and a rhyme by a tap on its tile; the tablet and the phone (Chromium at their
pixel ratios, touch screens) also drag a puzzle's sticker onto its shadow, and the phone is
held upright.

Where a menu's tile or a puzzle's sticker lies at a page's size is read from the desktop
binary's state dump of the scene at that size.

    tools/web-browser-test.py BUILD_FOLDER SCREENSHOT_FOLDER --desktop-record-of PLIMBLE [--only ROW]

The rows run side by side, each in its own browser. Prints each row's lines, one a step, in
the table's order, then "N passed, N failed"; exits 1 when a check failed. The screenshots
(ROW-*.png) and each row's page console (ROW-console.txt) are left in SCREENSHOT_FOLDER."""

import argparse
import collections
import concurrent.futures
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

# In page pixels (origin top left), from the home screen's layout at 1280x720.
RHYMES_BUTTON = (500, 420)
# The home screen's row of gated buttons.
SHARE_BUTTON = (455, 665)
PUBLISHER_BUTTON = (732, 665)
GATE_SECONDS = 2.6  # the gate opens after two seconds held
RECORD = "/data/savedGame.dat"
HOME = "[engine] scene 0 MainScene active"
MENU = "[engine] scene 1 MenuRhymes active"
RHYME = "[engine] scene 5 RhymesMary active"
PUZZLE = "[engine] scene 12 PuzzlesTwinkle active"
MARY_TILE = ("MenuRhymes", "Menu/Mary")
STICKER = ("PuzzlesTwinkle", "Puzzle/Stickers/Star")
SHADOW = ("PuzzlesTwinkle", "Puzzle/Shadows/Star")
SOUND = "(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'"

Device = collections.namedtuple("Device", "name browser width height ratio mobile")
DEVICES = [
    Device("laptop", "chromium", 1280, 720, 1, False),
    Device("tablet", "chromium", 1024, 768, 2, True),
    Device("phone", "chromium", 915, 412, 2.625, True),
    Device("firefox", "firefox", 1280, 720, 1, False),
    Device("webkit", "webkit", 1280, 720, 1, False),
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


def png_pixels(data):
    """A screenshot's rows of (r, g, b): 8-bit RGB or RGBA, not interlaced, as browsers write them."""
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
    with open(path, "rb") as f:
        rows, width = png_pixels(f.read())
    left, top, w, h, css_width = page.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height, innerWidth]; })()")
    scale = width / css_width
    points = [(left + w * fx, top + h * fy) for fx, fy in ((0.95, 0.95), (0.95, 0.6), (0.6, 0.95))]
    return all(max(rows[int(y * scale)][int(x * scale)]) > 40 for x, y in points)


def poll(function, seconds=10):
    """The function's value once it is truthy, or None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = function()
        if value:
            return value
        time.sleep(0.1)
    return None


def wait_for(page, expression, seconds=10):
    """The expression's value once it is truthy, or None."""
    return poll(lambda: page.evaluate(expression), seconds)


@functools.lru_cache
def screen_rects(binary, scene, size):
    """Each object's screen rectangle (pixels from the bottom left) in the desktop game's
    state dump of the scene on a screen of `size`."""
    with tempfile.TemporaryDirectory(prefix="plimble-web-layout-") as folder:
        dump = os.path.join(folder, "state.json")
        subprocess.run([binary, "--headless", "--offline", "--scene", scene, "--seconds", "5.1",
                        "--size", f"{size[0]}x{size[1]}", "--data-dir", folder, "--dump-state", f"5:{dump}"],
                       check=True, capture_output=True, timeout=60)
        with open(dump) as f:
            return {o["path"]: o["screenRect"] for o in json.load(f)["objects"]}


def object_rect(page, args, scene, path):
    """Where the object lies on the page, as (left, top, width, height) in CSS pixels: from
    the desktop game's state dump of the scene at the canvas's size."""
    left, top, width, height = page.evaluate(
        "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")
    size = (round(width), round(height))
    x, y, w, h = screen_rects(args.desktop_record_of, scene, size)[path]
    scale = width / size[0]
    return left + x * scale, top + (size[1] - y - h) * scale, w * scale, h * scale


def past_ad(page, since):
    """Waits out an interstitial the scene opened with (the menus show one that loaded in
    time): it covers the screen until the simulated viewer closes it, 5 s on."""
    shown = page.wait_for_line("[ads] interstitial shown", 0.3, since)
    if shown is not None:
        page.wait_for_line("[ads] interstitial closed", 10, shown)


def centre(rect):
    return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2


def yellow(page, rect):
    """The share of the rectangle's pixels in the star's yellow, which the night sky and the
    star's purple shadow lack."""
    rows, _ = png_pixels(page.picture(*rect))
    pixels = [p for row in rows for p in row]
    return sum(r > 200 and g > 160 and b < 120 for r, g, b in pixels) / len(pixels)


def outward(game, args, check):
    """What leaves the game through the gate: a link opens in a new tab (a store link falls
    back to its web address), and sharing goes to the browser's share sheet, or to the
    clipboard where there is none. The browser's own are stood in for, to see what they get."""
    page = game.page
    start = len(page.console)
    page.call("Page.navigate", url=game.url("?offline"))
    if not check(page.wait_for_line(HOME, 60, start) is not None, "the home screen again"):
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


def puzzle(game, args, check, hide=False):
    """A puzzle opened by the page's address, and its first sticker dragged onto its shadow by
    touch. With `hide` the page is hidden as soon as the puzzle opens, before its stickers
    come out."""
    page = game.page
    start = len(page.console)
    page.navigate(game.url("?scene=PuzzlesTwinkle&offline"))
    if not check(page.wait_for_line(PUZZLE, 60, start) is not None, "the page's address opens a puzzle"):
        return
    sticker, shadow = object_rect(page, args, *STICKER), object_rect(page, args, *SHADOW)
    if hide:
        hidden(game, args, check, sticker)
    out = poll(lambda: yellow(page, sticker) > 0.1, 15)
    check(out, "the puzzle's first sticker comes out")
    shot(page, args, "puzzle")
    page.drag(centre(sticker), centre(shadow))
    time.sleep(1)  # past the glide home of a sticker let go elsewhere
    shares = yellow(page, sticker), yellow(page, shadow)
    check(shares[0] < 0.1 and shares[1] > 0.2,
          "the sticker dragged by touch onto its shadow stays there (star's yellow at home, on the shadow:"
          f" {shares[0]:.2f}, {shares[1]:.2f})")
    shot(page, args, "puzzle-dropped")


def hidden(game, args, check, sticker):
    """A hidden page (another tab, the phone locked) stops its sound and gets no frames, and
    its game's time stands still: the puzzle's first sticker, due some 3 s into the game's
    time, is still to come when the page is shown after longer than that. Shown again, the
    sound and the frames go on."""
    page = game.page
    page.tap(*page_point(page, 300, 110))  # the sky, only to start the sound
    running = wait_for(page, f"({SOUND}) === 'running'", 5)
    # The game asks the page for its events once a frame.
    page.evaluate("window.gameFrames = 0; (() => { const screen = Module.plimbleScreen, take = screen.take;"
                  " screen.take = () => { window.gameFrames += 1; return take(); }; })(); true")
    game.set_hidden(True)
    time.sleep(0.3)
    before = page.evaluate("[document.visibilityState, window.gameFrames]")
    time.sleep(3.5)
    state = page.evaluate(f"[document.visibilityState, window.gameFrames, {SOUND}]")
    check(running and before[0] == "hidden" and state[1] == before[1] and state[2] == "suspended",
          f"hidden, the page stops its sound and gets no frames ({before[0]}, {state[1] - before[1]} frames,"
          f" sound {state[2]})")
    game.set_hidden(False)
    sound = wait_for(page, f"({SOUND}) === 'running'", 5)
    frames = wait_for(page, f"window.gameFrames > {state[1] + 5}", 5)
    check(sound and frames, "shown again, its sound and frames go on")
    share = yellow(page, sticker)
    check(share < 0.1, f"the game's time stood still while hidden: the sticker is still to come ({share:.2f})")
    shot(page, args, "shown-again")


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
    home = page.wait_for_line(HOME, 60)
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
    sound = SOUND
    check(page.evaluate(sound) == "suspended", f"the sound waits for the first tap ({page.evaluate(sound)})")
    page.tap(*RHYMES_BUTTON)
    menu = page.wait_for_line(MENU, 15, home)
    check(menu is not None, "a tap on the rhymes button opens the rhymes menu")
    check(page.evaluate(sound) == "running", f"the tap started the sound ({page.evaluate(sound)})")
    time.sleep(2)
    past_ad(page, menu or home)
    shot(page, args, "rhymes-menu")
    page.click(*centre(object_rect(page, args, *MARY_TILE)))
    rhyme = page.wait_for_line(RHYME, 15, menu or home)
    check(rhyme is not None, "a click on Mary's tile opens her rhyme")
    time.sleep(2)
    shot(page, args, "rhyme-mary")

    reload_from = len(page.console)
    page.call("Page.reload", ignoreCache=True)
    again = page.wait_for_line(HOME, 60, reload_from)
    check(again is not None, "the home screen again after a reload")
    second_record = next_record(page, first_record)
    check(second_record is not None, "after the reload the game found its record and saved the next one")

    # Closed as soon as the game has saved, before IndexedDB has answered: the save must
    # not wait for it.
    earlier_console = page.console
    game.restart_browser()
    page = game.page
    page.call("Page.navigate", url=game.url())
    check(page.wait_for_line(HOME, 60) is not None,
          "the home screen again after a restart of the browser")
    third_record = next_record(page, second_record)
    check(third_record is not None, "after the restart the game found its record and saved the next one")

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
    """What every device does: the game over the whole page, a tap on the rhymes button and
    one on Mary's tile."""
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
    bounds = page.evaluate("""(() => { const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height, innerWidth, innerHeight]; })()""")
    check(bounds[:2] == [0, 0] and bounds[2:4] == bounds[4:], f"the canvas covers the whole page ({bounds})")
    check(fills_canvas(page, os.path.join(args.screenshots, f"{args.row}-home.png")),
          "the home screen fills the canvas to its far corner")
    # The page's size in device pixels, which a browser may round either way.
    canvas, wanted = page.evaluate("""(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return [[c.width, c.height], [r.width * devicePixelRatio, r.height * devicePixelRatio]]; })()""")
    check(all(abs(c - w) <= 1 for c, w in zip(canvas, wanted)),
          f"the canvas has a pixel for each of the screen's ({canvas} for {wanted[0]:.1f}x{wanted[1]:.1f})")
    page.tap(*page_point(page, *RHYMES_BUTTON))
    menu = page.wait_for_line(MENU, 10, start)
    if not check(menu is not None, "a tap on the rhymes button opens the rhymes menu"):
        return
    time.sleep(2)
    past_ad(page, menu)
    shot(page, args, "rhymes-menu")
    page.tap(*centre(object_rect(page, args, *MARY_TILE)))
    check(page.wait_for_line(RHYME, 10, menu) is not None, "a tap on Mary's tile opens her rhyme")
    time.sleep(1)
    shot(page, args, "rhyme-mary")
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
    if device.browser == "chromium":
        puzzle(game, args, check)


def open_game(build, device):
    if device.browser == "firefox":
        return FirefoxGame(build, device.width, device.height, device.ratio)
    if device.browser == "webkit":
        return WebKitGame(build, device.width, device.height, device.ratio)
    return ServedGame(build, device.width, device.height, device.ratio, device.mobile)


def run_row(device, args):
    """Plays one row in its own browser: its lines of output and its count of checks by kind."""
    args = argparse.Namespace(**vars(args), row=device.name)
    lines = [f"== {device.name}: {device.browser} {device.width}x{device.height} at {device.ratio}"]
    counts = collections.Counter()
    began = time.monotonic()

    def check(ok, what):
        kind = "ok" if ok else "FAIL"
        lines.append(f"{kind:5}{what}")
        counts[kind] += 1
        return ok

    game = None
    try:
        game = open_game(args.build, device)
        if device.name == "laptop":
            play(game, args, check)
            fetches(game, args, check)
            outward(game, args, check)
            puzzle(game, args, check, hide=True)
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
    lines.append(f"   ({time.monotonic() - began:.1f} s)")
    return lines, counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("screenshots")
    parser.add_argument("--desktop-record-of", required=True, metavar="PLIMBLE",
                        help="the desktop binary: its record and its scenes' layouts")
    parser.add_argument("--only", choices=[d.name for d in DEVICES], help="one row of the device table")
    args = parser.parse_args()
    os.makedirs(args.screenshots, exist_ok=True)

    # The rows run side by side, each in its own browser, and are printed in the table's order.
    devices = [d for d in DEVICES if not args.only or d.name == args.only]
    counts = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(len(devices)) as pool:
        for lines, row_counts in pool.map(lambda device: run_row(device, args), devices):
            print("\n".join(lines), flush=True)
            counts += row_counts
    print(f"{counts['ok']} passed, {counts['FAIL']} failed")
    return 1 if counts["FAIL"] else 0


if __name__ == "__main__":
    sys.exit(main())
