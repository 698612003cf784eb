"""Debian's chromium, headless, driven over the DevTools protocol through a
pipe (no socket, no driver package), and a static file server on 127.0.0.1
for the page. Nothing here reaches the network: the browser is told not to."""

import fcntl
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading


def find_chromium():
    """The browser: $MOVA_CHROMIUM, else chromium on PATH; None without one."""
    named = os.environ.get("MOVA_CHROMIUM")
    if named:
        return named if os.access(named, os.X_OK) else None
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    return None


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class StaticServer:
    """Serves `root` on 127.0.0.1 at a port the system picks."""

    def __init__(self, root):
        handler = functools.partial(_Handler, directory=root)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def _above_four(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD, 10)
    os.close(fd)
    return moved


class BrowserError(Exception):
    pass


class Browser:
    """One headless chromium with one page; `evaluate` runs script in it."""

    def __init__(self, chromium, width=1280, height=800):
        self.profile = tempfile.mkdtemp(prefix="mova-chromium-")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()
        # Above 4, so that placing them on 3 and 4 in the child overwrites nothing.
        to_browser_r, from_browser_w = (_above_four(fd) for fd in (to_browser_r, from_browser_w))
        args = [
            "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--no-first-run", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-default-apps", "--mute-audio",
            "--user-data-dir=" + self.profile, "--remote-debugging-pipe",
            "--window-size=%d,%d" % (width, height), "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(0, "--no-sandbox")   # chromium's sandbox refuses to run as root
        # The protocol runs on descriptors 3 (to the browser) and 4 (from it).
        def place_pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)
        self.process = subprocess.Popen(
            [chromium] + args, pass_fds=(3, 4), preexec_fn=place_pipes,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.console = []
        targets = self._call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self._call("Target.attachToTarget", targetId=page["targetId"],
                                  flatten=True)["sessionId"]
        self._call("Runtime.enable", session=True)
        self._call("Page.enable", session=True)

    # -- protocol --

    def _send(self, message):
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")

    def _receive(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._from_browser, 1 << 16)
            if not chunk:
                raise BrowserError("chromium closed the protocol pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _call(self, method, session=False, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self._send(message)
        while True:
            reply = self._receive()
            if reply.get("method") == "Runtime.consoleAPICalled":
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in reply["params"]["args"]))
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise BrowserError("%s: %s" % (method, reply["error"]))
                return reply["result"]

    # -- page --

    def navigate(self, url):
        self._call("Page.navigate", session=True, url=url)

    def evaluate(self, expression):
        """The value of `expression` (awaited when it is a promise)."""
        result = self._call("Runtime.evaluate", session=True, expression=expression,
                            awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise BrowserError("%s\n  in: %s" % (text, expression[:200]))
        return result["result"].get("value")

    def drop_files(self, paths, x, y):
        """Drags the files or folders at `paths` onto the page at (x, y) and
        drops them there, as a user's drag from a file manager does."""
        data = {"items": [], "files": list(paths), "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self._call("Input.dispatchDragEvent", session=True, type=kind, x=x, y=y, data=data)

    def pick_files(self, selector, paths):
        """Chooses `paths` in the file input `selector`, as its dialog would."""
        root = self._call("DOM.getDocument", session=True)["root"]["nodeId"]
        node = self._call("DOM.querySelector", session=True, nodeId=root, selector=selector)["nodeId"]
        self._call("DOM.setFileInputFiles", session=True, nodeId=node, files=list(paths))

    def allow_downloads(self, folder):
        """Downloads of the page go to `folder`, without asking."""
        self._call("Browser.setDownloadBehavior", behavior="allow", downloadPath=folder)

    def screenshot_png(self):
        import base64
        data = self._call("Page.captureScreenshot", session=True, format="png")["data"]
        return base64.b64decode(data)

    def close(self):
        if self.process.poll() is not None and self._to_browser < 0:
            return
        try:
            self._call("Browser.close")
        except (BrowserError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        self._to_browser = self._from_browser = -1
        shutil.rmtree(self.profile, ignore_errors=True)
