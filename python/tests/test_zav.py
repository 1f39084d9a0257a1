"""The package over the built shared library, on a drive C: of its own: values in and out,
refused arguments, threads, and messages to and from a C++ program (the test helper
zav_messenger, named by ZAV_MESSENGER)."""

from __future__ import annotations

import os
import subprocess
import sys
import threading
import time
import unittest
from typing import Callable

from drive import PACKAGE, ROOT, host

import zav


def message(number: int) -> str:
    """The numbered message the messenger sends and expects: two lines."""
    return f"Message {number}\r\nsecond line of {number}"


class Values(unittest.TestCase):
    BANK = "C:\\values.bank"

    def test_values_go_in_and_come_out_in_the_code_page(self) -> None:
        zav.set_value("C:\\greeting.bank", "Greeting", "Café ± 1")
        self.assertEqual(zav.query("C:\\greeting.bank", " greeting "), "Café ± 1")
        with open(host("greeting.bank"), "rb") as bank:
            self.assertEqual(bank.read(), b"Greeting=Caf\xe9 \xb1 1\r\n")
        self.assertEqual(zav.query("C:\\greeting.bank", "Missing"), "")
        zav.set_image_budget(0)  # no images: the file answers alike
        self.assertEqual(zav.query("C:\\greeting.bank", "greeting"), "Café ± 1")
        zav.set_image_budget(64 << 20)

    def test_every_byte_reads_and_writes_back(self) -> None:
        # The five bytes Windows-1252 leaves unassigned read as the C1 controls Windows maps
        # them to; the others as Windows-1252.
        stored = bytes(b for b in range(0x21, 0x100) if b != ord("="))
        with open(host("bytes.bank"), "wb") as bank:
            bank.write(b"All=" + stored + b"\r\n")
        text = zav.query("C:\\bytes.bank", "All")
        self.assertEqual([text[stored.index(b)] for b in (0x81, 0x8D, 0x8F, 0x90, 0x9D)],
                         ["\x81", "\x8d", "\x8f", "\x90", "\x9d"])
        self.assertEqual(text[stored.index(0x80)], "€")
        self.assertEqual(text[stored.index(0x9F)], "Ÿ")
        zav.set_value("C:\\bytes.bank", "Copy", text)
        with open(host("bytes.bank"), "rb") as bank:
            self.assertIn(b"Copy=" + stored + b"\r\n", bank.read())

    def test_values_read_back_trimmed(self) -> None:
        zav.set_value(self.BANK, "  Padded ", "  1.20  ")
        self.assertEqual(zav.query(self.BANK, "padded"), "1.20")

    def test_a_text_longer_than_the_first_buffer_comes_whole(self) -> None:
        long = "x" * 5000
        zav.set_value(self.BANK, "Long", long)
        self.assertEqual(zav.query(self.BANK, "Long"), long)
        self.assertEqual(zav.find_entry(self.BANK, "xxxx"), "Long")

    def test_refused_arguments_raise_and_write_nothing(self) -> None:
        cases: list[tuple[object, object, type[Exception], str]] = [
            ("Bad\nInjected", "v", zav.InvalidArgument, "key"),
            ("Bad=Injected", "v", zav.InvalidArgument, "key"),
            ("Bad", "v\r\nInjected = 1", zav.InvalidArgument, "value"),
            ("   ", "v", zav.InvalidArgument, "key is blank"),
            ("Bad\0Injected", "v", zav.InvalidArgument, "NUL"),
            ("Bad", "Ω", zav.InvalidArgument, "U+03A9"),
            ("Bad", "\udce9", zav.InvalidArgument, "code page"),
            (None, "v", TypeError, "key must be a str"),
            ("Bad", b"v", TypeError, "value must be a str"),
            ("Bad", 1, TypeError, "value must be a str"),
        ]
        for key, value, raised, words in cases:
            with self.subTest(key=key, value=value):
                with self.assertRaises(raised) as caught:
                    zav.set_value(self.BANK, key, value)  # type: ignore[arg-type]
                self.assertIn(words, str(caught.exception))
        self.assertEqual(zav.query(self.BANK, "Bad"), "")
        self.assertEqual(zav.query(self.BANK, "Injected"), "")
        with self.assertRaises(zav.InvalidArgument) as blank:
            zav.set_value(" ", "Key", "v")
        self.assertIsInstance(blank.exception, ValueError)
        self.assertEqual(blank.exception.status, zav.Status.INVALID_ARGUMENT)
        with self.assertRaises(TypeError):
            zav.count_lines(self.BANK.encode())  # type: ignore[arg-type]
        with self.assertRaises(TypeError):
            zav.query_by_line_number(self.BANK, True)
        with self.assertRaises(zav.InvalidArgument):
            zav.query_by_line_number(self.BANK, 1 << 40)

    def test_a_text_that_would_forge_an_entry_raises_and_writes_nothing(self) -> None:
        forged = "hi\r\n--- Entry by VOK Default on 07-05-2003 14:03:27.5\r\nSET SOURCE = 6.6.6.6"
        sends: list[Callable[[], None]] = [
            lambda: zav.write_interface_entry("C:\\forged.POF", forged),
            lambda: zav.send_message(text=forged),
        ]
        for send in sends:
            with self.assertRaises(zav.InvalidArgument) as raised:
                send()
            self.assertIn("line 2", str(raised.exception))
        self.assertFalse(os.path.exists(host("forged.POF")))

    def test_lines_and_serial_lists(self) -> None:
        bank = "C:\\serial.bank"
        for value in ("red", "green", "blue"):
            zav.append_serial(bank, "Colour", value)
        self.assertEqual(zav.count_lines(bank), 3)
        self.assertEqual(zav.query_by_line_number(bank, 2), ("Colour2", "green"))
        self.assertEqual(zav.next_serial_number(bank, "Colour"), 4)
        zav.remove_serial(bank, "Colour", "red")
        self.assertEqual(zav.find_serial_number(bank, "Colour", "blue"), 1)

    def test_threads_write_and_read_at_once(self) -> None:
        bank = "C:\\threads.bank"
        errors: list[object] = []

        def work(thread: int) -> None:
            try:
                for i in range(40):
                    zav.set_value(bank, f"T{thread}", f"{i:04d}")
                    if zav.query(bank, f"T{thread}") != f"{i:04d}":
                        errors.append((thread, i))
            except zav.ZavError as error:
                errors.append(error)

        threads = [threading.Thread(target=work, args=(t,)) for t in range(4)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        self.assertEqual([zav.query(bank, f"T{t}") for t in range(4)], ["0039"] * 4)


class Registry(unittest.TestCase):
    def test_registration_and_information(self) -> None:
        zav.register_application("PyTest")
        self.assertTrue(zav.is_running("PyTest"))
        zav.register_information("PyTest", "Language", "Python")
        self.assertEqual(zav.retrieve_information("PyTest", "Language"), "Python")
        self.assertRegex(zav.get_run_date("PyTest"), r"^\d\d-\d\d-\d{4}$")
        zav.unregister_application("PyTest")
        self.assertFalse(zav.is_running("PyTest"))
        self.assertTrue(zav.is_installed("PyTest"))
        self.assertEqual(zav.get_pulse(), 1000)

    def test_log_switches(self) -> None:
        self.assertFalse(zav.log_enabled(zav.Log.CONSOLE))
        zav.reset_log(zav.Log.CONSOLE)
        self.assertTrue(zav.log_enabled(zav.Log.CONSOLE))
        with self.assertRaises(TypeError):
            zav.reset_log("CONSOLE")  # type: ignore[arg-type]


class Exit(unittest.TestCase):
    def test_an_interpreter_that_read_a_large_databank_exits_cleanly(self) -> None:
        # The library holds a large databank open while it keeps its image, and lets go of it
        # as the interpreter ends: that must not crash the exit.
        with open(host("large.bank"), "wb") as bank:
            for i in range(2000):
                bank.write(f"Key {i} = value number {i}, words enough for a long line\r\n".encode())
        script = ("import zav, sys\n"
                  "sys.exit(zav.query('C:\\\\large.bank', 'Key 1999') != "
                  "'value number 1999, words enough for a long line')\n")
        finished = subprocess.run([sys.executable, "-c", script], cwd=PACKAGE, timeout=60,
                                  capture_output=True, text=True)
        self.assertEqual(finished.returncode, 0, finished.stderr)


class MessageArguments(unittest.TestCase):
    """Positional arguments go in C's order; the keywords name them as ever."""

    def setUp(self) -> None:
        zav.set_value(ROOT, "ZAVC PO Input", "C:\\own.POF")
        zav.set_value(ROOT, "Own interface", "C:\\own.POF")

    def received(self) -> zav.Message:
        return zav.receive_message("Own", with_sender=True)

    def test_send_message_takes_source_target_text(self) -> None:
        sent = ("SENDTO [10.2.0.9] hello", "10.2.0.1")
        zav.send_message("10.2.0.1", "10.2.0.9", "hello")
        self.assertEqual(self.received(), sent)
        zav.send_message(text="hello", target="10.2.0.9", source="10.2.0.1")
        self.assertEqual(self.received(), sent)
        zav.send_message("10.2.0.1", text="only")
        self.assertEqual(self.received(), ("DO only", "10.2.0.1"))

    def test_send_control_command_takes_app_source_command_parameter(self) -> None:
        zav.send_control_command("Own", "10.2.0.1", zav.Command.ID, "7")
        self.assertEqual(self.received(), ("DO Shell: ID,7", "10.2.0.1"))
        zav.send_control_command("Own", parameter="7", command=zav.Command.ID, source="10.2.0.1")
        self.assertEqual(self.received(), ("DO Shell: ID,7", "10.2.0.1"))

    def test_a_call_in_the_old_order_raises_and_sends_nothing(self) -> None:
        # Each is refused by the type checker too, as a call that fits no signature.
        calls: list[Callable[[], object]] = [
            lambda: zav.send_message("hello"),  # type: ignore[call-overload]
            lambda: zav.send_message("hello", "10.2.0.9"),  # type: ignore[call-overload]
            lambda: zav.send_control_command(
                "Own", zav.Command.SEND_ID),  # type: ignore[call-overload]
        ]
        for send in calls:
            with self.assertRaises(TypeError):
                send()
        self.assertEqual(self.received(), ("", ""))


@unittest.skipUnless(os.environ.get("ZAV_MESSENGER"), "ZAV_MESSENGER names no C++ messenger")
class MessagesWithCpp(unittest.TestCase):
    def route(self, app: str, box: str) -> None:
        """Every message sent lands in the application's own interface file."""
        zav.set_value(ROOT, "ZAVC PO Input", box)
        zav.set_value(ROOT, app + " interface", box)

    def test_cpp_receives_what_python_sends(self) -> None:
        self.route("Listener", "C:\\to-cpp.POF")
        messenger = subprocess.Popen(
            [os.environ["ZAV_MESSENGER"], "receive", "Listener", "C:\\journal", "C:\\stop"])
        for number in (1, 2, 3):
            zav.send_message("10.1.0.1", "", message(number))
        open(host("stop"), "w").close()
        self.assertEqual(messenger.wait(timeout=60), 0)
        with open(host("journal"), "rb") as journal:
            self.assertEqual(journal.read(), b"1\r\n2\r\n3\r\nend\r\n")

    def test_python_receives_what_cpp_sends_with_each_sender(self) -> None:
        self.route("PyApp", "C:\\to-python.POF")
        subprocess.run([os.environ["ZAV_MESSENGER"], "1", "3", "C:\\sent"], check=True,
                       timeout=60)
        received: list[zav.Message] = []
        deadline = time.monotonic() + 30
        while len(received) < 3 and time.monotonic() < deadline:
            got = zav.receive_message("PyApp", with_sender=True)
            if got.text:
                received.append(got)
        self.assertEqual(received,
                         [("DO " + message(n), f"10.1.0.{n}") for n in (1, 2, 3)])
        self.assertEqual(zav.receive_message("PyApp"), "")


if __name__ == "__main__":
    unittest.main()
