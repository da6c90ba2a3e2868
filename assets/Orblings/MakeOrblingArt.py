# Draws the orblings' dress: faces (Faces/<KEY>.png, worn as the capital's "Face" sprite) and
# hats (Hats/<KEY>.png with the small template Hats/<KEY>.json worn on the hat anchor), and the
# upgrade marker's sprites (Markers/<KEY>.png: the two status icons and the upgrade sign, drawn in
# the top of a tall canvas so they stand above the orbling the marker is centred on).
# Run from anywhere: python3 assets/Orblings/MakeOrblingArt.py (pure Python; same bytes every run).
import json, math, os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))

def png(path, w, h, px):
    raw = b"".join(b"\0" + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)

def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r

def ellipse(cx, cy, a, b):
    return lambda x, y: (math.hypot((x - cx) / a, (y - cy) / b) - 1) * min(a, b)

def capsule(ax, ay, bx, by, r):
    return lambda x, y: seg(x, y, ax, ay, bx, by) - r

def box(cx, cy, hw, hh):
    def f(x, y):
        qx, qy = abs(x - cx) - hw, abs(y - cy) - hh
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
    return f

def arc(cx, cy, r, a0, a1, w):
    # A stroke along the circle from angle a0 to a1 (degrees, y down).
    pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / 16)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / 16))) for i in range(17)]
    return lambda x, y: min(seg(x, y, *pts[i], *pts[i + 1]) for i in range(16)) - w

def poly(pts):
    n = len(pts)
    def f(x, y):
        d = min(seg(x, y, *pts[i], *pts[(i + 1) % n]) for i in range(n))
        inside = False
        for i in range(n):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -d if inside else d
    return f

def draw(w, h, layers):
    # layers: (distance function in pixels, (r, g, b, a)), painted in order with a one-pixel soft edge.
    px = [0] * (w * h * 4)
    for y in range(h):
        for x in range(w):
            r = g = b = a = 0.0
            for f, (cr, cg, cb, ca) in layers:
                cov = max(0.0, min(1.0, 0.5 - f(x + 0.5, y + 0.5))) * ca / 255
                if cov <= 0:
                    continue
                na = cov + a * (1 - cov)
                r = (cr * cov + r * a * (1 - cov)) / na
                g = (cg * cov + g * a * (1 - cov)) / na
                b = (cb * cov + b * a * (1 - cov)) / na
                a = na
            i = (y * w + x) * 4
            px[i:i + 4] = [round(r), round(g), round(b), round(a * 255)]
    return px

INK = (30, 24, 40, 255)
WHITE = (255, 255, 255, 255)
BLUSH = (240, 110, 120, 150)
S = 128  # face size; features drawn in the middle, the sphere shows around them

def eyes(r=9, y=54):
    return [(circle(46, y, r), INK), (circle(82, y, r), INK), (circle(49, y - 3, r * 0.35), WHITE), (circle(85, y - 3, r * 0.35), WHITE)]

FACES = {
    "DEFAULT": eyes() + [(arc(64, 70, 14, 30, 150, 2.5), INK)],
    "HAPPY": eyes() + [(poly([(44, 74), (84, 74), (78, 86), (64, 92), (50, 86)]), INK), (circle(36, 72, 7), BLUSH), (circle(92, 72, 7), BLUSH)],
    "ANGRY": eyes(8, 58) + [(capsule(34, 40, 56, 50, 3), INK), (capsule(94, 40, 72, 50, 3), INK), (arc(64, 92, 14, 215, 325, 2.5), INK)],
    "COOL": [(poly([(30, 46), (60, 46), (56, 64), (34, 64)]), INK), (poly([(68, 46), (98, 46), (94, 64), (72, 64)]), INK),
             (capsule(30, 47, 98, 47, 2.5), INK), (capsule(56, 80, 76, 76, 2.5), INK)],
    "SLEEPY": [(arc(46, 52, 9, 20, 160, 2.5), INK), (arc(82, 52, 9, 20, 160, 2.5), INK), (ellipse(64, 80, 6, 8), INK),
               (capsule(96, 26, 106, 26, 1.8), INK), (capsule(106, 26, 96, 36, 1.8), INK), (capsule(96, 36, 106, 36, 1.8), INK)],
}

GOLD, GOLD_DARK = (250, 200, 60, 255), (200, 140, 30, 255)
RED, BLUE, BLACK, BAND = (220, 50, 60, 255), (60, 110, 220, 255), (35, 35, 45, 255), (200, 40, 50, 255)
HW, HH = 128, 96  # hat size; its lower edge sits on the anchor

HATS = {
    "DEFAULT": [(ellipse(64, 86, 40, 26), BLUE), (box(64, 90, 44, 6), (40, 80, 180, 255)), (circle(64, 58, 8), WHITE)],
    "CROWN": [(poly([(24, 88), (24, 40), (44, 62), (64, 30), (84, 62), (104, 40), (104, 88)]), GOLD), (box(64, 84, 40, 5), GOLD_DARK),
              (circle(64, 30, 6), RED), (circle(24, 40, 5), BLUE), (circle(104, 40, 5), BLUE)],
    "TOPHAT": [(box(64, 50, 28, 36), BLACK), (box(64, 74, 28, 6), BAND), (ellipse(64, 88, 52, 7), BLACK)],
    "CAP": [(ellipse(58, 86, 38, 30), RED), (poly([(80, 84), (118, 88), (112, 94), (80, 92)]), (170, 30, 40, 255)),
            (circle(58, 56, 5), WHITE)],
}

def hat_template(key):
    # Facing the camera: the planet camera looks down on the capitals.
    return {"name": "Hat_" + key, "transform": {"position": [0, 0.35, 0]},
            "components": [{"$type": "Engine.SpriteRenderer", "_sprite": "Orblings/Hats/%s.png" % key, "_pixelsPerUnit": 160,
                            "_billboard": True}, {"$type": "Engine.InstancedSprite"}]}

MW, MH = 96, 192  # marker canvas; the marker object sits on the region's middle
STEEL, STEEL_DARK, GREEN = (90, 120, 160, 255), (50, 70, 100, 255), (60, 200, 90, 255)

MARKERS = {
    # Entry 0 of the status sprites: an economic region (a coin).
    "ECONOMIC": [(circle(48, 40, 34), (120, 80, 20, 255)), (circle(48, 40, 30), GOLD), (circle(48, 40, 22), GOLD_DARK),
                 (box(48, 40, 5, 14), GOLD), (box(48, 30, 11, 3), GOLD), (box(48, 50, 11, 3), GOLD)],
    # Entry 1: a factory region (a works with a chimney).
    "FACTORY": [(circle(48, 40, 34), STEEL_DARK), (circle(48, 40, 30), STEEL),
                (poly([(26, 58), (26, 40), (38, 32), (38, 40), (50, 32), (50, 40), (62, 32), (62, 58)]), WHITE),
                (box(68, 38, 4, 20), WHITE), (circle(72, 14, 5), (220, 220, 230, 200))],
    # The upgrade sign: a green arrow at the icon's upper right.
    "UPGRADE": [(circle(78, 16, 15), (20, 90, 40, 255)), (circle(78, 16, 12), GREEN),
                (poly([(78, 6), (88, 18), (82, 18), (82, 26), (74, 26), (74, 18), (68, 18)]), WHITE)],
}

def marker_template():
    # Root: the status icon (shown by setting it); child "Upgrade": the sign, a hair nearer the camera.
    sprite = lambda key: {"$type": "Engine.SpriteRenderer", "_sprite": "Orblings/Markers/%s.png" % key, "_pixelsPerUnit": 56,
                          "_billboard": True}
    return {"name": "WorldUpgradeIcon", "components": [
                sprite("FACTORY"),
                {"$type": "WorldUpgradeIcon", "_renderer": {"$ref": "WorldUpgradeIcon"}, "_upgradeIcon": {"$ref": "WorldUpgradeIcon/Upgrade"}}],
            "children": [{"name": "Upgrade", "active": False, "transform": {"position": [0, 0.02, 0]}, "components": [sprite("UPGRADE")]}]}

def main():
    for key, layers in FACES.items():
        png(os.path.join(HERE, "Faces", key + ".png"), S, S, draw(S, S, layers))
    for key, layers in HATS.items():
        png(os.path.join(HERE, "Hats", key + ".png"), HW, HH, draw(HW, HH, layers))
        with open(os.path.join(HERE, "Hats", key + ".json"), "w") as f:
            json.dump(hat_template(key), f, indent=2)
            f.write("\n")
    os.makedirs(os.path.join(HERE, "Markers"), exist_ok=True)
    for key, layers in MARKERS.items():
        png(os.path.join(HERE, "Markers", key + ".png"), MW, MH, draw(MW, MH, layers))
    with open(os.path.join(HERE, "WorldUpgradeIcon.json"), "w") as f:
        json.dump(marker_template(), f, indent=2)
        f.write("\n")

main()
