"""A setup program's image read with the standard library: its section
table, its payload section and the constants segment in it; and a small
PE32 stub forged field by field for tests that have no Windows build.
"""
import struct
from collections import namedtuple

Section = namedtuple("Section", "name virtual_size virtual_address raw_size raw_pointer characteristics")
Segment = namedtuple("Segment", "texts archive archive_offset progress_step")


def headers(image: bytes):
    """(checksum offset, recorded checksum, [Section]) of a PE32 image."""
    pe = struct.unpack_from("<I", image, 60)[0]
    assert image[pe:pe + 4] == b"PE\0\0", "no PE header"
    count, = struct.unpack_from("<H", image, pe + 6)
    optional_size, = struct.unpack_from("<H", image, pe + 20)
    optional = pe + 24
    table = optional + optional_size
    sections = []
    for i in range(count):
        fields = struct.unpack_from("<8sIIIIIIHHI", image, table + 40 * i)
        sections.append(Section(fields[0].rstrip(b"\0").decode("latin-1"), fields[1], fields[2],
                                fields[3], fields[4], fields[9]))
    return optional + 64, struct.unpack_from("<I", image, optional + 64)[0], sections


def image_checksum(image: bytes, checksum_offset: int) -> int:
    """The image checksum Windows records: 16-bit words with the carry folded
    in, the CheckSum field as zeros, plus the file's length."""
    data = bytearray(image)
    data[checksum_offset:checksum_offset + 4] = b"\0\0\0\0"
    if len(data) % 2:
        data.append(0)
    total = sum(struct.unpack("<%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(image)


def _payload_section(image: bytes):
    """The payload section's bytes, its offset in the file, its ten texts
    and what follows them (the byte block, the double, and a window look
    record when the program was built with a product file)."""
    _, _, sections = headers(image)
    last = sections[-1]
    assert last.name == ".payload", last.name
    section = image[last.raw_pointer:last.raw_pointer + last.virtual_size]
    parts = section.split(b"\0", 10)
    block = parts[10]
    dimensions, count = struct.unpack_from("<iI", block)
    assert dimensions == 1 and len(block) >= 8 + count + 8, "not a byte block and a double"
    return section, last.raw_pointer, parts[:10], block, count


def payload_segment(image: bytes) -> Segment:
    """The constants segment of the image's last section, which must be the
    payload section holding the segment alone."""
    section, raw_pointer, texts, block, count = _payload_section(image)
    assert len(block) == 8 + count + 8, "bytes after the segment's double"
    archive_offset = raw_pointer + (len(section) - len(block)) + 8
    step, = struct.unpack("<d", block[8 + count:])
    return Segment(texts, block[8:8 + count], archive_offset, step)


def payload_segment_and_rest(image: bytes) -> tuple[list[bytes], bytes]:
    """The ten texts of the payload section's constants segment, and the
    bytes after the segment's double (the window look record)."""
    _, _, texts, block, count = _payload_section(image)
    return texts, block[8 + count + 8:]


def forged_stub() -> bytes:
    """A PE32 GUI image of headers and two sections (.text, .rdata) that the
    payload section can extend; it does not run."""
    stub = bytearray(0x600)
    stub[0:2] = b"MZ"
    struct.pack_into("<I", stub, 60, 64)
    stub[64:68] = b"PE\0\0"
    struct.pack_into("<HHIIIHH", stub, 68, 0x014C, 2, 0, 0, 0, 224, 0x0102)
    optional = 88
    struct.pack_into("<H", stub, optional, 0x010B)
    struct.pack_into("<I", stub, optional + 8, 0x200)
    struct.pack_into("<IIIII", stub, optional + 16, 0x1000, 0x1000, 0x2000, 0x400000, 0x1000)
    struct.pack_into("<I", stub, optional + 36, 0x200)
    struct.pack_into("<II", stub, optional + 56, 0x3000, 0x200)
    struct.pack_into("<H", stub, optional + 68, 2)
    struct.pack_into("<I", stub, optional + 92, 16)
    table = optional + 224
    for i, (name, flags) in enumerate(((b".text", 0x60000020), (b".rdata", 0x40000040))):
        struct.pack_into("<8sIIIIIIHHI", stub, table + 40 * i, name, 0x180, 0x1000 * (i + 1),
                         0x200, 0x200 * (i + 1), 0, 0, 0, 0, flags)
        stub[0x200 * (i + 1)] = 0xC3
    return bytes(stub)
