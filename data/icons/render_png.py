#!/usr/bin/env python3
"""Renders the PNG sizes of the application icon, the same shapes as the SVG,
with 4x4 supersampling and the standard library only. Run it after changing
the SVG: python3 data/icons/render_png.py"""
import math
import os
import struct
import zlib

NAVY = (0x1F, 0x3A, 0x68)
PAPER = (0xF4, 0xF1, 0xE8)
GOLD = (0xC9, 0xA2, 0x27)


def in_round_rect(x, y):
    left, top, right, bottom, r = 8, 8, 120, 120, 20
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return left <= x <= right and top <= y <= bottom and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def near_segment(x, y, x1, y1, x2, y2, width):
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width / 2


def colour_at(x, y):
    """The SVG's shapes, painted back to front, in its 128-unit coordinates."""
    d = math.hypot(x - 64, y - 64)
    if d <= 5:
        return GOLD
    if near_segment(x, y, 64, 64, 64, 34, 7) or near_segment(x, y, 64, 64, 86, 76, 5):
        return NAVY
    if 39 <= d <= 45:
        return GOLD
    if d <= 42:
        return PAPER
    if in_round_rect(x, y):
        return NAVY
    return None


def render(size):
    rows = []
    samples = 4
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            total = [0, 0, 0]
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * 128 / size
                    y = (py + (sy + 0.5) / samples) * 128 / size
                    c = colour_at(x, y)
                    if c:
                        covered += 1
                        total = [t + v for t, v in zip(total, c)]
            n = samples * samples
            if covered:
                row += bytes([total[0] // covered, total[1] // covered, total[2] // covered,
                              255 * covered // n])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", raw) + chunk(b"IEND", b"")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for size in (16, 32, 48, 64, 128, 256):
        with open(os.path.join(here, f"org.quendra.Quendra-{size}.png"), "wb") as f:
            f.write(render(size))
