#!/usr/bin/env python3
"""Writes the low-poly tree of the tree pool: TreeTrunk.mesh (a six-sided post) and TreeCrown.mesh
(two stacked eight-sided cones, a fir), flat-shaded, standing on the origin along +y, one unit
high. The same input gives the same bytes. Run from anywhere:
python3 assets/Gameplay/Trees/MakeTree.py"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Mesh:
    def __init__(self):
        self.v, self.n, self.uv, self.i = [], [], [], []

    def tri(self, a, b, c):
        # Counter-clockwise seen from outside; one normal per face.
        ux, uy, uz = (b[k] - a[k] for k in range(3))
        vx, vy, vz = (c[k] - a[k] for k in range(3))
        n = (uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx)
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        n = tuple(round(x / length, 6) for x in n)
        base = len(self.v)
        for p, t in zip((a, b, c), ((0, 0), (1, 0), (0.5, 1))):
            self.v.append(tuple(round(x, 6) for x in p))
            self.n.append(n)
            self.uv.append(t)
        self.i += [base, base + 1, base + 2]

    def ring(self, radius, y, sides, turn=0.0):
        return [(radius * math.cos(2 * math.pi * (k + turn) / sides), y,
                 radius * math.sin(2 * math.pi * (k + turn) / sides)) for k in range(sides)]

    def prism(self, radius, y0, y1, sides):
        low, high = self.ring(radius, y0, sides), self.ring(radius, y1, sides)
        for k in range(sides):
            j = (k + 1) % sides
            self.tri(low[k], high[j], low[j])
            self.tri(low[k], high[k], high[j])
        for k in range(1, sides - 1):
            self.tri(high[0], high[k + 1], high[k])
            self.tri(low[0], low[k], low[k + 1])

    def cone(self, radius, y0, tip, sides, turn=0.0):
        base = self.ring(radius, y0, sides, turn)
        top = (0.0, tip, 0.0)
        for k in range(sides):
            j = (k + 1) % sides
            self.tri(base[k], top, base[j])
        for k in range(1, sides - 1):
            self.tri(base[0], base[k], base[k + 1])

    def write(self, name):
        flags = 1 | 4  # uv, normals
        out = struct.pack("<5I", 0x534D424F, 1, flags, len(self.v), len(self.i))
        out += b"".join(struct.pack("<3f", *p) for p in self.v)
        out += b"".join(struct.pack("<2f", *t) for t in self.uv)
        out += b"".join(struct.pack("<3f", *n) for n in self.n)
        out += struct.pack("<%dH" % len(self.i), *self.i)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(out)


trunk = Mesh()
trunk.prism(0.06, 0.0, 0.3, 6)
trunk.write("TreeTrunk.mesh")

crown = Mesh()
crown.cone(0.32, 0.22, 0.72, 8)
crown.cone(0.24, 0.5, 1.0, 8, 0.5)
crown.write("TreeCrown.mesh")
