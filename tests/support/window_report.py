"""What window_report.exe (tests/e2e/setup_window) says about the setup
program's running window: whether it is enabled, each control by its id
(parent, visibility, place, caption) and which control has the focus."""
from __future__ import annotations


class Report:
    def __init__(self, text: str):
        self.enabled = None
        self.focus = None
        self.controls = {}
        for line in text.splitlines():
            kind, _, rest = line.partition(" ")
            if kind == "window":
                self.enabled = rest == "enabled=1"
            elif kind == "focus":
                self.focus = None if rest == "none" else int(rest, 16)
            elif kind == "control":
                ident, parent, visible, rect, text_field = rest.split(" ", 4)
                self.controls[int(ident, 16)] = {
                    "parent": parent.split("=")[1],
                    "visible": visible == "visible=1",
                    "rect": tuple(int(v) for v in rect.split("=")[1].split(",")),
                    "text": text_field[len("text="):],
                }

    def caption(self, control: int) -> str:
        return self.controls[control]["text"]


def read_report(session) -> Report | None:
    """Runs window_report.exe in SESSION; None when no setup window exists."""
    result = session.run(session.bin / "window_report.exe", timeout=30)
    if result.code != 0:
        return None
    return Report(result.stdout.decode("gbk"))
