"""Browsers showing the web build: the build's own server on a free loopback port, a fresh
browser profile, and one tab. Headless Chromium over its DevTools protocol (console lines
collected), headless Firefox over WebDriver BiDi (console lines collected) and WebKitGTK's
MiniBrowser over classic WebDriver in a virtual X display (the game's lines read from the
page, web/page.js keeps them). Each opens the page at a size, takes screenshots, evaluates
script and taps. For tools/web-browser-test.py and tools/web-bench.py."""

import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

import websocket

VIEW_WIDTH, VIEW_HEIGHT = 1280, 720


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class SocketConsole:
    """What a page logs, as it arrives over the browser's socket: each message goes to `take`."""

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


class Page(SocketConsole):
    """One Chromium tab over the DevTools protocol, collecting what the page logs."""

    def __init__(self, url):
        # Chromium without --remote-allow-origins refuses a client that sends an Origin header.
        self.socket = websocket.create_connection(url, timeout=5, suppress_origin=True)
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

    def evaluate(self, expression, seconds=5):
        result = self.call("Runtime.evaluate", seconds, expression=expression, returnByValue=True, awaitPromise=True)
        return result.get("result", {}).get("value")

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def picture(self, left, top, width, height, pixels=40):
        """A PNG of the page's rectangle (CSS pixels), `pixels` wide: a small one reads fast."""
        clip = {"x": left, "y": top, "width": width, "height": height, "scale": pixels / width}
        return base64.b64decode(self.call("Page.captureScreenshot", format="png", clip=clip)["data"])

    def tap(self, x, y, seconds=0.1):
        """A finger down at the point for `seconds` (a long one is a hold)."""
        point = [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(seconds)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def drag(self, start, end, seconds=0.6, steps=12):
        """A finger put down at `start`, moved evenly to `end` over `seconds` and lifted there."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": start[0], "y": start[1]}])
        for step in range(1, steps + 1):
            time.sleep(seconds / steps)
            x, y = (a + (b - a) * step / steps for a, b in zip(start, end))
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y}])
        time.sleep(0.1)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def click(self, x, y):
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        time.sleep(0.1)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)



def stop(process, seconds=10, closing=False):
    """Ends a process this module started; `closing` when it was asked to close and is given
    the time to finish its writes."""
    if closing:
        try:
            process.wait(seconds)
            return
        except subprocess.TimeoutExpired:
            pass
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Server:
    """The build's own serve.py on a free loopback port; stop() takes the network away."""

    def __init__(self, build):
        self.build = build
        self.port = free_port()
        self.process = None
        self.start()

    def start(self, folder=None):
        """Serves the build, or `folder` in its place on the same address."""
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(self.build, "serve.py"), "--port", str(self.port), folder or self.build],
            stdout=subprocess.DEVNULL)
        end = time.monotonic() + 10
        while time.monotonic() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError(f"serve.py did not answer on port {self.port} within 10 s")

    def stop(self):
        stop(self.process)

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"


class ServedGame:
    """The build's server and a headless Chromium with one tab, until closed. The tab shows
    the page at width x height CSS pixels and `ratio` device pixels to each; `mobile` makes
    it a phone's or tablet's (a touch screen, no scroll bars)."""

    def __init__(self, build, width=VIEW_WIDTH, height=VIEW_HEIGHT, ratio=1, mobile=False):
        self.profile = tempfile.mkdtemp(prefix="plimble-web-chromium-")
        self.server = Server(build)
        self.port = self.server.port
        self.size = (width, height, ratio, mobile)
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
             f"--window-size={self.size[0]},{self.size[1]}", "--remote-debugging-port=0",
             f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self._open_page()

    def _browser_target(self):
        version = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.devtools}/json/version", timeout=5))
        return Page(version["webSocketDebuggerUrl"])

    def set_hidden(self, hidden):
        """Hides the page as another tab or a locked phone does (its window minimised: the
        page is "hidden" and gets no frames), or shows it again."""
        browser = self._browser_target()
        window = browser.call("Browser.getWindowForTarget", targetId=self.target)["windowId"]
        browser.call("Browser.setWindowBounds", windowId=window,
                     bounds={"windowState": "minimized" if hidden else "normal"})
        browser.socket.close()

    def _stop_browser(self):
        """Closes Chromium as its user would, so that it writes what the page stored."""
        if self.browser is None:
            return
        try:
            self._browser_target().call("Browser.close")
            stop(self.browser, closing=True)
        except Exception:
            stop(self.browser)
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
        target = next(t for t in targets if t["type"] == "page")
        self.target = target["id"]
        page = Page(target["webSocketDebuggerUrl"])
        page.call("Runtime.enable")
        page.call("Page.enable")
        self.resize(page, *self.size)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=2)
        return page

    @staticmethod
    def resize(page, width, height, ratio=1, mobile=False):
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=ratio,
                  mobile=mobile, screenOrientation={"type": "portraitPrimary" if height > width else "landscapePrimary",
                                                    "angle": 0 if height > width else 90})

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/{query}"

    def close(self):
        self._stop_browser()
        self.server.stop()
        shutil.rmtree(self.profile, ignore_errors=True)


def tap_actions(x, y, seconds):
    """A WebDriver finger down at the point for `seconds`."""
    return [{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
             "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)}, {"type": "pointerDown", "button": 0},
                         {"type": "pause", "duration": int(seconds * 1000)}, {"type": "pointerUp", "button": 0}]}]


class FirefoxPage(SocketConsole):
    """Firefox's one tab over WebDriver BiDi, collecting what the page logs."""

    def __init__(self, port):
        end = time.monotonic() + 30
        while True:
            try:
                self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}/session", timeout=5,
                                                          suppress_origin=True)
                break
            except (OSError, websocket.WebSocketException):
                if time.monotonic() > end:
                    raise RuntimeError("Firefox did not open its WebDriver BiDi port within 30 s")
                time.sleep(0.2)
        self.next_id = 0
        self.console = []
        self.call("session.new", capabilities={})
        self.call("session.subscribe", events=["log.entryAdded"])
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]

    def call(self, method, seconds=10, **params):
        self.next_id += 1
        call_id = self.next_id
        self.socket.send(json.dumps({"id": call_id, "method": method, "params": params}))
        end = time.monotonic() + seconds
        while True:
            self.socket.settimeout(max(end - time.monotonic(), 0.01))
            message = json.loads(self.socket.recv())
            if message.get("id") == call_id:
                if message.get("type") == "error":
                    raise RuntimeError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message.get("result", {})
            self.take(message)

    def take(self, message):
        if message.get("method") == "log.entryAdded":
            self.console.append(message["params"].get("text") or "")

    def resize(self, width, height, ratio=1):
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height}, devicePixelRatio=ratio)

    def navigate(self, url):
        self.call("browsingContext.navigate", 30, context=self.context, url=url, wait="complete")

    def evaluate(self, expression, seconds=5):
        result = self.call("script.evaluate", seconds, expression=expression, target={"context": self.context},
                           awaitPromise=True, serializationOptions={"maxObjectDepth": 2})
        return bidi_value(result.get("result", {}))

    def screenshot(self, path):
        data = self.call("browsingContext.captureScreenshot", context=self.context)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def tap(self, x, y, seconds=0.1):
        self.call("input.performActions", context=self.context, actions=tap_actions(x, y, seconds))


def bidi_value(remote):
    """A BiDi remote value as Python: strings, numbers, booleans, null, arrays and objects."""
    kind, value = remote.get("type"), remote.get("value")
    if kind == "array":
        return [bidi_value(v) for v in value or []]
    if kind == "object":
        return {k: bidi_value(v) for k, v in value or []}
    return None if kind in ("null", "undefined") else value


class FirefoxGame:
    """The build's server and a headless Firefox ESR with one tab, until closed."""

    def __init__(self, build, width=VIEW_WIDTH, height=VIEW_HEIGHT, ratio=1):
        self.profile = tempfile.mkdtemp(prefix="plimble-web-firefox-")
        self.server = Server(build)
        port = free_port()
        self.browser = subprocess.Popen(
            ["firefox-esr", "--headless", "--no-remote", "--profile", self.profile, f"--remote-debugging-port={port}",
             "about:blank"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            self.page = FirefoxPage(port)
            self.page.resize(width, height, ratio)
        except Exception:
            self.close()
            raise

    def url(self, query=""):
        return self.server.url(query)

    def close(self):
        stop(self.browser)
        self.server.stop()
        shutil.rmtree(self.profile, ignore_errors=True)


class WebKitPage:
    """WebKitGTK's MiniBrowser over classic WebDriver. It gives no console: the game's lines
    are read from the page (web/page.js keeps them on window.plimbleLog) into `console`."""

    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"
        self.console = []
        self.read = 0  # of the page's lines, since it was opened
        end = time.monotonic() + 30
        while True:
            try:
                session = self.request("POST", "/session", {"capabilities": {"alwaysMatch": {
                    "webkitgtk:browserOptions": {"binary": MINIBROWSER, "args": ["--automation"]}}}})
                break
            except (OSError, urllib.error.URLError):
                if time.monotonic() > end:
                    raise RuntimeError("WebKitWebDriver did not answer within 30 s")
                time.sleep(0.2)
        self.session = "/session/" + session["sessionId"]

    def request(self, method, path, body=None, seconds=30):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=seconds) as answer:
                return json.load(answer).get("value")
        except urllib.error.HTTPError as e:
            raise RuntimeError(f"WebDriver {method} {path}: {e.read().decode(errors='replace')[:300]}") from None

    def resize(self, width, height, ratio=1):
        self.request("POST", self.session + "/window/rect", {"width": width, "height": height})

    def navigate(self, url):
        self.take_lines()
        self.request("POST", self.session + "/url", {"url": url}, 60)
        self.read = 0

    def evaluate(self, expression, seconds=5):
        # A promise the script returns is awaited.
        return self.request("POST", self.session + "/execute/sync",
                            {"script": "return eval(arguments[0]);", "args": [expression]}, seconds + 5)

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.request("GET", self.session + "/screenshot")))

    def tap(self, x, y, seconds=0.1):
        self.request("POST", self.session + "/actions", {"actions": tap_actions(x, y, seconds)})

    def take_lines(self):
        """Adds the page's lines written since the last look to `console`."""
        total, lines = self.evaluate("(() => { const log = window.plimbleLog;"
                                     " return log ? [log.total, log.lines] : [0, []]; })()") or (0, [])
        if total < self.read:  # a new page
            self.read = 0
        if total > self.read:
            self.console.extend(lines[-min(total - self.read, len(lines)):])
        self.read = total

    def wait_for_line(self, text, seconds, since=0):
        end = time.monotonic() + seconds
        while True:
            self.take_lines()
            for i in range(since, len(self.console)):
                if text in self.console[i]:
                    return i
            if time.monotonic() > end:
                return None
            time.sleep(0.2)


MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class WebKitGame:
    """The build's server and WebKitGTK's MiniBrowser in a virtual X display, until closed."""

    def __init__(self, build, width=VIEW_WIDTH, height=VIEW_HEIGHT, ratio=1):
        self.server = Server(build)
        self.processes = []
        read, write = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(write)
        with os.fdopen(read) as f:
            display = f.readline().strip()
        port = free_port()
        environment = {**os.environ, "DISPLAY": ":" + display, "GDK_SCALE": str(int(ratio))}
        self.processes.append(subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=environment,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        try:
            self.page = WebKitPage(port)
            self.page.resize(width, height, ratio)
        except Exception:
            self.close()
            raise

    def url(self, query=""):
        return self.server.url(query)

    def close(self):
        page = getattr(self, "page", None)
        if page is not None:
            try:
                page.request("DELETE", page.session, seconds=10)
            except Exception:
                pass
        for process in reversed(self.processes):
            stop(process)
        self.server.stop()
