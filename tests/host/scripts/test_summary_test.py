#!/usr/bin/python3
"""scripts/test-summary counts what ran: GoogleTest cases from their reports,
other ctest tests one each, and every test that should have run but did not
(a failed fixture, a crash after the last case, a preset that never got to
its tests) as a failure."""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import case_report

SUMMARY = Path(__file__).resolve().parents[3] / "scripts" / "test-summary"

# ctest's JUnit report: (name, status, element inside the testcase).
CTEST_RUN = [
    ("wine.setup", "run", ""),
    ("wine.cleanup", "fail", '<failure message=""/>'),
    ("needs_fixture", "notrun", '<skipped message="Fixture dependency failed"/>'),
    ("skips_itself", "notrun", '<skipped message="SKIP_RETURN_CODE=77"/>'),
    ("turned_off", "disabled", ""),
    ("plain_pass", "run", ""),
    ("plain_fail", "fail", '<failure message=""/>'),
    ("gtest_ok", "run", ""),
    ("gtest_fail", "fail", '<failure message=""/>'),
    ("gtest_crash", "fail", '<failure message=""/>'),
]
# GoogleTest reports: program -> cases as (result, failed).
GTEST_REPORTS = {
    "gtest_ok": [("completed", False), ("completed", False), ("skipped", False)],
    "gtest_fail": [("completed", False), ("completed", True)],
    "gtest_crash": [("completed", False)],  # ended badly after its last case
}


def write_preset(build: Path, preset: str, ctest, reports) -> None:
    results = build / preset / "test-results"
    results.mkdir(parents=True)
    cases = "".join(f'<testcase name="{n}" classname="{n}" status="{s}">{inner}</testcase>'
                    for n, s, inner in ctest)
    (results / "ctest.junit.xml").write_text(f'<testsuite name="x">{cases}</testsuite>')
    for program, outcomes in reports.items():
        body = "".join(
            f'<testcase name="c{i}" status="run" result="{result}">'
            + ('<failure message="m"/>' if failed else "") + "</testcase>"
            for i, (result, failed) in enumerate(outcomes))
        (results / f"{program}.xml").write_text(f"<testsuites>{body}</testsuites>")


def summary(build: Path, *presets: str):
    done = subprocess.run([str(SUMMARY), *presets], env=dict(os.environ, BRISOLAN_BUILD=str(build)),
                          capture_output=True, text=True, check=False)
    return done.returncode, done.stdout.splitlines()


class TestSummaryTest(unittest.TestCase):
    def test_counts_cases_and_every_test_that_did_not_pass(self):
        with tempfile.TemporaryDirectory() as folder:
            build = Path(folder)
            write_preset(build, "mixed", CTEST_RUN, GTEST_REPORTS)
            code, lines = summary(build, "mixed", "never_built")
        self.assertEqual(lines, [
            # passed: plain_pass, 2 of gtest_ok, 1 of gtest_fail, 1 of gtest_crash;
            # failed: wine.cleanup, needs_fixture, plain_fail, 1 of gtest_fail, gtest_crash
            "mixed: 5 passed, 5 failed, 2 skipped",
            "never_built: 0 passed, 1 failed (no ctest report: configure or build failed)",
            "summary: 5 passed, 6 failed, 2 skipped",
        ])
        self.assertEqual(code, 1)

    def test_all_passed_exits_zero(self):
        with tempfile.TemporaryDirectory() as folder:
            build = Path(folder)
            write_preset(build, "good", [("wine.setup", "run", ""), ("gtest_ok", "run", "")],
                         {"gtest_ok": [("completed", False)] * 3})
            code, lines = summary(build, "good")
        self.assertEqual((code, lines), (0, ["good: 3 passed, 0 failed", "summary: 3 passed, 0 failed"]))


if __name__ == "__main__":
    case_report.main()
