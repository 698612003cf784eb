#!/usr/bin/env python3
"""The web viewer in Debian's chromium, headless: the page, served from
127.0.0.1 by a static file server, loads example folders as a user's drop
would hand them over, and shows the frames the golden images keep, the
frame a scrub asks for, the layer tree and the inspector's findings.

    tests/web/web_test.py [SITE_DIR]     (default build/web/web/site)

SITE_DIR is what the preset web builds; chromium is $MOVA_CHROMIUM or the
one on PATH."""

import json
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from browser import Browser, StaticServer, find_chromium  # noqa: E402
from png import read_png  # noqa: E402

GOLDEN = os.path.join(SOURCE, "tests", "render", "golden")
FPS = 25
SITE = None
page = None   # (browser, server, served root)


def tolerance():
    """The golden images' tolerance, read from the comparison the render
    tests use, so that both judge frames alike."""
    with open(os.path.join(SOURCE, "tools", "mova-preview", "image_compare.h")) as f:
        text = f.read()
    channel = int(re.search(r"kChannelTolerance\s*=\s*(\d+)", text).group(1))
    per_ten_thousand = int(re.search(r"kOutliersPerTenThousand\s*=\s*(\d+)", text).group(1))
    return channel, per_ten_thousand


def compare(expected, actual):
    """'' when `actual` (bytes, RGBA) matches the golden `expected`
    (width, height, RGBA); otherwise what is wrong."""
    width, height, rgba = expected
    if len(actual) != len(rgba):
        return "the sizes differ: %d bytes, golden %d" % (len(actual), len(rgba))
    channel, per_ten_thousand = tolerance()
    over, worst = 0, 0
    for i in range(0, len(rgba), 4):
        delta = max(abs(rgba[i + c] - actual[i + c]) for c in range(4))
        worst = max(worst, delta)
        over += delta > channel
    if over * 10000 <= width * height * per_ten_thousand:
        return ""
    return "%d pixels off by more than %d, at most %d" % (over, channel, worst)


def golden_frames(example):
    """Frame numbers of the golden images kept for `example`."""
    frames = []
    for name in sorted(os.listdir(GOLDEN)):
        m = re.fullmatch(re.escape(example) + r"_(\d+)\.png", name)
        if m:
            frames.append(int(m.group(1)))
    return frames


def served_files(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder)
                  for d, _, files in os.walk(folder) for f in files)


def js(value):
    return json.dumps(value)


def open_folder(name):
    """Opens the served folder `name` as a drop of it would, paused at 0."""
    browser, server, root = page
    files = served_files(os.path.join(root, name))
    ok = browser.evaluate("viewer.openUrls(%s, %s, {autoplay: false})" % (js(server.url + name + "/"), js(files)))
    status = browser.evaluate("document.getElementById('status').textContent")
    if not ok:
        raise AssertionError("the page does not play %s: %s" % (name, status))


def output():
    import base64
    return base64.b64decode(page[0].evaluate("viewer.pixelsBase64()"))


def evaluate(expression):
    return page[0].evaluate(expression)


# The seeded mistake: an element the player does not know, in the layer
# "Sparkle" of examples/flat.
MISTAKE = "<opacity>50</opacity>"


def seed_mistake(folder):
    path = os.path.join(folder, "flat.xml")
    with open(path) as f:
        text = f.read()
    text = text.replace("<name>Sparkle</name>", "<name>Sparkle</name>\n      " + MISTAKE, 1)
    with open(path, "w") as f:
        f.write(text)
    return text[:text.index(MISTAKE)].count("\n") + 1


def setUpModule():
    global page
    chromium = find_chromium()
    if not chromium:
        raise RuntimeError("no chromium on PATH (scripts/setup installs it) and no $MOVA_CHROMIUM")
    if not os.path.isfile(os.path.join(SITE, "mova_viewer.wasm")):
        raise RuntimeError("no viewer in %s (cmake --build --preset web builds it)" % SITE)
    root = tempfile.mkdtemp(prefix="mova-web-test-")
    os.symlink(os.path.abspath(SITE), os.path.join(root, "site"))
    for example in ("flat", "camera3d", "showcase"):
        shutil.copytree(os.path.join(SOURCE, "examples", example), os.path.join(root, example))
    shutil.copytree(os.path.join(SOURCE, "examples", "flat"), os.path.join(root, "mistake"))
    # The showcase with a clip no browser decodes, and with none at all.
    shutil.copytree(os.path.join(SOURCE, "examples", "showcase"), os.path.join(root, "undecodable"))
    with open(os.path.join(root, "undecodable", "showcase", "clip.mp4"), "wb") as f:
        f.write(b"\0\0\0\x18ftypmp42" + bytes(range(256)) * 8)
    shutil.copytree(os.path.join(SOURCE, "examples", "showcase"), os.path.join(root, "clipless"))
    os.remove(os.path.join(root, "clipless", "showcase", "clip.mp4"))
    # ...and with a video layer narrower than the clip's frames.
    shutil.copytree(os.path.join(SOURCE, "examples", "showcase"), os.path.join(root, "narrow"))
    document = os.path.join(root, "narrow", "showcase.xml")
    with open(document) as f:
        text = f.read()
    with open(document, "w") as f:
        f.write(text.replace("<width>112</width>", "<width>100</width>", 1))
    server = StaticServer(root)
    browser = Browser(chromium)
    page = (browser, server, root)
    browser.navigate(server.url + "site/index.html")
    browser.evaluate("new Promise(r => (function wait() { window.viewer ? r() : setTimeout(wait, 20); })())")
    browser.evaluate("viewer.ready")


def tearDownModule():
    if page:
        browser, server, root = page
        browser.close()
        server.close()
        shutil.rmtree(root, ignore_errors=True)


class GoldenFrames(unittest.TestCase):
    def test_frames_at_the_golden_times_match(self):
        for example in ("flat", "camera3d"):
            frames = golden_frames(example)
            self.assertTrue(frames, "no golden images of " + example)
            open_folder(example)
            for frame in frames:
                with self.subTest(example=example, frame=frame):
                    # The clock as the previewer drives it for the goldens.
                    evaluate("viewer.driveTo(%d)" % round(frame * 1000 / FPS))
                    golden = read_png(os.path.join(GOLDEN, "%s_%03d.png" % (example, frame)))
                    self.assertEqual(evaluate("viewer.size()"), [golden[0], golden[1]])
                    self.assertEqual(compare(golden, output()), "")


class OpeningFolders(unittest.TestCase):
    def test_a_dropped_or_picked_folder_plays(self):
        cases = [("drop", "flat"), ("picker", "camera3d")]
        for way, example in cases:
            with self.subTest(way=way, example=example):
                evaluate("document.getElementById('status').textContent = ''")
                folder = os.path.join(page[2], example)
                if way == "drop":
                    page[0].drop_files([folder], 400, 300)
                else:
                    page[0].pick_files("#folder", [folder])
                # Until the status names the frame size, or a minute by the page's clock: reading
                # the folder has taken more than the ten seconds once allowed on a loaded machine.
                status = evaluate("new Promise(r => { const end = performance.now() + 60000; (function wait() {"
                                  " const s = document.getElementById('status').textContent;"
                                  " s.includes(' x ') || performance.now() > end ? r(s) : setTimeout(wait, 20); })(); })")
                self.assertTrue(status.startswith("%s/%s.xml: " % (example, example)), status)
                evaluate("viewer.pause()")
                evaluate("viewer.driveTo(0)")
                golden = read_png(os.path.join(GOLDEN, "%s_000.png" % example))
                self.assertEqual(compare(golden, output()), "")


    def test_a_folder_missing_an_image_says_which(self):
        folder = os.path.join(page[2], "holes")
        if not os.path.isdir(folder):
            shutil.copytree(os.path.join(SOURCE, "examples", "flat"), folder)
            os.remove(os.path.join(folder, "flat", "glow.png"))
        browser, server, _ = page
        files = served_files(folder)
        self.assertFalse(evaluate("viewer.openUrls(%s, %s, {autoplay: false})" % (js(server.url + "holes/"), js(files))))
        self.assertEqual(evaluate("document.getElementById('status').textContent"),
                         "holes/flat.xml does not play: holes/flat/glow.png: no such file among those given to the page")


class Scrubbing(unittest.TestCase):
    def scrub(self, seconds):
        # As a user drags the timeline: its value, then its input event.
        evaluate("(() => { const t = document.getElementById('timeline'); t.value = %s;"
                 " t.dispatchEvent(new Event('input')); })()" % js(seconds))

    def test_the_timeline_shows_the_frame_of_its_time(self):
        open_folder("flat")
        frames = golden_frames("flat")
        # Forward past every kept frame, then back to each: the frame shown
        # never depends on where the scrub came from.
        for frame in [frames[-1]] + frames[:-1]:
            with self.subTest(frame=frame):
                self.scrub(frame / FPS)
                self.assertIn("%.3f s" % (frame / FPS), evaluate("viewer.timeText()"))
                golden = read_png(os.path.join(GOLDEN, "flat_%03d.png" % frame))
                self.assertEqual(compare(golden, output()), "")

    def test_the_timeline_holds_past_the_end_on_the_last_frame(self):
        open_folder("flat")
        self.scrub(99)
        self.assertIn("2.000 s / 2.000 s", evaluate("viewer.timeText()"))


class LayerTree(unittest.TestCase):
    def layer_items(self):
        return evaluate("Array.from(document.querySelectorAll('#layers > .layer'), li => ({"
                        " name: li.querySelector('.name').textContent,"
                        " window: li.querySelector('.window').textContent,"
                        " findings: Array.from(li.querySelectorAll('.finding'),"
                        "   f => ({line: Number(f.dataset.line), text: f.textContent}))}))")

    def test_lists_every_layer_in_document_order_with_its_window(self):
        open_folder("flat")
        with open(os.path.join(SOURCE, "examples", "flat", "flat.xml")) as f:
            names = re.findall(r"<name>(.*?)</name>", f.read())[1:]   # the first is the composition's
        items = self.layer_items()
        self.assertEqual([i["name"] for i in items], ["composition"] + names)
        sparkle = items[1 + names.index("Sparkle")]
        self.assertIn("0.50 – 1.50 s", sparkle["window"])
        self.assertEqual([f for i in items for f in i["findings"]], [])

    def test_shows_a_seeded_mistake_with_its_line_under_its_layer(self):
        line = seed_mistake(os.path.join(page[2], "mistake"))
        open_folder("mistake")
        items = {i["name"]: i for i in self.layer_items()}
        findings = items["Sparkle"]["findings"]
        self.assertEqual([f["line"] for f in findings], [line], findings)
        self.assertIn("opacity", findings[0]["text"])
        self.assertIn("line %d" % line, findings[0]["text"])

    def test_a_click_tells_why_a_layer_is_not_drawn_at_the_time_shown(self):
        open_folder("flat")
        cases = [(0.2, "not drawn", "time window"), (1.0, "is drawn", "")]
        for seconds, verdict, reason in cases:
            with self.subTest(seconds=seconds):
                evaluate("viewer.scrubTo(%s)" % js(seconds))
                evaluate("Array.from(document.querySelectorAll('#layers > .layer'))"
                         ".find(li => li.querySelector('.name').textContent === 'Sparkle').click()")
                why = evaluate("document.getElementById('why').textContent")
                self.assertIn(verdict, why)
                self.assertIn(reason, why)


def layer_rectangle(document, name):
    """(x0, y0, x1, y1) of the unmoving flat layer `name`: its position less
    its anchor point, and its size."""
    with open(document) as f:
        text = f.read()
    layer = re.search(r"<name>%s</name>(.*?)</layer>" % re.escape(name), text, re.S).group(1)
    number = lambda tag: [float(v) for v in re.search("<%s>(.*?)</%s>" % (tag, tag), layer).group(1).split(",")]
    (x, y, _), (ax, ay, _) = number("pos"), number("anchorpoint")
    w, h = number("width")[0], number("height")[0]
    return int(x - ax), int(y - ay), int(x - ax + w), int(y - ay + h)


def split_at(image, width, rect):
    """The pixels of `image` inside `rect` (RGB), and the image with them
    blacked out."""
    x0, y0, x1, y1 = rect
    inside, outside = bytearray(), bytearray(image)
    for y in range(y0, y1):
        for x in range(x0, x1):
            i = (y * width + x) * 4
            inside += image[i:i + 3]
            outside[i:i + 4] = b"\0\0\0\xff"
    return inside, outside


def mean_difference(a, b):
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)


def wait_for(condition, seconds=10):
    """Polls the page until `condition` (an expression) holds; its value."""
    return evaluate("new Promise(r => { const end = performance.now() + %d;"
                    " (function poll() { const v = (%s); v || performance.now() > end ? r(v) : setTimeout(poll, 20); })(); })"
                    % (seconds * 1000, condition))


class Playback(unittest.TestCase):
    def test_plays_to_the_end_then_loops_or_stops(self):
        # In the page's real time: from just before the end of flat (2 s).
        cases = [(True, "viewer.time() < 1", "Pause"), (False, "viewer.time() === 2", "Play")]
        for loop, reached, button in cases:
            with self.subTest(loop=loop):
                open_folder("flat")
                evaluate("document.getElementById('loop').checked = %s" % js(loop))
                evaluate("viewer.scrubTo(1.9)")
                evaluate("document.getElementById('play').click()")
                self.assertTrue(wait_for(reached), evaluate("viewer.timeText()"))
                # Stopped at the end it stays there; looping it plays on.
                wait_for("false", 0.3)
                self.assertEqual(evaluate("document.getElementById('play').textContent"), button)
                evaluate("viewer.pause()")

    def test_the_diagnostic_log_goes_to_the_page(self):
        self.assertIn("Mova Init Success!", evaluate("document.getElementById('log').textContent"))

    def test_saves_the_frame_shown_as_png(self):
        folder = tempfile.mkdtemp(prefix="mova-web-save-")
        try:
            page[0].allow_downloads(folder)
            open_folder("flat")
            evaluate("viewer.scrubTo(%s)" % js(25 / FPS))
            evaluate("document.getElementById('save').click()")
            saved = os.path.join(folder, "flat_025.png")
            for _ in range(250):
                if os.path.exists(saved) and not os.path.exists(saved + ".crdownload"):
                    break
                wait_for("false", 0.02)
            golden = read_png(os.path.join(GOLDEN, "flat_025.png"))
            self.assertEqual(compare(golden, read_png(saved)[2]), "")
        finally:
            shutil.rmtree(folder, ignore_errors=True)


class VideoLayer(unittest.TestCase):
    def note(self):
        return evaluate("document.getElementById('videos').textContent")

    def test_plays_the_clip_through_the_browsers_video_element(self):
        # The browser's decoder converts colours otherwise than FFmpeg does, so
        # inside the video layer the frame is judged by how near it is to its
        # golden image against the goldens of the other times.
        open_folder("showcase")
        frames = golden_frames("showcase")
        rect = layer_rectangle(os.path.join(SOURCE, "examples", "showcase", "showcase.xml"), "Video")
        goldens = {f: read_png(os.path.join(GOLDEN, "showcase_%03d.png" % f)) for f in frames}
        width = goldens[frames[0]][0]
        # Every frame from 0 on, as the previewer plays them for the goldens:
        # the video's position follows from its play commands and the clock.
        for k in range(frames[-1] + 1):
            evaluate("viewer.driveTo(%d)" % round(k * 1000 / FPS))
            if k not in goldens:
                continue
            with self.subTest(frame=k):
                # A seek completes in the browser's own time; the clock stays.
                for _ in range(2):
                    evaluate("viewer.videosSettled()")
                    evaluate("viewer.driveTo(%d)" % round(k * 1000 / FPS))
                inside, outside = split_at(output(), width, rect)
                golden = goldens[k]
                self.assertEqual(compare((golden[0], golden[1], split_at(golden[2], width, rect)[1]), outside), "")
                near = {f: mean_difference(inside, split_at(g[2], width, rect)[0]) for f, g in goldens.items()}
                self.assertLess(near[k], 8, near)
                self.assertEqual(min(near, key=near.get), k, near)
        self.assertIn("plays through the browser's video element (112 x 64)", self.note())

    def test_says_why_a_clip_is_not_shown(self):
        cases = [("undecodable", "is not shown: the browser cannot decode it"),
                 ("clipless", "is not shown: the file is not in the folder given to the page"),
                 ("narrow", "is not shown: its frames are 112 x 64, the layer 100 x 64")]
        for folder, why in cases:
            with self.subTest(folder=folder):
                open_folder(folder)
                expected = 'Video layer "Video" (clip.mp4, line 53) ' + why
                # The decoder's verdict comes in the browser's time; frames show it.
                for k in range(200):
                    evaluate("viewer.driveTo(%d)" % (k * 40))
                    if expected in self.note():
                        break
                    wait_for("false", 0.02)
                self.assertIn(expected, self.note())


if __name__ == "__main__":
    SITE = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build", "web", "web", "site")
    unittest.main(argv=sys.argv[:1], verbosity=2)
