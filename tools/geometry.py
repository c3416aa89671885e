"""Plane shapes in design points (origin bottom left, y up), shared by the
picture generator and the visited-table generator, so that a body picture and
the points that measure its coverage come from one outline."""

import math


def catmull_rom_closed(points, samples_per_segment=16):
    """A smooth closed curve through the control points, as a dense polygon."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        for s in range(samples_per_segment):
            t = s / samples_per_segment
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t
                       + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t
                       + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    return out


def ellipse_polygon(cx, cy, rx, ry, steps=72, rotation_deg=0.0):
    rot = math.radians(rotation_deg)
    c, s = math.cos(rot), math.sin(rot)
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append((cx + x * c - y * s, cy + x * s + y * c))
    return pts


def capsule_polygon(p0, p1, r0, r1=None, steps=24):
    """A rounded limb from p0 (radius r0) to p1 (radius r1)."""
    if r1 is None:
        r1 = r0
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    ang = math.atan2(dy, dx)
    pts = []
    # cap around p1, from the right side of the direction to its left side
    for i in range(steps + 1):
        a = ang - math.pi / 2 + math.pi * i / steps
        pts.append((p1[0] + r1 * math.cos(a), p1[1] + r1 * math.sin(a)))
    for i in range(steps + 1):
        a = ang + math.pi / 2 + math.pi * i / steps
        pts.append((p0[0] + r0 * math.cos(a), p0[1] + r0 * math.sin(a)))
    return pts


def point_in_polygon(pt, poly):
    x, y = pt
    inside = False
    n = len(poly)
    j = n - 1
    for i in range(n):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y):
            xc = xi + (y - yi) * (xj - xi) / (yj - yi)
            if x < xc:
                inside = not inside
        j = i
    return inside


def bbox(poly):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    return min(xs), min(ys), max(xs), max(ys)


class Region:
    """A union of polygons, optionally cut to a box; tests points with a margin
    (a point counts as inside when a small circle around it is inside)."""

    def __init__(self, polygons, clip=None):
        self.polygons = [list(p) for p in polygons]
        self.clip = clip  # (x0, y0, x1, y1) or None
        self._boxes = [bbox(p) for p in self.polygons]

    def _inside_union(self, pt):
        x, y = pt
        for poly, (x0, y0, x1, y1) in zip(self.polygons, self._boxes):
            if x0 <= x <= x1 and y0 <= y <= y1 and point_in_polygon(pt, poly):
                return True
        return False

    def contains(self, pt, margin=0.0):
        if self.clip is not None:
            x0, y0, x1, y1 = self.clip
            if not (x0 <= pt[0] <= x1 and y0 <= pt[1] <= y1):
                return False
        if not self._inside_union(pt):
            return False
        if margin > 0:
            for k in range(16):
                a = 2 * math.pi * k / 16
                if not self._inside_union((pt[0] + margin * math.cos(a), pt[1] + margin * math.sin(a))):
                    return False
        return True

    def bounds(self):
        boxes = self._boxes
        return (min(b[0] for b in boxes), min(b[1] for b in boxes),
                max(b[2] for b in boxes), max(b[3] for b in boxes))
