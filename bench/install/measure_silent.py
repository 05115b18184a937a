"""measure_silent.py FOLDER SETUPKIT STUB ARCHIVE PAIRS: times the silent
install of the sample product through our setup program (built here with
unattended = true) and through a peer's setup program of the same tree
(makensis: SetCompressor /SOLID zlib, SilentInstall silent), each started
with /S /D=C:\\bench\\<run> in the current Wine session (see
bench/silent-install), in PAIRS pairs whose order alternates. The time is
the wall time of `wine SETUP /S /D=...`, which returns when the setup
process has ended; each run's folder is compared with the tree and removed.
"""
import shutil
import statistics
import subprocess
import sys
import time
import zipfile
from pathlib import Path

from wine_harness import Session

FOLDER, SETUPKIT, STUB, ARCHIVE = (Path(a) for a in sys.argv[1:5])
PAIRS = int(sys.argv[5])

PRODUCT_FILE = 'unattended = true\n'
PEER_SCRIPT = """Unicode true
SetCompressor /SOLID zlib
SilentInstall silent
RequestExecutionLevel admin
Name "Brisolan"
OutFile "{output}"
InstallDir "C:\\peer-default"
Section
  SetOutPath "$INSTDIR"
  File /r "{tree}/*"
SectionEnd
"""


def files_of(root: Path) -> dict[str, int]:
    return {str(p.relative_to(root)): p.stat().st_size for p in root.rglob("*") if p.is_file()}


def main():
    tree = FOLDER / "tree"
    shutil.rmtree(tree, ignore_errors=True)
    with zipfile.ZipFile(ARCHIVE, metadata_encoding="gbk") as archive:  # names in code page 936
        archive.extractall(tree)
    expected = files_of(tree)
    ours = FOLDER / "Setup.exe"
    (FOLDER / "product.toml").write_text(PRODUCT_FILE, encoding="utf-8")
    subprocess.run([SETUPKIT, "build", "--product", FOLDER / "product.toml", "--stub", STUB,
                    ARCHIVE, "-o", ours], check=True, capture_output=True)
    peer = FOLDER / "peer-setup.exe"
    (FOLDER / "peer.nsi").write_text(PEER_SCRIPT.format(output=peer, tree=tree), encoding="utf-8")
    subprocess.run(["makensis", "-V2", FOLDER / "peer.nsi"], check=True)
    print(f"our setup program: {ours.stat().st_size:,} bytes; the peer's: {peer.stat().st_size:,} bytes; "
          f"the tree: {len(expected)} files, {sum(expected.values()):,} bytes")

    session = Session()
    target_root = session.unix_path("C:\\bench")
    target_root.mkdir(exist_ok=True)

    def install(program: Path, label: str, run: int) -> float:
        folder = f"C:\\bench\\{label}-{run}"
        started = time.monotonic()
        # /D= as the rest of the line: Wine joins the words with spaces, unquoted.
        result = session.run(program, "/S", f"/D={folder}", timeout=600)
        took = time.monotonic() - started
        installed = session.unix_path(folder)
        got = files_of(installed) if installed.exists() else {}
        if result.code != 0 or got != expected:
            sys.exit(f"{label} run {run}: exit code {result.code}, {len(got)} of {len(expected)} files")
        shutil.rmtree(installed)
        return took

    session.run(ours, "/S", "/D=C:\\bench\\warm", timeout=600)  # the first run pays for the caches
    shutil.rmtree(session.unix_path("C:\\bench\\warm"), ignore_errors=True)
    ratios, our_times, peer_times = [], [], []
    for run in range(PAIRS):
        if run % 2 == 0:
            mine, theirs = install(ours, "ours", run), install(peer, "peer", run)
        else:
            theirs, mine = install(peer, "peer", run), install(ours, "ours", run)
        our_times.append(mine)
        peer_times.append(theirs)
        ratios.append(mine / theirs)
        print(f"pair {run + 1}: ours {mine:.2f} s, the peer's {theirs:.2f} s, ratio {mine / theirs:.2f}")
    print(f"silent install of the sample product, median of {PAIRS} pairs: ours "
          f"{statistics.median(our_times):.2f} s, the peer's (makensis, solid zlib) "
          f"{statistics.median(peer_times):.2f} s, ratio {statistics.median(ratios):.2f} "
          f"(target at most 0.80)")


main()
