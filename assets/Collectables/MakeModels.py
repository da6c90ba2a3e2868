#!/usr/bin/env python3
"""Writes the pickup models (PlaneModel.mesh, PickupModel.mesh) from boxes and a disc; the same
input gives the same bytes. The plane's nose points along +x, its wings span y and its
top faces +z (away from the planet once placed by the plane spawner). Run from anywhere:
python3 assets/Collectables/MakeModels.py"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Mesh:
    def __init__(self):
        self.v, self.n, self.uv, self.i = [], [], [], []

    def quad(self, a, b, c, d, normal):
        base = len(self.v)
        for p, t in zip((a, b, c, d), ((0, 0), (1, 0), (1, 1), (0, 1))):
            self.v.append(p)
            self.n.append(normal)
            self.uv.append(t)
        self.i += [base, base + 1, base + 2, base, base + 2, base + 3]

    def box(self, center, size):
        cx, cy, cz = center
        hx, hy, hz = (s / 2 for s in size)
        x0, x1, y0, y1, z0, z1 = cx - hx, cx + hx, cy - hy, cy + hy, cz - hz, cz + hz
        self.quad((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (1, 0, 0))
        self.quad((x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (-1, 0, 0))
        self.quad((x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (0, 1, 0))
        self.quad((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), (0, -1, 0))
        self.quad((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (0, 0, 1))
        self.quad((x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0), (0, 0, -1))

    def disc(self, radius, thickness, segments):
        # A coin standing on its rim, its faces towards ±y.
        h = thickness / 2
        for side, ny in ((h, 1), (-h, -1)):
            centre = len(self.v)
            self.v.append((0, side, 0)); self.n.append((0, ny, 0)); self.uv.append((0.5, 0.5))
            for k in range(segments + 1):
                a = 2 * math.pi * k / segments
                self.v.append((radius * math.cos(a), side, radius * math.sin(a)))
                self.n.append((0, ny, 0))
                self.uv.append((0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a)))
            for k in range(segments):
                a, b = centre + 1 + k, centre + 2 + k
                self.i += [centre, b, a] if ny > 0 else [centre, a, b]
        for k in range(segments):
            a0, a1 = 2 * math.pi * k / segments, 2 * math.pi * (k + 1) / segments
            p = lambda a, y: (radius * math.cos(a), y, radius * math.sin(a))
            n = (math.cos((a0 + a1) / 2), 0, math.sin((a0 + a1) / 2))
            self.quad(p(a0, -h), p(a1, -h), p(a1, h), p(a0, h), n)

    def write(self, name):
        flags = 1 | 4  # uv, normals
        wide = len(self.v) > 65535
        if wide:
            flags |= 8
        out = struct.pack("<5I", 0x534D424F, 1, flags, len(self.v), len(self.i))
        out += b"".join(struct.pack("<3f", *p) for p in self.v)
        out += b"".join(struct.pack("<2f", *t) for t in self.uv)
        out += b"".join(struct.pack("<3f", *n) for n in self.n)
        out += struct.pack("<%d%s" % (len(self.i), "I" if wide else "H"), *self.i)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(out)


plane = Mesh()
plane.box((0, 0, 0), (1.0, 0.18, 0.18))        # fuselage
plane.box((0.56, 0, 0), (0.12, 0.12, 0.12))     # nose
plane.box((0.05, 0, 0.02), (0.26, 1.1, 0.04))   # wings
plane.box((-0.42, 0, 0.02), (0.14, 0.42, 0.03)) # tail plane
plane.box((-0.43, 0, 0.13), (0.14, 0.03, 0.22)) # fin
plane.write("PlaneModel.mesh")

pickup = Mesh()
pickup.disc(0.5, 0.14, 24)
pickup.write("PickupModel.mesh")
