#!/usr/bin/python3
"""Writes a deterministic product tree of about SIZE bytes into DIR, for the
scale benchmark: text-like files (words, lines), incompressible files
(random bytes) and half-compressible ones (a small alphabet), their sizes
spread from 1 KiB to 4 MiB on a log scale with one in
sixty-odd from 8 to 16 MiB, in a few dozen folders, with
Bin/Kelvoro.exe. The same SIZE and seed always give the same bytes.

    scale_product.py SIZE_MB DIR [SEED]

make bench (bench/scale) writes them under build/bench/scale; they are
never committed.
"""
from __future__ import annotations

import math
import os
import random
import shutil
import sys
from pathlib import Path

WORDS = ("setup install folder window product archive entry program data file system "
         "value table index record stream block page memory thread output input size "
         "time error result check build image section header segment byte text line "
         "name path root tree level string number count offset piece limit").split()


def text_pool(rng: random.Random, size: int) -> bytes:
    """Lines of words, like a log or source file, to take slices from."""
    out, length = [], 0
    while length < size:
        line = " ".join(rng.choices(WORDS, k=rng.randint(4, 14)))
        line += f" {rng.randint(0, 99999)}\n"
        out.append(line)
        length += len(line)
    return "".join(out).encode()[:size]


def main() -> int:
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    target = int(float(sys.argv[1]) * 1_000_000)
    root = Path(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) == 4 else 26)
    if root.exists():
        shutil.rmtree(root)
    pool = text_pool(rng, 16 << 20)
    folders = [Path("Bin")] + [Path(f"Data{i:02}") / f"Part{j}" for i in range(12) for j in range(3)]
    (root / "Bin").mkdir(parents=True)
    (root / "Bin" / "Kelvoro.exe").write_bytes(b"MZ" + rng.randbytes(200_000))
    written, count = 200_002, 1
    while written < target:
        if rng.random() < 0.015:  # now and then a large data file
            size = rng.randint(8 << 20, 16 << 20)
        else:
            size = int(math.exp(rng.uniform(math.log(1024), math.log(4 << 20))))
        size = min(size, max(1, target - written))
        kind = rng.choices(("text", "random", "half"), weights=(45, 40, 15))[0]
        if kind == "text":
            start = rng.randrange(len(pool))
            data = (pool[start:] + pool)[:size] if size <= len(pool) else (pool * (size // len(pool) + 1))[:size]
        elif kind == "random":
            data = rng.randbytes(size)
        else:
            data = bytes(b & 0x1F for b in rng.randbytes(size)) if size < (1 << 20) else \
                rng.randbytes(size).translate(bytes(i & 0x1F for i in range(256)))
        folder = root / rng.choice(folders)
        folder.mkdir(parents=True, exist_ok=True)
        (folder / f"{kind}{count:05}.dat").write_bytes(data)
        written += size
        count += 1
    print(f"{root}: {count} files, {written} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
