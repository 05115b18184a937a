"""Driving Windows programs of ours under the test run's Wine session.

The session (scripts/wine-session, ctest fixture `wine`) provides a clean
prefix, its running wineserver and a private Xvfb display; ctest hands its
place to the test in BRISOLAN_WINE_STATE and WINEPREFIX. Everything here runs
with the environment of scripts/wine-env, the same one wine-run gives.

    session = Session()
    program = session.start(session.bin / "harness_window.exe", "title")
    window = session.find_window("title")
    window.key("Escape")
    assert program.wait() == 3

E2ETest (a unittest.TestCase) adds: a session per test class, programs that
are ended when a test ends, and screenshots kept in the build folder when a
test fails. main() (from case_report) runs a test script's cases and writes
the report that the test summary counts. Python 3 standard library only.
"""
from __future__ import annotations

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from dataclasses import dataclass
from pathlib import Path, PureWindowsPath

from case_report import main  # noqa: F401  (test scripts call wine_harness.main())

TOP = Path(__file__).resolve().parents[2]
SCRIPTS = TOP / "scripts"
IMPORT = "/usr/bin/import"    # the `convert` first on PATH may be a stand-in:
CONVERT = "/usr/bin/convert"  # always ImageMagick's own


class HarnessError(Exception):
    """The harness could not do what a test asked (no session, no window)."""


# How much longer than on an idle machine a wait may take at most: the
# harness's limits are what an idle machine needs with room to spare, and a
# machine that runs several builds and Wine sessions at once (or a run
# pinned to two processors) is that much slower in every step.
MOST_PATIENCE = 4.0


def patience() -> float:
    """The factor by which the harness's time limits are stretched now: the
    system's load (runnable tasks, last minute) per processor this process
    may run on, at least 1 and at most MOST_PATIENCE, so a wait on a busy
    machine does not fail for slowness alone while a hang still fails."""
    processors = len(os.sched_getaffinity(0)) or 1
    return min(MOST_PATIENCE, max(1.0, os.getloadavg()[0] / processors))


def stretched(timeout: float) -> float:
    """TIMEOUT, in seconds for an idle machine, for the machine as it is now."""
    return round(timeout * patience(), 1)


def poll_until(probe, done=bool, *, timeout: float, what: str | None = None,
               interval: float = 0.1):
    """Calls PROBE() every INTERVAL seconds until DONE(its value) holds and
    returns that value. When TIMEOUT seconds (stretched by patience()) pass
    first: with WHAT, fails with HarnessError("no WHAT within N s (last:
    value)"); without, returns the last value, for the caller's own
    assertion to report."""
    timeout = stretched(timeout)
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if done(value):
            return value
        if time.monotonic() > deadline:
            if what is None:
                return value
            raise HarnessError(f"no {what} within {timeout} s (last: {value!r})")
        time.sleep(interval)


def ere_escape(text: str) -> str:
    """TEXT as a POSIX extended regular expression matching it literally."""
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


def wine_environment(base: dict[str, str]) -> dict[str, str]:
    """BASE with what scripts/wine-env sets (BASE must name WINEPREFIX)."""
    dump = subprocess.run(
        ["bash", "-c", '. "$1" && env -0', "wine-env", str(SCRIPTS / "wine-env")],
        env=base, capture_output=True, check=False)
    if dump.returncode != 0:
        raise HarnessError(dump.stderr.decode(errors="replace").strip())
    pairs = (item.split("=", 1) for item in dump.stdout.decode().split("\0") if "=" in item)
    return dict(pairs)


@dataclass(frozen=True)
class Result:
    """How a program that ran to its end ended."""
    code: int
    stdout: bytes
    stderr: bytes


@dataclass(frozen=True)
class Geometry:
    """A window's place on the screen, in pixels."""
    x: int
    y: int
    width: int
    height: int


class Session:
    """The ctest run's Wine session: its prefix, display and environment."""

    def __init__(self, state: str | os.PathLike | None = None):
        state = state or os.environ.get("BRISOLAN_WINE_STATE")
        if not state:
            raise HarnessError("BRISOLAN_WINE_STATE is not set: run this through ctest")
        self.state = Path(state)
        display_file = self.state / "display"
        if not display_file.is_file():
            raise HarnessError(f"no Wine session runs in {self.state} "
                               "(ctest starts one with the test wine.setup)")
        self.display = ":" + display_file.read_text().strip()
        base = dict(os.environ, BRISOLAN_WINE_STATE=str(self.state), DISPLAY=self.display,
                    WINEPREFIX=str(self.state / "prefix"))
        self.env = wine_environment(base)
        self.prefix = Path(self.env["WINEPREFIX"])
        bin_dir = os.environ.get("BRISOLAN_BIN")
        self.bin = Path(bin_dir) if bin_dir else TOP / "build" / "win32" / "bin"

    # ---- programs --------------------------------------------------------------
    def run(self, program, *args, timeout: float = 60, cwd=None) -> Result:
        """Runs PROGRAM through wine-run to its end; its exit code and output."""
        env = dict(self.env, BRISOLAN_WINE_TIMEOUT=str(int(timeout)))
        done = subprocess.run([str(SCRIPTS / "wine-run"), str(program), *map(str, args)],
                              env=env, cwd=cwd, capture_output=True, timeout=timeout + 15,
                              check=False)
        return Result(done.returncode, done.stdout, done.stderr)

    def start(self, program, *args, cwd=None) -> "Program":
        """Starts PROGRAM under Wine without waiting for it."""
        return Program(self, program, args, cwd)

    def processes(self, name: str | None = None) -> list["WindowsProcess"]:
        """The Windows programs running in the prefix, Wine's own services
        left out; with NAME ("Brisolan.exe", any case) only those. A program
        started by another one (not by this test) is found this way: the
        session's wineserver runs on, so `wineserver -w` would not return."""
        found = []
        for entry in Path("/proc").iterdir():
            if not entry.name.isdigit():
                continue
            try:
                environ = (entry / "environ").read_bytes().split(b"\0")
                command = (entry / "cmdline").read_bytes().split(b"\0")
            except OSError:
                continue  # ended meanwhile, or not ours to read
            if f"WINEPREFIX={self.prefix}".encode() not in environ or not command[0]:
                continue
            program = PureWindowsPath(command[0].decode(errors="replace")).name
            if program.lower() in WINE_SERVICES or not program.lower().endswith(".exe"):
                continue
            if name is None or program.lower() == name.lower():
                line = b" ".join(part for part in command if part).decode(errors="replace")
                found.append(WindowsProcess(int(entry.name), program, line))
        return found

    def wait_for_process(self, name: str, timeout: float = 15) -> "WindowsProcess":
        """Waits until a program NAME runs in the prefix and returns it."""
        return poll_until(lambda: self.processes(name), timeout=timeout,
                          what=f"{name} started")[0]

    # ---- windows and the screen -----------------------------------------------
    def x_client(self, *command) -> subprocess.CompletedProcess:
        """Runs the X client COMMAND (xdotool, import, ...) on the session's
        display and returns how it ended. A loaded Xvfb may not take a new
        connection at once; a run that could not open the display is made
        again, for up to DISPLAY_WAIT seconds."""
        def attempt():
            return subprocess.run([*map(str, command)], env=self.env, capture_output=True,
                                  text=True, timeout=30, check=False)
        done = poll_until(attempt, lambda done: not NO_DISPLAY.search(done.stderr),
                          timeout=DISPLAY_WAIT, interval=0.2)
        if NO_DISPLAY.search(done.stderr):
            raise HarnessError(f"{command[0]} could not open {self.display}: {done.stderr.strip()}")
        return done

    def xdotool(self, *args) -> str:
        done = self.x_client("xdotool", *args)
        if done.returncode != 0 and done.stderr.strip():
            raise HarnessError(f"xdotool {' '.join(map(str, args))}: {done.stderr.strip()}")
        return done.stdout

    def search(self, *criteria) -> list["Window"]:
        """The windows that `xdotool search CRITERIA...` finds.

        xdotool lists the windows first and reads each one's attributes
        afterwards; a window destroyed in between (a closing dialog, a
        program's hidden helper window) ends it with an X error, BadWindow.
        The list it read is then merely out of date, so the search is made
        again, a bounded number of times."""
        for _ in range(SEARCH_ATTEMPTS):
            done = self.x_client("xdotool", "search", *criteria)
            if done.returncode == 0 or not done.stderr.strip():  # 1 and silent: none found
                return [Window(self, int(word)) for word in done.stdout.split()]
            if "BadWindow" not in done.stderr:
                break
            time.sleep(0.05)
        raise HarnessError(f"xdotool search {' '.join(map(str, criteria))}: "
                           f"{done.stderr.strip()}")

    def windows_titled(self, title: str) -> list["Window"]:
        """The mapped windows whose title is exactly TITLE."""
        return self.search("--onlyvisible", "--name", f"^{ere_escape(title)}$")

    def find_window(self, title: str, timeout: float = 15) -> "Window":
        """Waits until one mapped window is titled exactly TITLE and returns it."""
        windows = poll_until(lambda: self.windows_titled(title), timeout=timeout,
                             what=f"window titled {title!r}")
        if len(windows) > 1:
            raise HarnessError(f"{len(windows)} windows are titled {title!r}")
        return windows[0]

    def windows_of(self, program: str) -> list["Window"]:
        """The mapped top-level windows of PROGRAM ("BrisolanSetup.exe"), by
        the X class that Wine gives them (the file name in lower case): for
        windows that have no title."""
        return self.search("--onlyvisible", "--classname", f"^{ere_escape(program.lower())}$")

    def find_windows_of(self, program: str, count: int = 1, timeout: float = 15) -> list["Window"]:
        """Waits until PROGRAM has exactly COUNT mapped windows and returns them,
        oldest first (X window ids grow)."""
        return poll_until(lambda: sorted(self.windows_of(program), key=lambda window: window.id),
                          lambda windows: len(windows) == count, timeout=timeout,
                          what=f"{count} windows of {program}")

    def screenshot(self, path) -> Path:
        """Saves the whole screen as the PNG file PATH."""
        path = Path(path)
        path.parent.mkdir(parents=True, exist_ok=True)
        done = self.x_client(IMPORT, "-display", self.display, "-window", "root", path)
        if done.returncode != 0:
            raise HarnessError(f"no screenshot: {done.stderr.strip()}")
        return path

    # ---- the prefix's file system ----------------------------------------------
    def drive(self, letter: str) -> Path:
        """The dosdevices entry of drive LETTER (a link to its folder)."""
        return self.prefix / "dosdevices" / f"{letter.lower()}:"

    def map_drive(self, letter: str, directory) -> None:
        """Maps drive LETTER to DIRECTORY; Windows programs see it at once."""
        self.unmap_drive(letter)
        os.symlink(Path(directory).resolve(), self.drive(letter))

    def unmap_drive(self, letter: str) -> None:
        """Removes drive LETTER (no error when it is not mapped)."""
        link = self.drive(letter)
        if link.is_symlink() or link.exists():
            link.unlink()

    def unix_path(self, windows_path: str) -> Path:
        """The Linux path of WINDOWS_PATH ("C:\\Program Files (x86)\\x")."""
        path = PureWindowsPath(windows_path)
        if not path.drive:
            raise HarnessError(f"{windows_path!r} names no drive")
        return self.drive(path.drive[0]).joinpath(*path.parts[1:])

    def windows_path(self, unix_path) -> str:
        """How a Windows program names UNIX_PATH: on C: when it lies in the
        prefix's drive_c, otherwise on Z: (Wine's drive for the Linux root)."""
        path = Path(unix_path).absolute()
        drive_c = (self.prefix / "drive_c").resolve()
        if path.resolve().is_relative_to(drive_c):
            return str(PureWindowsPath("C:\\", *path.resolve().relative_to(drive_c).parts))
        return str(PureWindowsPath("Z:\\", *path.parts[1:]))

    def user_folder(self) -> Path:
        """drive_c/users/<the user> of the prefix."""
        users = [p for p in (self.prefix / "drive_c" / "users").iterdir()
                 if p.name != "Public" and p.is_dir()]
        if len(users) != 1:
            raise HarnessError(f"expected one user folder in the prefix, found {users}")
        return users[0]

    def desktop(self) -> Path:
        """The user's desktop folder in the prefix (a real folder, not $HOME)."""
        return self.user_folder() / "Desktop"


# How often Session.search is made when windows vanish while it reads them.
SEARCH_ATTEMPTS = 20

# What X clients say when they cannot connect to the display, and how long
# (seconds, stretched by the load) Session.x_client tries again.
NO_DISPLAY = re.compile(r"(?i)(can't|cannot|unable to) open display")
DISPLAY_WAIT = 10

# Programs Wine runs for itself in every prefix.
WINE_SERVICES = {"services.exe", "winedevice.exe", "plugplay.exe", "svchost.exe",
                 "explorer.exe", "rpcss.exe", "conhost.exe", "start.exe", "wineboot.exe",
                 "desktop_keeper.exe"}


@dataclass(frozen=True)
class WindowsProcess:
    """A Windows program running in the prefix (see Session.processes)."""
    pid: int
    program: str       # its file name, "Brisolan.exe"
    command_line: str  # as Wine shows it: "C:\\Brisolan\\Brisolan.exe /x"

    def kill(self) -> None:
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


class Program:
    """A Windows program started under Wine; wine's pid is the program's."""

    def __init__(self, session: Session, program, args, cwd):
        self.name = Path(str(program)).name
        self._logs = tempfile.TemporaryDirectory(prefix="wine-program.")
        self._out = open(Path(self._logs.name) / "out", "w+b")
        self._err = open(Path(self._logs.name) / "err", "w+b")
        self._process = subprocess.Popen(
            ["wine", str(program), *map(str, args)], env=session.env, cwd=cwd,
            stdin=subprocess.DEVNULL, stdout=self._out, stderr=self._err)

    def running(self) -> bool:
        return self._process.poll() is None

    def wait(self, timeout: float = 30) -> int:
        """Waits for the program's end and returns its exit code (0..255).
        A program still running after TIMEOUT seconds (stretched by
        patience()) is killed and the wait fails."""
        timeout = stretched(timeout)
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise HarnessError(f"{self.name} still ran after {timeout} s (killed)") from None

    def kill(self) -> None:
        if self.running():
            self._process.kill()
            self._process.wait(10)

    def signal(self, number: int) -> None:
        """Sends the signal NUMBER to the program's process: SIGSTOP
        freezes it where it is, SIGKILL ends it at once, as the task
        manager ends a Windows program."""
        if self.running():
            os.kill(self._process.pid, number)

    def output(self) -> tuple[bytes, bytes]:
        """Everything the program wrote so far to its standard output and error."""
        return tuple(Path(f.name).read_bytes() for f in (self._out, self._err))

    def close(self) -> None:
        self.kill()
        self._out.close()
        self._err.close()
        self._logs.cleanup()


class Window:
    """A top-level X window of a Windows program. Coordinates are the X
    window's own, which for a borderless window are its client area's."""

    def __init__(self, session: Session, window_id: int):
        self.session = session
        self.id = window_id

    def __repr__(self) -> str:
        return f"Window({self.id:#x})"

    def geometry(self) -> Geometry:
        fields = dict(line.split("=", 1) for line in
                      self.session.xdotool("getwindowgeometry", "--shell", self.id).split())
        return Geometry(int(fields["X"]), int(fields["Y"]),
                        int(fields["WIDTH"]), int(fields["HEIGHT"]))

    def focus(self) -> None:
        self.session.xdotool("windowfocus", self.id)

    def click(self, x: int, y: int, button: int = 1) -> None:
        """Clicks at (X, Y) of the window."""
        self.session.xdotool("mousemove", "--window", self.id, x, y, "click", button)

    def key(self, *keys: str) -> None:
        """Presses KEYS (xdotool names: "Escape", "Return", "shift+Tab") in turn
        while the window has the focus."""
        self.focus()
        self.session.xdotool("key", "--delay", 50, *keys)

    def type(self, text: str) -> None:
        """Types TEXT into the window."""
        self.focus()
        self.session.xdotool("type", "--delay", 30, text)

    def shown(self) -> bool:
        """Whether the window still exists and is mapped."""
        done = self.session.x_client("xwininfo", "-id", self.id)
        return done.returncode == 0 and "IsViewable" in done.stdout

    def title(self) -> str:
        return self.session.xdotool("getwindowname", self.id).rstrip("\n")

    def wait_gone(self, timeout: float = 15) -> None:
        """Waits until the window is no longer shown."""
        poll_until(self.shown, lambda shown: not shown, timeout=timeout,
                   what=f"end of {self!r}")

    def pixel(self, x: int, y: int, shot=None) -> tuple[int, int, int]:
        """The colour at (X, Y) of the window, from screenshot SHOT (taken now,
        to a temporary file, when not given)."""
        where = self.geometry()
        if shot is not None:
            return pixel(shot, where.x + x, where.y + y)
        with tempfile.TemporaryDirectory(prefix="wine-shot.") as folder:
            return pixel(self.session.screenshot(Path(folder) / "shot.png"),
                         where.x + x, where.y + y)


    def wait_pixel(self, x: int, y: int, colour: tuple[int, int, int], shots: Path,
                   timeout: float = 10) -> Path:
        """Waits until (X, Y) of the window shows COLOUR and returns the
        screenshot that shows it (saved as SHOTS, a PNG path). A window is
        found as soon as it is mapped, which may be before it is painted."""
        def probe():
            shot = self.session.screenshot(shots)
            return shot, self.pixel(x, y, shot)
        shot, seen = poll_until(probe, lambda seen: seen[1] == colour, timeout=timeout)
        if seen != colour:
            raise HarnessError(f"({x}, {y}) of {self!r} shows {seen}, not {colour}, "
                               f"after {timeout} s")
        return shot


def pixel(png, x: int, y: int) -> tuple[int, int, int]:
    """The (red, green, blue) colour at (X, Y) of the picture PNG."""
    done = subprocess.run([CONVERT, str(png), "-format", f"%[hex:p{{{x},{y}}}]", "info:"],
                          capture_output=True, text=True, check=True, timeout=30)
    text = done.stdout.strip()
    if not re.fullmatch(r"[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?", text):
        raise HarnessError(f"unexpected colour {text!r} at ({x}, {y}) of {png}")
    return int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16)


# ---- unittest integration -----------------------------------------------------------

def artifacts_folder() -> Path:
    folder = os.environ.get("BRISOLAN_ARTIFACTS")
    return Path(folder) if folder else TOP / "build" / "win32" / "e2e-artifacts"


class E2ETest(unittest.TestCase):
    """A test case with the session (self.session), programs that end with the
    test (self.start), folders that go with it (self.scratch_folder) and
    screenshots (self.screenshot) that are kept in
    artifacts_folder()/<script>/<test>/ only when the test fails; a failing
    test also leaves a last screenshot there, final.png."""

    session: Session

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.session = Session()

    def run(self, result=None):
        self._result = result if result is not None else self.defaultTestResult()
        return super().run(self._result)

    def _problems(self) -> int:
        return len(self._result.failures) + len(self._result.errors)

    def setUp(self):
        super().setUp()
        self._problems_before = self._problems()
        script = Path(sys.modules[type(self).__module__].__file__ or "e2e").stem
        self.artifacts = artifacts_folder() / script / self._testMethodName
        shutil.rmtree(self.artifacts, ignore_errors=True)
        self._shots = 0
        self._programs: list[Program] = []
        self._drives: list[str] = []

    def start(self, program, *args, cwd=None) -> Program:
        started = self.session.start(program, *args, cwd=cwd)
        self._programs.append(started)
        return started

    def scratch_folder(self, prefix: str) -> Path:
        """A new folder below the system's temporary folder, its name
        beginning with PREFIX, removed with all it holds when the test ends."""
        folder = Path(tempfile.mkdtemp(prefix=prefix))
        self.addCleanup(shutil.rmtree, folder, True)
        return folder

    def map_drive(self, letter: str, directory) -> None:
        """Maps drive LETTER for this test only."""
        self.session.map_drive(letter, directory)
        self._drives.append(letter)

    def shot_path(self, label: str) -> Path:
        """A new path for a screenshot of this test."""
        self._shots += 1
        return self.artifacts / f"{self._shots:02d}-{label}.png"

    def screenshot(self, label: str) -> Path:
        return self.session.screenshot(self.shot_path(label))

    def tearDown(self):
        if self._problems() > self._problems_before:  # the test method failed
            try:
                self.session.screenshot(self.artifacts / "final.png")
                print(f"screenshots kept in {self.artifacts}", file=sys.stderr)
            except (OSError, subprocess.SubprocessError, HarnessError) as error:
                print(f"no final screenshot: {error}", file=sys.stderr)
        else:
            shutil.rmtree(self.artifacts, ignore_errors=True)
        for started in self._programs:
            started.close()
        for letter in self._drives:
            self.session.unmap_drive(letter)
        super().tearDown()
