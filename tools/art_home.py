"""Placeholder pictures of the home side's screens: button plates, badges and
icons, the stage pictures, the soldiers' icons and the intro comic's frames.
tools/make_art.py writes them with its own; pictures() maps a path under
assets/Resources/Art/ to its canvas.

Shapes here are filled only over their bounding boxes and sampled finely
only along their edges, so that the larger pictures stay quick to make; the
same run always gives the same pixels.
"""
import math

from make_art import Canvas, shade

WHITE = (255, 255, 255, 255)
INK = (40, 44, 56, 255)


def fill(c, box, inside, rgba):
    """Fills where inside(x, y) holds within box = (x0, y0, x1, y1). A pixel whose four corners agree is
    taken whole; one on an edge gets 4 x 4 samples, for soft edges."""
    x0, y0 = max(0, int(math.floor(box[0]))), max(0, int(math.floor(box[1])))
    x1, y1 = min(c.w, int(math.ceil(box[2])) + 1), min(c.h, int(math.ceil(box[3])) + 1)
    corner = [[inside(x, y) for x in range(x0, x1 + 1)] for y in range(y0, y1 + 1)]
    for y in range(y0, y1):
        top, below = corner[y - y0], corner[y - y0 + 1]
        for x in range(x0, x1):
            i = x - x0
            k = top[i] + top[i + 1] + below[i] + below[i + 1]
            if k == 4:
                c.blend(x, y, rgba)
            elif k:
                n = sum(inside(x + (a + 0.5) / 4, y + (b + 0.5) / 4) for a in range(4) for b in range(4))
                c.blend(x, y, rgba, n / 16)


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def rect(c, x0, y0, x1, y1, r, rgba):
    fill(c, (x0, y0, x1, y1), rounded(x0, y0, x1, y1, r), rgba)


def disc(c, cx, cy, rx, ry, rgba):
    fill(c, (cx - rx, cy - ry, cx + rx, cy + ry), ellipse(cx, cy, rx, ry), rgba)


def poly(c, points, rgba):
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                hit = not hit
        return hit
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    fill(c, (min(xs), min(ys), max(xs), max(ys)), inside, rgba)


def flat(c, top, bottom, split=None, ground=None):
    """A vertical gradient from top to bottom colour, and below `split` the ground colour; no sampling."""
    for y in range(c.h):
        t = y / max(1, c.h - 1)
        colour = ground if split is not None and y >= split else tuple(
            round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(c.w):
            c.px[y * c.w + x] = list(colour[:3]) + [255]


# Plates and badges: white and grey, tinted by the images that show them.

def plate():
    c = Canvas(200, 80)
    rect(c, 2, 8, 198, 78, 20, (170, 170, 170, 255))  # the edge below
    rect(c, 2, 2, 198, 72, 20, WHITE)
    rect(c, 14, 8, 186, 28, 10, (255, 255, 255, 110))  # a shine on top
    return c


def circle():
    c = Canvas(64, 64)
    disc(c, 32, 32, 31, 31, WHITE)
    return c


def ring():
    c = Canvas(64, 64)
    outer, inner = ellipse(32, 32, 31, 31), ellipse(32, 32, 25, 25)
    fill(c, (0, 0, 64, 64), lambda x, y: outer(x, y) and not inner(x, y), WHITE)
    return c


def lock():
    c = Canvas(64, 64)
    outer, inner = rounded(18, 6, 46, 40, 13), rounded(25, 13, 39, 40, 7)
    fill(c, (18, 6, 46, 40), lambda x, y: outer(x, y) and not inner(x, y), (120, 120, 130, 255))
    rect(c, 10, 28, 54, 60, 6, (250, 200, 60, 255))
    disc(c, 32, 42, 5, 5, (120, 90, 20, 255))
    rect(c, 30, 44, 34, 54, 2, (120, 90, 20, 255))
    return c


def video():
    c = Canvas(64, 64)
    rect(c, 4, 16, 44, 48, 6, (230, 60, 70, 255))
    poly(c, [(44, 32), (60, 20), (60, 44)], (230, 60, 70, 255))
    poly(c, [(18, 24), (32, 32), (18, 40)], WHITE)
    return c


def stamp():
    c = Canvas(96, 96)
    disc(c, 48, 48, 44, 44, (220, 50, 50, 255))
    disc(c, 48, 48, 36, 36, (250, 90, 80, 255))
    poly(c, [(26, 50), (36, 40), (44, 50), (66, 26), (74, 36), (44, 66)], WHITE)
    return c


def arrow():
    c = Canvas(64, 64)
    poly(c, [(16, 8), (52, 32), (16, 56), (16, 44), (34, 32), (16, 20)], WHITE)
    return c


def gift():
    c = Canvas(96, 96)
    rect(c, 12, 40, 84, 88, 6, (230, 80, 90, 255))
    rect(c, 8, 28, 88, 44, 5, (240, 110, 110, 255))
    rect(c, 42, 28, 54, 88, 2, (255, 210, 70, 255))
    disc(c, 38, 22, 12, 8, (255, 210, 70, 255))
    disc(c, 58, 22, 12, 8, (255, 210, 70, 255))
    return c


def calendar():
    c = Canvas(96, 96)
    rect(c, 10, 16, 86, 88, 10, WHITE)
    rect(c, 10, 16, 86, 36, 10, (220, 70, 70, 255))
    rect(c, 10, 28, 86, 36, 0, (220, 70, 70, 255))
    for k in range(3):
        rect(c, 22 + k * 20, 8, 30 + k * 20, 24, 3, (90, 90, 100, 255))
    c.label("7", 48, 62, 5, INK)
    return c


def sword():
    c = Canvas(64, 64)
    poly(c, [(46, 6), (58, 6), (58, 18), (24, 50), (14, 40)], (210, 215, 225, 255))
    poly(c, [(10, 36), (28, 54), (24, 58), (6, 40)], (150, 100, 40, 255))
    rect(c, 4, 50, 14, 60, 3, (150, 100, 40, 255))
    return c


def heart():
    c = Canvas(64, 64)
    disc(c, 22, 24, 14, 14, (230, 60, 80, 255))
    disc(c, 42, 24, 14, 14, (230, 60, 80, 255))
    poly(c, [(9, 28), (55, 28), (32, 56)], (230, 60, 80, 255))
    return c


def troops():
    c = Canvas(64, 64)
    for k, (x, y) in enumerate([(20, 30), (44, 30), (32, 38)]):
        body = shade((70, 120, 210, 255), 0.8 + 0.15 * k)
        rect(c, x - 9, y, x + 9, y + 22, 5, body)
        disc(c, x, y - 6, 8, 8, (240, 200, 160, 255))
    return c


def barracks():
    c = Canvas(96, 96)
    poly(c, [(48, 8), (90, 44), (6, 44)], (200, 80, 60, 255))
    rect(c, 14, 42, 82, 88, 4, (220, 190, 140, 255))
    rect(c, 38, 56, 58, 88, 8, (120, 80, 50, 255))
    return c


def infinity():
    c = Canvas(96, 64)
    loops = [(ellipse(cx, 32, 22, 16), ellipse(cx, 32, 12, 7)) for cx in (30, 66)]
    fill(c, (0, 0, 96, 64), lambda x, y: any(o(x, y) for o, _ in loops) and not any(i(x, y) for _, i in loops),
         WHITE)
    return c


# The stages: a landscape each, with its number.

STAGES = [
    ((130, 190, 240), (190, 225, 250), (90, 160, 80), (60, 120, 60)),    # green hills
    ((240, 180, 110), (250, 220, 160), (200, 130, 70), (160, 100, 50)),  # dry canyon
    ((150, 180, 220), (220, 235, 250), (235, 240, 250), (170, 190, 215)),  # frozen pass
    ((90, 90, 120), (150, 140, 160), (110, 110, 120), (70, 70, 80)),     # iron keep
]


def stage(n):
    sky_top, sky_low, land, far = STAGES[n - 1]
    c = Canvas(240, 140)
    flat(c, sky_top + (255,), sky_low + (255,))
    poly(c, [(0, 90), (50, 50), (100, 85), (160, 40), (240, 88), (240, 140), (0, 140)], far + (255,))
    poly(c, [(0, 110), (80, 92), (170, 108), (240, 96), (240, 140), (0, 140)], land + (255,))
    if n == 4:
        rect(c, 150, 52, 210, 104, 2, (60, 60, 70, 255))
        for x in range(150, 210, 15):
            rect(c, x, 44, x + 9, 56, 1, (60, 60, 70, 255))
    disc(c, 30, 28, 18, 18, (255, 255, 255, 230))
    c.label(str(n), 30, 28, 3, INK)
    return c


# The soldiers' icons: a tile per soldier, tinted by its kind.

SOLDIER_IDS = [41, 42, 43, 44, 45, 46, 47] + list(range(0, 14)) + [1000]
TINTS = [(70, 120, 210), (200, 90, 60), (90, 160, 80), (210, 170, 60), (150, 90, 190), (60, 170, 170),
         (120, 120, 130)]


def soldier_icon(sid):
    c = Canvas(96, 96)
    tint = (230, 180, 40) if sid == 1000 else TINTS[sid % len(TINTS)]
    rect(c, 2, 2, 94, 94, 16, shade(tint + (255,), 1.35))
    rect(c, 2, 60, 94, 94, 16, shade(tint + (255,), 1.15))
    disc(c, 48, 86, 24, 6, (0, 0, 0, 60))
    rect(c, 32, 44, 64, 84, 10, tint + (255,))
    disc(c, 48, 32, 14, 14, (240, 200, 160, 255))
    rect(c, 32, 14, 64, 28, 7, shade(tint + (255,), 0.7))
    if sid == 1000:
        poly(c, [(34, 16), (40, 4), (48, 14), (56, 4), (62, 16)], (255, 215, 70, 255))
    weapon = sid % 3
    if weapon == 0:      # a rifle
        rect(c, 58, 52, 90, 58, 2, (80, 70, 60, 255))
    elif weapon == 1:    # a sword
        poly(c, [(62, 62), (86, 30), (90, 34), (66, 66)], (210, 215, 225, 255))
    else:                # a grenade
        disc(c, 74, 62, 9, 9, (70, 90, 60, 255))
    c.label(str(sid), 26, 82, 2, WHITE)
    return c


# The intro comic: three frames of the first battle's end.

def comic(n):
    c = Canvas(320, 200)
    if n == 1:      # the enemies charge the base
        flat(c, (120, 170, 230, 255), (200, 225, 250, 255), 140, (100, 160, 80, 255))
        rect(c, 12, 80, 80, 150, 4, (150, 150, 160, 255))
        for k in range(5):
            x = 170 + k * 28
            rect(c, x, 112, x + 16, 142, 5, (200, 60, 60, 255))
            disc(c, x + 8, 104, 8, 8, (240, 200, 160, 255))
        poly(c, [(110, 100), (150, 120), (110, 140)], (255, 230, 90, 255))
    elif n == 2:    # the whole field lights up
        flat(c, (255, 230, 150, 255), (255, 250, 220, 255), 140, (130, 170, 90, 255))
        for k in range(12):
            a = k * math.pi / 6
            poly(c, [(160, 90), (160 + 150 * math.cos(a - 0.08), 90 + 150 * math.sin(a - 0.08)),
                     (160 + 150 * math.cos(a + 0.08), 90 + 150 * math.sin(a + 0.08))], (255, 255, 255, 150))
        disc(c, 160, 90, 36, 36, (255, 255, 255, 255))
    else:           # the base stands, the flag is up
        flat(c, (110, 160, 230, 255), (190, 220, 250, 255), 140, (90, 160, 80, 255))
        rect(c, 110, 70, 210, 150, 4, (150, 150, 160, 255))
        for x in range(110, 210, 20):
            rect(c, x, 58, x + 12, 74, 2, (150, 150, 160, 255))
        rect(c, 158, 20, 162, 70, 1, (90, 90, 100, 255))
        poly(c, [(162, 20), (196, 30), (162, 40)], (70, 120, 210, 255))
        for k in range(3):
            x = 40 + k * 26
            rect(c, x, 114, x + 16, 144, 5, (70, 120, 210, 255))
            disc(c, x + 8, 106, 8, 8, (240, 200, 160, 255))
    return c


def pictures():
    out = {
        "Home/Plate.png": plate(),
        "Home/Circle.png": circle(),
        "Home/Ring.png": ring(),
        "Home/Lock.png": lock(),
        "Home/Video.png": video(),
        "Home/Stamp.png": stamp(),
        "Home/Arrow.png": arrow(),
        "Home/Gift.png": gift(),
        "Home/Calendar.png": calendar(),
        "Home/Sword.png": sword(),
        "Home/Heart.png": heart(),
        "Home/Troops.png": troops(),
        "Home/Barracks.png": barracks(),
        "Home/Infinity.png": infinity(),
    }
    for n in range(1, 4):
        out["Comic/Frame%d.png" % n] = comic(n)
    for sid in SOLDIER_IDS:
        out["Soldiers/soldier%d.png" % sid] = soldier_icon(sid)
    # The barracks names its stage pictures by the resource "Sprites/stage/stage_<n>".
    for n in range(1, 5):
        out["../Sprites/stage/stage_%d.png" % n] = stage(n)
    return out
