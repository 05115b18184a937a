"""measure_answering.py FOLDER SETUP RUNS: installs the product of the setup
program SETUP (named BrisolanSetup.exe) RUNS times in the current Wine
session (see bench/install-answering), with answer_probe.exe asking the
setup's window for an answer every 50 ms from before the install click to
the finished screen and again from before the finish click until the
window is gone, and prints per run and as medians: the time from the
click to the finished screen, the longest time between two answers of the
window and the longest one request waited, and the longest time between
two answers during the finish click (its shortcut, the archive's deletion
and the product's start)."""
import shutil
import statistics
import sys
import time
from pathlib import Path

from setup_run import SetupRun, start_answer_probe
from wine_harness import Session


def one_run(session: Session, folder: Path, setup: Path) -> dict[str, float]:
    drive = folder / "drive"
    shutil.rmtree(drive, ignore_errors=True)
    drive.mkdir(parents=True)
    run = SetupRun.start(session, drive, program=setup)
    stop = folder / "probe.stop"
    stop.unlink(missing_ok=True)
    probe = start_answer_probe(session, 1800, stop)
    clicked = time.monotonic()
    run.install()
    run.wait_finished(1800)
    finished = time.monotonic()
    figures = probe_figures(probe, stop)
    # The finish click: the shortcut, the archive's deletion and the start
    # of the product, until the window is gone.
    stop.unlink()
    probe = start_answer_probe(session, 600, stop)
    run.finish()
    run.wait_exit(120)
    finish = probe_figures(probe, stop)
    for product in session.processes("Kelvoro.exe"):
        product.kill()
    (session.desktop() / "Brisolan.lnk").unlink(missing_ok=True)
    shutil.rmtree(drive, ignore_errors=True)
    return {"click to finished (s)": finished - clicked,
            "longest gap (ms)": float(figures["longest_gap_ms"]),
            "longest wait (ms)": float(figures["longest_wait_ms"]),
            "finish click longest gap (ms)": float(finish["longest_gap_ms"])}


def probe_figures(probe, stop: Path) -> dict[str, str]:
    """Stops answer_probe.exe (when its window is not gone already) and reads its figures."""
    stop.write_text("stop")
    if probe.wait(60) != 0:
        raise SystemExit("answer_probe.exe failed")
    return dict(word.split("=") for word in probe.output()[0].decode().split())


def main(argv):
    folder, setup, runs = Path(argv[1]), Path(argv[2]), int(argv[3])
    session = Session()
    results = []
    for number in range(1, runs + 1):
        results.append(one_run(session, folder, setup))
        print(f"run {number}: " + ", ".join(f"{k} {v:.1f}" for k, v in results[-1].items()),
              flush=True)
    print("median: " + ", ".join(f"{k} {statistics.median(r[k] for r in results):.1f}"
                                 for k in results[0]))
    print(f"(load average {open('/proc/loadavg').read().split()[0]})")
    session.unmap_drive("d")


if __name__ == "__main__":
    main(sys.argv)
