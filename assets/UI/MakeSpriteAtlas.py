# Draws assets/UI/SpriteAtlas.png and writes SpriteAtlas.json: simple icons and widget art from distance functions.
# Run from anywhere: python3 assets/UI/MakeSpriteAtlas.py (pure Python, no packages needed).
import json, math, os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))

CELL = 64
COLS, ROWS = 8, 5
W, H = CELL * COLS, CELL * ROWS
img = [[(0, 0, 0, 0) for _ in range(W)] for _ in range(H)]

def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r

def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w

def rbox(cx, cy, hw, hh, rad):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return f

def capsule(ax, ay, bx, by, r):
    return lambda x, y: seg(x, y, ax, ay, bx, by) - r

def poly(pts):
    def f(x, y):
        d = min(seg(x, y, *pts[i], *pts[(i + 1) % len(pts)]) for i in range(len(pts)))
        inside = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]; xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -d if inside else d
    return f

def star(cx, cy, ro, ri, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)

def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)

def sub(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))

def hexc(s):
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))

def paint(cell, layers):
    ox, oy = (cell % COLS) * CELL, (cell // COLS) * CELL
    for y in range(CELL):
        for x in range(CELL):
            px, py = x + 0.5, y + 0.5
            r, g, b, a = 0.0, 0.0, 0.0, 0.0
            for f, col in layers:
                d = f(px, py)
                cov = max(0.0, min(1.0, 0.5 - d))
                if cov <= 0:
                    continue
                cr, cg, cb = hexc(col)
                na = cov + a * (1 - cov)
                r = (cr * cov + r * a * (1 - cov)) / na
                g = (cg * cov + g * a * (1 - cov)) / na
                b = (cb * cov + b * a * (1 - cov)) / na
                a = na
            img[oy + y][ox + x] = (int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5))

C = 32  # cell centre
icons = [
    ("coin", [(circle(C, C, 27), "b8860b"), (circle(C, C, 23), "ffd23f"), (ring(C, C, 15, 2.5), "e0a800")]),
    ("gem", [(poly([(C, 6), (58, 26), (C, 58), (6, 26)]), "1aa6d9"), (poly([(C, 12), (50, 26), (C, 48), (14, 26)]), "7fe0ff")]),
    ("star", [(star(C, 34, 28, 12), "e8a400"), (star(C, 34, 22, 9.5), "ffe14d")]),
    ("shield", [(poly([(10, 10), (54, 10), (54, 30), (C, 58), (10, 30)]), "1f4e9c"), (poly([(16, 15), (48, 15), (48, 30), (C, 50), (16, 30)]), "4d8ee8")]),
    ("crown", [(poly([(8, 50), (8, 18), (20, 32), (C, 12), (44, 32), (56, 18), (56, 50)]), "f2b705"), (rbox(C, 50, 24, 4, 2), "c98b00")]),
    ("heart", [(union(circle(22, 24, 13), circle(42, 24, 13), poly([(10, 30), (54, 30), (C, 56)])), "e23a3a")]),
    ("bomb", [(circle(C, 36, 21), "2b2b2b"), (capsule(42, 18, 50, 8, 3), "8a6a3a"), (circle(52, 7, 5), "ff9a1f")]),
    ("nuke", [(circle(C, C, 28), "ffd400"), (circle(C, C, 5), "202020")] +
             [(sub(sub(poly([(C, C), (C + 26 * math.cos(a - 0.5), C + 26 * math.sin(a - 0.5)), (C + 26 * math.cos(a + 0.5), C + 26 * math.sin(a + 0.5))]), circle(C, C, 8)), circle(C, C, -1)), "202020")
              for a in (-math.pi / 2, math.pi / 6, 5 * math.pi / 6)]),
    ("infantry", [(circle(C, 20, 10), "3f7d3a"), (rbox(C, 46, 16, 12, 6), "3f7d3a")]),
    ("tank", [(rbox(C, 40, 24, 10, 5), "5c6b2e"), (rbox(28, 27, 11, 7, 3), "6f7f38"), (capsule(34, 27, 58, 22, 3), "5c6b2e"), (rbox(C, 51, 24, 4, 4), "2f3517")]),
    ("plane", [(poly([(C, 4), (38, 24), (60, 38), (38, 36), (36, 52), (44, 58), (20, 58), (28, 52), (26, 36), (4, 38), (26, 24)]), "8e9aa6")]),
    ("ship", [(poly([(4, 36), (60, 36), (50, 52), (14, 52)]), "24426b"), (rbox(30, 28, 12, 7, 2), "d9d9d9"), (rbox(30, 16, 2, 8, 1), "444444")]),
    ("factory", [(poly([(6, 56), (6, 28), (20, 36), (20, 28), (34, 36), (34, 28), (48, 36), (48, 8), (58, 8), (58, 56)]), "7b7f86")]),
    ("income", [(circle(C, 38, 20), "2e8b57"), (rbox(C, 14, 9, 6, 3), "2e8b57"), (capsule(C, 28, C, 48, 2.5), "c8f5d0")]),
    ("clock", [(circle(C, C, 27), "e8e8e8"), (ring(C, C, 25, 2.5), "404040"), (capsule(C, C, C, 14, 2.5), "404040"), (capsule(C, C, 44, C, 2.5), "404040")]),
    ("up", [(poly([(C, 8), (58, 44), (42, 44), (42, 58), (22, 58), (22, 44), (6, 44)]), "34b233")]),
    ("down", [(poly([(C, 56), (58, 20), (42, 20), (42, 6), (22, 6), (22, 20), (6, 20)]), "d93636")]),
    ("ok", [(union(capsule(12, 34, 26, 48, 5), capsule(26, 48, 54, 16, 5)), "2ea043")]),
    ("no", [(union(capsule(14, 14, 50, 50, 5), capsule(50, 14, 14, 50, 5)), "d93636")]),
    ("lock", [(ring(C, 24, 12, 3.5), "8a8f98"), (rbox(C, 42, 18, 14, 4), "8a8f98"), (circle(C, 40, 4), "3a3d42")]),
    ("bolt", [(poly([(38, 4), (12, 36), (30, 36), (24, 60), (52, 26), (34, 26)]), "ffcc00")]),
    ("flag", [(capsule(12, 8, 12, 58, 2.5), "5a4632"), (poly([(14, 10), (56, 18), (14, 34)]), "d93636")]),
    ("globe", [(circle(C, C, 27), "2a6fdb"), (poly([(14, 22), (28, 14), (34, 26), (24, 40), (16, 34)]), "3fa34d"), (poly([(38, 34), (50, 30), (54, 42), (42, 52)]), "3fa34d")]),
    ("people", [(circle(22, 22, 8), "5b6ee1"), (rbox(22, 44, 12, 12, 6), "5b6ee1"), (circle(42, 22, 8), "8794f0"), (rbox(42, 44, 12, 12, 6), "8794f0")]),
    ("plus", [(union(rbox(C, C, 24, 6, 3), rbox(C, C, 6, 24, 3)), "2ea043")]),
    ("minus", [(rbox(C, C, 24, 6, 3), "d93636")]),
    ("info", [(circle(C, C, 27), "2a6fdb"), (rbox(C, 38, 4, 12, 2), "ffffff"), (circle(C, 19, 4.5), "ffffff")]),
    ("mark", [(circle(C, C, 27), "ff8c1a"), (rbox(C, 26, 4, 13, 3), "ffffff"), (circle(C, 46, 4.5), "ffffff")]),
    ("gear", [(union(circle(C, C, 19), *[rbox(C + 21 * math.cos(k * math.pi / 4), C + 21 * math.sin(k * math.pi / 4), 5, 5, 1.5) for k in range(8)]), "7b7f86"), (circle(C, C, 8), "d0d3d8")]),
    ("trophy", [(poly([(14, 8), (50, 8), (46, 30), (C, 38), (18, 30)]), "f2b705"), (rbox(C, 44, 4, 6, 1), "c98b00"), (rbox(C, 54, 14, 4, 2), "c98b00"), (ring(12, 18, 7, 2.5), "f2b705"), (ring(52, 18, 7, 2.5), "f2b705")]),
    ("attack", [(poly([(52, 6), (58, 12), (24, 46), (18, 40)]), "d8dde3"), (capsule(12, 34, 30, 52, 3.5), "8a6a3a"), (capsule(12, 52, 18, 46, 4), "5a4632")]),
    ("ad", [(rbox(C, C, 27, 20, 6), "ff8c1a"), (poly([(24, 20), (44, C), (24, 44)]), "ffffff")]),
    # Widget art: white, tinted by the images that use it.
    ("panel", [(rbox(C, C, 31, 31, 14), "ffffff")]),
    ("button", [(rbox(C, C, 31, 31, 10), "ffffff")]),
    ("knob", [(circle(C, C, 30), "ffffff")]),
    ("checkmark", [(union(capsule(12, 34, 26, 48, 6), capsule(26, 48, 54, 16, 6)), "ffffff")]),
    ("white", [(lambda x, y: -10.0, "ffffff")]),
    # Settings icons, appended so that the sprite indices above stay as they are.
    ("sound", [(union(rbox(16, C, 6, 9, 1.5), poly([(16, 23), (34, 9), (34, 55), (16, 41)])), "5b6ee1"),
               (lambda x, y: max(abs(math.hypot(x - 34, y - C) - 12) - 2.5, 40 - x), "5b6ee1"),
               (lambda x, y: max(abs(math.hypot(x - 34, y - C) - 22) - 2.5, 42 - x), "5b6ee1")]),
    ("music", [(circle(22, 47, 9), "ff8c1a"), (capsule(29, 46, 29, 10, 3), "ff8c1a"), (poly([(29, 8), (50, 17), (50, 27), (29, 19)]), "ff8c1a")]),
    ("tap", [(ring(C, C, 24, 2.5), "8794f0"), (circle(C, C, 13), "2a6fdb")]),
]
assert len(icons) <= COLS * ROWS
for i, (name, layers) in enumerate(icons):
    paint(i, layers)

def png(path, w, h, rows):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(data)

png(os.path.join(HERE, "SpriteAtlas.png"), W, H, img)
sprites = [{"name": n, "rect": [(i % COLS) * CELL, (i // COLS) * CELL, CELL, CELL]} for i, (n, _) in enumerate(icons)]
with open(os.path.join(HERE, "SpriteAtlas.json"), "w") as f:
    f.write('{\n  "$type": "Engine.SpriteAtlas",\n  "texture": "UI/SpriteAtlas.png",\n  "sprites": [\n')
    f.write(",\n".join("    " + json.dumps(s) for s in sprites))
    f.write("\n  ]\n}\n")
