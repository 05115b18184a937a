#!/usr/bin/python3
"""Checks the committed pictures and icon by reading their markers and chunks.

For each JPEG: the frame type (baseline or progressive), 8-bit precision,
the size, three components sampled 1x1, restart markers where the picture
needs them, and the five metadata blocks (EXIF with a thumbnail, XMP, the
APP13 resource block with IPTC, the ICC profile, the Adobe marker saying
YCbCr), which must make up most of the file. For the PNG: exactly the chunks
IHDR, cHRM, iCCP, pHYs, IDAT, IEND with valid CRCs, 8-bit RGBA, not
interlaced, 2835 pixels per metre. For the icon: two 48 x 48 bitmaps, 8 bpp
with 256 colours and 32 bpp with alpha, each followed by its AND mask.

Usage: check_assets.py [ASSET_DIR]   prints one line per file; exit 1 on a fault
"""
import os
import struct
import sys
import zlib

# name: (width, height, progressive, restart markers, the maker's byte size)
JPEGS = {
    "finish.jpg": (220, 80, False, True, 29644),
    "install.jpg": (250, 50, True, False, 23377),
    "install_hover.jpg": (250, 50, True, False, 23755),
    "close.jpg": (35, 20, False, True, 17627),
    "close_hover.jpg": (35, 20, False, True, 17846),
}
LOGO = ("logo.png", 300, 52, 7897)
ICON = "setup.ico"
SIZE_TOLERANCE = 0.15  # "near the maker's size"


class Fault(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Fault(message)


def jpeg_segments(data):
    """Yields (marker, payload) up to and including the first SOS; then
    yields ("scan", the entropy-coded bytes after it, markers included)."""
    expect(data[:2] == b"\xff\xd8", "no SOI")
    pos = 2
    while pos < len(data):
        expect(data[pos] == 0xFF, "marker expected at %d" % pos)
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        yield marker, data[pos + 4:pos + 2 + length]
        pos += 2 + length
        if marker == 0xDA:
            yield "scan", data[pos:]
            return
    raise Fault("no SOS")


def exif_has_thumbnail(payload):
    tiff = payload[6:]
    endian = {b"MM": ">", b"II": "<"}[tiff[:2]]
    u16 = lambda o: struct.unpack(endian + "H", tiff[o:o + 2])[0]
    u32 = lambda o: struct.unpack(endian + "I", tiff[o:o + 4])[0]
    ifd0 = u32(4)
    ifd1 = u32(ifd0 + 2 + 12 * u16(ifd0))
    expect(ifd1 != 0, "EXIF has no IFD1 (thumbnail directory)")
    fields = {}
    for i in range(u16(ifd1)):
        entry = ifd1 + 2 + 12 * i
        fields[u16(entry)] = u32(entry + 8)
    offset, length = fields.get(0x0201), fields.get(0x0202)
    expect(offset and length, "EXIF IFD1 has no thumbnail offset and length")
    expect(tiff[offset:offset + 2] == b"\xff\xd8", "EXIF thumbnail is not a JPEG")


def photoshop_resources(payload):
    ids = set()
    pos = len(b"Photoshop 3.0\0")
    while pos + 12 <= len(payload):
        expect(payload[pos:pos + 4] == b"8BIM", "APP13 resource without 8BIM")
        ids.add(struct.unpack(">H", payload[pos + 4:pos + 6])[0])
        name_length = payload[pos + 6]
        pos += 6 + ((name_length + 2) & ~1)
        size = struct.unpack(">I", payload[pos:pos + 4])[0]
        pos += 4 + size + (size & 1)
    return ids


def check_jpeg(path, width, height, progressive, restarts, maker_size):
    data = open(path, "rb").read()
    found = set()
    metadata = 0
    frame = scan = None
    restart_interval = 0
    for marker, payload in jpeg_segments(data):
        if marker == "scan":
            scan = payload
            break
        if 0xE0 <= marker <= 0xEF:
            metadata += len(payload) + 4
        if marker == 0xE1 and payload.startswith(b"Exif\0\0"):
            exif_has_thumbnail(payload)
            found.add("EXIF")
        elif marker == 0xE1 and payload.startswith(b"http://ns.adobe.com/xap/1.0/\0"):
            expect(b"<?xpacket begin" in payload and b"<?xpacket end" in payload,
                   "XMP packet without its wrapper")
            found.add("XMP")
        elif marker == 0xED and payload.startswith(b"Photoshop 3.0\0"):
            ids = photoshop_resources(payload)
            expect(0x0404 in ids and 0x040C in ids, "APP13 lacks IPTC or the thumbnail")
            found.add("APP13")
        elif marker == 0xE2 and payload.startswith(b"ICC_PROFILE\0"):
            expect(payload[14:18] == struct.pack(">I", len(payload) - 14), "ICC size field")
            expect(payload[14 + 36:14 + 40] == b"acsp", "ICC signature")
            found.add("ICC")
        elif marker == 0xEE and payload.startswith(b"Adobe"):
            expect(len(payload) == 12 and payload[11] == 1, "Adobe marker must say YCbCr")
            found.add("Adobe")
        elif marker in (0xC0, 0xC2):
            frame = (marker, payload)
        elif marker == 0xDD:
            restart_interval = struct.unpack(">H", payload)[0]
    expect(found == {"EXIF", "XMP", "APP13", "ICC", "Adobe"},
           "metadata blocks found: %s" % sorted(found))
    expect(frame is not None, "no SOF0 or SOF2 frame")
    marker, payload = frame
    expect(marker == (0xC2 if progressive else 0xC0),
           "frame SOF%d, expected %s" % (marker - 0xC0, "progressive" if progressive else "baseline"))
    precision, h, w, count = struct.unpack(">BHHB", payload[:6])
    expect((precision, w, h, count) == (8, width, height, 3),
           "frame %d-bit %dx%d with %d components" % (precision, w, h, count))
    for c in range(3):
        expect(payload[6 + 3 * c + 1] == 0x11, "component %d is subsampled" % c)
    has_rst = any(scan[i] == 0xFF and 0xD0 <= scan[i + 1] <= 0xD7 for i in range(len(scan) - 1))
    expect((restart_interval > 0 and has_rst) == restarts,
           "restart interval %d, RST markers %s" % (restart_interval, has_rst))
    expect(data.endswith(b"\xff\xd9"), "no EOI at the end")
    expect(metadata * 2 > len(data), "metadata is %d of %d bytes" % (metadata, len(data)))
    expect(abs(len(data) - maker_size) <= maker_size * SIZE_TOLERANCE,
           "%d bytes, far from %d" % (len(data), maker_size))
    return "%d bytes, %d of metadata" % (len(data), metadata)


def check_png(path, width, height, maker_size):
    data = open(path, "rb").read()
    expect(data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature")
    pos, kinds, chunks = 8, [], {}
    while pos < len(data):
        length = struct.unpack(">I", data[pos:pos + 4])[0]
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        expect(crc == zlib.crc32(kind + body), "bad CRC in %s" % kind)
        if not kinds or kinds[-1] != kind:
            kinds.append(kind)
        chunks[kind] = body
        pos += 12 + length
    expect(kinds == [b"IHDR", b"cHRM", b"iCCP", b"pHYs", b"IDAT", b"IEND"],
           "chunks %s" % [k.decode() for k in kinds])
    expect(struct.unpack(">IIBBBBB", chunks[b"IHDR"]) == (width, height, 8, 6, 0, 0, 0),
           "IHDR %s" % (struct.unpack(">IIBBBBB", chunks[b"IHDR"]),))
    expect(struct.unpack(">IIB", chunks[b"pHYs"]) == (2835, 2835, 1), "pHYs density")
    name, rest = chunks[b"iCCP"].split(b"\0", 1)
    expect(rest[0] == 0 and zlib.decompress(rest[1:])[36:40] == b"acsp", "iCCP profile")
    expect(abs(len(data) - maker_size) <= maker_size * SIZE_TOLERANCE,
           "%d bytes, far from %d" % (len(data), maker_size))
    return "%d bytes" % len(data)


def check_icon(path):
    data = open(path, "rb").read()
    expect(struct.unpack("<HHH", data[:6]) == (0, 1, 2), "icon header")
    found = []
    for i in range(2):
        w, h, colours, _, planes, bits, size, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        expect((w, h, planes) == (48, 48, 1), "entry %d is %dx%d" % (i, w, h))
        dib = data[offset:offset + size]
        (header_size, dib_w, dib_h, dib_planes, dib_bits, compression, _, _, _,
         used, _) = struct.unpack("<IiiHHIIiiII", dib[:40])
        expect((header_size, dib_w, dib_h, dib_planes, compression) == (40, 48, 96, 1, 0),
               "entry %d DIB header" % i)
        expect(dib_bits == bits, "entry %d bit count differs from its directory" % i)
        palette = 4 * (used or 256) if dib_bits == 8 else 0
        mask = 48 * 8
        expect(size == 40 + palette + 48 * 48 * dib_bits // 8 + mask,
               "entry %d has no room for its AND mask" % i)
        if dib_bits == 32:
            alphas = {dib[40 + 4 * p + 3] for p in range(48 * 48)}
            expect(len(alphas) > 2, "32-bit image without a real alpha channel")
        if dib_bits == 8:
            expect(colours == 0 and used == 256, "8-bit image must have 256 colours")
        found.append(dib_bits)
    expect(sorted(found) == [8, 32], "icon bit depths %s" % found)
    return "%d bytes" % len(data)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    checks = [(name, lambda n=name, v=v: check_jpeg(os.path.join(folder, n), *v))
              for name, v in JPEGS.items()]
    checks.append((LOGO[0], lambda: check_png(os.path.join(folder, LOGO[0]), *LOGO[1:])))
    checks.append((ICON, lambda: check_icon(os.path.join(folder, ICON))))
    faults = 0
    for name, check in checks:
        try:
            print("%-18s ok: %s" % (name, check()))
        except (Fault, OSError, KeyError, struct.error, IndexError, zlib.error) as error:
            print("%-18s FAULT: %s" % (name, error))
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
