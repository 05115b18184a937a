"""measure_install.py FOLDER RUNS: installs the sample product RUNS times
through BrisolanSetup.exe in the current Wine session (see bench/install-run)
and prints the figures of each run and their median.

- total: install click to the finished screen, as window_report.exe sees it
  (polled, so up to about 0.2 s late);
- write: from the archive file's birth to the birth of the first entry
  unpacked (the write, then opening the archive and counting its entries;
  Linux stamps a file's modification at the start of a write, so the
  archive's own time stamps cannot tell when the write ended);
- unpack: from there to the last change of an installed file (its attributes
  are reset last, which sets its change time);
- waits: total - write - unpack (the 1 s wait and the 100 animation steps);
- peak private: the setup's peak private bytes as Windows reports them
  (GetProcessMemoryInfo, read at the finished screen), and the peak of the
  Wine process's anonymous resident memory, sampled every 20 ms; beside it
  the peak private bytes on the choose-location screen, before the install
  (under Wine the program image itself, archive included, is private).
"""
import shutil
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

from setup_run import SetupRun
from wine_harness import Session

PROGRAM = "BrisolanSetup.exe"


class AnonymousPeak(threading.Thread):
    """Samples RssAnon of the Linux process PID until stopped."""

    def __init__(self, pid: int):
        super().__init__(daemon=True)
        self.pid, self.peak, self.stopped = pid, 0, threading.Event()

    def run(self):
        status = Path(f"/proc/{self.pid}/status")
        while not self.stopped.is_set():
            try:
                for line in status.read_text().splitlines():
                    if line.startswith("RssAnon:"):
                        self.peak = max(self.peak, int(line.split()[1]) * 1024)
            except OSError:
                return
            time.sleep(0.02)


def windows_memory(session: Session) -> dict[str, int]:
    result = session.run(session.bin / "install_report.exe", "memory", PROGRAM)
    if result.code != 0:
        return {}
    return {k: int(v) for k, v in (w.split("=") for w in result.stdout.decode().split())}


def birth_time(path: Path) -> float | None:
    """PATH's birth time, or None where the file system keeps none."""
    done = subprocess.run(["stat", "-c", "%.9W", str(path)], capture_output=True, text=True,
                          check=False)
    value = float(done.stdout) if done.returncode == 0 and done.stdout.strip() else 0.0
    return value or None


def one_run(session: Session, folder: Path) -> dict[str, float]:
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    run = SetupRun.start(session, folder)
    (process,) = session.processes(PROGRAM)
    before = windows_memory(session)
    sampler = AnonymousPeak(process.pid)
    sampler.start()
    clicked = time.time()
    run.install()
    run.wait_finished(600)
    finished = time.time()
    memory = windows_memory(session)
    sampler.stopped.set()
    installed = folder / "Brisolan"
    entries = [p for p in installed.rglob("*") if p.name != "Setup.zip"]
    archive_born = birth_time(installed / "Setup.zip")
    first_born = min(birth_time(p) or 0.0 for p in entries)
    if archive_born is None or not first_born:
        raise SystemExit(f"the file system under {folder} keeps no birth times")
    last_change = max(p.stat().st_ctime for p in entries)
    run.finish()
    run.wait_exit()
    session.find_window("Brisolan", timeout=30)
    for product in session.processes("Kelvoro.exe"):
        product.kill()
    total = finished - clicked
    write = first_born - archive_born
    unpack = last_change - first_born
    return {"total": total, "write": write, "unpack": unpack, "waits": total - write - unpack,
            "peak private before the click (Windows)": before.get("peak_private", 0) / 2**20,
            "peak private (Windows)": memory.get("peak_private", 0) / 2**20,
            "peak anonymous resident (Linux)": sampler.peak / 2**20}


def main(argv):
    folder, runs = Path(argv[1]), int(argv[2])
    session = Session()
    figures = []
    for number in range(1, runs + 1):
        figures.append(one_run(session, folder / "drive"))
        print(f"run {number}: " + ", ".join(
            f"{k} {v:.2f} {'MiB' if 'peak' in k else 's'}" for k, v in figures[-1].items()))
    print("median: " + ", ".join(
        f"{k} {statistics.median(f[k] for f in figures):.2f} {'MiB' if 'peak' in k else 's'}"
        for k in figures[0]))
    print(f"(load average {open('/proc/loadavg').read().split()[0]}; the archive file "
          "goes to the page cache, nothing is synced)")
    session.unmap_drive("d")
    shutil.rmtree(folder / "drive", ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv)
