"""What a failure tells, alike through Python, the C interface and zav; a missing databank told
from an empty value; a named program folder; messages received with their senders by several
threads at once."""

from __future__ import annotations

import os
import subprocess
import sys
import threading
import unittest

from drive import DRIVE, PACKAGE, ROOT, host

import zav

MISSING = "C:\\Shared\\Prices"  # its folder is not on the drive


class FailedWrites(unittest.TestCase):
    def test_a_failed_write_names_the_file_its_host_path_and_the_hosts_reason(self) -> None:
        with self.assertRaises(zav.OperationFailed) as raised:
            zav.set_value(MISSING, "Apples", "1.20")
        error = raised.exception
        self.assertIsInstance(error, OSError)
        self.assertEqual(error.status, zav.Status.FAILED)
        self.assertEqual(error.path, MISSING)
        self.assertEqual(error.filename, MISSING)
        self.assertEqual(error.host_path, os.path.join(DRIVE, "Shared", "Prices"))
        self.assertEqual(error.reason, os.strerror(2))  # ENOENT in the host's words
        self.assertEqual(error.strerror, error.reason)
        explained = f"{MISSING} ({error.host_path}): {error.reason}"
        self.assertEqual(str(error), "zav_set_value: " + explained)
        self.assertEqual(zav.query(MISSING, "Apples"), "")

    @unittest.skipUnless(os.environ.get("ZAV_C_WRITER") and os.environ.get("ZAV_CLI"),
                         "ZAV_C_WRITER and ZAV_CLI name no C program and no zav")
    def test_c_python_and_zav_tell_the_same_failure(self) -> None:
        with self.assertRaises(zav.OperationFailed) as raised:
            zav.set_value(MISSING, "Apples", "1.20")
        explained = f"{MISSING} ({raised.exception.host_path}): {raised.exception.reason}"
        from_c = subprocess.run([os.environ["ZAV_C_WRITER"], MISSING, "Apples", "1.20"],
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(from_c.returncode, int(zav.Status.FAILED))
        self.assertEqual(from_c.stdout, "zav_set_value: " + explained + "\n")
        from_zav = subprocess.run([os.environ["ZAV_CLI"], "set", MISSING, "Apples", "1.20"],
                                  capture_output=True, text=True, timeout=60)
        self.assertEqual(from_zav.returncode, 3)
        self.assertEqual(from_zav.stderr, "zav set: " + explained + "\n")

    def test_a_message_not_sent_names_the_message_input_file(self) -> None:
        zav.set_value(ROOT, "ZAVC PO Input", "C:\\Nowhere\\box.POF")
        with self.assertRaises(zav.OperationFailed) as raised:
            zav.send_message(text="hello")
        self.assertEqual(raised.exception.path, "C:\\Nowhere\\box.POF")
        self.assertEqual(raised.exception.reason, os.strerror(2))

    def test_a_databank_that_is_not_there_is_told_from_an_empty_value(self) -> None:
        zav.set_value("C:\\prices.bank", "Apples", "1.20")
        self.assertEqual(zav.query("C:\\prices.bank", "Pears", must_exist=True), "")
        self.assertEqual(zav.query("C:\\prices.bank", "apples", must_exist=True), "1.20")
        with self.assertRaises(zav.NotFound) as raised:
            zav.query("C:\\pricez.bank", "Apples", must_exist=True)
        self.assertIn("C:\\pricez.bank", str(raised.exception))
        self.assertEqual(zav.query("C:\\pricez.bank", "Apples"), "")
        self.assertFalse(os.path.exists(host("pricez.bank")))


class ProgramFolder(unittest.TestCase):
    def test_a_named_program_folder_holds_the_interface_file(self) -> None:
        os.makedirs(host("Tools\\PyTool"), exist_ok=True)
        zav.set_program_folder(host("Tools\\PyTool"))  # a host path
        self.assertEqual(zav.program_folder(), "C:\\Tools\\PyTool")
        self.assertEqual(zav.receive_message("Folded"), "")
        self.assertEqual(zav.query(ROOT, "Folded interface"),
                         "C:\\Tools\\PyTool\\Folded.interface.POF")
        self.assertEqual(zav.resolve_databank_path("local.bank"), "C:\\Tools\\PyTool\\local.bank")
        with self.assertRaises(zav.InvalidArgument) as raised:
            zav.set_program_folder("C:\\Tools\\Missing")
        self.assertIn("C:\\Tools\\Missing", str(raised.exception))
        self.assertEqual(zav.program_folder(), "C:\\Tools\\PyTool")

    def test_a_program_started_by_another_is_given_its_folder_by_the_environment(self) -> None:
        os.makedirs(host("Tools\\Started"), exist_ok=True)
        script = "import zav; print(zav.program_folder())"
        for named, folder in ((host("Tools\\Started") + os.sep, "C:\\Tools\\Started"),
                              ("C:\\Tools\\Started", "C:\\Tools\\Started")):
            with self.subTest(named=named):
                started = subprocess.run([sys.executable, "-c", script], cwd=PACKAGE, timeout=60,
                                         env=dict(os.environ, ZAV_PROGRAM_FOLDER=named),
                                         capture_output=True, text=True, check=True)
                self.assertEqual(started.stdout, folder + "\n")
        # A relative name would resolve against whatever folder the program was started in.
        passed_over = subprocess.run([sys.executable, "-c", script], cwd=PACKAGE, timeout=60,
                                     env=dict(os.environ, ZAV_PROGRAM_FOLDER="Tools\\Started"),
                                     capture_output=True, text=True, check=True)
        self.assertRegex(passed_over.stdout, r"^[A-Z]:\\")


class Senders(unittest.TestCase):
    def test_threads_that_receive_at_once_each_get_their_own_messages_sender(self) -> None:
        count = 30
        for app in ("Left", "Right"):
            box = f"C:\\{app}.POF"
            zav.set_value(ROOT, app + " interface", box)
            for i in range(count):
                zav.write_interface_entry(box, f"SET SOURCE = 10.{len(app)}.0.{i}\r\nDO {app} {i}")
        mismatched: list[object] = []

        def receive(app: str) -> None:
            for i in range(count):
                got = zav.receive_message(app, with_sender=True)
                if got != (f"DO {app} {i}", f"10.{len(app)}.0.{i}"):
                    mismatched.append(got)

        threads = [threading.Thread(target=receive, args=(app,)) for app in ("Left", "Right")]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(mismatched, [])


class Surface(unittest.TestCase):
    def test_every_public_name_is_documented_and_the_versions_agree(self) -> None:
        undocumented = [name for name in zav.__all__
                        if callable(getattr(zav, name)) and not getattr(zav, name).__doc__]
        self.assertEqual(undocumented, [])
        self.assertEqual(zav.__version__, zav.version())
        self.assertTrue(os.path.isfile(os.path.join(os.path.dirname(zav.__file__), "py.typed")))
        self.assertTrue(issubclass(zav.InvalidArgument, ValueError))
        self.assertTrue(issubclass(zav.OperationFailed, OSError))
        for error in (zav.InvalidArgument, zav.NotFound, zav.OperationFailed):
            self.assertTrue(issubclass(error, zav.ZavError))


if __name__ == "__main__":
    unittest.main()
