"""The guide's Python walk-through as it stands in docs/guide.md (ZAV_GUIDE): the built wheel
(in ZAV_WHEEL_FOLDER) installed into a fresh venv with nothing else, the script run there on a
demo drive made by zav (ZAV_CLI), and then zav doctor, which must find nothing to report. And
`pip install` of the package's source into a venv, over the build's library (ZAV_LIBRARY)."""

from __future__ import annotations

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

FIRST_LINE = "    # pytool.py: "


def guide_script(guide: str) -> str:
    """The walk-through's script: the indented block of the guide that begins with FIRST_LINE,
    up to the first line that is neither indented nor blank."""
    with open(guide, encoding="utf-8") as text:
        lines = text.read().split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith(FIRST_LINE))
    block = []
    for line in lines[start:]:
        if line and not line.startswith("    "):
            break
        block.append(line[4:])
    return "\n".join(block).rstrip() + "\n"


def run(command: list[str], **options: object) -> subprocess.CompletedProcess[str]:
    """The command's run, its output as text; it must end with status 0."""
    finished: subprocess.CompletedProcess[str] = subprocess.run(
        command, capture_output=True, text=True, timeout=120, **options)  # type: ignore
    if finished.returncode != 0:
        raise AssertionError(f"{command} ended with {finished.returncode}:\n"
                             f"{finished.stdout}{finished.stderr}")
    return finished


@unittest.skipUnless(all(os.environ.get(v) for v in ("ZAV_WHEEL_FOLDER", "ZAV_CLI", "ZAV_GUIDE")),
                     "ZAV_WHEEL_FOLDER, ZAV_CLI and ZAV_GUIDE name no wheel, zav and guide")
class WalkThrough(unittest.TestCase):
    def test_the_guides_script_runs_from_the_wheel_and_zav_doctor_finds_nothing(self) -> None:
        wheels = glob.glob(os.path.join(os.environ["ZAV_WHEEL_FOLDER"], "zav-*.whl"))
        self.assertEqual(len(wheels), 1, wheels)
        with tempfile.TemporaryDirectory(prefix="zav-walk-") as work:
            venv, drive = os.path.join(work, "venv"), os.path.join(work, "drive")
            # Nothing of this checkout or of the build's library may reach the venv's Python.
            environment = {k: v for k, v in os.environ.items()
                           if k not in ("ZAV_LIBRARY", "PYTHONPATH", "LD_LIBRARY_PATH")}
            environment["ZAV_DRIVE_C"] = drive
            run([sys.executable, "-m", "venv", venv], env=environment)
            python = os.path.join(venv, "bin", "python")
            run([python, "-m", "pip", "install", "--no-index", "--quiet", wheels[0]],
                env=environment)
            run([os.environ["ZAV_CLI"], "demo", drive], env=environment)
            os.makedirs(os.path.join(drive, "Tools"))
            script = os.path.join(drive, "Tools", "pytool.py")
            with open(script, "w", encoding="utf-8") as out:
                out.write(guide_script(os.environ["ZAV_GUIDE"]))
            printed = run([python, script], env=environment, cwd=work).stdout.splitlines()
            self.assertEqual(printed[0], "1.20")
            self.assertEqual(printed[-2:], ["No such file or directory",
                                            "zav_set_value: key holds a line break"])
            doctor = run([os.environ["ZAV_CLI"], "doctor"], env=environment).stdout
            self.assertEqual([line for line in doctor.splitlines()
                              if not line.startswith(("ok\t", "note\t"))], [], doctor)
            self.assertIn('"PyTool interface"\tC:\\Tools\\PyTool.interface.POF', doctor)



@unittest.skipUnless(os.environ.get("ZAV_LIBRARY"), "ZAV_LIBRARY names no shared library")
class SourceInstall(unittest.TestCase):
    def test_the_source_installs_into_a_venv_and_runs_over_the_built_library(self) -> None:
        source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        with tempfile.TemporaryDirectory(prefix="zav-pip-") as work:
            # A copy, so that the build pip makes beside the source stays out of the checkout.
            copy = os.path.join(work, "python")
            shutil.copytree(source, copy, ignore=shutil.ignore_patterns(
                "tests", "build", "*.egg-info", "__pycache__"))
            venv = os.path.join(work, "venv")
            # Debian's setuptools and wheel build it: no package index is reached.
            run([sys.executable, "-m", "venv", "--system-site-packages", venv])
            python = os.path.join(venv, "bin", "python")
            run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "--quiet",
                 copy])
            script = ("import os, zav; print(zav.__version__, zav.version(), "
                      "os.path.isfile(os.path.join(os.path.dirname(zav.__file__), 'py.typed')))")
            drive = os.path.join(work, "drive")
            os.makedirs(drive)
            printed = run([python, "-c", script], cwd=work,
                          env=dict(os.environ, ZAV_DRIVE_C=drive)).stdout
            package, library, typed = printed.split()
            self.assertEqual((package, typed), (library, "True"))
            self.assertIn(os.path.join(venv, "lib"), run(
                [python, "-c", "import zav; print(zav.__file__)"], cwd=work).stdout)


if __name__ == "__main__":
    unittest.main()
