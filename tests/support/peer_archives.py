#!/usr/bin/python3
"""Archives made by other ZIP tools, unpacked by `setupkit extract`, must give
the same tree, byte for byte, as bsdtar -xf gives.

usage: peer_archives.py SETUPKIT [--wine WINE_RUN]

Makes one source tree, packs it with Info-ZIP zip, bsdtar --format zip,
7z a -tzip and Python's zipfile, and unpacks every archive both ways. With
--wine, SETUPKIT is setupkit.exe and runs through WINE_RUN (WINEPREFIX must be
set); its paths are given as Z: paths. Exit 0 when every tree matches.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile


def make_source(root):
    rng = random.Random(20130504)
    files = {
        "bin/app.exe": rng.randbytes(200_000),             # incompressible
        "docs/readme.txt": b"Brisolan line of text\n" * 5000,
        "docs/empty.txt": b"",
        "docs/deep/er/still/file.dat": rng.randbytes(100),
        "with space.txt": b"spaced out\n",
        "pieces/exact.bin": rng.randbytes(16384),          # one output piece
        "pieces/over.bin": bytes(16385),                    # one piece and a byte
        "locked.txt": b"read-only at the source\n",
    }
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(data)
    os.makedirs(os.path.join(root, "empty-dir"))
    os.chmod(os.path.join(root, "locked.txt"), 0o444)


def top_level(root):
    return sorted(os.listdir(root))


def pack_zip(source, archive):
    subprocess.run(["zip", "-q", "-r", archive, "."], cwd=source, check=True)


def pack_bsdtar(source, archive):
    subprocess.run(["bsdtar", "--format", "zip", "-cf", archive] + top_level(source),
                   cwd=source, check=True)


def pack_7z(source, archive):
    subprocess.run(["7z", "a", "-tzip", "-bd", "-bso0", "-bsp0", archive] + top_level(source),
                   cwd=source, check=True)


def pack_python(source, archive):
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as out:
        for folder, dirs, files in os.walk(source):
            dirs.sort()
            for name in sorted(dirs) + sorted(files):
                path = os.path.join(folder, name)
                out.write(path, os.path.relpath(path, source))


PACKERS = {"zip": pack_zip, "bsdtar": pack_bsdtar, "7z": pack_7z, "python": pack_python}


def snapshot(root):
    """Every directory and file below root: relative path -> None or bytes."""
    tree = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs:
            tree[os.path.relpath(os.path.join(folder, name), root) + "/"] = None
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as data:
                tree[os.path.relpath(path, root)] = data.read()
    return tree


def run_setupkit(setupkit, wine_run, archive, destination):
    if wine_run:
        command = [wine_run, setupkit, "extract", "Z:" + archive, "Z:" + destination + "/"]
    else:
        command = [setupkit, "extract", archive, destination + "/"]
    done = subprocess.run(command, capture_output=True)
    lines = done.stdout.decode("ascii", "replace").replace("\r\n", "\n").splitlines()
    return done.returncode, lines, done.stderr.decode("utf-8", "replace")


def check(tool, archive, work, setupkit, wine_run):
    """Problems found for one archive, as texts."""
    ours = os.path.join(work, "ours-" + tool)
    theirs = os.path.join(work, "bsdtar-" + tool)
    os.makedirs(theirs)
    subprocess.run(["bsdtar", "-xf", archive, "-C", theirs], check=True)
    code, lines, errors = run_setupkit(setupkit, wine_run, archive, ours)
    problems = []
    if code != 0 or not lines or lines[-1] != "result 1":
        problems.append(f"exit {code}, output {lines[-3:]}, errors {errors.strip()!r}")
    figures = [int(line.split()[1]) for line in lines if line.startswith("progress ")]
    if not figures or figures[-1] != 100 or figures != sorted(figures):
        problems.append(f"progress figures {figures}")
    if not os.path.isdir(ours):
        return problems + ["nothing extracted"]
    mine, reference = snapshot(ours), snapshot(theirs)
    for name in sorted(set(mine) | set(reference)):
        if name not in mine:
            problems.append(f"missing {name}")
        elif name not in reference:
            problems.append(f"extra {name}")
        elif mine[name] != reference[name]:
            problems.append(f"different bytes in {name}")
    for name, data in mine.items():
        if data is not None and not os.access(os.path.join(ours, name), os.W_OK):
            problems.append(f"{name} left read-only")
    return problems


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--wine"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 64
    setupkit = os.path.abspath(argv[1])
    wine_run = os.path.abspath(argv[3]) if len(argv) == 4 else None
    work = tempfile.mkdtemp(prefix="brisolan-peers-")
    failed = False
    try:
        source = os.path.join(work, "source")
        make_source(source)
        for tool, pack in PACKERS.items():
            archive = os.path.join(work, tool + ".zip")
            pack(source, archive)
            problems = check(tool, archive, work, setupkit, wine_run)
            print(f"{tool}: {'ok' if not problems else 'FAILED'}")
            for problem in problems:
                print(f"  {problem}")
            failed |= bool(problems)
    finally:
        for folder, dirs, files in os.walk(work):
            for name in dirs + files:
                os.chmod(os.path.join(folder, name), 0o755, follow_symlinks=False)
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
