#!/usr/bin/python3
"""make_product.py [--random] DIR MEGABYTES PROGRAM [FILES]: writes a
product tree of about MEGABYTES MiB into DIR (emptied first) for the
benchmarks: PROGRAM copied as Bin/Kelvoro.exe, then FILES files (default one
per 2 MiB, at least 8) in a few folders, of mixed content: every other file
text-like (words, which compress about 3:1), the rest random bytes (which
do not compress), their sizes spread around the mean; with --random every
file is random bytes, so the archive is as large as the tree. The same
arguments make the same tree. Never committed: the benchmarks make it under
build/."""
import random
import shutil
import sys
from pathlib import Path

WORDS = ("setup archive entry window answer product install folder stream piece "
         "inflate deflate record central local header signature").split()
FOLDERS = ("Data", "Data/Media", "Data/Media/Music", "Data/Config", "Data/Scripts")


def text_bytes(rng: random.Random, size: int) -> bytes:
    """SIZE bytes of words and line breaks."""
    line = " ".join(rng.choice(WORDS) for _ in range(4096)).encode() + b"\r\n"
    reps = size // len(line) + 1
    # Rotations of one long line: compressible, but not trivially so.
    out = bytearray()
    for i in range(reps):
        cut = rng.randrange(len(line))
        out += line[cut:] + line[:cut]
        if len(out) >= size:
            break
    return bytes(out[:size])


def main(argv: list[str]) -> None:
    random_only = len(argv) > 1 and argv[1] == "--random"
    if random_only:
        argv = argv[:1] + argv[2:]
    if len(argv) not in (4, 5):
        raise SystemExit(__doc__)
    root, megabytes, program = Path(argv[1]), int(argv[2]), Path(argv[3])
    total = megabytes << 20
    files = int(argv[4]) if len(argv) == 5 else max(8, megabytes // 2)
    shutil.rmtree(root, ignore_errors=True)
    (root / "Bin").mkdir(parents=True)
    shutil.copyfile(program, root / "Bin" / "Kelvoro.exe")
    for folder in FOLDERS:
        (root / folder).mkdir(parents=True, exist_ok=True)
    rng = random.Random(megabytes * 1000 + files)
    mean = total // files
    left = total
    for number in range(files):
        size = left if number == files - 1 else min(left, rng.randint(mean // 2, mean * 3 // 2))
        left -= size
        text = number % 2 == 0 and not random_only
        data = text_bytes(rng, size) if text else rng.randbytes(size)
        folder = FOLDERS[number % len(FOLDERS)]
        (root / folder / f"part{number:05d}.{'txt' if text else 'bin'}").write_bytes(data)
        if left == 0:
            break


if __name__ == "__main__":
    main(sys.argv)
