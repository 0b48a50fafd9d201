#!/usr/bin/env python3
"""Writes the small pictures the example decks show: a WBMP, an animated GIF and a PNG.

Run from this folder: python3 make_images.py. Uses the standard library only."""

import struct
import zlib
from pathlib import Path

OUT = Path(__file__).parent / "wml" / "images"


def wbmp_arrow(size=16):
    """A black arrow pointing right on white, as a type 0 WBMP (bit 1 = white)."""
    rows = []
    for y in range(size):
        reach = y if y < size // 2 else size - 1 - y
        bits = [0 if x <= reach * 2 else 1 for x in range(size)]
        row = bytearray()
        for start in range(0, size, 8):
            byte = 0
            for bit in bits[start:start + 8]:
                byte = (byte << 1) | bit
            row.append(byte)
        rows.append(bytes(row))
    return bytes([0, 0, size, size]) + b"".join(rows)


def png_gradient(width=24, height=16):
    """An RGBA gradient with a transparent corner."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            alpha = 0 if x + y < 6 else 255
            raw += bytes([x * 255 // (width - 1), 80, y * 255 // (height - 1), alpha])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def gif_image_data(indices, min_code_size=2):
    """LZW data that never grows the table: a clear code before every few indices."""
    clear = 1 << min_code_size
    end = clear + 1
    width = min_code_size + 1
    codes = []
    for i, index in enumerate(indices):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    bits = 0
    count = 0
    out = bytearray()
    for code in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([min_code_size])
    for start in range(0, len(out), 255):
        piece = out[start:start + 255]
        blocks += bytes([len(piece)]) + piece
    return bytes(blocks + b"\x00")


def gif_blinker(size=12, frames=4):
    """A dot that walks round the four corners, one frame every 200 ms."""
    palette = bytes([255, 255, 255, 0, 0, 0, 200, 30, 30, 30, 30, 200])
    data = bytearray(b"GIF89a" + struct.pack("<HHBBB", size, size, 0xF1, 0, 0) + palette)
    data += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    half = size // 2
    for frame in range(frames):
        ox = half if frame in (1, 2) else 0
        oy = half if frame >= 2 else 0
        indices = []
        for y in range(size):
            for x in range(size):
                inside = ox <= x < ox + half and oy <= y < oy + half
                indices.append(2 + frame % 2 if inside else 0)
        data += b"\x21\xF9\x04\x00" + struct.pack("<H", 20) + b"\x00\x00"
        data += b"\x2C" + struct.pack("<HHHHB", 0, 0, size, size, 0)
        data += gif_image_data(indices)
    return bytes(data + b"\x3B")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    (OUT / "arrow.wbmp").write_bytes(wbmp_arrow())
    (OUT / "gradient.png").write_bytes(png_gradient())
    (OUT / "blinker.gif").write_bytes(gif_blinker())


if __name__ == "__main__":
    main()
