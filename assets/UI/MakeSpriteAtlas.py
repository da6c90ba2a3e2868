# Draws assets/UI/SpriteAtlas.png and writes SpriteAtlas.json: icons and widget art from distance functions.
# Run from anywhere: python3 assets/UI/MakeSpriteAtlas.py (pure Python, no packages needed; same bytes every run).
#
# The order of the 64-pixel icon cells is the glyph table: "<sprite=N>" in rich text draws entry N.
# Fixed entries: 0 coin (Soft), 1 gem (Hard), 2 ticket (Advertise_skip) as the currencies' glyphIndex,
# 3 the region of the win text "+1<sprite=3>", 4 the planet of the region type cards, 30 the attack icon.
# Every army and building type has a cell of its own named after its key in lower case
# (Balance/Armies.json and Buildings.json "_Glyphindex"). Add new icons at the end of ICONS only,
# so the numbers in data and texts keep pointing at the same pictures.
# After the icons come the larger widget sprites (white, tinted by the images that use them),
# then ALIASES: old names kept for a cell that was renamed.
import json, math, os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))

CELL = 64
COLS = 8
W = CELL * COLS
GAP = 2  # transparent pixels between the widget sprites, so filtering never bleeds a neighbour in

def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r

def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w

def ellring(cx, cy, a, b, w):
    # Thin elliptic ring (an approximate distance, fine for strokes).
    return lambda x, y: abs(math.hypot((x - cx) / a, (y - cy) / b) - 1) * min(a, b) - w

def rbox(cx, cy, hw, hh, rad):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + rad, abs(y - cy) - hh + rad
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - rad
    return f

def capsule(ax, ay, bx, by, r):
    return lambda x, y: seg(x, y, ax, ay, bx, by) - r

def poly(pts):
    n = len(pts)
    edges = [(pts[i], pts[(i + 1) % n]) for i in range(n)]
    def f(x, y):
        d = min(seg(x, y, a[0], a[1], b[0], b[1]) for a, b in edges)
        inside = False
        for (xi, yi), (xj, yj) in edges:
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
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

def inter(*fs):
    return lambda x, y: max(f(x, y) for f in fs)

def sub(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))

def grow(f, d):
    # The shape widened by d (shrunk for d < 0).
    return lambda x, y: f(x, y) - d

def rot(f, degrees, cx=32, cy=32):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return lambda x, y: f(cx + (x - cx) * c + (y - cy) * s, cy - (x - cx) * s + (y - cy) * c)

def mirror(f, cx=32):
    return lambda x, y: f(2 * cx - x, y)

def moved(f, dx, dy, k=1.0, cx=32, cy=32):
    # The cell-sized drawing f scaled by k about the cell centre and moved by (dx, dy).
    return lambda x, y: f(cx + (x - cx - dx) / k, cy + (y - cy - dy) / k) * k

def qmark(cx, cy, k=1.0):
    # A question mark whose dot sits 16k below the centre.
    ay = cy - 10 * k
    arc = sub(ring(cx, ay, 10 * k, 3.5 * k), lambda x, y: max(x - cx, ay - y))
    return union(arc, capsule(cx, ay + 10 * k, cx, cy + 6 * k, 3.5 * k), circle(cx, cy + 16 * k, 4 * k))

def emark(cx, cy):
    return union(rbox(cx, cy - 6, 4.5, 13, 3.5), circle(cx, cy + 14, 4.5))

def hexc(s):
    return tuple(int(s[i:i + 2], 16) for i in range(0, len(s), 2))

BLOCK = 8
REACH = BLOCK * 0.7072 + 1.5  # a block's half diagonal and the antialiasing edge, with room to spare

def paint(img, ox, oy, w, h, layers):
    # Each block of pixels only looks at the layers that reach it (the distances are lower bounds).
    for by in range(0, h, BLOCK):
        for bx in range(0, w, BLOCK):
            cx, cy = bx + BLOCK / 2, by + BLOCK / 2
            near = [(f, col) for f, col in layers if f(cx, cy) < REACH]
            paint_block(img, ox, oy, bx, by, min(BLOCK, w - bx), min(BLOCK, h - by), near)

def paint_block(img, ox, oy, bx, by, w, h, layers):
    for y in range(by, by + h):
        row = img[oy + y]
        for x in range(bx, bx + w):
            px, py = x + 0.5, y + 0.5
            r, g, b, a = 0.0, 0.0, 0.0, 0.0
            for f, col in layers:
                d = f(px, py)
                cov = max(0.0, min(1.0, 0.5 - d))
                if cov <= 0:
                    continue
                c = col(px, py) if callable(col) else hexc(col)
                if len(c) == 4:
                    cov *= c[3] / 255.0
                    if cov <= 0:
                        continue
                na = cov + a * (1 - cov)
                r = (c[0] * cov + r * a * (1 - cov)) / na
                g = (c[1] * cov + g * a * (1 - cov)) / na
                b = (c[2] * cov + b * a * (1 - cov)) / na
                a = na
            row[ox + x] = (int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255 + 0.5))

C = 32  # cell centre

# Shared drawings.
PLANE = [(C, 4), (38, 24), (60, 38), (38, 36), (36, 52), (44, 58), (20, 58), (28, 52), (26, 36), (4, 38), (26, 24)]
SWORD = [(poly([(52, 6), (58, 12), (24, 46), (18, 40)]), "d8dde3"), (capsule(12, 34, 30, 52, 3.5), "8a6a3a"),
         (capsule(12, 52, 18, 46, 4), "5a4632")]
SHIELD = [(10, 10), (54, 10), (54, 30), (C, 58), (10, 30)]
SAWTOOTH = [(6, 56), (6, 28), (20, 36), (20, 28), (34, 36), (34, 28), (48, 36), (48, 8), (58, 8), (58, 56)]
TERRITORY = [(10, 20), (26, 8), (44, 12), (56, 28), (50, 50), (30, 56), (12, 44)]

def planet_layers():
    # A ringed planet: the ring's far half goes behind the ball, its near half in front.
    ringf = rot(ellring(C, C, 29, 9, 2.5), -20)
    near = rot(lambda x, y: max(ellring(C, C, 29, 9, 2.5)(x, y), C - y), -20)
    ball = circle(C, C, 17)
    band = inter(ball, rot(rbox(C, C + 4, 20, 3.5, 0), -20))
    return [(ringf, "c98b3a"), (ball, "f0a040"), (band, "d9822b"), (inter(ball, circle(26, 26, 7)), "ffc773"), (near, "f5deb3")]

def difficulty(level):
    bars = []
    for k in range(4):
        hh = 6 + 5 * k
        x = 12 + 13 * k
        on = k <= level
        bars.append((rbox(x, 54 - hh, 5.5, hh, 2), "8a6000" if on else "5d6168"))
        bars.append((rbox(x, 54 - hh, 3.5, hh - 2, 1.5), "ffc233" if on else "b9bec6"))
    return bars

def coin_stack():
    layers = []
    for k, y in enumerate((50, 41, 32, 23)):
        x = C + (-2, 2, -1, 1)[k]
        layers.append((rbox(x, y, 22, 6, 6), "a87400"))
        layers.append((rbox(x, y - 1, 19, 3.5, 3.5), "ffd23f"))
    return layers

def magnifier(sign):
    # A white rim keeps it readable on dark buttons too.
    lens = [(union(circle(27, 27, 21.5), capsule(40, 40, 55, 55, 8)), "ffffff"),
            (circle(27, 27, 19), "3b4452"), (circle(27, 27, 14), "eaf4ff"), (capsule(40, 40, 55, 55, 5.5), "3b4452")]
    mark = rbox(27, 27, 9, 2.8, 1.2)
    if sign > 0:
        mark = union(mark, rbox(27, 27, 2.8, 9, 1.2))
    return lens + [(mark, "2ea043" if sign > 0 else "d93636")]

def eye():
    lens = inter(circle(C, C + 20, 30), circle(C, C - 20, 30))
    return [(grow(lens, 2.5), "2b2b2b"), (lens, "ffffff"), (inter(lens, circle(C, C, 9)), "2a6fdb"), (circle(C, C, 4), "111111")]

def chevrons(n):
    # n stacked rank chevrons, centred.
    top = C - (n - 1) * 6 - 4
    return union(*[union(capsule(20, top + 12 * k, C, top + 12 * k + 9, 3.5), capsule(C, top + 12 * k + 9, 44, top + 12 * k, 3.5))
                   for k in range(n)])

ICONS = [
    # 0-4: the fixed glyphs.
    ("coin", [(circle(C, C, 27), "b8860b"), (circle(C, C, 23), "ffd23f"), (ring(C, C, 15, 2.5), "e0a800")]),
    ("gem", [(poly([(C, 6), (58, 26), (C, 58), (6, 26)]), "1aa6d9"), (poly([(C, 12), (50, 26), (C, 48), (14, 26)]), "7fe0ff")]),
    ("ticket", [(sub(rbox(C, C, 28, 18, 4), union(circle(4, C, 7), circle(60, C, 7))), "b8326f"),
                (grow(sub(rbox(C, C, 28, 18, 4), union(circle(4, C, 7), circle(60, C, 7))), -3), "ff6fae"),
                (union(*[rbox(42, y, 1.3, 2.2, 0.8) for y in (20, 28, 36, 44)]), "b8326f"),
                (star(25, 33, 9, 4), "ffffff")]),
    ("region", [(poly(TERRITORY), "2d6a2e"), (grow(poly(TERRITORY), -3), "4caf50"),
                (capsule(29, 19, 29, 42, 1.8), "ffffff"), (poly([(30, 18), (44, 24), (30, 30)]), "e23a3a")]),
    ("planet", planet_layers()),
    # 5-29: general icons.
    ("crown", [(poly([(8, 50), (8, 18), (20, 32), (C, 12), (44, 32), (56, 18), (56, 50)]), "f2b705"), (rbox(C, 50, 24, 4, 2), "c98b00")]),
    ("star", [(star(C, 34, 28, 12), "e8a400"), (star(C, 34, 22, 9.5), "ffe14d")]),
    ("shield", [(poly(SHIELD), "1f4e9c"), (poly([(16, 15), (48, 15), (48, 30), (C, 50), (16, 30)]), "4d8ee8")]),
    ("heart", [(union(circle(22, 24, 13), circle(42, 24, 13), poly([(10, 30), (54, 30), (C, 56)])), "e23a3a")]),
    ("bomb", [(circle(C, 36, 21), "2b2b2b"), (capsule(42, 18, 50, 8, 3), "8a6a3a"), (circle(52, 7, 5), "ff9a1f")]),
    ("nuke", [(circle(C, C, 28), "ffd400"), (circle(C, C, 5), "202020")] +
             [(sub(poly([(C, C), (C + 26 * math.cos(a - 0.5), C + 26 * math.sin(a - 0.5)), (C + 26 * math.cos(a + 0.5), C + 26 * math.sin(a + 0.5))]), circle(C, C, 8)), "202020")
              for a in (-math.pi / 2, math.pi / 6, 5 * math.pi / 6)]),
    ("ship", [(poly([(4, 36), (60, 36), (50, 52), (14, 52)]), "24426b"), (rbox(30, 28, 12, 7, 2), "d9d9d9"), (rbox(30, 16, 2, 8, 1), "444444")]),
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
    ("ad", [(rbox(C, C, 27, 20, 6), "ff8c1a"), (poly([(24, 20), (44, C), (24, 44)]), "ffffff")]),
    # 30: the attack icon.
    ("attack", SWORD),
    # 31-34: armies.
    ("infantry", [(circle(C, 20, 10), "3f7d3a"), (rbox(C, 46, 16, 12, 6), "3f7d3a")]),
    ("tank", [(rbox(C, 40, 24, 10, 5), "5c6b2e"), (rbox(28, 27, 11, 7, 3), "6f7f38"), (capsule(34, 27, 58, 22, 3), "5c6b2e"), (rbox(C, 51, 24, 4, 4), "2f3517")]),
    ("aircraft", [(poly(PLANE), "8e9aa6")]),
    ("enemy", [(circle(C, 21, 10), "a83232"), (rbox(C, 47, 16, 12, 6), "a83232"),
               (lambda x, y: max(circle(C, 19, 12.5)(x, y), y - 17), "5e1a1a"), (rbox(C, 17, 13, 2, 1), "5e1a1a")]),
    # 35-41: buildings.
    ("town_hall", [(poly([(4, 24), (C, 5), (60, 24)]), "8d6e3f"), (rbox(C, 40, 24, 16, 1), "efe3c6"),
                   (union(*[rbox(x, 40, 2.6, 12, 1) for x in (15, 26, 38, 49)]), "c4ab7c"), (rbox(C, 57, 28, 3, 1), "8d6e3f"),
                   (circle(C, 17, 3.5), "f2b705")]),
    ("farm", [(poly([(8, 58), (8, 28), (C, 10), (56, 28), (56, 58)]), "c0392b"), (poly([(5, 29), (C, 8), (59, 29), (C, 14)]), "7a1f16"),
              (rbox(C, 46, 11, 12, 1), "f2f2f2"), (union(capsule(23, 36, 41, 56, 1.6), capsule(41, 36, 23, 56, 1.6)), "c0392b"),
              (rbox(C, 27, 5, 4, 1), "f2f2f2")]),
    ("mine", [(rot(capsule(C, 14, C, 58, 3.5), -35), "8a6a3a"),
              (rot(union(capsule(8, 20, C, 11, 4.5), capsule(C, 11, 56, 20, 4.5)), -35), "9aa0a6"),
              (poly([(40, 58), (44, 48), (52, 45), (59, 52), (58, 58)]), "e0a800")]),
    ("oil_rig", [(union(capsule(28, 8, 12, 56, 2.5), capsule(28, 8, 44, 56, 2.5), capsule(17, 42, 39, 42, 2),
                        capsule(21, 28, 35, 28, 2), capsule(17, 42, 35, 28, 1.6), capsule(39, 42, 21, 28, 1.6)), "737b86"),
                 (rbox(28, 57, 22, 3, 1), "4a4f57"),
                 (union(circle(50, 40, 7), poly([(43.3, 38), (56.7, 38), (50, 24)])), "111111"), (circle(47.5, 39, 2), "6b6b6b")]),
    ("barracks", [(poly([(4, 56), (C, 12), (60, 56)]), "6b7f3a"), (poly([(4, 56), (C, 12), (20, 56)]), "566a2b"),
                  (poly([(24, 56), (C, 32), (40, 56)]), "2f3517"), (capsule(C, 4, C, 13, 1.5), "5a4632"),
                  (poly([(33, 4), (43, 7), (33, 10)]), "d93636")]),
    ("tank_factory", [(poly(SAWTOOTH), "6f7f38"), (star(27, 44, 9, 4), "ffffff")]),
    ("airfield", [(rbox(C, 52, 29, 7, 2), "555b63"), (union(*[rbox(x, 52, 3.5, 1.2, 0.6) for x in (12, 25, 38, 51)]), "ffffff"),
                  (rbox(16, 31, 4, 14, 1), "9aa0a6"), (rbox(16, 15, 9, 5, 2), "2a6fdb"), (capsule(16, 4, 16, 10, 1.2), "555b63"),
                  (moved(poly(PLANE), 12, -10, 0.45), "8e9aa6")]),
    # 42 on: more icons.
    ("factory", [(poly(SAWTOOTH), "7b7f86")]),
    ("difficulty0", difficulty(0)),
    ("difficulty1", difficulty(1)),
    ("difficulty2", difficulty(2)),
    ("difficulty3", difficulty(3)),
    ("mode_idle", coin_stack()),
    ("mode_plan", SWORD + [(mirror(f), c) for f, c in SWORD]),
    ("zoom_plus", magnifier(+1)),
    ("zoom_minus", magnifier(-1)),
    ("view_globe", [(circle(C, C, 27), "2a6fdb"), (poly([(14, 22), (28, 14), (34, 26), (24, 40), (16, 34)]), "3fa34d"),
                    (inter(union(ellring(C, C, 11, 26, 1.4), capsule(C, 5, C, 59, 1.4), capsule(5, C, 59, C, 1.4)), circle(C, C, 25)), "ffffff"),
                    (ring(C, C, 25.5, 1.6), "ffffff")]),
    ("view_map", [(poly([(6, 14), (24, 8), (24, 50), (6, 56)]), "d4c08a"), (poly([(24, 8), (40, 14), (40, 56), (24, 50)]), "eadcab"),
                  (poly([(40, 14), (58, 8), (58, 50), (40, 56)]), "d4c08a"),
                  (poly([(12, 24), (22, 18), (30, 26), (36, 22), (46, 30), (40, 42), (26, 40), (14, 38)]), "3fa34d"),
                  (union(capsule(46, 40, 54, 48, 2), capsule(54, 40, 46, 48, 2)), "d93636")]),
    ("attention", [(circle(C, C, 28), "ffffff"), (circle(C, C, 25), "e8322d"), (emark(C, C), "ffffff")]),
    ("calendar", [(rbox(C, 35, 26, 24, 5), "d93636"), (rbox(C, 40, 22, 15, 3), "ffffff"),
                  (union(*[rbox(x, y, 3, 2.5, 0.8) for x in (20, 32, 44) for y in (34, 46)]), "9aa0a6"),
                  (union(capsule(21, 6, 21, 15, 3), capsule(43, 6, 43, 15, 3)), "555b63")]),
    ("quiz", [(circle(C, C, 27), "8e44ad"), (qmark(C, C - 2, 1.0), "ffffff")]),
    ("inspect", eye()),
    ("rebel", [(capsule(C, 40, C, 60, 4), "6b4a2a"), (rbox(C, 39, 10, 3.5, 1.5), "444444"),
               (union(circle(C, 26, 10), poly([(22, 25), (42, 25), (C, 3)])), "ff7a1a"),
               (union(circle(C, 29, 5.5), poly([(26.5, 28), (37.5, 28), (C, 14)])), "ffd23f")]),
    ("toofar", [(union(*[capsule(14 + 8 * t, 50 - 8.5 * t, 18 + 8 * t, 45.75 - 8.5 * t, 2) for t in range(4)]), "9aa0a6"),
                (circle(12, 52, 6), "2a6fdb"), (circle(50, 12, 6), "d93636"),
                (ring(45, 44, 12, 3), "d93636"), (capsule(37, 52, 53, 36, 3), "d93636")]),
    ("reinforce", [(poly(SHIELD), "1e6b40"), (poly([(16, 15), (48, 15), (48, 30), (C, 50), (16, 30)]), "2ea043"),
                   (union(rbox(C, 28, 11, 3.5, 1.5), rbox(C, 28, 3.5, 11, 1.5)), "ffffff")]),
    ("target", [(union(ring(C, C, 20, 3), ring(C, C, 9, 2.5), capsule(C, 3, C, 15, 2.5), capsule(C, 49, C, 61, 2.5),
                       capsule(3, C, 15, C, 2.5), capsule(49, C, 61, C, 2.5), circle(C, C, 3)), "d93636")]),
    ("defeat", [(capsule(14, 6, 14, 60, 2.5), "5a4632"),
                (poly([(16, 9), (30, 6), (42, 11), (56, 9), (56, 35), (42, 37), (30, 32), (16, 35)]), "8a8f98"),
                (grow(poly([(16, 9), (30, 6), (42, 11), (56, 9), (56, 35), (42, 37), (30, 32), (16, 35)]), -2.5), "ffffff")]),
    ("flag_unknown", [(rbox(C, C, 28, 20, 4), "8a8f98"), (rbox(C, C, 25, 17, 3), "c2c6cc"), (qmark(C, C - 5, 0.8), "ffffff")]),
    ("arrow", [(poly([(C, 58), (58, 30), (42, 30), (42, 6), (22, 6), (22, 30), (6, 30)]), "b07a00"),
               (grow(poly([(C, 58), (58, 30), (42, 30), (42, 6), (22, 6), (22, 30), (6, 30)]), -3), "ffc233")]),
    ("next", [(union(capsule(24, 12, 43, C, 5.5), capsule(43, C, 24, 52, 5.5)), "ffffff")]),
    ("previous", [(union(capsule(40, 12, 21, C, 5.5), capsule(21, C, 40, 52, 5.5)), "ffffff")]),
    ("close", [(union(capsule(15, 15, 49, 49, 5.5), capsule(49, 15, 15, 49, 5.5)), "ffffff")]),
    ("spinner", [(union(sub(ring(C, C, 22, 5), lambda x, y: max(C - x, y - C)), circle(C, C - 22, 5), circle(C + 22, C, 5)), "ffffff")]),
    ("ring", [(ring(C, C, 26, 4), "ffffff")]),
    # Widget art in cells, white so images tint it.
    ("knob", [(circle(C, C, 30), "ffffff")]),
    ("checkmark", [(union(capsule(12, 34, 26, 48, 6), capsule(26, 48, 54, 16, 6)), "ffffff")]),
    ("white", [(lambda x, y: -10.0, "ffffff")]),
    ("panel", [(rbox(C, C, 31, 31, 14), "ffffff")]),
    ("button", [(rbox(C, C, 31, 31, 10), "ffffff")]),
    # Settings switches.
    ("sound", [(union(rbox(16, C, 6, 9, 1.5), poly([(16, 23), (34, 9), (34, 55), (16, 41)])), "5b6ee1"),
               (lambda x, y: max(abs(math.hypot(x - 34, y - C) - 12) - 2.5, 40 - x), "5b6ee1"),
               (lambda x, y: max(abs(math.hypot(x - 34, y - C) - 22) - 2.5, 42 - x), "5b6ee1")]),
    ("music", [(circle(22, 47, 9), "ff8c1a"), (capsule(29, 46, 29, 10, 3), "ff8c1a"), (poly([(29, 8), (50, 17), (50, 27), (29, 19)]), "ff8c1a")]),
    ("tap", [(ring(C, C, 24, 2.5), "8794f0"), (circle(C, C, 13), "2a6fdb")]),
    # Plan mode's power badges by size of the power, white over a darker rim so the tint shows.
    ("power1", [(circle(C, C, 27), "c4c4c4"), (circle(C, C, 23), "ffffff"), (chevrons(1), "8a8a8a")]),
    ("power2", [(circle(C, C, 27), "c4c4c4"), (circle(C, C, 23), "ffffff"), (chevrons(2), "8a8a8a")]),
    ("power3", [(poly(SHIELD), "c4c4c4"), (grow(poly(SHIELD), -4), "ffffff"), (chevrons(3), "8a8a8a")]),
    ("power4", [(star(C, 34, 30, 15), "c4c4c4"), (star(C, 34, 25, 12.5), "ffffff"), (circle(C, 34, 6), "8a8a8a")]),
]

def lip(w, h, rad, depth):
    # A button face over a darker lower edge, so a tinted button shows its depth.
    return [(rbox(w / 2, h / 2, w / 2 - 1, h / 2 - 1, rad), "c4c4c4"), (rbox(w / 2, h / 2 - depth / 2, w / 2 - 1, h / 2 - 1 - depth / 2, rad), "ffffff")]

def vertical_fade(top, bottom):
    ta, tb = hexc(top), hexc(bottom)
    def col(h):
        return lambda x, y: tuple(ta[i] + (tb[i] - ta[i]) * y / h for i in range(4))
    return col

# Larger widget sprites: name, width, height, layers (in the sprite's own pixel space).
WIDGETS = [
    ("panel_large", 256, 256, [(rbox(128, 128, 127, 127, 36), "ffffff")]),
    ("panel_tall", 128, 256, [(rbox(64, 128, 63, 127, 28), "ffffff")]),
    ("gradient", 32, 256, [(lambda x, y: -10.0, vertical_fade("ffffffff", "ffffff00")(256))]),
    ("gradient_panel", 64, 256, [(rbox(32, 128, 31, 127, 14), vertical_fade("ffffffff", "b4b4b4ff")(256))]),
    ("panel_wide", 256, 128, [(rbox(128, 64, 127, 63, 28), "ffffff")]),
    ("frame", 128, 128, [(lambda x, y: abs(rbox(64, 64, 60, 60, 24)(x, y)) - 3, "ffffff")]),
    ("button_round", 96, 96, [(circle(48, 48, 47), "c4c4c4"), (circle(48, 44, 43), "ffffff")]),
    ("button_wide", 256, 96, lip(256, 96, 30, 10)),
    ("pill", 128, 48, [(rbox(64, 24, 63, 23, 23), "ffffff")]),
    ("bar_back", 256, 32, [(rbox(128, 16, 127, 15, 15), "ffffff")]),
    ("bar_fill", 256, 32, [(rbox(128, 16, 127, 15, 15), vertical_fade("ffffffff", "bdbdbdff")(32)),
                           (rbox(128, 10, 118, 3, 3), "ffffff80")]),
]

# Old names of renamed cells.
ALIASES = [("plane", "aircraft")]

def shelf_pack(items, width, y0):
    # Left to right in list order, a new shelf when a sprite does not fit.
    x, y, shelf, out = 0, y0, 0, []
    for name, w, h, layers in items:
        if x > 0 and x + w > width:
            x, y, shelf = 0, y + shelf + GAP, 0
        out.append((name, x, y, w, h, layers))
        x += w + GAP
        shelf = max(shelf, h)
    return out, y + shelf

def main():
    rows = (len(ICONS) + COLS - 1) // COLS
    placed, height = shelf_pack(WIDGETS, W, rows * CELL + GAP)
    img = [[(0, 0, 0, 0)] * W for _ in range(height)]
    sprites = []
    for i, (name, layers) in enumerate(ICONS):
        ox, oy = (i % COLS) * CELL, (i // COLS) * CELL
        paint(img, ox, oy, CELL, CELL, layers)
        sprites.append({"name": name, "rect": [ox, oy, CELL, CELL]})
    for name, ox, oy, w, h, layers in placed:
        paint(img, ox, oy, w, h, layers)
        sprites.append({"name": name, "rect": [ox, oy, w, h]})
    rects = {s["name"]: s["rect"] for s in sprites}
    for old, new in ALIASES:
        sprites.append({"name": old, "rect": rects[new]})
    names = [s["name"] for s in sprites]
    assert len(names) == len(set(names)), "sprite names must be unique"

    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in img)
    def chunk(t, d):
        return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, "SpriteAtlas.png"), "wb") as f:
        f.write(data)
    with open(os.path.join(HERE, "SpriteAtlas.json"), "w") as f:
        f.write('{\n  "$type": "Engine.SpriteAtlas",\n  "texture": "UI/SpriteAtlas.png",\n  "sprites": [\n')
        f.write(",\n".join("    " + json.dumps(s) for s in sprites))
        f.write("\n  ]\n}\n")

main()
