#!/usr/bin/env python3
"""Makes the game's placeholder pictures: plain shapes, colours and labels
drawn here and in the modules it merges (art_home.py), written as PNG files
under assets/Resources/Art/ (a name may hold folders). The same run always
gives the same pixels.

    tools/make_art.py            writes the pictures
    tools/make_art.py --check    fails when a committed picture differs
"""
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Resources", "Art")

# A 5 x 7 pixel alphabet for labels, one string of rows per character.
GLYPHS = {
    "A": ".###.#...##...#######...##...##...#", "B": "####.#...##...#####.#...##...#####.",
    "C": ".####.#...#....#....#....#.....####", "D": "####.#...##...##...##...##...#####.",
    "E": "######....#....####.#....#....#####", "F": "######....#....####.#....#....#....",
    "G": ".#####....#....#..###...##...#.####", "H": "#...##...##...#######...##...##...#",
    "I": ".###...#....#....#....#....#...###.", "J": "..###...#....#....#....#.#..#..##..",
    "K": "#...##..#.#.#..##...#.#..#..#.#...#", "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##...##...##...##...#", "N": "#...###..##.#.##..###...##...##...#",
    "O": ".###.#...##...##...##...##...#.###.", "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#", "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".#####....#.....###.....#....#####.", "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.", "V": "#...##...##...##...##...#.#.#...#..",
    "W": "#...##...##...##.#.##.#.##.#.#.#.#.", "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..", "Z": "#####....#...#...#...#...#....#####",
    "0": ".###.#...##..###.#.###..##...#.###.", "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####", "3": "####.....#....#.###.....#....#####.",
    "4": "...#...##..#.#.#..#.#####...#....#.", "5": "######....####.....#....#....#####.",
    "6": ".###.#....#....####.#...##...#.###.", "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.", "9": ".###.#...##...#.####....#....#.###.",
    " ": "." * 35,
}


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def blend(self, x, y, rgba, cover=1.0):
        """Paints over pixel (x, y), the top left being (0, 0)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or cover <= 0:
            return
        a = rgba[3] / 255 * min(cover, 1.0)
        d = self.px[y * self.w + x]
        da = d[3] / 255
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for i in range(3):
            d[i] = round((rgba[i] * a + d[i] * da * (1 - a)) / oa)
        d[3] = round(oa * 255)

    def shape(self, inside, rgba, box=None):
        """Fills where inside(x, y) holds, with 4 x 4 samples per pixel for soft edges; only the
        pixels of `box` (x0, y0, x1, y1), when given, are sampled."""
        x0, y0, x1, y1 = (0, 0, self.w, self.h) if box is None else (
            max(0, int(box[0]) - 1), max(0, int(box[1]) - 1), min(self.w, int(box[2]) + 2), min(self.h, int(box[3]) + 2))
        for y in range(y0, y1):
            for x in range(x0, x1):
                n = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                if n:
                    self.blend(x, y, rgba, n / 16)

    def rounded_rect(self, x0, y0, x1, y1, r, rgba):
        def inside(x, y):
            cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
            return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.shape(inside, rgba, (x0, y0, x1, y1))

    def ellipse(self, cx, cy, rx, ry, rgba):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, rgba,
                   (cx - rx, cy - ry, cx + rx, cy + ry))

    def polygon(self, points, rgba):
        def inside(x, y):
            c = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    c = not c
            return c
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, rgba, (min(xs), min(ys), max(xs), max(ys)))

    def label(self, text, cx, cy, scale, rgba):
        """Text in the pixel alphabet, centred on (cx, cy)."""
        w = (len(text) * 6 - 1) * scale
        left, top = round(cx - w / 2), round(cy - 7 * scale / 2)
        for k, ch in enumerate(text):
            rows = GLYPHS[ch]
            for j in range(7):
                for i in range(5):
                    if rows[j * 5 + i] == "#":
                        for dy in range(scale):
                            for dx in range(scale):
                                self.blend(left + (k * 6 + i) * scale + dx, top + j * scale + dy, rgba)

    def png(self):
        raw = b"".join(b"\0" + bytes(v for p in self.px[y * self.w:(y + 1) * self.w] for v in p)
                       for y in range(self.h))
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        head = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def shade(rgba, f):
    return tuple(min(255, round(c * f)) for c in rgba[:3]) + (rgba[3],)


def button(text, colour):
    c = Canvas(240, 80)
    c.rounded_rect(2, 6, 238, 78, 18, shade(colour, 0.6))   # the edge below
    c.rounded_rect(2, 2, 238, 72, 18, colour)
    c.rounded_rect(12, 8, 228, 30, 10, shade(colour, 1.25))  # a shine on top
    c.label(text, 120, 38, 5, (255, 255, 255, 255))
    return c


def soldier(body):
    c = Canvas(64, 64)
    c.ellipse(32, 58, 18, 5, (0, 0, 0, 70))                  # shadow
    c.rounded_rect(18, 26, 46, 56, 8, body)                  # body
    c.ellipse(32, 18, 11, 11, (240, 200, 160, 255))          # head
    c.rounded_rect(20, 6, 44, 16, 5, shade(body, 0.7))       # helmet
    c.polygon([(46, 30), (60, 22), (62, 26), (48, 36)], (200, 200, 210, 255))  # a spear, facing right
    return c


def coin():
    c = Canvas(48, 48)
    c.ellipse(24, 24, 22, 22, (190, 140, 20, 255))
    c.ellipse(24, 24, 17, 17, (250, 205, 50, 255))
    c.label("C", 24, 24, 3, (190, 140, 20, 255))
    return c


def base():
    c = Canvas(128, 96)
    grey, dark = (150, 150, 160, 255), (100, 100, 112, 255)
    c.rounded_rect(8, 30, 120, 94, 4, grey)
    for x in range(8, 120, 24):                              # battlements
        c.rounded_rect(x, 18, x + 14, 34, 2, grey)
    c.rounded_rect(50, 56, 78, 94, 12, dark)                 # gate
    c.polygon([(60, 2), (60, 20), (62, 20), (62, 2)], dark)
    c.polygon([(62, 2), (80, 7), (62, 12)], (220, 60, 60, 255))  # flag
    return c


def background():
    c = Canvas(90, 160)
    for y in range(160):
        t = y / 159
        sky = (round(120 + 60 * t), round(170 + 40 * t), round(230 - 10 * t), 255)
        grass = (round(90 - 20 * t), round(160 - 30 * t), round(70 - 10 * t), 255)
        for x in range(90):
            c.px[y * 90 + x] = list(sky if y < 100 else grass)
    c.ellipse(70, 22, 10, 10, (255, 240, 170, 255))           # sun
    return c


def bar():
    """The HP bar's back and fills: white, tinted by the images that show it."""
    c = Canvas(64, 12)
    c.rounded_rect(0, 0, 64, 12, 5, (255, 255, 255, 255))
    return c


def flash():
    """A bright star burst: the kill-all effect's flash, tinted per stage."""
    c = Canvas(64, 64)
    for k in range(8):
        a = k * math.pi / 4
        tip = (32 + 31 * math.cos(a), 32 + 31 * math.sin(a))
        side = (math.cos(a + math.pi / 2) * 5, math.sin(a + math.pi / 2) * 5)
        c.polygon([(32 + side[0], 32 + side[1]), tip, (32 - side[0], 32 - side[1])], (255, 255, 255, 200))
    c.ellipse(32, 32, 14, 14, (255, 255, 255, 255))
    return c


def pictures():
    import art_battle  # the battle's own; imported here, since it builds on this module
    import art_home  # the home side's pictures, beside this script

    own = {
        "ButtonStart.png": button("START", (60, 170, 80, 255)),
        "ButtonShop.png": button("SHOP", (60, 120, 200, 255)),
        "Soldier.png": soldier((60, 110, 210, 255)),
        "Enemy.png": soldier((200, 60, 60, 255)),
        "Coin.png": coin(),
        "Base.png": base(),
        "Background.png": background(),
        "HpBar.png": bar(),
        "FxFlash.png": flash(),
    }
    return {**own, **art_battle.pictures(), **art_home.pictures()}


def pixels_of(data):
    """The filter-free RGBA rows of a PNG this script wrote (None for another)."""
    pos, idat, size = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    try:
        return size, zlib.decompress(idat)
    except zlib.error:
        return None


def main():
    check = "--check" in sys.argv[1:]
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, canvas in pictures().items():
        path = os.path.normpath(os.path.join(OUT, name))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = canvas.png()
        if check:
            try:
                with open(path, "rb") as f:
                    ok = pixels_of(f.read()) == pixels_of(data)
            except OSError:
                ok = False
            if not ok:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("make_art: these pictures differ from what the script makes: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
