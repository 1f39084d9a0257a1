"""A drive C: of the tests' own, named before the package makes its first call (the library
reads ZAV_DRIVE_C at its first file operation), and the package of this checkout over the
shared library that ZAV_LIBRARY names."""

from __future__ import annotations

import atexit
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = os.path.dirname(HERE)

if "ZAV_TEST_DRIVE" not in os.environ:
    os.environ["ZAV_TEST_DRIVE"] = tempfile.mkdtemp(prefix="zav-python-")
    os.environ["ZAV_DRIVE_C"] = os.environ["ZAV_TEST_DRIVE"]
    os.environ.pop("TEMP", None)
    os.environ.pop("TMP", None)
    atexit.register(shutil.rmtree, os.environ["ZAV_TEST_DRIVE"], ignore_errors=True)
DRIVE = os.environ["ZAV_TEST_DRIVE"]
if PACKAGE not in sys.path:
    sys.path.insert(0, PACKAGE)

ROOT = "C:\\FileLoc"


def host(name: str) -> str:
    """The host path of a file in the root of drive C:."""
    return os.path.join(DRIVE, *name.split("\\"))

