#!/usr/bin/python3
"""Draws the console's icons and splash picture into console/resources/images.

Every picture is drawn here from plain shapes (Debian's python3-pil, DejaVu fonts); the PNGs are
committed, so a build never needs this script. Run it again after changing a drawing:
    /usr/bin/python3 scripts/make-icons.py
The desktop icons of the installed programs: /usr/bin/python3 scripts/make-icons.py --desktop
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "console", "resources", "images")
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

SIZE = 32
SCALE = 4  # drawn at 128 px, reduced for smooth edges
N = SIZE * SCALE

INK = (40, 48, 60, 255)
BLUE = (38, 110, 200, 255)
LIGHT_BLUE = (150, 200, 245, 255)
GREEN = (40, 160, 70, 255)
RED = (210, 50, 40, 255)
ORANGE = (235, 140, 30, 255)
YELLOW = (240, 200, 40, 255)
GREY = (130, 138, 150, 255)
PAPER = (250, 250, 246, 255)
WHITE = (255, 255, 255, 255)


def font(size, bold=True, mono=False):
    name = "DejaVuSansMono-Bold.ttf" if mono else ("DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf")
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size)


def s(v):
    """Icon units (0..32) to drawing pixels."""
    return v * SCALE


def box(x0, y0, x1, y1):
    return [s(x0), s(y0), s(x1), s(y1)]


def pts(*xy):
    return [(s(x), s(y)) for x, y in xy]


def w(v):
    return max(1, int(v * SCALE))


def text(d, xy, label, size, fill, mono=False):
    f = font(int(s(size)), mono=mono)
    d.text((s(xy[0]), s(xy[1])), label, font=f, fill=fill, anchor="mm")


def circular_arrow(d, colour, cx=16, cy=16, r=11, start=40, end=320, width=3.5):
    d.arc(box(cx - r, cy - r, cx + r, cy + r), start, end, fill=colour, width=w(width))
    a = math.radians(end)
    tip = (cx + r * math.cos(a), cy + r * math.sin(a))
    # Arrow head pointing along the direction of travel (clockwise in screen coordinates).
    t = (-math.sin(a), math.cos(a))
    n = (math.cos(a), math.sin(a))
    head = 6
    p1 = (tip[0] + t[0] * head * 0.8, tip[1] + t[1] * head * 0.8)
    p2 = (tip[0] - n[0] * head * 0.7, tip[1] - n[1] * head * 0.7)
    p3 = (tip[0] + n[0] * head * 0.7, tip[1] + n[1] * head * 0.7)
    d.polygon(pts(p1, p2, p3), fill=colour)


def draw_connect(d):
    # Two plug halves joined.
    d.rounded_rectangle(box(3, 11, 14, 21), radius=s(2), fill=GREEN)
    d.rounded_rectangle(box(18, 11, 29, 21), radius=s(2), fill=GREEN)
    d.rectangle(box(14, 14, 18, 18), fill=GREEN)
    d.line(pts((0, 16), (3, 16)), fill=INK, width=w(2.5))
    d.line(pts((29, 16), (32, 16)), fill=INK, width=w(2.5))


def draw_disconnect(d):
    d.rounded_rectangle(box(2, 11, 12, 21), radius=s(2), fill=RED)
    d.rounded_rectangle(box(20, 11, 30, 21), radius=s(2), fill=RED)
    d.line(pts((12, 14), (15, 14)), fill=RED, width=w(2))
    d.line(pts((12, 18), (15, 18)), fill=RED, width=w(2))
    d.line(pts((14, 6), (18, 26)), fill=INK, width=w(2))


def draw_save(d):
    d.rounded_rectangle(box(4, 4, 28, 28), radius=s(2), fill=BLUE)
    d.rectangle(box(9, 4, 23, 12), fill=PAPER)
    d.rectangle(box(18, 6, 21, 11), fill=INK)
    d.rectangle(box(8, 17, 24, 28), fill=PAPER)
    for y in (20, 23):
        d.line(pts((10, y), (22, y)), fill=GREY, width=w(1))


def draw_save_cancel(d):
    draw_save(d)
    d.ellipse(box(15, 15, 31, 31), fill=RED)
    d.line(pts((19, 19), (27, 27)), fill=WHITE, width=w(2.2))
    d.line(pts((27, 19), (19, 27)), fill=WHITE, width=w(2.2))


def draw_track(d):
    # A red track line over a light map tile, ending at the position ring.
    d.rounded_rectangle(box(2, 4, 30, 28), radius=s(2), fill=PAPER, outline=GREY, width=w(1))
    d.line(pts((2, 20), (30, 14)), fill=LIGHT_BLUE, width=w(2))
    d.line(pts((5, 25), (10, 18), (15, 20), (20, 12), (25, 10)), fill=RED, width=w(2), joint="curve")
    d.ellipse(box(22, 7, 28, 13), fill=BLUE, outline=WHITE, width=w(1))


def draw_satellite(d):
    # Body, two solar wings and a dish.
    for x0, x1 in ((1, 10), (22, 31)):
        d.rectangle(box(x0, 12, x1, 20), fill=BLUE, outline=INK, width=w(1))
        for x in range(x0 + 3, x1, 3):
            d.line(pts((x, 12), (x, 20)), fill=LIGHT_BLUE, width=w(0.8))
    d.line(pts((10, 16), (12, 16)), fill=INK, width=w(1.5))
    d.line(pts((20, 16), (22, 16)), fill=INK, width=w(1.5))
    d.rectangle(box(12, 11, 20, 21), fill=GREY, outline=INK, width=w(1))
    d.line(pts((16, 21), (16, 25)), fill=INK, width=w(1.5))
    d.chord(box(11, 23, 21, 31), 180, 360, fill=ORANGE)
    d.arc(box(10, 2, 22, 10), 200, 340, fill=ORANGE, width=w(1.5))


def draw_table(d):
    d.rectangle(box(3, 5, 29, 27), fill=WHITE, outline=INK, width=w(1.5))
    d.rectangle(box(3, 5, 29, 10), fill=BLUE)
    for y in (15, 20):
        d.line(pts((3, y), (29, y)), fill=GREY, width=w(1))
    for x in (11, 20):
        d.line(pts((x, 5), (x, 27)), fill=GREY, width=w(1))


def draw_output(d):
    d.rounded_rectangle(box(2, 4, 30, 28), radius=s(2), fill=INK)
    for i, (y, l) in enumerate(((9, 22), (13, 17), (17, 24), (21, 12))):
        d.line(pts((6, y), (6 + l, y)), fill=(90, 230, 110, 255), width=w(2))
    d.rectangle(box(20, 20, 23, 23), fill=WHITE)


def draw_map(d):
    d.polygon(pts((3, 8), (11, 5), (21, 8), (29, 5), (29, 25), (21, 28), (11, 25), (3, 28)), fill=(200, 230, 180, 255),
              outline=INK)
    d.line(pts((11, 5), (11, 25)), fill=GREY, width=w(1))
    d.line(pts((21, 8), (21, 28)), fill=GREY, width=w(1))
    d.ellipse(box(12, 7, 20, 15), fill=RED)
    d.polygon(pts((12.5, 12.5), (19.5, 12.5), (16, 21)), fill=RED)
    d.ellipse(box(14.5, 9.5, 17.5, 12.5), fill=WHITE)


def draw_cn0(d):
    d.line(pts((3, 28), (29, 28)), fill=INK, width=w(1.5))
    for x, h, c in ((5, 14, GREEN), (11, 20, GREEN), (17, 10, ORANGE), (23, 17, BLUE)):
        d.rectangle(box(x, 28 - h, x + 4, 28), fill=c)


def draw_xmodem(d):
    d.rectangle(box(8, 12, 24, 28), fill=INK)
    for x in (10, 14, 18, 22):
        d.line(pts((x, 28), (x, 31)), fill=GREY, width=w(1.5))
    d.line(pts((16, 2), (16, 12)), fill=GREEN, width=w(3))
    d.polygon(pts((10, 8), (22, 8), (16, 14)), fill=GREEN)
    text(d, (16, 21), "FW", 6.5, WHITE)


def draw_kmz(d):
    d.ellipse(box(3, 3, 23, 23), fill=LIGHT_BLUE, outline=BLUE, width=w(1.5))
    d.arc(box(8, 3, 18, 23), 0, 360, fill=BLUE, width=w(1))
    d.line(pts((3, 13), (23, 13)), fill=BLUE, width=w(1))
    d.rounded_rectangle(box(16, 17, 30, 30), radius=s(1.5), fill=ORANGE)
    text(d, (23, 23.5), "Z", 8, WHITE)


def draw_open_file(d):
    d.polygon(pts((3, 8), (12, 8), (14, 11), (27, 11), (27, 26), (3, 26)), fill=(230, 180, 60, 255))
    d.polygon(pts((3, 26), (7, 15), (31, 15), (27, 26)), fill=YELLOW, outline=(180, 130, 20, 255))


def draw_play(d):
    d.polygon(pts((9, 5), (26, 16), (9, 27)), fill=GREEN)


def draw_pause(d):
    d.rectangle(box(8, 6, 13, 26), fill=BLUE)
    d.rectangle(box(19, 6, 24, 26), fill=BLUE)


def draw_forward(d):
    d.polygon(pts((3, 7), (16, 16), (3, 25)), fill=BLUE)
    d.polygon(pts((16, 7), (29, 16), (16, 25)), fill=BLUE)


def draw_backward(d):
    d.polygon(pts((29, 7), (16, 16), (29, 25)), fill=BLUE)
    d.polygon(pts((16, 7), (3, 16), (16, 25)), fill=BLUE)


def draw_resetlayout(d):
    d.rectangle(box(3, 3, 13, 15), fill=BLUE)
    d.rectangle(box(15, 3, 29, 15), fill=LIGHT_BLUE)
    d.rectangle(box(3, 17, 13, 29), fill=LIGHT_BLUE)
    d.rectangle(box(15, 17, 29, 29), fill=BLUE)


def draw_exit(d):
    d.rectangle(box(4, 3, 18, 29), fill=GREY)
    d.polygon(pts((4, 3), (14, 6), (14, 29), (4, 29)), fill=INK)
    d.line(pts((16, 16), (29, 16)), fill=RED, width=w(3))
    d.polygon(pts((24, 10), (31, 16), (24, 22)), fill=RED)


def draw_about(d):
    d.ellipse(box(3, 3, 29, 29), fill=BLUE)
    text(d, (16, 16.5), "i", 18, WHITE)


def draw_gotoepoch(d):
    d.line(pts((3, 16), (20, 16)), fill=BLUE, width=w(3))
    d.polygon(pts((16, 9), (24, 16), (16, 23)), fill=BLUE)
    d.rectangle(box(25, 5, 28, 27), fill=ORANGE)


def draw_messages(d):
    d.rectangle(box(3, 4, 10, 10), fill=BLUE)
    d.line(pts((6.5, 10), (6.5, 25)), fill=GREY, width=w(1.5))
    for y in (15, 24):
        d.line(pts((6.5, y), (12, y)), fill=GREY, width=w(1.5))
        d.rectangle(box(12, y - 3, 29, y + 3), fill=LIGHT_BLUE, outline=BLUE)
    d.line(pts((13, 7), (29, 7)), fill=INK, width=w(2))


def draw_rectra(d):
    d.line(pts((16, 2), (16, 30)), fill=GREY, width=w(1))
    d.line(pts((2, 16), (30, 16)), fill=GREY, width=w(1))
    d.ellipse(box(6, 6, 26, 26), outline=GREY, width=w(1))
    for x, y in ((14, 13), (18, 15), (15, 19), (19, 20), (12, 17), (17, 11), (21, 17)):
        d.ellipse(box(x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=RED)


def draw_time(d):
    d.ellipse(box(3, 3, 29, 29), fill=WHITE, outline=INK, width=w(2.5))
    for k in range(12):
        a = math.radians(k * 30)
        d.line(pts((16 + 10 * math.cos(a), 16 + 10 * math.sin(a)), (16 + 12 * math.cos(a), 16 + 12 * math.sin(a))),
               fill=INK, width=w(1))
    d.line(pts((16, 16), (16, 8)), fill=INK, width=w(2))
    d.line(pts((16, 16), (22, 19)), fill=RED, width=w(2))


def draw_configure(d):
    cx = cy = 16
    teeth = []
    for k in range(16):
        a = math.radians(k * 22.5)
        r = 14 if k % 2 == 0 else 10.5
        teeth.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(pts(*teeth), fill=GREY, outline=INK)
    d.ellipse(box(11, 11, 21, 21), fill=WHITE, outline=INK, width=w(1))


def draw_dgnss(d):
    d.polygon(pts((16, 12), (22, 30), (10, 30)), outline=INK, width=w(1.5))
    d.line(pts((13, 22), (19, 22)), fill=INK, width=w(1))
    d.ellipse(box(14, 10, 18, 14), fill=RED)
    for r in (6, 10):
        d.arc(box(16 - r, 12 - r, 16 + r, 12 + r), 200, 250, fill=BLUE, width=w(1.8))
        d.arc(box(16 - r, 12 - r, 16 + r, 12 + r), 290, 340, fill=BLUE, width=w(1.8))


def draw_clear(d):
    d.polygon(pts((4, 20), (16, 8), (28, 20), (20, 28), (12, 28)), fill=(240, 120, 150, 255), outline=INK)
    d.line(pts((10, 14), (22, 26)), fill=INK, width=w(1.5))
    d.line(pts((3, 30), (29, 30)), fill=GREY, width=w(1.5))


def draw_reset(colour, letter):
    def draw(d):
        circular_arrow(d, colour)
        text(d, (16, 16.5), letter, 11, colour)
    return draw


def draw_contents(d):
    d.polygon(pts((3, 7), (15, 5), (15, 27), (3, 29)), fill=BLUE)
    d.polygon(pts((17, 5), (29, 7), (29, 29), (17, 27)), fill=LIGHT_BLUE, outline=BLUE)
    for y in (11, 15, 19):
        d.line(pts((19, y), (27, y + 0.5)), fill=BLUE, width=w(1))


def draw_replay(d):
    circular_arrow(d, GREEN)
    d.polygon(pts((13, 11), (21, 16), (13, 21)), fill=GREEN)


def draw_customcmd(d):
    d.rounded_rectangle(box(2, 5, 30, 27), radius=s(2), fill=INK)
    d.line(pts((6, 11), (11, 16), (6, 21)), fill=(90, 230, 110, 255), width=w(2.5), joint="curve")
    d.line(pts((14, 21), (24, 21)), fill=WHITE, width=w(2.5))


def draw_cep(d):
    for r, c in ((13, LIGHT_BLUE), (9, (190, 220, 250, 255)), (5, WHITE)):
        d.ellipse(box(16 - r, 16 - r, 16 + r, 16 + r), fill=c, outline=BLUE, width=w(1))
    for x, y in ((15, 14), (18, 17), (13, 18), (20, 12), (16, 21)):
        d.ellipse(box(x - 1.3, y - 1.3, x + 1.3, y + 1.3), fill=RED)


def draw_app_icon(d):
    d.rounded_rectangle(box(1, 1, 31, 31), radius=s(7), fill=(24, 60, 120, 255))
    d.arc(box(4, 9, 28, 23), 0, 360, fill=(110, 180, 250, 255), width=w(1.5))
    text(d, (16, 16.5), "N", 18, WHITE)
    d.ellipse(box(24, 8, 29, 13), fill=ORANGE)


def draw_system(colour):
    def draw(d):
        d.ellipse(box(5, 5, 27, 27), fill=colour + (255,), outline=INK, width=w(1))
    return draw


def draw_magnifier(d, sign=None):
    d.line(pts((19, 19), (28, 28)), fill=INK, width=w(4))
    d.ellipse(box(3, 3, 21, 21), fill=WHITE, outline=INK, width=w(2.5))
    if sign:
        d.line(pts((7.5, 12), (16.5, 12)), fill=BLUE, width=w(2.5))
        if sign == "+":
            d.line(pts((12, 7.5), (12, 16.5)), fill=BLUE, width=w(2.5))


def draw_zoom(d):
    draw_magnifier(d)
    for a, b in (((7, 10), (7, 7)), ((7, 7), (10, 7)), ((17, 14), (17, 17)), ((17, 17), (14, 17))):
        d.line(pts(a, b), fill=BLUE, width=w(2))


def draw_tcenter(d):
    d.line(pts((16, 2), (16, 30)), fill=GREY, width=w(1.5))
    d.line(pts((2, 16), (30, 16)), fill=GREY, width=w(1.5))
    d.ellipse(box(9, 9, 23, 23), outline=INK, width=w(1.5))
    d.ellipse(box(13, 13, 19, 19), fill=RED)


def draw_footprint(d):
    for x, y, c in ((7, 25, BLUE), (12, 20, BLUE), (16, 15, GREEN), (21, 11, GREEN), (26, 6, RED)):
        d.ellipse(box(x - 2.5, y - 2.5, x + 2.5, y + 2.5), fill=c)


def draw_tclear(d):
    for x, y in ((9, 12), (14, 9), (12, 17)):
        d.ellipse(box(x - 2, y - 2, x + 2, y + 2), fill=BLUE)
    d.line(pts((15, 15), (27, 27)), fill=RED, width=w(3.5))
    d.line(pts((27, 15), (15, 27)), fill=RED, width=w(3.5))


# Sky plot check boxes: the constellations' disc colours.
SYSTEM_ICONS = {
    "gpscolor": draw_system((0, 240, 0)),
    "bd2color": draw_system((255, 153, 51)),
    "glocolor": draw_system((51, 153, 255)),
    "galcolor": draw_system((220, 205, 80)),
}

# Scatter view buttons, under their own resource prefix.
RECTRA_ICONS = {
    "zoom-out": lambda d: draw_magnifier(d, "-"),
    "zoom-in": lambda d: draw_magnifier(d, "+"),
    "zoom": draw_zoom,
    "tCenter": draw_tcenter,
    "footprint": draw_footprint,
    "tClear": draw_tclear,
}
def draw_arrow(pointing_left):
    def draw(d):
        tip, base = (9, 23) if pointing_left else (23, 9)
        d.polygon(pts((tip, 16), (base, 7), (base, 25)), fill=INK)
    return draw


def draw_status(colour):
    def draw(d):
        d.ellipse(box(4, 4, 28, 28), fill=colour, outline=GREY, width=w(1.5))
    return draw


# Status lamps of the SNRSTAT table, under their own resource prefix.
STATUS = {
    "red": RED,
    "white": WHITE,
    "yellow": YELLOW,
    "blue": BLUE,
    "green": GREEN,
}
STATUS_DIR = os.path.join(ROOT, "console", "resources", "MessagesView", "image")


def draw_language(d):
    # Two speech bubbles: a Latin letter and a Chinese character.
    d.rounded_rectangle(box(2, 3, 19, 16), radius=s(3), fill=BLUE)
    d.polygon(pts((5, 15), (9, 15), (4, 20)), fill=BLUE)
    text(d, (10.5, 9.5), "A", 9, WHITE)
    d.rounded_rectangle(box(13, 13, 30, 26), radius=s(3), fill=ORANGE)
    d.polygon(pts((23, 25), (27, 25), (28, 30)), fill=ORANGE)
    f = ImageFont.truetype("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", int(s(9)))
    d.text((s(21.5), s(19.5)), "\u6587", font=f, fill=WHITE, anchor="mm")


ICONS = {
    "left": draw_arrow(True),
    "right": draw_arrow(False),
    "connect": draw_connect,
    "disconnect": draw_disconnect,
    "save": draw_save,
    "save_cancel": draw_save_cancel,
    "track": draw_track,
    "satellite": draw_satellite,
    "table": draw_table,
    "output": draw_output,
    "map": draw_map,
    "cn0": draw_cn0,
    "Xmodem": draw_xmodem,
    "kmzConvert": draw_kmz,
    "open-file": draw_open_file,
    "play": draw_play,
    "pause": draw_pause,
    "forward": draw_forward,
    "backward": draw_backward,
    "resetlayout": draw_resetlayout,
    "exit": draw_exit,
    "about": draw_about,
    "gotoepoch": draw_gotoepoch,
    "messages": draw_messages,
    "recTra": draw_rectra,
    "time": draw_time,
    "configure": draw_configure,
    "DGNSS": draw_dgnss,
    "clear": draw_clear,
    "coldreset": draw_reset(BLUE, "C"),
    "hotreset": draw_reset(RED, "H"),
    "warmreset": draw_reset(ORANGE, "W"),
    "contents": draw_contents,
    "replay": draw_replay,
    "customcmd": draw_customcmd,
    "CEP": draw_cep,
    "languageConfig": draw_language,
    **SYSTEM_ICONS,
}


def trackmarker():
    # The map page's marker image, 15 x 20: a pin.
    img = Image.new("RGBA", (15 * SCALE, 20 * SCALE), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    k = SCALE
    d.ellipse([1 * k, 1 * k, 14 * k, 14 * k], fill=BLUE, outline=WHITE, width=k)
    d.polygon([(3 * k, 11 * k), (12 * k, 11 * k), (7.5 * k, 19.5 * k)], fill=BLUE)
    d.ellipse([5 * k, 5 * k, 10 * k, 10 * k], fill=WHITE)
    return img.resize((15, 20), Image.LANCZOS)


def render(draw, size):
    img = Image.new("RGBA", (N, N), (0, 0, 0, 0))
    draw(ImageDraw.Draw(img))
    return img.resize((size, size), Image.LANCZOS)


def splash():
    width, height = 1000, 400
    img = Image.new("RGBA", (width, height), (255, 255, 255, 255))
    d = ImageDraw.Draw(img)
    # Soft band with an orbit line behind the word.
    d.rectangle([0, 0, width, height], fill=(246, 249, 253, 255))
    d.arc([140, 60, 860, 360], 190, 350, fill=(110, 170, 235, 255), width=6)
    d.ellipse([812, 108, 842, 138], fill=ORANGE)
    d.text((width // 2, 215), "Brevant", font=ImageFont.truetype(os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf"), 150),
           fill=(24, 60, 120, 255), anchor="mm")
    d.text((width // 2, 320), "GNSS receiver evaluation", font=font(34, bold=False), fill=(90, 100, 115, 255),
           anchor="mm")
    d.rectangle([0, height - 12, width, height], fill=(24, 60, 120, 255))
    return img.convert("RGB")


def arrow(d, start, end, colour, width=5, head=16):
    d.line([start, end], fill=colour, width=width)
    ang = math.atan2(end[1] - start[1], end[0] - start[0])
    left = (end[0] - head * math.cos(ang - 0.45), end[1] - head * math.sin(ang - 0.45))
    right = (end[0] - head * math.cos(ang + 0.45), end[1] - head * math.sin(ang + 0.45))
    d.polygon([end, left, right], fill=colour)


def carcoord():
    """The vehicle frame of the installation-angle page: X right, Y forward, Z up, from the VRP."""
    width, height = 360, 300
    img = Image.new("RGB", (width, height), (255, 255, 255))
    d = ImageDraw.Draw(img)
    # Car seen from above, nose up.
    d.rounded_rectangle([120, 40, 240, 270], radius=34, fill=(222, 232, 245), outline=INK[:3], width=4)
    d.rounded_rectangle([138, 88, 222, 130], radius=10, fill=(170, 200, 235), outline=INK[:3], width=3)
    d.rounded_rectangle([138, 200, 222, 232], radius=8, fill=(170, 200, 235), outline=INK[:3], width=3)
    for x, y in ((108, 70), (240, 70), (108, 210), (240, 210)):
        d.rounded_rectangle([x, y, x + 12, y + 40], radius=4, fill=INK[:3])
    # Reference point on the rear axle.
    vrp = (180, 230)
    d.line([(114, 230), (246, 230)], fill=GREY[:3], width=3)
    arrow(d, vrp, (320, 230), RED[:3])
    arrow(d, vrp, (180, 18), GREEN[:3])
    d.ellipse([vrp[0] - 11, vrp[1] - 11, vrp[0] + 11, vrp[1] + 11], outline=BLUE[:3], width=4)
    d.ellipse([vrp[0] - 4, vrp[1] - 4, vrp[0] + 4, vrp[1] + 4], fill=BLUE[:3])
    label = font(22)
    d.text((334, 230), "X", font=label, fill=RED[:3], anchor="mm")
    d.text((200, 18), "Y", font=label, fill=GREEN[:3], anchor="mm")
    d.text((150, 254), "Z", font=label, fill=BLUE[:3], anchor="mm")
    small = font(16, bold=False)
    d.text((300, 252), "right", font=small, fill=INK[:3], anchor="mm")
    # The words keep clear of the letters and of the car's outline.
    d.text((214, 18), "forward", font=small, fill=INK[:3], anchor="lm")
    d.text((56, 254), "up", font=small, fill=INK[:3], anchor="mm")
    d.text((56, 272), "(out of page)", font=small, fill=INK[:3], anchor="mm")
    d.text((60, 230), "VRP", font=font(16), fill=BLUE[:3], anchor="mm")
    return img


DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def desktop_icons():
    """The programs' icons for the desktop's hicolor theme, into packaging/icons/SIZE/."""
    global SCALE, N
    for size in DESKTOP_SIZES:
        # Large sizes are drawn larger rather than enlarged.
        SCALE = max(4, size // 16)
        N = SIZE * SCALE
        folder = os.path.join(ROOT, "packaging", "icons", str(size))
        os.makedirs(folder, exist_ok=True)
        render(draw_app_icon, size).save(os.path.join(folder, "nivaro.png"), optimize=True)
        render(draw_kmz, size).save(os.path.join(folder, "vantrel.png"), optimize=True)
    print("wrote desktop icons of %d sizes" % len(DESKTOP_SIZES), file=sys.stderr)


def main():
    if sys.argv[1:] == ["--desktop"]:
        desktop_icons()
        return
    os.makedirs(OUT, exist_ok=True)
    for name, draw in ICONS.items():
        render(draw, SIZE).save(os.path.join(OUT, name + ".png"), optimize=True)
    os.makedirs(os.path.join(OUT, "RecTraView"), exist_ok=True)
    for name, draw in RECTRA_ICONS.items():
        render(draw, SIZE).save(os.path.join(OUT, "RecTraView", name + ".png"), optimize=True)
    render(draw_app_icon, 64).save(os.path.join(OUT, "NivaroIcon.png"), optimize=True)
    splash().save(os.path.join(OUT, "brevant.png"), optimize=True)
    carcoord().save(os.path.join(OUT, "carcoord.png"), optimize=True)
    os.makedirs(STATUS_DIR, exist_ok=True)
    for name, colour in STATUS.items():
        render(draw_status(colour), 16).save(os.path.join(STATUS_DIR, name + ".png"), optimize=True)
    trackmarker().save(os.path.join(ROOT, "console", "resources", "map", "trackmarker.png"), optimize=True)
    # The resource file lists exactly what was drawn.
    names = sorted(list(ICONS) + ["NivaroIcon", "brevant", "carcoord"], key=str.lower)
    with open(os.path.join(ROOT, "console", "resources", "nivaro.qrc"), "w") as qrc:
        qrc.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n")
        for n in names:
            qrc.write("    <file>images/%s.png</file>\n" % n)
        for n in sorted(STATUS):
            qrc.write("    <file>MessagesView/image/%s.png</file>\n" % n)
        qrc.write("  </qresource>\n  <qresource prefix=\"/RecTraView\">\n")
        for n in sorted(RECTRA_ICONS, key=str.lower):
            qrc.write("    <file alias=\"images/%s.png\">images/RecTraView/%s.png</file>\n" % (n, n))
        qrc.write("  </qresource>\n</RCC>\n")
    print("wrote %d pictures to %s" % (len(names) + len(RECTRA_ICONS), OUT), file=sys.stderr)


if __name__ == "__main__":
    main()
