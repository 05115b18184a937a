"""Running a Python test script's cases with a report the test summary counts.

main() runs the unittest cases of the script that calls it and, when
BRISOLAN_TEST_REPORT names a file, writes their outcome there in GoogleTest's
XML form, so scripts/test-summary counts each case like a GoogleTest case.
Its exit status is 0 when every case passed, 1 otherwise.
"""
from __future__ import annotations

import os
import sys
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path


def main() -> None:
    """Runs the calling script's test cases; writes a GoogleTest-style report
    to BRISOLAN_TEST_REPORT (when set) so that the summary counts each case."""
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules["__main__"])
    names = [test.id() for test in _flatten(suite)]  # the run empties the suite
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    report = os.environ.get("BRISOLAN_TEST_REPORT")
    if report:
        write_report(Path(report), names, result)
    sys.exit(0 if result.wasSuccessful() else 1)


def write_report(path: Path, names: list[str], result: unittest.TestResult) -> None:
    """The cases NAMES ("module.Class.method") and their outcome in RESULT."""
    failed = {test.id(): text for test, text in result.failures + result.errors}
    skipped = {test.id() for test, _ in result.skipped}
    root = ET.Element("testsuites", name="AllTests")
    for name in names:
        classname, _, method = name.rpartition(".")
        case = ET.SubElement(root, "testcase", name=method, classname=classname, status="run",
                             result="skipped" if name in skipped else "completed")
        if name in failed:
            ET.SubElement(case, "failure", message="failed").text = failed[name]
    # A failure outside any case (setUpClass, a module error) is one more case.
    for name, text in failed.items():
        if name not in names:
            ET.SubElement(ET.SubElement(root, "testcase", name=name, status="run"),
                          "failure", message="failed").text = text
    path.parent.mkdir(parents=True, exist_ok=True)
    ET.ElementTree(root).write(path, encoding="utf-8", xml_declaration=True)


def _flatten(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _flatten(item)
        else:
            yield item
