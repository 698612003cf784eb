#!/usr/bin/env python3
"""How long a frame of examples/showcase takes on the page's main thread in
Debian's chromium, headless: the viewer plays it (looping, its clock the
page's real time, its video through the video element) and each library
frame (loop, clear, drawing, the output onto the canvas) is timed with the
page's clock, whose resolution in a page is 0.1 ms. A figure, not a test:
run it on a quiet machine.

    bench/web/frame_time.py [SITE_DIR] [FRAMES]   (default build/web/web/site, 600)
"""

import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))

from browser import Browser, StaticServer, find_chromium  # noqa: E402


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "web", "web", "site")
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 600
    root = tempfile.mkdtemp(prefix="mova-web-bench-")
    os.symlink(os.path.abspath(site), os.path.join(root, "site"))
    folder = os.path.join(root, "showcase")
    shutil.copytree(os.path.join(SOURCE, "examples", "showcase"), folder)
    files = sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)
    server = StaticServer(root)
    browser = Browser(find_chromium())
    try:
        browser.navigate(server.url + "site/index.html")
        browser.evaluate("new Promise(r => (function wait() { window.viewer ? r() : setTimeout(wait, 20); })())")
        browser.evaluate("viewer.ready")
        if not browser.evaluate("viewer.openUrls(%r, %r, {autoplay: false})" % (server.url + "showcase/", files)):
            sys.exit("the page does not play the showcase")
        browser.evaluate("viewer.timeFrames(100)")   # warm-up
        each = sorted(browser.evaluate("viewer.timeFrames(%d)" % frames))
        renderer = browser.evaluate(
            "(() => { const g = document.createElement('canvas').getContext('webgl2'); if (!g) return 'no WebGL 2';"
            " const i = g.getExtension('WEBGL_debug_renderer_info');"
            " return g.getParameter(i ? i.UNMASKED_RENDERER_WEBGL : g.RENDERER); })()")
    finally:
        browser.close()
        server.close()
        shutil.rmtree(root, ignore_errors=True)
    pick = lambda q: each[min(len(each) - 1, int(len(each) * q))]
    print("showcase, %d frames on the page's main thread (%s):" % (len(each), renderer))
    print("  mean %.3f ms, median %.2f ms, 90th %.2f ms, 99th %.2f ms, worst %.2f ms" % (
        statistics.fmean(each), statistics.median(each), pick(0.9), pick(0.99), each[-1]))


if __name__ == "__main__":
    main()
