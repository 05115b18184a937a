"""The setup program's window as window_report.exe (tests/e2e/setup_window)
sees it. That program links the setup program's own window table, so what the
tests know of the window comes from one place:

    table = window_table(session)       # the stored table, the program need not run
    table["installButton"].centre       # where to click it
    report = read_report(session)       # the running window, None without one
    report.screen                       # "choose-location", "installing", ...
    report.caption("pathLabel")

Controls are named by their identifiers in the table ("pathLabel")."""
from __future__ import annotations

from dataclasses import dataclass

from wine_harness import HarnessError

# The screens of the flow, by the controls among these that show: the
# install handler and its animation switch between them.
SCREEN_CONTROLS = ("finishButton", "progressFrame", "installButton", "pathLabel", "browseButton")
SCREENS = {
    frozenset({"installButton", "pathLabel", "browseButton"}): "choose-location",
    frozenset({"progressFrame"}): "installing",
    frozenset({"finishButton"}): "finished",
}


def fields(words: list[str]) -> dict[str, str]:
    """{"name": "pathLabel", ...} from ["name=pathLabel", ...]."""
    return dict(word.split("=", 1) for word in words)


def numbers(text: str) -> tuple[int, ...]:
    return tuple(int(value) for value in text.split(","))


@dataclass(frozen=True)
class StoredControl:
    """One row of the window table."""
    id: int
    name: str
    kind: str     # "Label", "PicBtn", ...
    parent: str   # "window" or the parent's name
    visible: bool  # at start
    rect: tuple[int, int, int, int]  # left, top, width, height in the parent

    @property
    def centre(self) -> tuple[int, int]:
        left, top, width, height = self.rect
        return left + width // 2, top + height // 2


class WindowTable:
    """The stored window table: the window's client size and its controls."""

    def __init__(self, text: str):
        self.size: tuple[int, int] = (0, 0)
        self.controls: dict[str, StoredControl] = {}
        for line in text.splitlines():
            kind, *words = line.split(" ")
            if kind == "window":
                self.size = numbers(fields(words[1:])["size"])
            elif kind == "control":
                values = fields(words[1:])
                self.controls[values["name"]] = StoredControl(
                    int(words[0], 16), values["name"], values["kind"], values["parent"],
                    values["visible"] == "1", numbers(values["rect"]))

    def __getitem__(self, name: str) -> StoredControl:
        return self.controls[name]


_tables: dict[str, WindowTable] = {}


def window_table(session) -> WindowTable:
    """The setup window's stored table, read once per test program."""
    program = str(session.bin / "window_report.exe")
    if program not in _tables:
        result = session.run(program, "table", timeout=30)
        if result.code != 0:
            raise HarnessError(f"window_report.exe table: exit code {result.code}, "
                               f"{result.stderr.decode(errors='replace').strip()}")
        _tables[program] = WindowTable(result.stdout.decode())
    return _tables[program]


class Report:
    """The running window: whether it is enabled, each control by name
    (id, parent, visibility, place, caption), the control with the focus."""

    def __init__(self, text: str):
        self.enabled = None
        self.focus = None
        self.controls = {}
        for line in text.splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "window":
                self.enabled = rest == "enabled=1"
            elif kind == "focus":
                self.focus = None if rest == "none" else fields(rest.split(" ")[1:])["name"]
            elif kind == "control":
                ident, name, parent, visible, rect, text_field = rest.split(" ", 5)
                self.controls[name.split("=", 1)[1]] = {
                    "id": int(ident, 16),
                    "parent": parent.split("=", 1)[1],
                    "visible": visible == "visible=1",
                    "rect": numbers(rect.split("=", 1)[1]),
                    "text": text_field[len("text="):],
                }

    def caption(self, control: str = "pathLabel") -> str:
        return self.controls[control]["text"]

    def shown(self) -> set[str]:
        """The names of the controls that show."""
        return {name for name, control in self.controls.items() if control["visible"]}

    @property
    def screen(self) -> str:
        """"choose-location", "installing", "finished", or "mixed [...]"."""
        shown = frozenset(self.shown() & set(SCREEN_CONTROLS))
        return SCREENS.get(shown, f"mixed {sorted(shown)}")

    @property
    def bar_width(self) -> int:
        return self.controls["progressBar"]["rect"][2]


def read_report(session, explain: bool = False) -> Report | None:
    """Runs window_report.exe in SESSION; None when no setup window exists
    (with EXPLAIN, the desktop's top-level windows it saw are printed then).
    A run that fails otherwise (killed at its time limit, Wine failing to
    start it) is an error of the harness, not a missing window."""
    result = session.run(session.bin / "window_report.exe", timeout=30)
    if result.code == NO_WINDOW and result.stdout.strip() == b"no window":
        if explain:
            print(result.stderr.decode(errors="replace").strip(), flush=True)
        return None
    if result.code != 0:
        raise HarnessError(f"window_report.exe: exit code {result.code}, "
                           f"{result.stderr.decode(errors='replace').strip()}")
    return Report(result.stdout.decode("gbk"))


# window_report.exe's exit code when it finds no setup window.
NO_WINDOW = 1
