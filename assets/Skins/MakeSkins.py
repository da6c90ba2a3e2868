# Draws the skin shop's own faces and hats under assets/Skins/ and writes SkinCatalog.json:
# the faces and hats of the orbling art (assets/Orblings) first, then ours, then one flag skin
# per country key of the planet (its flag picture). Run: python3 assets/Skins/MakeSkins.py
# (pure Python, no packages needed; same bytes every run). Prices stay below 1000, since a
# shop tile shows only the price's mantissa.
import json, math, os, struct, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SIZE = 128

def png(path, pixels):
    raw = b"".join(b"\0" + bytes(row) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

def seg(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)

def circle(cx, cy, r): return lambda x, y: math.hypot(x - cx, y - cy) - r
def line(ax, ay, bx, by, w): return lambda x, y: seg(x, y, ax, ay, bx, by) - w
def box(x0, y0, x1, y1): return lambda x, y: max(x0 - x, x - x1, y0 - y, y - y1)
def arc(cx, cy, r, w, a0, a1):
    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        if a0 <= a <= a1: return abs(math.hypot(x - cx, y - cy) - r) - w
        ends = [(cx + r * math.cos(t), cy + r * math.sin(t)) for t in (a0, a1)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - w
    return d
def tri(ax, ay, bx, by, cx, cy):
    def d(x, y):
        def side(px, py, qx, qy): return (qx - px) * (y - py) - (qy - py) * (x - px)
        s = [side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)]
        inside = all(v >= 0 for v in s) or all(v <= 0 for v in s)
        e = min(seg(x, y, ax, ay, bx, by), seg(x, y, bx, by, cx, cy), seg(x, y, cx, cy, ax, ay))
        return -e if inside else e
    return d

def draw(layers):
    """layers: (distance function, rgb) painted in order, in 0..1 coordinates, y down."""
    pixels = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            x, y = (i + 0.5) / SIZE, (j + 0.5) / SIZE
            r = g = b = a = 0.0
            for d, rgb in layers:
                cover = max(0.0, min(1.0, 0.5 - d(x, y) * SIZE))
                if cover <= 0: continue
                na = cover + a * (1 - cover)
                r, g, b = [(c / 255 * cover + o * a * (1 - cover)) / na for c, o in zip(rgb, (r, g, b))]
                a = na
            row += [round(r * 255), round(g * 255), round(b * 255), round(a * 255)]
        pixels.append(row)
    return pixels

INK = (40, 30, 40)
WHITE = (250, 250, 250)
def eyes(r=0.07): return [(circle(0.33, 0.42, r), INK), (circle(0.67, 0.42, r), INK)]

FACES = {
    "WINK": eyes()[:1] + [(arc(0.67, 0.46, 0.07, 0.02, -math.pi, 0), INK), (arc(0.5, 0.55, 0.18, 0.025, 0.3, 2.8), INK)],
    "SURPRISED": eyes(0.08) + [(circle(0.5, 0.72, 0.09), INK)],
    "SAD": eyes() + [(arc(0.5, 0.9, 0.2, 0.025, -2.4, -0.74), INK)],
    "GRIN": eyes() + [(box(0.28, 0.6, 0.72, 0.74), INK), (box(0.31, 0.62, 0.69, 0.67), WHITE)],
    "TONGUE": eyes() + [(arc(0.5, 0.55, 0.18, 0.025, 0.3, 2.8), INK), (circle(0.56, 0.76, 0.06), (230, 90, 110))],
    "NERD": [(circle(0.33, 0.42, 0.11), INK), (circle(0.33, 0.42, 0.085), WHITE), (circle(0.67, 0.42, 0.11), INK),
             (circle(0.67, 0.42, 0.085), WHITE), (line(0.44, 0.42, 0.56, 0.42, 0.015), INK)] + eyes(0.04)
             + [(line(0.42, 0.7, 0.58, 0.7, 0.02), INK)],
    "LOVE": [(circle(0.3, 0.4, 0.05), (220, 40, 70)), (circle(0.37, 0.4, 0.05), (220, 40, 70)), (tri(0.255, 0.42, 0.415, 0.42, 0.335, 0.51), (220, 40, 70)),
             (circle(0.63, 0.4, 0.05), (220, 40, 70)), (circle(0.70, 0.4, 0.05), (220, 40, 70)), (tri(0.585, 0.42, 0.745, 0.42, 0.665, 0.51), (220, 40, 70)),
             (arc(0.5, 0.55, 0.18, 0.025, 0.3, 2.8), INK)],
    "DIZZY": [(line(0.26, 0.35, 0.40, 0.49, 0.02), INK), (line(0.40, 0.35, 0.26, 0.49, 0.02), INK), (line(0.60, 0.35, 0.74, 0.49, 0.02), INK),
              (line(0.74, 0.35, 0.60, 0.49, 0.02), INK), (arc(0.5, 0.78, 0.08, 0.02, 0, 2 * math.pi), INK)],
}

GOLD, RED, BLUE, GREEN, BROWN, PURPLE = (240, 190, 40), (210, 50, 50), (50, 90, 200), (60, 160, 70), (130, 80, 40), (130, 60, 170)
HATS = {
    "BERET": [(circle(0.5, 0.62, 0.3), RED), (box(0.0, 0.75, 1.0, 1.0), (0, 0, 0)), (circle(0.5, 0.3, 0.04), RED)],
    "WIZARD": [(tri(0.2, 0.85, 0.8, 0.85, 0.55, 0.08), PURPLE), (circle(0.48, 0.55, 0.04), GOLD), (circle(0.6, 0.35, 0.03), GOLD),
               (box(0.1, 0.8, 0.9, 0.9), PURPLE)],
    "PARTY": [(tri(0.28, 0.88, 0.72, 0.88, 0.5, 0.12), BLUE), (line(0.36, 0.65, 0.62, 0.58, 0.025), GOLD), (line(0.42, 0.42, 0.56, 0.38, 0.025), GOLD),
              (circle(0.5, 0.12, 0.06), RED)],
    "COWBOY": [(box(0.3, 0.4, 0.7, 0.78), BROWN), (circle(0.5, 0.8, 0.0), BROWN), (box(0.05, 0.74, 0.95, 0.84), BROWN), (box(0.3, 0.66, 0.7, 0.71), GOLD)],
    "CHEF": [(circle(0.35, 0.4, 0.17), WHITE), (circle(0.65, 0.4, 0.17), WHITE), (circle(0.5, 0.3, 0.18), WHITE), (box(0.28, 0.45, 0.72, 0.85), WHITE),
             (line(0.3, 0.78, 0.7, 0.78, 0.008), (200, 200, 200))],
    "HELMET": [(circle(0.5, 0.75, 0.38), GREEN), (box(0.0, 0.78, 1.0, 1.0), (0, 0, 0)), (box(0.08, 0.72, 0.92, 0.8), (40, 110, 50))],
    "BEANIE": [(circle(0.5, 0.7, 0.33), BLUE), (box(0.0, 0.72, 1.0, 1.0), (0, 0, 0)), (box(0.16, 0.66, 0.84, 0.8), (30, 60, 150)), (circle(0.5, 0.34, 0.07), WHITE)],
    "HALO": [(arc(0.5, 0.6, 0.3, 0.035, -math.pi, math.pi), GOLD)],
}
# Black in a hat's layers is a cut: those pixels stay transparent.
def hat_pixels(layers):
    cut = [l for l in layers if l[1] == (0, 0, 0)]
    paint = [l for l in layers if l[1] != (0, 0, 0)]
    pix = draw(paint)
    for j in range(SIZE):
        for i in range(SIZE):
            x, y = (i + 0.5) / SIZE, (j + 0.5) / SIZE
            if any(d(x, y) < 0 for d, _ in cut) and not any(n in ("COWBOY",) for n in ()):
                pix[j][i * 4 + 3] = 0
    return pix

def price(kind, amount): return {"resourceType": kind, "value": {"number": amount, "prefixIndex": 0}}
SOFT, HARD = 0, 1
# The orbling art's keys (drawn with the orbling, assets/Orblings): explored from the start.
ORBLING_FACES = ["DEFAULT", "HAPPY", "ANGRY", "COOL", "SLEEPY"]
ORBLING_HATS = ["DEFAULT", "CROWN", "TOPHAT", "CAP"]

# A hat's item is its template; its tile shows the template's picture.
def skin(key, item, explored, per_advert, cost, icon=None):
    return {"key": key, "displayName": key.title(), "explored": explored, "perAdvert": per_advert, "icon": icon or item,
            "price": cost, "item": item}

def main():
    os.makedirs(os.path.join(HERE, "Faces"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "Hats"), exist_ok=True)
    faces, hats = [], []
    for n, key in enumerate(ORBLING_FACES):
        art = "Orblings/Faces/%s.png" % key
        faces.append(skin(key, art, True, False, price(SOFT, 0 if key == "DEFAULT" else 100 * n)))
    for n, key in enumerate(ORBLING_HATS):
        hats.append(skin(key, "Orblings/Hats/%s" % key, True, False, price(SOFT, 0 if key == "DEFAULT" else 150 * n),
                         "Orblings/Hats/%s.png" % key))
    for n, (key, layers) in enumerate(FACES.items()):
        png(os.path.join(HERE, "Faces", key + ".png"), draw(layers))
        # Every third is sold for an advert; the first half is on show from the start.
        faces.append(skin(key, "Skins/Faces/%s.png" % key, n < 4, n % 3 == 2, price(HARD if n % 4 == 3 else SOFT, 50 + 110 * n)))
    for n, (key, layers) in enumerate(HATS.items()):
        png(os.path.join(HERE, "Hats", key + ".png"), hat_pixels(layers))
        with open(os.path.join(HERE, "Hats", key + ".json"), "w") as f:
            json.dump({"name": "Hat" + key.title(), "transform": {"position": [0, 0.25, 0]}, "components": [
                {"$type": "Engine.SpriteRenderer", "_sprite": "Skins/Hats/%s.png" % key, "_pixelsPerUnit": 192, "_billboard": True},
                {"$type": "Engine.InstancedSprite"}]}, f, indent=2)
            f.write("\n")
        hats.append(skin(key, "Skins/Hats/%s" % key, n < 4, n % 3 == 1, price(HARD if n % 4 == 3 else SOFT, 80 + 120 * n),
                         "Skins/Hats/%s.png" % key))
    countries = json.load(open(os.path.join(ROOT, "Planets", "Earth", "LOD0", "CountriesData.json")))["_countries"]
    flags = []
    for n, c in enumerate(sorted(countries, key=lambda c: c["_countryKey"])):
        key = c["_countryKey"]
        flags.append(skin(key, "Planets/Earth/Flags/%s.png" % key, True, n % 5 == 4, price(SOFT, 200 + (n * 37) % 700)))
    catalog = {"faces": faces, "flags": flags, "hats": hats}
    with open(os.path.join(HERE, "SkinCatalog.json"), "w") as f:
        f.write("{\n")
        for i, name in enumerate(("faces", "flags", "hats")):
            f.write('  "%s": [\n' % name)
            f.write(",\n".join("    " + json.dumps(e) for e in catalog[name]))
            f.write("\n  ]%s\n" % ("," if i < 2 else ""))
        f.write("}\n")

if __name__ == "__main__":
    main()
