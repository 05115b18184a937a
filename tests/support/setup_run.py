"""One run of the real BrisolanSetup.exe under the session's Wine, driven
through its screens: for the end-to-end tests, `make run` and the
benchmark.

    run = SetupRun.start(session, d_drive=folder)   # D: mapped: D:\\Brisolan
    run.install()                                  # click installButton
    run.wait_finished()
    run.finish()                                   # click finishButton
    assert run.wait_exit() == 0

The install directory is chosen by the drives: with `d_drive` a folder
mapped as D: (the default D:\\Brisolan is made there), without it D: is
unmapped and the default is C:\\Program Files (x86)\\Brisolan. A test that
wants another directory opens the folder dialog itself. window_report.exe
(tests/e2e/setup_window, see window_report.py) reads the window's table and
controls, install_report.exe (tests/e2e/install) the message box, shortcuts
and attributes.
"""
from __future__ import annotations

import calendar
import hashlib
import os
import shutil
import subprocess
import tempfile
import time
import zipfile
from pathlib import Path

from screen_pictures import JPEG_TOLERANCE, beside_caption, decoded, largest_difference, region
from window_report import Report, read_report, window_table
from window_texts import message_title, window_text
from wine_harness import IMPORT, TOP, HarnessError, Session, poll_until

PROGRAM = "BrisolanSetup.exe"
ASSETS = TOP / "app" / "assets"  # the pictures the program carries
MESSAGE_TITLE = message_title()
PRODUCT_TITLE = "Brisolan"  # the window of the sample product's Bin\\Kelvoro.exe

PREFERRED = "D:\\Brisolan"
FALLBACK = "C:\\Program Files (x86)\\Brisolan"


class SetupRun:
    """A started BrisolanSetup.exe and its window."""

    def __init__(self, session: Session, program, window):
        self.session = session
        self.program = program
        self.window = window
        self.clicked_install_at: float | None = None

    @classmethod
    def start(cls, session: Session, d_drive=None, starter=None, program=None) -> "SetupRun":
        """Starts the setup with D: mapped to the folder D_DRIVE, or with no
        D: when it is None. STARTER (default session.start) starts the
        program, so a test can have it ended with the test. PROGRAM (default
        the build's) is another setup program file, named BrisolanSetup.exe."""
        if d_drive is None:
            session.unmap_drive("d")
        else:
            session.map_drive("d", d_drive)
        session.xdotool("mousemove", 0, 0)  # no control under the pointer
        started = (starter or session.start)(program or session.bin / PROGRAM)
        (window,) = session.find_windows_of(PROGRAM)
        run = cls(session, started, window)
        run.wait_screen("choose-location", 15)
        return run

    # ---- what it shows ---------------------------------------------------------------
    def controls(self) -> Report | None:
        """The window's report; None when no setup window exists (while the
        program still runs, the desktop's top-level windows are printed)."""
        return read_report(self.session, explain=self.program.running())

    def install_directory(self) -> str:
        return self.controls().caption("pathLabel")

    def wait_for(self, condition, timeout: float, what: str) -> Report:
        """Polls the controls until CONDITION(controls) holds."""
        seen = poll_until(self.controls, lambda seen: seen is not None and condition(seen),
                          timeout=timeout)
        if seen is None or not condition(seen):
            state = "no window" if seen is None else f"{seen.screen}, bar {seen.bar_width}"
            raise HarnessError(f"no {what} within {timeout} s ({state})")
        return seen

    def wait_screen(self, screen: str, timeout: float = 120) -> Report:
        return self.wait_for(lambda c: c.screen == screen, timeout, f"{screen} screen")

    def wait_finished(self, timeout: float = 180) -> Report:
        return self.wait_screen("finished", timeout)

    def wait_painted(self, control: str, picture: str, timeout: float = 10) -> None:
        """Waits until CONTROL, a picture button, shows the asset PICTURE
        ("finish.jpg") on the screen beside its caption: a screen is found
        before it is painted."""
        rect = window_table(self.session)[control].rect
        width = rect[2]
        wanted = beside_caption(decoded(ASSETS / picture), width)
        with tempfile.TemporaryDirectory(prefix="setup-shot.") as folder:
            shot = Path(folder) / "shot.png"
            poll_until(lambda: largest_difference(beside_caption(
                           region(self.window, self.session.screenshot(shot), rect), width), wanted),
                       lambda difference: difference <= JPEG_TOLERANCE, timeout=timeout,
                       what=f"{picture} painted in {control} (largest difference)")

    def message(self, timeout: float = 120, title: str = MESSAGE_TITLE) -> str | None:
        """The text of the setup's message box (titled TITLE) once it shows;
        None when none shows within TIMEOUT seconds or the program ends first."""
        return poll_until(lambda: message_text(self.session, title),
                          lambda text: text is not None or not self.program.running(),
                          timeout=timeout, interval=0.2)

    def dismiss_message(self) -> None:
        """Presses OK in the message box."""
        (box,) = self.session.windows_titled(MESSAGE_TITLE)
        self.session.xdotool("key", "--window", box.id, "Return")
        box.wait_gone()

    # ---- what the user does ----------------------------------------------------------
    def click(self, control: str) -> None:
        """Clicks the centre of CONTROL ("browseButton")."""
        self.window.click(*window_table(self.session)[control].centre)

    def install(self) -> None:
        self.click("installButton")
        self.clicked_install_at = time.monotonic()

    def finish(self) -> None:
        self.click("finishButton")

    def close(self) -> None:
        self.click("closeButton")

    def install_and_end_product(self, product: str = "Kelvoro.exe") -> int:
        """Install, the finished screen, finish: waits for the setup's end,
        ends the program PRODUCT that the finish started, and returns the
        setup's exit code."""
        self.install()
        self.wait_finished()
        self.finish()
        code = self.wait_exit()
        for process in poll_until(lambda: self.session.processes(product), bool, timeout=30):
            process.kill()
        return code

    def wait_exit(self, timeout: float = 30) -> int:
        """Waits for the program's end and its window's and returns its exit
        code. One still running after TIMEOUT seconds (stretched by the
        machine's load) is killed, and the failure says what it showed."""
        if poll_until(self.program.running, lambda running: not running, timeout=timeout):
            showing = self.showing()
            self.program.kill()
            raise HarnessError(f"{PROGRAM} still ran after {timeout} s and the load's "
                               f"stretch (killed); it showed {showing}")
        code = self.program.wait()
        self.window.wait_gone()
        return code

    def showing(self) -> str:
        """What the running setup shows, for a failure's message: its message
        box's text, else its screen."""
        text = self.message(timeout=0)
        if text:
            return f"the message {text!r}"
        try:
            controls = self.controls()
        except HarnessError as error:
            return f"nothing that could be read ({error})"
        return "no window" if controls is None else f"the {controls.screen} screen"


def message_text(session: Session, title: str = MESSAGE_TITLE) -> str | None:
    """The text of the message box titled TITLE shown now (install_report.exe
    reads it), its lines joined by "\\n"; None when none is shown."""
    result = session.run(session.bin / "install_report.exe", "message", title, timeout=30)
    if result.code == 0 and result.stdout.strip():
        return result.stdout.decode("gbk", errors="replace").replace("\r\n", "\n").strip()
    return None


def archive_file(session: Session, directory: str) -> Path:
    """The Linux path of DIRECTORY + "\\Setup.zip"."""
    return session.unix_path(directory + "\\Setup.zip")


def product_entries(archive) -> list[tuple[str, zipfile.ZipInfo]]:
    """The entries of the product archive ARCHIVE (a path) with their names
    as Linux relative paths: code page 936 decoded, no trailing '/'."""
    with zipfile.ZipFile(archive) as zip_file:
        infos = zip_file.infolist()
    named = []
    for info in infos:
        raw = info.filename.encode("cp437") if not info.flag_bits & 0x800 else info.filename.encode()
        named.append((raw.decode("gbk").rstrip("/"), info))
    return named


def tree_differences(archive, root: Path, only_archive: bool = True) -> list[str]:
    """How the tree below ROOT differs from ARCHIVE, entry for entry: a
    missing entry, a file where a directory should be, other sizes, bytes
    or modification times (the DOS time taken as UTC), a file without write
    permission. With ONLY_ARCHIVE, anything below ROOT that the archive does
    not hold counts too. An empty list when they agree."""
    problems = []
    expected = set()
    with zipfile.ZipFile(archive) as zip_file:
        for name, info in product_entries(archive):
            expected.add(name)
            path = root / name
            if info.is_dir():
                if not path.is_dir():
                    problems.append(f"{name}/: no directory")
                continue
            if not path.is_file():
                problems.append(f"{name}: missing")
                continue
            stat = path.stat()
            if stat.st_size != info.file_size:
                problems.append(f"{name}: {stat.st_size} bytes, not {info.file_size}")
            elif hashlib.sha256(path.read_bytes()).digest() != \
                    hashlib.sha256(zip_file.read(info)).digest():
                problems.append(f"{name}: other bytes")
            if int(stat.st_mtime) != calendar.timegm(info.date_time + (0, 0, 0)):
                problems.append(f"{name}: modified {stat.st_mtime}, not {info.date_time} UTC")
            if not stat.st_mode & 0o200:
                problems.append(f"{name}: read-only")
    if only_archive:
        for path in root.rglob("*"):
            name = str(path.relative_to(root))
            if name not in expected:
                problems.append(f"{name}: not in the archive")
    return problems


# A rolled-back install's note, and the first line of the message for a
# file that cannot be moved aside.
NOTHING_CHANGED = window_text("nothingChangedText")
REPLACE_FAILED = window_text("replaceFailedText")
UNDO_FOLDER = "Setup.undo"
OLDER_TIME = 1262304000  # 2010-01-01 00:00 UTC: the older install's files


def tree_snapshot(root: Path, leave_out=()) -> dict[str, tuple]:
    """Everything below ROOT, links not followed: kind, size, bytes,
    modification time and read-only bit (no write bits, as Wine maps the
    attribute) of each file, each link's target; paths in LEAVE_OUT
    (relative) are left out. Other permission bits are no Windows
    attribute: Wine sets the execute bits of a file it renames to a name
    ending in .exe."""
    seen = {}
    for path in sorted(root.rglob("*")):
        name = str(path.relative_to(root))
        if name in leave_out:
            continue
        if path.is_symlink():
            seen[name] = ("link", os.readlink(path))
        elif path.is_dir():
            seen[name] = ("dir",)
        else:
            info = path.stat()
            seen[name] = ("file", info.st_size, hashlib.sha256(path.read_bytes()).hexdigest(),
                          info.st_mtime_ns, "read-only" if not info.st_mode & 0o222 else "")
    return seen


def make_older_install(root: Path, archive, leave_out=()) -> list[str]:
    """Writes an older version of the product below ROOT: every file of
    ARCHIVE but those in LEAVE_OUT with other bytes and an old time (the
    program read-only), and two files the product does not have (a notes
    file of the user's, a library only the older version had). Returns the
    product files it wrote (relative Linux paths)."""
    written = []
    for index, (name, info) in enumerate(product_entries(archive)):
        path = root / name
        if info.is_dir():
            path.mkdir(parents=True, exist_ok=True)
            continue
        if name in leave_out:
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"older " + name.encode())
        os.utime(path, (OLDER_TIME + index, OLDER_TIME + index))
        written.append(name)
    if "Bin/Kelvoro.exe" in written:
        os.chmod(root / "Bin" / "Kelvoro.exe", 0o444)
    (root / "notes.txt").write_text("the user's own notes\n")
    (root / "older-only.dll").write_bytes(b"only the older version had this")
    return written


class SmallDrive:
    """A file system of its own for a drive letter: a tmpfs of SIZE bytes
    mounted on a fresh folder (needs root's right to mount). With
    READ_ONLY it is remounted read-only once PREPARE(folder) has put in
    what the test needs. SmallDrive.unavailable() says why it cannot be
    made here, or None."""

    def __init__(self, size: int, read_only: bool = False, prepare=None):
        self.folder = Path(tempfile.mkdtemp(prefix="brisolan-drive."))
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(self.folder)],
                       check=True, capture_output=True, timeout=30)
        if prepare:
            prepare(self.folder)
        if read_only:
            subprocess.run(["mount", "-o", "remount,ro", str(self.folder)],
                           check=True, capture_output=True, timeout=30)

    def close(self) -> None:
        subprocess.run(["umount", "-l", str(self.folder)], capture_output=True, timeout=30)
        try:
            self.folder.rmdir()
        except OSError:
            pass

    @staticmethod
    def unavailable() -> str | None:
        try:
            SmallDrive(1 << 20).close()
            return None
        except (OSError, subprocess.SubprocessError) as error:
            return f"cannot mount a tmpfs here: {error}"


def hold_open(test, path: Path):
    """Has hold_file.exe (tests/e2e/reliability) keep PATH open, with read
    sharing only, as a running program keeps its file; returns once it
    does. It is ended with the test (TEST, an E2ETest), or before by its
    kill(); the program is returned."""
    marker = Path(tempfile.mkdtemp(prefix="brisolan-held.")) / "held"
    test.addCleanup(shutil.rmtree, marker.parent, True)
    holder = test.start(test.session.bin / "hold_file.exe", test.session.windows_path(path),
                        test.session.windows_path(marker))
    poll_until(lambda: marker.exists() or not holder.running(), timeout=30)
    test.assertTrue(marker.exists(), f"hold_file.exe did not open {path}")
    test.addCleanup(holder.kill)
    return holder


def start_answer_probe(session: Session, seconds: int, stop: Path, starter=None):
    """Starts answer_probe.exe (tests/e2e/install), which asks the setup's
    window for an answer every 50 ms for SECONDS or until the file STOP
    exists, and returns it once it has found the window. STARTER (default
    session.start) starts it, so a test can have it ended with the test."""
    found = stop.with_name(stop.name + ".found")
    found.unlink(missing_ok=True)
    probe = (starter or session.start)(session.bin / "answer_probe.exe", str(seconds),
                                       session.windows_path(stop), session.windows_path(found))
    poll_until(lambda: found.exists() or not probe.running(), timeout=30)
    if not found.exists():
        raise HarnessError("answer_probe.exe did not find the setup's window")
    return probe


def choose_in_folder_dialog(session: Session, dialog, *keys: str) -> None:
    """Moves through the folder dialog DIALOG's tree with KEYS, from its
    desktop item (its first), and presses OK; returns once it is gone."""
    dialog.key("shift+Tab", *keys)
    # The tree shows no state that can be read from outside the dialog: its
    # keys are given time to be handled before OK is pressed.
    time.sleep(0.5)
    session.xdotool("key", "--window", dialog.id, "Return")
    session.find_windows_of(PROGRAM, 1)


def window_shot(session: Session, window, path: Path) -> Path:
    """A screenshot of WINDOW alone, saved as PATH (PNG)."""
    path.parent.mkdir(parents=True, exist_ok=True)
    done = session.x_client(IMPORT, "-display", session.display, "-window", window.id, path)
    if done.returncode != 0:
        raise HarnessError(f"no screenshot of {window!r}: {done.stderr.strip()}")
    return path


def install_to_the_end(session: Session, program, window, screens: Path) -> int:
    """Installs the product through the running setup as a user would:
    install, the installing screen, the finished screen, finish. Saves
    SCREENS/installing.png (the bar part way) and SCREENS/finished.png,
    says where the product went and whether it started. Returns the
    setup's exit code."""
    run = SetupRun(session, program, window)
    directory = run.install_directory()
    run.install()
    run.wait_for(lambda c: c.screen == "installing" and c.bar_width >= 150, 300, "growing bar")
    print(f"The installing screen: {window_shot(session, window, screens / 'installing.png')}")
    run.wait_finished()
    run.wait_painted("finishButton", "finish.jpg")
    print(f"The finished screen: {window_shot(session, window, screens / 'finished.png')}")
    print(f"Took {time.monotonic() - run.clicked_install_at:.1f} s from the install click "
          "to the finished screen.")
    run.finish()
    code = run.wait_exit()
    print(f"Installed into {directory} (on this machine {session.unix_path(directory)}).")
    try:
        session.find_window(PRODUCT_TITLE, timeout=30)
        print(f"{directory}\\Bin\\Kelvoro.exe runs: its window \"{PRODUCT_TITLE}\" is shown.")
    except HarnessError as error:
        print(f"The installed program did not show its window: {error}")
    return code
