#!/usr/bin/python3
"""Writes the application icon: one .ico with two 48 x 48 images.

The first image has 8 bits per pixel and a 256-entry palette, the second 32
bits per pixel with an alpha channel; both are device-independent bitmaps
(BITMAPINFOHEADER, rows bottom-up, height doubled for the AND mask) followed
by their 1-bit AND mask, in which a set bit marks a transparent pixel.

The 8-bit image is made from a copy of the artwork already reduced to at most
256 colours (its transparent pixels become palette entry 0, black, masked).

Usage: ico_writer.py RGBA_48 REDUCED_RGBA_48 OUTPUT
"""
import struct
import sys

SIZE = 48


def mask_rows(pixels):
    """The AND mask: 1 where alpha is below half, rows padded to 32 bits."""
    stride = ((SIZE + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(SIZE)):
        row = bytearray(stride)
        for x in range(SIZE):
            if pixels[(y * SIZE + x) * 4 + 3] < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def info_header(bits, colours_used):
    image_bytes = SIZE * ((SIZE * bits + 31) // 32) * 4
    return struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, bits, 0,
                       image_bytes, 0, 0, colours_used, 0)


def dib_32(pixels):
    rows = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(SIZE):
            r, g, b, a = pixels[(y * SIZE + x) * 4:(y * SIZE + x) * 4 + 4]
            rows += bytes((b, g, r, a))
    return info_header(32, 0) + bytes(rows) + mask_rows(pixels)


def dib_8(pixels):
    palette = [(0, 0, 0)]  # entry 0: transparent pixels, hidden by the mask
    index = {(0, 0, 0): 0}
    indices = []
    for i in range(SIZE * SIZE):
        r, g, b, a = pixels[i * 4:i * 4 + 4]
        colour = (r, g, b) if a >= 128 else (0, 0, 0)
        if colour not in index:
            index[colour] = len(palette)
            palette.append(colour)
        indices.append(index[colour])
    assert len(palette) <= 256, "the reduced artwork has more than 256 colours"
    palette += [(0, 0, 0)] * (256 - len(palette))
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    rows = bytearray()
    for y in reversed(range(SIZE)):
        rows += bytes(indices[y * SIZE:(y + 1) * SIZE])  # 48 bytes: already 32-bit aligned
    return info_header(8, 256) + table + bytes(rows) + mask_rows(pixels)


def build_ico(full, reduced):
    images = [(dib_8(reduced), 256, 8), (dib_32(full), 0, 32)]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory = b""
    for data, colours, bits in images:
        # width, height, colour count (0 means 256 or more), reserved, planes, bits
        directory += struct.pack("<BBBBHHII", SIZE, SIZE, colours % 256, 0, 1, bits,
                                 len(data), offset)
        offset += len(data)
    return header + directory + b"".join(data for data, _, _ in images)


if __name__ == "__main__":
    full_path, reduced_path, output = sys.argv[1:4]
    with open(full_path, "rb") as f:
        full = f.read()
    with open(reduced_path, "rb") as f:
        reduced = f.read()
    assert len(full) == len(reduced) == SIZE * SIZE * 4, "icon artwork must be 48 x 48 RGBA"
    with open(output, "wb") as out:
        out.write(build_ico(full, reduced))
