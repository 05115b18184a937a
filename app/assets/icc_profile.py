#!/usr/bin/python3
"""Writes the small RGB display profile that the pictures carry.

An ICC version 2.1 monitor profile: sRGB primaries adapted to D50, the sRGB
tone curve as a 1024-entry table shared by the three channels, a description
and a copyright text. Every field is fixed, so the output is the same byte
for byte on every run.

Usage: icc_profile.py OUTPUT
"""
import struct
import sys

DESCRIPTION = "Brisolan sRGB display"
COPYRIGHT = "Public domain. Made by Brisolan Setup developers."
CURVE_ENTRIES = 1024


def s15fixed16(value):
    return struct.pack(">i", round(value * 65536))


def xyz_type(x, y, z):
    return b"XYZ " + bytes(4) + s15fixed16(x) + s15fixed16(y) + s15fixed16(z)


def text_description_type(text):
    ascii_text = text.encode("ascii") + b"\0"
    return (b"desc" + bytes(4) + struct.pack(">I", len(ascii_text)) + ascii_text
            + struct.pack(">II", 0, 0)      # Unicode language code and count
            + struct.pack(">HB", 0, 0)      # ScriptCode code and count
            + bytes(67))                    # ScriptCode description


def text_type(text):
    return b"text" + bytes(4) + text.encode("ascii") + b"\0"


def srgb_to_linear(v):
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def curve_type():
    points = [round(srgb_to_linear(i / (CURVE_ENTRIES - 1)) * 65535)
              for i in range(CURVE_ENTRIES)]
    return b"curv" + bytes(4) + struct.pack(">I", len(points)) + struct.pack(
        ">%dH" % len(points), *points)


def pad4(data):
    return data + bytes(-len(data) % 4)


def build_profile():
    curve = curve_type()
    # (signature, data); a data of None shares the previous tag's data.
    tags = [
        (b"desc", text_description_type(DESCRIPTION)),
        (b"cprt", text_type(COPYRIGHT)),
        (b"wtpt", xyz_type(0.9642, 1.0, 0.8249)),
        (b"rXYZ", xyz_type(0.4361, 0.2225, 0.0139)),
        (b"gXYZ", xyz_type(0.3851, 0.7169, 0.0971)),
        (b"bXYZ", xyz_type(0.1431, 0.0606, 0.7141)),
        (b"rTRC", curve),
        (b"gTRC", None),
        (b"bTRC", None),
    ]
    table_end = 128 + 4 + 12 * len(tags)
    entries = b""
    body = b""
    offset = size = 0
    for signature, data in tags:
        if data is not None:
            offset = table_end + len(body)
            size = len(data)
            body += pad4(data)
        entries += signature + struct.pack(">II", offset, size)
    total = table_end + len(body)
    header = (struct.pack(">I", total) + bytes(4)     # size, preferred CMM
              + struct.pack(">I", 0x02100000)         # version 2.1
              + b"mntr" + b"RGB " + b"XYZ "
              + struct.pack(">6H", 2026, 1, 1, 0, 0, 0)
              + b"acsp" + bytes(4)                    # primary platform
              + struct.pack(">I", 0) + bytes(4) + bytes(4)  # flags, maker, model
              + bytes(8) + struct.pack(">I", 0)       # attributes, intent
              + xyz_type(0.9642, 1.0, 0.8249)[8:]     # illuminant D50
              + bytes(4) + bytes(16) + bytes(28))     # creator, id, reserved
    assert len(header) == 128
    return header + struct.pack(">I", len(tags)) + entries + body


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(build_profile())
