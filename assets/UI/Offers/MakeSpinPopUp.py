#!/usr/bin/env python3
"""Writes SpinPopUp.json beside this script (the spin offer's wheel pop-up) and draws its art:
SpinWheel.png (eight coloured segments, rim with lamps, hub), SpinPointer.png (the fixed
pointer) and SpinHat.png (the hat prize). Pure Python; same bytes every run.

Segment k sits k x 45 degrees clockwise from the top of the wheel, so a wheel turned by
k x 45 degrees (counter-clockwise, the positive z angle) has segment k under the pointer."""
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import uinodes  # noqa: E402
from uinodes import button, node, rect, referrer  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = "SpinPopUp"
ref = referrer(ROOT)
SEGMENTS = 8
WHEEL_PX = 512
COLORS = [(0xE5, 0x48, 0x4D), (0xF2, 0xC1, 0x4E), (0x3F, 0xA3, 0x4D), (0x3F, 0x7F, 0xD9),
          (0x9B, 0x59, 0xD0), (0xF2, 0x8C, 0x28), (0x1F, 0xB5, 0xAD), (0xD9, 0x4F, 0x9A)]


def write_png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def draw(w, h, shade):
    """shade(x, y) -> (r, g, b, a) with a in 0..1, sampled 2x2 per pixel."""
    out = bytearray(w * h * 4)
    offs = ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75))
    for y in range(h):
        for x in range(w):
            r = g = b = a = 0.0
            for ox, oy in offs:
                cr, cg, cb, ca = shade(x + ox, y + oy)
                r += cr * ca
                g += cg * ca
                b += cb * ca
                a += ca
            i = (y * w + x) * 4
            if a > 0:
                out[i:i + 4] = bytes((int(r / a + 0.5), int(g / a + 0.5), int(b / a + 0.5), int(a / 4 * 255 + 0.5)))
    return out


def wheel_shade(x, y):
    c = WHEEL_PX / 2
    dx, dy = x - c, y - c
    d = math.hypot(dx, dy)
    R = c - 2
    if d > R:
        return (0, 0, 0, 0)
    if d > R - 26:  # rim with lamps
        ang = math.degrees(math.atan2(dx, -dy)) % 360
        lamp = (ang + 22.5 / 2) % 22.5 - 22.5 / 2
        lx = (R - 13) * math.radians(lamp)
        if math.hypot(lx, d - (R - 13)) < 7:
            return (255, 244, 200, 1)
        return (0x2A, 0x2F, 0x45, 1)
    if d < 46:  # hub
        return (0xF2, 0xC1, 0x4E, 1) if d > 34 else (0xFF, 0xE6, 0x9A, 1)
    ang = math.degrees(math.atan2(dx, -dy)) % 360  # clockwise from the top, image y down
    k = int(((ang + 22.5) % 360) // 45)
    edge = (ang + 22.5) % 45
    if math.radians(min(edge, 45 - edge)) * d < 2.5:  # spokes between segments
        return (0xFF, 0xF4, 0xE0, 1)
    r, g, b = COLORS[k]
    light = 1.0 - 0.18 * (d / R)  # lighter towards the hub
    return (min(255, r * light + 30 * (1 - d / R)), min(255, g * light + 30 * (1 - d / R)), min(255, b * light + 30 * (1 - d / R)), 1)


def pointer_shade(x, y):
    # A gold arrow pointing down, 96 x 112.
    w, h = 96, 112
    cx = w / 2
    t = y / h
    half = (1 - t) * (w / 2 - 4)
    inside = abs(x - cx) < half and 4 < y < h - 4
    if not inside:
        return (0, 0, 0, 0)
    edge = min(half - abs(x - cx), y - 4)
    if edge < 6:
        return (0x7A, 0x4A, 0x0C, 1)
    return (0xFF, 0xD2, 0x4A, 1) if x < cx else (0xF0, 0xB0, 0x28, 1)


def hat_shade(x, y):
    # A top hat, 128 x 128: crown, band and brim.
    if 30 <= x <= 98 and 14 <= y <= 92:
        if 70 <= y <= 84:
            return (0xE5, 0x48, 0x4D, 1)
        return (0x2A, 0x2F, 0x45, 1) if x > 36 else (0x45, 0x4C, 0x6A, 1)
    if math.hypot((x - 64) / 58, (y - 98) / 12) <= 1:
        return (0x22, 0x26, 0x38, 1)
    return (0, 0, 0, 0)


def label(name, text, pos, size, font_size, color="#FFFFFF", bold=True, key=None, amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5)):
    return uinodes.label(name, text, pos, size, font_size, color, bold, key, amin, amax, pivot)


def image(name, sprite, pos, size, color=None, amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5), active=True):
    img = {"$type": "Engine.Image", "_sprite": sprite, "_raycastTarget": False, "_preserveAspect": True}
    if color:
        img["_color"] = color
    return node(name, [rect(list(amin), list(amax), list(pivot), pos, size), img], active=active)


def main():
    write_png(os.path.join(HERE, "SpinWheel.png"), WHEEL_PX, WHEEL_PX, draw(WHEEL_PX, WHEEL_PX, wheel_shade))
    write_png(os.path.join(HERE, "SpinPointer.png"), 96, 112, draw(96, 112, pointer_shade))
    write_png(os.path.join(HERE, "SpinHat.png"), 128, 128, draw(128, 128, hat_shade))

    wheel_size = 660
    slots = []
    for k in range(SEGMENTS):
        a = math.radians(k * 360 / SEGMENTS)
        r = wheel_size / 2 * 0.62
        pos = [round(r * math.sin(a), 2), round(r * math.cos(a), 2)]
        slots.append(node("Slot%d" % k, [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], pos, [150, 170])], [
            image("Icon", "UI/SpriteAtlas:coin", [0, 34], [84, 84]),
            label("Amount", "", [0, -44], [150, 56], 44, "#FFFFFF"),
        ], rotation=-k * 360 / SEGMENTS))
    wheel = node("Wheel", [rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -520], [wheel_size, wheel_size]),
                           {"$type": "Engine.Image", "_sprite": "UI/Offers/SpinWheel.png", "_raycastTarget": False}], slots)
    pointer = image("Pointer", "UI/Offers/SpinPointer.png", [0, -140], [84, 98], amin=(0.5, 1), amax=(0.5, 1), pivot=(0.5, 1))
    info = [
        label("SpinsLeftCaption", "[SpinsLeft]", [-210, 392], [400, 50], 34, "#C9D3E0", False, "[SpinsLeft]", amin=(0.5, 0), amax=(0.5, 0)),
        label("SpinsLeft", "", [-210, 336], [400, 64], 54, amin=(0.5, 0), amax=(0.5, 0)),
        label("RenewCaption", "[SpinRenew]", [210, 392], [400, 50], 34, "#C9D3E0", False, "[SpinRenew]", amin=(0.5, 0), amax=(0.5, 0)),
        label("Renew", "", [210, 336], [400, 64], 54, amin=(0.5, 0), amax=(0.5, 0)),
    ]
    spin = button("Spin", [0, 70], [460, 130], "button_wide", "#3FA34D", [
        label("Text", "[Spin]", [0, 0], [0, 0], 56, key="[Spin]", amin=(0, 0), amax=(1, 1)),
        label("Multiplier", "", [-20, 6], [130, 76], 50, "#FFE66D", amin=(1, 0.5), amax=(1, 0.5), pivot=(0, 0.5)),
    ])
    tooltip = node("AdTooltip", [rect([0.5, 0], [0.5, 0], [0.5, 0], [0, 222], [560, 64]),
                                 {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:pill", "_color": [0.05, 0.07, 0.12, 0.9], "_raycastTarget": False}], [
        image("Ad", "UI/SpriteAtlas:ad", [16, 0], [52, 52], amin=(0, 0.5), amax=(0, 0.5), pivot=(0, 0.5)),
        label("Text", "[SpinForAd]", [36, 0], [-92, 0], 32, "#FFFFFF", False, "[SpinForAd]", amin=(0, 0), amax=(1, 1)),
    ], active=False)
    close = button("Close", [-20, -20], [76, 76], "button_round", "#2E3B52", [
        image("Icon", "UI/SpriteAtlas:close", [0, 0], [-32, -32], amin=(0, 0), amax=(1, 1))],
        amin=(1, 1), amax=(1, 1), pivot=(1, 1))
    title = label("Title", "[SpinWheel]", [0, -50], [-200, 80], 62, "#F2C14E", True, "[SpinWheel]", amin=(0, 1), amax=(1, 1), pivot=(0.5, 1))
    window = node("Window", [rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 0], [900, 1300]),
                             {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:panel_large", "_color": [0.106, 0.149, 0.22, 0.98]}],
                  [title, wheel, pointer] + info + [tooltip, spin, close])
    popup = {"$type": "SpinPopUp",
             "approveButton": ref("Window/Spin"), "rejectButton": ref("Window/Close"),
             "_spinAnchor": ref("Window/Wheel"), "_spinsLeftText": ref("Window/SpinsLeft"),
             "_timeBeforeRerollsText": ref("Window/Renew"), "_spinRewardMultiplierText": ref("Window/Spin/Multiplier"),
             "_spinForAdTooltip": ref("Window/AdTooltip"),
             "_spinRewards": [{"Icon": ref("Window/Wheel/Slot%d/Icon" % k), "RewardAmountText": ref("Window/Wheel/Slot%d/Amount" % k),
                               "IsSkinReward": False} for k in range(SEGMENTS)],
             "_spinSpeedMultiplicator": [[0, 1, 0, 0], [0.6, 0.45, -1.2, -1.2], [1, 0, -0.5, 0]],
             "_spinsCount": 3, "_spinSpeed": 720, "_minSpinSpeed": 45}
    root = node(ROOT, [rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                       {"$type": "Engine.Image", "_sprite": "UI/SpriteAtlas:white", "_color": [0, 0, 0, 0.6]}, popup], [window], active=False)
    with open(os.path.join(HERE, ROOT + ".json"), "w", encoding="utf-8") as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
