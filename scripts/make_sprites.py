#!/usr/bin/env python3
"""Writes the game's sprites to assets/sprites/ as RGBA PNG files.

Each sprite is drawn here from rounded rectangles, circles and stripes, white where a material
or an image colour tints it, so the files are ours and the same on every run. The textures of
tint-masked materials (wood, hazard) carry their own colours and mark with alpha where the
material colour paints them. Run it again after changing a sprite and check in the files.
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "sprites"


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes(max(0, min(255, round(c * 255))) for c in (r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                     + chunk(b"IEND", b""))


def rounded_box(x, y, width, height, radius):
    """Signed distance from (x, y) to a rounded box filling width x height: negative inside."""
    qx = abs(x - width / 2) - (width / 2 - radius)
    qy = abs(y - height / 2) - (height / 2 - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def coverage(distance):
    return max(0.0, min(1.0, 0.5 - distance))


def panel(width, height, radius, border, inner_alpha):
    """A white rounded panel with an opaque rim and a see-through middle."""
    def pixel(x, y):
        d = rounded_box(x, y, width, height, radius)
        a = coverage(d)
        rim = coverage(-d - border)  # 1 well inside the rim
        return (1, 1, 1, a * (inner_alpha * rim + (1 - rim)))
    return pixel


def banner(width, height, radius):
    """A white ribbon with a darker lower edge, tinted by the image colour."""
    def pixel(x, y):
        a = coverage(rounded_box(x, y, width, height, radius))
        shade = 0.82 if y > height * 0.82 else 1.0
        highlight = 1.0 if y > height * 0.14 else 0.92
        v = shade * highlight
        return (v, v, v, a)
    return pixel


def button3d(width, height, radius, lip):
    """A white rounded button standing on a darker lip, with a soft highlight along its top."""
    def pixel(x, y):
        a = coverage(rounded_box(x, y, width, height, radius))
        face = coverage(rounded_box(x, y, width, height - lip, radius))
        v = 0.72 + 0.28 * face
        if face > 0 and y < height * 0.3:
            v = min(1.0, v + 0.06)
        return (v, v, v, a)
    return pixel


def badge(size, rim):
    """A white disc with a pale rim, for a number on the HUD."""
    def pixel(x, y):
        d = math.hypot(x - size / 2, y - size / 2) - size / 2
        a = coverage(d)
        inner = coverage(d + rim)
        v = 1.0 * (1 - inner) + 0.9 * inner
        return (v, v, v, a)
    return pixel


def icon(size):
    """A dark midge with two pale wings on a sky-blue tile."""
    sky = (0.53, 0.78, 0.95)
    def pixel(x, y):
        tile = coverage(rounded_box(x, y, size, size, size * 0.2))
        u, v = x / size, y / size
        colour = sky
        for wx in (0.33, 0.67):
            if math.hypot((u - wx) / 0.2, (v - 0.38) / 0.13) < 1:
                colour = (0.95, 0.97, 1.0)
        if math.hypot((u - 0.5) / 0.11, (v - 0.55) / 0.2) < 1:
            colour = (0.12, 0.10, 0.09)
        if math.hypot(u - 0.5, v - 0.3) < 0.08:
            colour = (0.12, 0.10, 0.09)
        return (*colour, tile)
    return pixel


def wood(size):
    """Planks of warm wood in a dark frame, with a pale painted band across the middle. A cube's
    sides run the image's x upwards, so planks and band are columns here."""
    def pixel(x, y):
        v, u = x / size, y / size
        edge = min(u, v, 1 - u, 1 - v)
        if edge < 0.07:
            return (0.42, 0.25, 0.12, 0)
        if abs(v - 0.5) < 0.14:
            grain = 0.96 + 0.04 * math.sin(u * 31 + 2 * math.sin(v * 9))
            return (grain, grain, grain, 1)
        seam = min(abs(v - 0.29), abs(v - 0.71)) < 0.012
        grain = 0.88 + 0.12 * math.sin(v * 70 + 3 * math.sin(u * 7 + v * 5))
        shade = 0.7 if seam else grain
        return (0.80 * shade, 0.53 * shade, 0.29 * shade, 0)
    return pixel


def checker(cell):
    """Black and white squares, as a finish line is painted."""
    def pixel(x, y):
        dark = (int(x // cell) + int(y // cell)) % 2 == 0
        v = 0.08 if dark else 1.0
        return (v, v, v, 1)
    return pixel


def track(size):
    """A road surface a little darker than the material colour, with white side lines. A cube's
    top runs the image's y across, so the lines are rows here."""
    def pixel(x, y):
        u = y / size
        if 0.035 < u < 0.075 or 0.925 < u < 0.965:
            return (1, 1, 1, 1)
        return (0.9, 0.9, 0.9, 1)
    return pixel


def hazard(size):
    """Diagonal stripes: the material colour on white, as a barrier is painted."""
    def pixel(x, y):
        painted = ((x + y) / (size / 2)) % 1 < 0.5
        return (1, 1, 1, 1 if painted else 0)
    return pixel


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write_png(OUT / "gate_panel.png", 64, 64, panel(64, 64, 8, 5, 0.55))
    write_png(OUT / "bar_background.png", 320, 22, panel(320, 22, 11, 0, 1.0))
    write_png(OUT / "bar_fill.png", 320, 22, panel(320, 22, 11, 0, 1.0))
    write_png(OUT / "banner.png", 256, 80, banner(256, 80, 22))
    write_png(OUT / "button.png", 128, 48, panel(128, 48, 20, 0, 1.0))
    write_png(OUT / "icon.png", 64, 64, icon(64))
    write_png(OUT / "toggle.png", 256, 64, button3d(256, 64, 28, 7))
    write_png(OUT / "badge.png", 128, 128, badge(128, 10))
    write_png(OUT / "wood.png", 64, 64, wood(64))
    write_png(OUT / "checker.png", 16, 80, checker(8))
    write_png(OUT / "track.png", 8, 64, track(64))
    write_png(OUT / "hazard.png", 64, 64, hazard(64))


if __name__ == "__main__":
    main()
