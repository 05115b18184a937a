#!/usr/bin/python3
"""Writes an 8-bit RGBA PNG (colour type 6, not interlaced) from raw pixels.

The chunks are exactly IHDR, cHRM (sRGB primaries and D65 white), iCCP (the
given profile), pHYs (2835 pixels per metre both ways), IDAT and IEND, so the
file carries nothing that changes from run to run. Rows are filtered with the
usual minimum-sum-of-differences choice and compressed at zlib level 9.

Usage: png_writer.py RAW_RGBA WIDTH HEIGHT ICC_PROFILE OUTPUT
"""
import struct
import sys
import zlib

PROFILE_NAME = b"Brisolan sRGB display"
PIXELS_PER_METRE = 2835


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_row(kind, row, previous, bpp):
    out = bytearray(len(row))
    for i, x in enumerate(row):
        a = row[i - bpp] if i >= bpp else 0
        b = previous[i]
        c = previous[i - bpp] if i >= bpp else 0
        predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
        out[i] = (x - predictor) & 0xFF
    return bytes(out)


def cost(filtered):
    return sum(v if v < 128 else 256 - v for v in filtered)


def image_data(pixels, width, height):
    stride = width * 4
    previous = bytes(stride)
    out = bytearray()
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        candidates = [filter_row(k, row, previous, 4) for k in range(5)]
        best = min(range(5), key=lambda k: cost(candidates[k]))
        out.append(best)
        out += candidates[best]
        previous = row
    return zlib.compress(bytes(out), 9)


def build_png(pixels, width, height, profile):
    assert len(pixels) == width * height * 4, "raw pixel count does not match the size"
    chrm = struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"cHRM", chrm)
            + chunk(b"iCCP", PROFILE_NAME + b"\0\0" + zlib.compress(profile, 9))
            + chunk(b"pHYs", struct.pack(">IIB", PIXELS_PER_METRE, PIXELS_PER_METRE, 1))
            + chunk(b"IDAT", image_data(pixels, width, height))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    raw, width, height, icc, output = sys.argv[1:6]
    with open(raw, "rb") as f:
        pixels = f.read()
    with open(icc, "rb") as f:
        profile = f.read()
    with open(output, "wb") as out:
        out.write(build_png(pixels, int(width), int(height), profile))
