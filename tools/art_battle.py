"""The battle's placeholder pictures, for tools/make_art.py: the field, the
units (each kind its own colour and a short label, drawn facing right; the
enemies' labels are drawn mirrored, so that they read right while the
enemies face left), the projectiles (light, so that their team tint shows),
the lane marker, the soldier icons of the cards and the battle screens'
frames and badges. pictures() maps a path under assets/Resources/Art/ to a
canvas."""
import functools

import make_art
from make_art import shade


class Art(make_art.Canvas):
    """A canvas that can be mirrored and pasted onto another."""

    def mirrored(self):
        out = Art(self.w, self.h)
        for y in range(self.h):
            out.px[y * self.w:(y + 1) * self.w] = [list(p) for p in reversed(self.px[y * self.w:(y + 1) * self.w])]
        return out

    def paste(self, other, left, top):
        for y in range(other.h):
            for x in range(other.w):
                p = other.px[y * other.w + x]
                if p[3]:
                    self.blend(left + x, top + y, p)


SKIN = (240, 200, 160, 255)
STEEL = (200, 200, 210, 255)
WOOD = (150, 100, 55, 255)
DARK = (40, 40, 48, 255)

# Prefab: (label, colour, figure, weapon).
PLAYERS = {
    "Solider_Rifleman": ("RIF", (70, 160, 80, 255), "man", "gun"),
    "Solider_Brawler": ("BRW", (230, 140, 50, 255), "man", "fist"),
    "Solider_Grenadier": ("GRN", (130, 140, 50, 255), "man", "throw"),
    "Solider_Gunner": ("GUN", (40, 150, 150, 255), "man", "heavy"),
    "Solider_Knight": ("KNT", (170, 175, 190, 255), "man", "sword"),
    "Solider_Rocket": ("RKT", (140, 80, 190, 255), "man", "tube"),
    "Solider_Tank": ("TNK", (60, 110, 60, 255), "tank", None),
    "Solider_Sharpshooter": ("SHP", (60, 190, 220, 255), "man", "long"),
    "Solider_Berserker": ("BSK", (220, 80, 40, 255), "man", "axe"),
    "Solider_Shotgunner": ("SHG", (150, 100, 60, 255), "man", "gun"),
    "Solider_Mortar": ("MOR", (175, 160, 100, 255), "man", "tube"),
    "Solider_Paladin": ("PAL", (220, 190, 60, 255), "man", "sword"),
    "Solider_RoyalGuard": ("RG", (50, 80, 200, 255), "man", "long"),
}
ENEMIES = {
    "Enemy_Raider": ("RAI", (200, 60, 60, 255), "man", "club"),
    "Enemy_Slinger": ("SLG", (150, 50, 70, 255), "man", "throw"),
    "Enemy_Brute": ("BRU", (120, 30, 30, 255), "brute", "club"),
    "Enemy_Crossbowman": ("XBW", (190, 40, 80, 255), "man", "gun"),
    "Enemy_WarBeast": ("BST", (130, 70, 40, 255), "beast", None),
    "Enemy_Catapult": ("CAT", (120, 80, 40, 255), "catapult", None),
    "Enemy_Warlord": ("WLD", (90, 20, 40, 255), "brute", "axe"),
    "Enemy_SiegeTower": ("TWR", (100, 70, 45, 255), "tower", None),
}
# Icon name of each row's soldier (SoldiersConfig's Icon) -> prefab.
ICONS = {
    "soldier0": "Solider_Rifleman", "soldier1": "Solider_Brawler", "soldier2": "Solider_Grenadier",
    "soldier3": "Solider_Gunner", "soldier4": "Solider_Knight", "soldier5": "Solider_Sharpshooter",
    "soldier6": "Solider_Rocket", "soldier7": "Solider_Berserker", "soldier8": "Solider_Shotgunner",
    "soldier9": "Solider_Mortar", "soldier10": "Solider_Paladin", "soldier11": "Solider_Gunner",
    "soldier12": "Solider_Tank", "soldier13": "Solider_Sharpshooter", "soldier41": "Solider_Rifleman",
    "soldier42": "Solider_Brawler", "soldier43": "Solider_Grenadier", "soldier44": "Solider_Gunner",
    "soldier45": "Solider_Knight", "soldier46": "Solider_Rocket", "soldier47": "Solider_Tank",
    "soldier1000": "Solider_RoyalGuard", "soldier101": "Enemy_Raider", "soldier102": "Enemy_Slinger",
    "soldier103": "Enemy_Brute", "soldier104": "Enemy_Crossbowman", "soldier105": "Enemy_WarBeast",
    "soldier106": "Enemy_Catapult", "soldier107": "Enemy_Warlord", "soldier108": "Enemy_SiegeTower",
}


def weapon(c, kind, body):
    if kind in ("gun", "long", "heavy"):
        length = {"gun": 22, "long": 28, "heavy": 24}[kind]
        thick = 8 if kind == "heavy" else 5
        c.rounded_rect(40, 30, 40 + length, 30 + thick, 2, DARK)
    elif kind == "tube":
        c.rounded_rect(30, 24, 66, 34, 4, (90, 100, 90, 255))
        c.ellipse(66, 29, 3, 5, DARK)
    elif kind == "throw":
        c.ellipse(52, 22, 6, 6, (110, 120, 70, 255))
    elif kind == "fist":
        c.ellipse(52, 36, 7, 7, SKIN)
    elif kind == "sword":
        c.polygon([(44, 40), (64, 14), (67, 17), (47, 43)], STEEL)
        c.rounded_rect(42, 36, 50, 42, 2, (160, 120, 40, 255))
    elif kind in ("axe", "club"):
        c.polygon([(42, 44), (58, 14), (61, 16), (45, 46)], WOOD)
        if kind == "axe":
            c.polygon([(54, 12), (68, 16), (66, 28), (56, 22)], STEEL)
        else:
            c.ellipse(58, 16, 6, 7, shade(WOOD, 0.8))


@functools.lru_cache(maxsize=None)
def figure(label, colour, kind, arm, mirror_label):
    c = Art(72, 72)
    c.ellipse(36, 60, 22, 6, (0, 0, 0, 60))
    if kind in ("man", "brute"):
        wide = 6 if kind == "brute" else 0
        c.rounded_rect(22 - wide, 24, 50 + wide, 54, 8, colour)
        c.rounded_rect(24 - wide, 50, 33, 60, 3, shade(colour, 0.6))
        c.rounded_rect(39, 50, 48 + wide, 60, 3, shade(colour, 0.6))
        c.ellipse(36, 16, 10, 10, SKIN)
        c.rounded_rect(25, 4, 47, 14, 5, shade(colour, 0.7))
        c.ellipse(41, 16, 2, 2, DARK)
        weapon(c, arm, colour)
    elif kind == "tank":
        c.rounded_rect(6, 34, 66, 56, 8, colour)
        c.rounded_rect(8, 50, 64, 60, 5, DARK)
        c.rounded_rect(20, 22, 48, 38, 6, shade(colour, 1.2))
        c.rounded_rect(44, 26, 70, 32, 2, DARK)
    elif kind == "beast":
        c.ellipse(32, 38, 24, 14, colour)
        c.ellipse(56, 30, 11, 9, shade(colour, 1.1))
        for x in (16, 26, 38, 46):
            c.rounded_rect(x, 44, x + 6, 60, 2, shade(colour, 0.6))
        c.polygon([(60, 24), (70, 28), (62, 32)], (240, 240, 230, 255))
        c.ellipse(58, 27, 2, 2, DARK)
    elif kind == "catapult":
        c.rounded_rect(8, 44, 64, 52, 3, colour)
        c.ellipse(16, 56, 6, 6, DARK)
        c.ellipse(56, 56, 6, 6, DARK)
        c.polygon([(20, 46), (56, 12), (60, 16), (26, 48)], shade(colour, 1.2))
        c.ellipse(58, 12, 7, 7, (130, 130, 130, 255))
    elif kind == "tower":
        c.rounded_rect(16, 4, 56, 58, 3, colour)
        for y in (14, 28, 42):
            c.rounded_rect(20, y, 52, y + 3, 1, shade(colour, 0.7))
        c.rounded_rect(12, 2, 60, 10, 2, shade(colour, 1.2))
        c.ellipse(22, 60, 6, 6, DARK)
        c.ellipse(50, 60, 6, 6, DARK)
    # The label on a dark band, so that every kind reads at a glance.
    band = Art(72, 16)
    band.rounded_rect(4, 0, 68, 15, 5, (20, 20, 28, 200))
    band.label(label, 36, 8, 2, (255, 255, 255, 255))
    c.paste(band.mirrored() if mirror_label else band, 0, 56 - 16 + 14)
    return c


def team():
    """The ring under every unit, tinted by its side (blue, grey)."""
    c = Art(80, 24)
    c.ellipse(40, 12, 38, 11, (255, 255, 255, 255))
    c.ellipse(40, 12, 30, 7, (255, 255, 255, 90))
    return c


def field():
    """The battlefield: grass, with the band of the lanes worn to earth."""
    c = Art(108, 192)
    for y in range(192):
        for x in range(108):
            g = (70 + (x * 7 + y * 3) % 9, 140 + (x * 5 + y * 11) % 13, 60, 255)
            c.px[y * 108 + x] = list(g)
    # Shown 8 times its size: a pixel is 0.08 world units, and the band of the
    # lanes (y -3.2 .. 3.2) is rows 56 to 136.
    c.rounded_rect(-4, 56, 112, 136, 6, (170, 140, 90, 255))
    for y in range(62, 134, 12):
        c.rounded_rect(-4, y, 112, y + 2, 1, (150, 120, 80, 255))
    return c


def bullet(kind):
    light = (250, 250, 250, 255)
    if kind == "rifle":
        c = Art(20, 8)
        c.rounded_rect(0, 1, 19, 6, 2, light)
    elif kind == "bolt":
        c = Art(28, 8)
        c.rounded_rect(0, 3, 22, 5, 1, light)
        c.polygon([(20, 0), (28, 4), (20, 8)], light)
    elif kind == "rocket":
        c = Art(28, 12)
        c.rounded_rect(0, 2, 22, 10, 3, light)
        c.polygon([(20, 1), (28, 6), (20, 11)], light)
    elif kind == "pellet":
        c = Art(8, 8)
        c.ellipse(4, 4, 3.5, 3.5, light)
    else:
        size = {"grenade": 14, "shell": 16, "stone": 12, "boulder": 22}[kind]
        c = Art(size, size)
        c.ellipse(size / 2, size / 2, size / 2 - 0.5, size / 2 - 0.5, light)
        c.ellipse(size / 2 - 2, size / 2 - 2, size / 5, size / 5, (255, 255, 255, 255))
    return c


def lane_marker():
    """An arrow along a group's lane, shown for a moment at a deployment."""
    c = Art(320, 24)
    for x in range(0, 280, 28):
        c.rounded_rect(x, 9, x + 18, 15, 3, (255, 240, 120, 220))
    c.polygon([(286, 2), (318, 12), (286, 22)], (255, 240, 120, 240))
    return c


@functools.lru_cache(maxsize=None)
def icon_tile():
    c = Art(96, 96)
    c.rounded_rect(2, 2, 94, 94, 14, (255, 255, 255, 255))
    c.rounded_rect(6, 6, 90, 90, 11, (70, 80, 110, 255))
    return c


def icon(prefab):
    c = Art(96, 96)
    c.px = [list(p) for p in icon_tile().px]
    info = PLAYERS.get(prefab) or ENEMIES[prefab]
    c.paste(figure(info[0], info[1], info[2], info[3], False), 12, 10)
    return c


def frame():
    """A panel or card: white, tinted by the image that shows it."""
    c = Art(96, 96)
    c.rounded_rect(0, 0, 96, 96, 18, (255, 255, 255, 255))
    c.rounded_rect(6, 6, 90, 90, 13, (235, 235, 235, 255))
    return c


def dialog():
    """A dialog's frame, drawn at about half the size it is shown at."""
    c = Art(200, 225)
    c.rounded_rect(0, 0, 200, 225, 16, (255, 255, 255, 255))
    c.rounded_rect(5, 5, 195, 220, 12, (236, 236, 236, 255))
    return c


def button_back():
    """A button: white, tinted by its image; a darker lip below."""
    c = Art(240, 76)
    c.rounded_rect(0, 4, 240, 76, 18, (190, 190, 190, 255))
    c.rounded_rect(0, 0, 240, 70, 18, (255, 255, 255, 255))
    c.rounded_rect(10, 6, 230, 26, 10, (255, 255, 255, 255))
    return c


def chest():
    c = Art(96, 80)
    c.rounded_rect(8, 30, 88, 76, 6, (170, 110, 50, 255))
    c.rounded_rect(6, 14, 90, 36, 10, (200, 140, 60, 255))
    for x in (24, 66):
        c.rounded_rect(x, 14, x + 8, 76, 2, (240, 200, 60, 255))
    c.rounded_rect(42, 30, 54, 44, 3, (250, 220, 90, 255))
    return c


def bolt():
    c = Art(48, 64)
    c.polygon([(28, 2), (8, 36), (24, 36), (18, 62), (40, 24), (24, 24), (34, 2)], (255, 215, 40, 255))
    return c


def bomb():
    c = Art(64, 64)
    c.ellipse(30, 36, 24, 24, (50, 50, 60, 255))
    c.ellipse(22, 28, 7, 7, (120, 120, 140, 255))
    c.rounded_rect(42, 8, 52, 20, 2, (120, 100, 80, 255))
    c.ellipse(54, 8, 5, 5, (255, 160, 40, 255))
    return c


def pictures():
    out = {"Battle/Field.png": field(), "Battle/Team.png": team(), "Battle/TipsLine.png": lane_marker(),
           "Battle/Ui/Frame.png": frame(), "Battle/Ui/Dialog.png": dialog(), "Battle/Ui/Button.png": button_back(),
           "Battle/Ui/Chest.png": chest(), "Battle/Ui/Bolt.png": bolt(),
           "Battle/Ui/Bomb.png": bomb()}
    for prefab, (label, colour, kind, arm) in PLAYERS.items():
        out["Battle/Units/" + prefab + ".png"] = figure(label, colour, kind, arm, False)
    for prefab, (label, colour, kind, arm) in ENEMIES.items():
        out["Battle/Units/" + prefab + ".png"] = figure(label, colour, kind, arm, True)
    for kind in ("rifle", "bolt", "rocket", "pellet", "grenade", "shell", "stone", "boulder"):
        out["Battle/Bullets/" + kind + ".png"] = bullet(kind)
    for name, prefab in ICONS.items():
        out["Battle/Icons/" + name + ".png"] = icon(prefab)
    return out
