#!/usr/bin/python3
"""The web build played in headless Chromium, as a child would: the page loads, the home
screen comes up, a tap opens the rhymes menu and a click opens Mary's rhyme; the page's
console must show the engine's scene lines. The saved record must be in the browser's
storage, and still there after the page is reloaded; with --desktop-record-of, it must be
byte for byte the record that desktop binary writes over the same two starts.

    tools/web-browser-test.py BUILD_FOLDER SCREENSHOT_FOLDER [--desktop-record-of PLIMBLE]

Prints one line per step, then "N passed, N failed"; exits 1 when a check failed. The
screenshots and the page's console (console.txt) are left in SCREENSHOT_FOLDER."""

import argparse
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

VIEW_WIDTH, VIEW_HEIGHT = 1280, 720
# In page pixels (origin top left), from the scenes' layouts at 1280x720.
RHYMES_BUTTON = (500, 420)
MARY_TILE = (655, 382)
RECORD = "/data/savedGame.dat"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Page:
    """One Chromium tab over the DevTools protocol, collecting what the page logs."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, timeout=5)
        self.next_id = 0
        self.console = []

    def call(self, method, **params):
        self.next_id += 1
        call_id = self.next_id
        self.socket.send(json.dumps({"id": call_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == call_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.take(message)

    def take(self, message):
        if message.get("method") == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", "")) for a in message["params"]["args"]))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))

    def wait_for_line(self, text, seconds, since=0):
        """The index of the first console line from `since` on that contains `text`."""
        end = time.monotonic() + seconds
        while True:
            for i in range(since, len(self.console)):
                if text in self.console[i]:
                    return i
            left = end - time.monotonic()
            if left <= 0:
                return None
            self.socket.settimeout(min(left, 0.5))
            try:
                self.take(json.loads(self.socket.recv()))
            except websocket.WebSocketTimeoutException:
                pass
            finally:
                self.socket.settimeout(5)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        return result.get("result", {}).get("value")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def tap(self, x, y):
        point = [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.1)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        time.sleep(0.1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)


def desktop_record(binary):
    """The record the desktop writes over two starts of the game, left at the home screen."""
    folder = tempfile.mkdtemp(prefix="plimble-web-record-")
    try:
        for _ in range(2):
            subprocess.run([binary, "--headless", "--seconds", "1", "--data-dir", folder],
                           check=True, capture_output=True, timeout=60)
        with open(os.path.join(folder, "savedGame.dat"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def read_record(page):
    data = page.evaluate(f"FS.analyzePath('{RECORD}').exists ? Array.from(FS.readFile('{RECORD}')) : null")
    return None if data is None else bytes(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("screenshots")
    parser.add_argument("--desktop-record-of")
    args = parser.parse_args()
    os.makedirs(args.screenshots, exist_ok=True)
    console_file = os.path.join(args.screenshots, "console.txt")

    passed, failed = 0, 0

    def check(ok, what):
        nonlocal passed, failed
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if ok:
            passed += 1
        else:
            failed += 1
        return ok

    profile = tempfile.mkdtemp(prefix="plimble-web-chromium-")
    port = free_port()
    server = subprocess.Popen([sys.executable, os.path.join(args.build, "serve.py"), "--port", str(port), args.build],
                              stdout=subprocess.DEVNULL)
    browser = subprocess.Popen(
        ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--mute-audio",
         "--autoplay-policy=no-user-gesture-required", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         f"--window-size={VIEW_WIDTH},{VIEW_HEIGHT}", "--remote-debugging-port=0", f"--user-data-dir={profile}",
         "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        active_port = os.path.join(profile, "DevToolsActivePort")
        end = time.monotonic() + 30
        while not os.path.exists(active_port) and time.monotonic() < end:
            time.sleep(0.1)
        with open(active_port) as f:
            devtools = int(f.readline())
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{devtools}/json/list"))
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=VIEW_WIDTH, height=VIEW_HEIGHT, deviceScaleFactor=1,
                  mobile=False)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=2)

        started = time.monotonic()
        page.call("Page.navigate", url=f"http://127.0.0.1:{port}/")
        home = page.wait_for_line("[engine] scene 0 MainScene active", 60)
        if not check(home is not None, f"home screen active ({time.monotonic() - started:.2f} s after loading began)"):
            raise SystemExit
        time.sleep(1)
        page.screenshot(os.path.join(args.screenshots, "home.png"))
        check(page.wait_for_line("[web] data folder stored", 10) is not None, "the record stored in the browser")
        # The ad list's address has no server: the browser's request fails and says so.
        check(page.wait_for_line("[web] GET http://www.plimble-games.example/", 20) is not None,
              "web requests go through the browser and their failures are logged")
        first_record = read_record(page)
        check(first_record is not None, f"the record is in the data folder ({len(first_record or b'')} bytes)")

        page.tap(*RHYMES_BUTTON)
        menu = page.wait_for_line("[engine] scene 1 MenuRhymes active", 15, home)
        check(menu is not None, "a tap on the rhymes button opens the rhymes menu")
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
        page.wait_for_line("[web] data folder stored", 10, reload_from)
        second_record = read_record(page)
        check(second_record is not None and second_record != first_record,
              "after the reload the game found its record and saved the next one")
        if args.desktop_record_of:
            check(second_record == desktop_record(args.desktop_record_of),
                  "the record is byte for byte the desktop's after the same two starts")
        errors = [line for line in page.console if line.startswith("exception:") or "plimble:" in line]
        check(not errors, "no errors in the console" + (": " + "; ".join(errors[:3]) if errors else ""))
    except SystemExit:
        pass
    finally:
        browser.terminate()
        server.terminate()
        browser.wait(10)
        server.wait(10)
        shutil.rmtree(profile, ignore_errors=True)
    with open(console_file, "w") as f:
        f.write("\n".join(page.console) + "\n" if "page" in locals() else "")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
