"""Headless Chromium showing the web build, driven over its DevTools protocol: the build's
own server on a free loopback port, a fresh browser profile, and one tab whose console
lines are collected. For tools/web-browser-test.py and tools/web-bench.py."""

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

    def call(self, method, seconds=5, **params):
        """The browser's answer to `method`, which must come within `seconds`."""
        self.next_id += 1
        call_id = self.next_id
        self.socket.send(json.dumps({"id": call_id, "method": method, "params": params}))
        self.socket.settimeout(seconds)
        try:
            while True:
                message = json.loads(self.socket.recv())
                if message.get("id") == call_id:
                    if "error" in message:
                        raise RuntimeError(f"{method}: {message['error']}")
                    return message.get("result", {})
                self.take(message)
        finally:
            self.socket.settimeout(5)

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

    def evaluate(self, expression, seconds=5):
        result = self.call("Runtime.evaluate", seconds, expression=expression, returnByValue=True, awaitPromise=True)
        return result.get("result", {}).get("value")

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def tap(self, x, y, seconds=0.1):
        """A finger down at the point for `seconds` (a long one is a hold)."""
        point = [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(seconds)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        time.sleep(0.1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)



class ServedGame:
    """The build's server and a headless Chromium with one tab, until closed."""

    def __init__(self, build):
        self.profile = tempfile.mkdtemp(prefix="plimble-web-chromium-")
        self.port = free_port()
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(build, "serve.py"), "--port", str(self.port), build],
            stdout=subprocess.DEVNULL)
        self.browser = None
        try:
            self.page = self._start_browser()
        except Exception:
            self.close()
            raise

    def restart_browser(self):
        """Closes Chromium as a user would and starts it again on the same profile."""
        self._stop_browser()
        self.page = self._start_browser()

    def _start_browser(self):
        active_port = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(active_port):
            os.remove(active_port)
        self.browser = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--mute-audio",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
             f"--window-size={VIEW_WIDTH},{VIEW_HEIGHT}", "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self._open_page()

    def _stop_browser(self):
        """Closes Chromium as its user would, so that it writes what the page stored."""
        if self.browser is None:
            return
        try:
            version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.devtools}/json/version", timeout=5))
            Page(version["webSocketDebuggerUrl"]).call("Browser.close")
        except Exception:
            self.browser.terminate()
        try:
            self.browser.wait(10)
        except subprocess.TimeoutExpired:
            self.browser.kill()
            self.browser.wait()
        self.browser = None

    def _open_page(self):
        active_port = os.path.join(self.profile, "DevToolsActivePort")
        end = time.monotonic() + 30
        while not os.path.exists(active_port):
            if time.monotonic() > end:
                raise RuntimeError("Chromium did not open its DevTools port within 30 s")
            time.sleep(0.1)
        with open(active_port) as f:
            self.devtools = int(f.readline())
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.devtools}/json/list"))
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=VIEW_WIDTH, height=VIEW_HEIGHT, deviceScaleFactor=1,
                  mobile=False)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=2)
        return page

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"

    def close(self):
        self._stop_browser()
        self.server.terminate()
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            self.server.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
