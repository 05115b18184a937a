"""Pictures and icons for product files, made by the tests themselves: an
RGBA PNG from rows of pixels, a solid one, and a .ico of 32-bit images."""
import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def png(rows, row_filter=0, chunks=()) -> bytes:
    """An 8-bit RGBA PNG (not interlaced) of ROWS, lists of (r, g, b, a),
    each row filtered with ROW_FILTER (0 none, 4 Paeth), with an empty chunk
    of each type in CHUNKS before the image data."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b""
    above = bytes(4 * len(rows[0]))
    for row in rows:
        line = bytes(v for pixel in row for v in pixel)
        if row_filter == 4:
            raw += b"\4" + bytes((line[i] - _paeth(line[i - 4] if i >= 4 else 0, above[i],
                                                   above[i - 4] if i >= 4 else 0)) % 256
                                 for i in range(len(line)))
        else:
            raw += b"\0" + line
        above = line
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + b"".join(chunk(c, b"") for c in chunks)
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def solid_png(width: int, height: int, rgba=(32, 128, 255, 255)) -> bytes:
    return png([[rgba] * width for _ in range(height)])


def icon_file(sizes) -> tuple[bytes, list[bytes]]:
    """A .ico with one 32-bit image (bitmap and AND mask) per size, each a
    colour of its own; the file and its images' bytes."""
    images = []
    for number, size in enumerate(sizes):
        pixels = struct.pack("<BBBB", 10 * number, 100, 200, 255) * (size * size)
        mask = bytes(((size + 31) // 32) * 4 * size)
        images.append(struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                                  len(pixels) + len(mask), 0, 0, 0, 0) + pixels + mask)
    offset = 6 + 16 * len(images)
    head = struct.pack("<HHH", 0, 1, len(images))
    for size, image in zip(sizes, images):
        head += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return head + b"".join(images), images
