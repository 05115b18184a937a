"""Pictures and icons for product files, made by the tests themselves: an
RGBA PNG from rows of pixels, a solid one, and a .ico of 32-bit images."""
import struct
import zlib


def png(rows) -> bytes:
    """An 8-bit RGBA PNG (not interlaced) of ROWS, lists of (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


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
