#!/usr/bin/env python3
"""Writes the pickup models (PlaneModel.mesh, PickupModel.mesh, PointerModel.mesh) from boxes, a
disc and a pyramid; the same input gives the same bytes. The pointer's tip points along -z. The plane's nose points along +x, its wings span y and its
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

    def tri(self, a, b, c):
        ux, uy, uz = (b[k] - a[k] for k in range(3))
        vx, vy, vz = (c[k] - a[k] for k in range(3))
        n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        n = tuple(x / length for x in n)
        base = len(self.v)
        for p, t in zip((a, b, c), ((0, 0), (1, 0), (0.5, 1))):
            self.v.append(p)
            self.n.append(n)
            self.uv.append(t)
        self.i += [base, base + 1, base + 2]

    def pyramid(self, base_z, tip_z, half):
        # A square base at base_z, the tip on the axis at tip_z (below it).
        corners = [(half, half), (-half, half), (-half, -half), (half, -half)]
        tip = (0, 0, tip_z)
        for k in range(4):
            (x0, y0), (x1, y1) = corners[k], corners[(k + 1) % 4]
            self.tri((x1, y1, base_z), (x0, y0, base_z), tip)
        c = [(x, y, base_z) for x, y in corners]
        self.quad(c[0], c[1], c[2], c[3], (0, 0, 1))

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

pointer = Mesh()
pointer.box((0, 0, 0.55), (0.22, 0.22, 0.5))
pointer.pyramid(0.3, -0.3, 0.3)
pointer.write("PointerModel.mesh")
