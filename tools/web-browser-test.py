#!/usr/bin/python3
"""The web build played in headless Chromium, as a child would: the page loads, the home
screen comes up, a tap opens the rhymes menu and a click opens Mary's rhyme; the page's
console must show the engine's scene lines. The saved record must be in the browser's
storage, and still there after the page is reloaded and after the browser is closed and
started again; with --desktop-record-of, it must be byte for byte the record that desktop
binary writes over the same starts. Then what leaves the game through the gate (a link to
a new tab, a text to the share sheet or the clipboard) and a puzzle opened by the page's
address.

    tools/web-browser-test.py BUILD_FOLDER SCREENSHOT_FOLDER [--desktop-record-of PLIMBLE]

Prints one line per step, then "N passed, N failed"; exits 1 when a check failed. The
screenshots and the page's console (console.txt) are left in SCREENSHOT_FOLDER."""

import argparse
import functools
import glob
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True  # no __pycache__ beside the tools
from web_browser import ServedGame  # noqa: E402

# In page pixels (origin top left), from the scenes' layouts at 1280x720.
RHYMES_BUTTON = (500, 420)
MARY_TILE = (655, 382)
# The home screen's row of gated buttons.
SHARE_BUTTON = (455, 665)
PUBLISHER_BUTTON = (732, 665)
GATE_SECONDS = 2.6  # the gate opens after two seconds held
RECORD = "/data/savedGame.dat"


class OtherSite:
    """A server of another origin that lets the page read it (CORS), as the game's ad and
    more-apps servers must: the settings that point the game at it, an ad list naming one
    picture, the picture, and a more-apps text over the cap."""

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
    site = OtherSite(sorted(glob.glob(os.path.join(args.build, "baked", "art", "*.png")))[0])
    try:
        page = game.page
        start = len(page.console)
        page.call("Page.navigate", url=game.url(f"?settings={site.url}settings.json"))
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
        site.close()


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
    page.screenshot(os.path.join(args.screenshots, "copied-notice.png"))


def puzzle(game, args, check):
    """A puzzle scene drawn in the browser, straight from the page's address."""
    page = game.page
    start = len(page.console)
    page.call("Page.navigate", url=game.url("?scene=PuzzlesTwinkle&offline"))
    check(page.wait_for_line("[engine] scene 12 PuzzlesTwinkle active", 60, start) is not None,
          "the page's address opens a puzzle")
    time.sleep(2)
    page.screenshot(os.path.join(args.screenshots, "puzzle-twinkle.png"))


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
    page.screenshot(os.path.join(args.screenshots, "home.png"))
    check(page.wait_for_line("[web] data folder stored", 10) is not None, "the record stored in the browser")
    # The ad list's address has no server: the browser's request fails and says so.
    check(page.wait_for_line("[web] GET http://www.plimble-games.example/", 20) is not None,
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
    page.screenshot(os.path.join(args.screenshots, "rhymes-menu.png"))
    page.click(*MARY_TILE)
    rhyme = page.wait_for_line("[engine] scene 5 RhymesMary active", 15, menu or home)
    check(rhyme is not None, "a click on Mary's tile opens her rhyme")
    time.sleep(2)
    page.screenshot(os.path.join(args.screenshots, "rhyme-mary.png"))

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
        check(second_record == desktop_record(args.desktop_record_of, 2)
              and third_record == desktop_record(args.desktop_record_of, 3),
              "the records are byte for byte the desktop's after the same starts")
    errors = [line for line in earlier_console + page.console if line.startswith("exception:") or "plimble:" in line]
    check(not errors, "no errors in the console" + (": " + "; ".join(errors[:3]) if errors else ""))

def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("screenshots")
    parser.add_argument("--desktop-record-of")
    args = parser.parse_args()
    os.makedirs(args.screenshots, exist_ok=True)

    passed, failed = 0, 0

    def check(ok, what):
        nonlocal passed, failed
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if ok:
            passed += 1
        else:
            failed += 1
        return ok

    game = ServedGame(args.build)
    try:
        play(game, args, check)
        fetches(game, args, check)
        outward(game, args, check)
        puzzle(game, args, check)
    finally:
        game.close()
        with open(os.path.join(args.screenshots, "console.txt"), "w") as f:
            f.write("\n".join(game.page.console) + "\n")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
