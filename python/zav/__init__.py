"""The ZAV library from Python: databanks, interface files, the STATUS registry and messages.

A thin layer over the shared library's C interface (zav/zav_c.h) through ctypes, so that no
compiler is needed. The library is found through the variable ZAV_LIBRARY (the path of
libzav.so.1 or zav.dll), then beside this package (where a wheel carries it), then by the
system's own search.

Texts are Python strings, stored in the shared files' code page: Windows-1252, whose five
unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D read as U+0081, U+008D, U+008F, U+0090 and
U+009D, as Windows maps them, so that every byte of a file reads and writes back. A character
the code page cannot hold is refused (InvalidArgument). An empty text means "none": no value,
no message. Values read back trimmed, as the system's other programs read them: the blanks
around a value are dropped, and a value of blanks only is none.

Errors: an argument of the wrong type raises TypeError; one the library refuses raises
InvalidArgument (also a ValueError); a file that does not take a write raises OperationFailed
(also an OSError), which names the file, where it lies on the host and why; all are ZavError.

A script names its program folder first (set_program_folder, or ZAV_PROGRAM_FOLDER), since the
running program is the interpreter: its interface file and logs then lie in that folder rather
than beside the interpreter.

Every function takes its positional arguments in the order of the C call it makes
(send_message(source, target, text) as zav_send_message), and each argument by its name too.

The library's state is one for the whole process; every call may come from any thread (ctypes
lets other Python threads run meanwhile) and the calls run one at a time.
"""

from __future__ import annotations

import ctypes
import enum
import os
from typing import Literal, NamedTuple, Union, overload

from . import _calls
from ._calls import call, number_out, one_text_out, text_in, text_out, texts_out, whole_in
from ._errors import InvalidArgument, NotFound, OperationFailed, Status, ZavError
from ._version import __version__

__all__ = [
    "__version__", "Status", "ZavError", "InvalidArgument", "NotFound", "OperationFailed",
    "Log", "Receive", "RECEIVE_INTERFACE", "RECEIVE_OUTBOX", "Command",
    "WINDOW_MINIMIZED_NO_FOCUS", "Message", "version", "set_program_folder", "program_folder",
    "query", "set_value", "remove_entry", "resolve_databank_path", "databank_temp_folder",
    "clear_caches", "invalidate_caches", "set_image_budget", "query_by_line_number", "count_lines",
    "create_databank", "delete_databank", "next_serial_number", "append_serial",
    "simple_add_serial", "find_serial", "find_serial_number", "remove_serial",
    "remove_all_serials", "find_entry", "resolve_interface_path", "write_interface_entry",
    "read_interface_file", "remove_top_entry", "take_top_entry", "add_source_line",
    "parse_source_line", "register_application", "unregister_application",
    "register_information", "retrieve_information", "is_installed", "is_running",
    "run_application", "ensure_running", "get_run_time", "get_run_date", "get_run_path",
    "status_databank_path", "get_local_id", "get_pulse", "send_message", "send_reply",
    "receive_message", "last_sender", "send_control_command", "reset_log", "log_enabled",
    "write_usage_log",
]


class Log(enum.IntEnum):
    """The activity logs of the modules, each a file in the program folder."""

    DATABANK = 0   # Database_IO.log
    INTERFACE = 1  # VOK_use.log
    STATUS = 2     # STATUS.log
    CONSOLE = 3    # Console_use.log


class Receive(enum.IntEnum):
    """Which file of an application a message is received from."""

    INTERFACE = 0  # its interface file, named in C:\\FileLoc under "<app> interface"
    OUTBOX = 1     # its outbox, under "<app> outbox"


#: receive_message from the application's interface file (Receive.INTERFACE).
RECEIVE_INTERFACE = Receive.INTERFACE
#: receive_message from the application's outbox (Receive.OUTBOX).
RECEIVE_OUTBOX = Receive.OUTBOX

#: The window style that asks for the started program's window minimised and not active.
WINDOW_MINIMIZED_NO_FOCUS = 6


class Command(enum.IntEnum):
    """The control commands of send_control_command, each sent as a "DO Shell: ..." message."""

    IP = 1
    SYNCHRONIZE = 2
    SEND_ID = 3
    SEND_ID_LIST = 4
    ID = 5
    REMOVE = 6
    STATUS = 7
    ECHO_REPLY = 8
    ZAV_PLUG = 9


class Message(NamedTuple):
    """A message received with its sender (receive_message(..., with_sender=True))."""

    text: str
    sender: str


PathText = Union[str, "os.PathLike[str]"]


def _enum_in(value: object, kind: type[enum.IntEnum], what: str) -> int:
    """A value of the enumeration `kind` (or its number); TypeError for anything else."""
    if isinstance(value, kind):
        return int(value)
    return whole_in(value, what)


def version() -> str:
    """The shared library's version, "major.minor.patch" (the package's is __version__)."""
    return text_out(_calls.LIBRARY.zav_version())


# ---- The program folder -------------------------------------------------------------------


def set_program_folder(folder: PathText) -> None:
    """Makes `folder` the program folder for the rest of the run: where this program's
    interface file ("<app>.interface.POF", recorded in C:\\FileLoc by its first
    receive_message), its activity logs and the databanks named without a drive lie. A script's
    own program is the interpreter, whose folder is no place for those; call this before any
    other call. The folder is a full path in Windows form ("C:\\Tools\\PyTool") or a host path
    (a str or path object); it must exist and take new files, or InvalidArgument."""
    path = os.fspath(folder) if isinstance(folder, os.PathLike) else folder
    call("zav_set_program_folder", text_in(path, "folder"))


def program_folder() -> str:
    """The program folder in Windows form (see set_program_folder)."""
    return one_text_out("zav_program_folder")


# ---- Activity logs ------------------------------------------------------------------------


def reset_log(log: Log, keep_old: bool = False) -> None:
    """Clears the module's log in the program folder (keep_old: it becomes its ".x" copy) and
    turns that module's logging on for the rest of the run."""
    call("zav_reset_log", _enum_in(log, Log, "log"), int(bool(keep_old)))


def log_enabled(log: Log) -> bool:
    """Whether the module's logging is on."""
    return bool(number_out("zav_log_enabled", ctypes.c_int, _enum_in(log, Log, "log")))


def write_usage_log(name: str, text: str) -> None:
    """Appends a line to a usage log of the program's own (a file name in the program folder,
    or a full path)."""
    call("zav_write_usage_log", text_in(name, "name"), text_in(text, "text"))


# ---- Databanks ----------------------------------------------------------------------------


def query(name: str, key: str, *, must_exist: bool = False) -> str:
    """The value of the key in the databank, trimmed; "" when the key has none. A missing
    databank reads as "" too, unless `must_exist`: then it raises NotFound, and a databank that
    cannot be read raises OperationFailed. Keys match trimmed and without regard to case."""
    call_name = "zav_query_existing" if must_exist else "zav_query"
    return one_text_out(call_name, text_in(name, "name"), text_in(key, "key"))


def set_value(name: str, key: str, value: str) -> None:
    """Stores the value under the key; it reads back trimmed (the blanks around it dropped), and
    a blank value removes the key; a missing databank is created. InvalidArgument for a blank
    name or key, a key with a line break or "=", a value with a line break; OperationFailed
    when the databank could not be written (it keeps every entry it had)."""
    call("zav_set_value", text_in(name, "name"), text_in(key, "key"), text_in(value, "value"))


def remove_entry(name: str, key: str) -> None:
    """Removes every entry of the key; OperationFailed when they could not be removed."""
    call("zav_remove_entry", text_in(name, "name"), text_in(key, "key"))


def resolve_databank_path(name: str) -> str:
    """The path of the file a databank name stands for (a name without a drive lies in the
    program folder)."""
    return one_text_out("zav_resolve_databank_path", text_in(name, "name"))


def databank_temp_folder() -> str:
    """The databank temporary folder; "" until the first databank call."""
    return one_text_out("zav_databank_temp_folder")


def clear_caches() -> None:
    """Empties every cache of this process."""
    call("zav_clear_caches")


def invalidate_caches(text: str) -> None:
    """Empties the caches that concern a databank (its name or path) or a key."""
    call("zav_invalidate_caches", text_in(text, "text"))


def set_image_budget(bytes_: int) -> None:
    """The memory, in bytes, that the images of unchanged databanks may take together (64 MiB
    unless set; 0 keeps none). InvalidArgument for a negative size."""
    call("zav_set_image_budget", whole_in(bytes_, "bytes_", bits=64))


def query_by_line_number(name: str, line: int) -> tuple[str, str]:
    """(key, value) of the line, counted from 1, both trimmed; ("", "") when it holds no
    entry."""
    key, value = texts_out("zav_query_by_line_number", 2, text_in(name, "name"),
                           whole_in(line, "line"))
    return key, value


def count_lines(name: str) -> int:
    """The number of lines of the databank (0 for a missing one)."""
    return number_out("zav_count_lines", ctypes.c_int32, text_in(name, "name"))


def create_databank(name: str) -> None:
    """Makes sure the databank exists and carries its flags."""
    call("zav_create_databank", text_in(name, "name"))


def delete_databank(name: str) -> None:
    """Deletes the databank (with "Unreal delete = YES", marks it deleted)."""
    call("zav_delete_databank", text_in(name, "name"))


# ---- Serial lists -------------------------------------------------------------------------


def next_serial_number(name: str, prefix: str) -> int:
    """The first free number of the list prefix + 1, prefix + 2, ... (at least 1)."""
    return number_out("zav_next_serial_number", ctypes.c_int32, text_in(name, "name"),
                      text_in(prefix, "prefix"))


def append_serial(name: str, prefix: str, value: str) -> None:
    """Stores the value under the list's first free number (it reads back trimmed); a blank
    value stores nothing."""
    call("zav_append_serial", text_in(name, "name"), text_in(prefix, "prefix"),
         text_in(value, "value"))


def simple_add_serial(name: str, prefix: str, value: str, number: int) -> None:
    """Stores the value under prefix + number, replacing what stood there (it reads back
    trimmed)."""
    call("zav_simple_add_serial", text_in(name, "name"), text_in(prefix, "prefix"),
         text_in(value, "value"), whole_in(number, "number"))


def find_serial(name: str, prefix: str, value: str) -> str:
    """The key of the last entry of the list that holds the value; "" when none."""
    return one_text_out("zav_find_serial", text_in(name, "name"), text_in(prefix, "prefix"),
                        text_in(value, "value"))


def find_serial_number(name: str, prefix: str, value: str) -> int:
    """The number of the last entry of the list that holds the value; 0 when none."""
    return number_out("zav_find_serial_number", ctypes.c_int32, text_in(name, "name"),
                      text_in(prefix, "prefix"), text_in(value, "value"))


def remove_serial(name: str, prefix: str, value: str) -> None:
    """Takes the value out of the list, moving the last value into its place."""
    call("zav_remove_serial", text_in(name, "name"), text_in(prefix, "prefix"),
         text_in(value, "value"))


def remove_all_serials(name: str, prefix: str) -> None:
    """Removes every entry whose key contains the prefix."""
    call("zav_remove_all_serials", text_in(name, "name"), text_in(prefix, "prefix"))


def find_entry(name: str, text: str) -> str:
    """The key of the last entry whose value contains the text; "" when none."""
    return one_text_out("zav_find_entry", text_in(name, "name"), text_in(text, "text"))


# ---- Interface files ----------------------------------------------------------------------


def resolve_interface_path(name: str) -> str:
    """The path an interface-file name stands for."""
    return one_text_out("zav_resolve_interface_path", text_in(name, "name"))


def write_interface_entry(path: str, text: str) -> None:
    """Appends one entry. InvalidArgument for a blank path or text, or a text with a line that
    begins with "---"; OperationFailed when the entry could not be written whole."""
    call("zav_write_interface_entry", text_in(path, "path"), text_in(text, "text"))


def read_interface_file(path: str) -> str:
    """The text of the top entry, each line ended by CR LF; "" when there is none."""
    return one_text_out("zav_read_interface_file", text_in(path, "path"))


def remove_top_entry(path: str) -> bool:
    """Removes the top entry; whether an entry left the file."""
    return bool(number_out("zav_remove_top_entry", ctypes.c_int, text_in(path, "path")))


def take_top_entry(path: str) -> str:
    """Reads and removes the top entry in one step; "" when none was taken."""
    return one_text_out("zav_take_top_entry", text_in(path, "path"))


def add_source_line(source: str, text: str) -> str:
    """The text marked with its source line "SET SOURCE = <source>" (a blank source is the
    local ID)."""
    return one_text_out("zav_add_source_line", text_in(source, "source"), text_in(text, "text"))


def parse_source_line(text: str) -> tuple[str, str]:
    """(source, text after the source line)."""
    source, rest = texts_out("zav_parse_source_line", 2, text_in(text, "text"))
    return source, rest


# ---- The STATUS registry ------------------------------------------------------------------


def register_application(name: str) -> None:
    """Registers the running program under the name: its running flag "Yes", date, time and
    path (the program folder and the executable's name)."""
    call("zav_register_application", text_in(name, "name"))


def unregister_application(name: str) -> None:
    """Sets the application's running flag to "No"."""
    call("zav_unregister_application", text_in(name, "name"))


def register_information(name: str, info: str, value: str) -> None:
    """Stores a piece of information of the application (it reads back trimmed; a blank value
    removes it)."""
    call("zav_register_information", text_in(name, "name"), text_in(info, "info"),
         text_in(value, "value"))


def retrieve_information(name: str, info: str) -> str:
    """A piece of information of the application; "" when none."""
    return one_text_out("zav_retrieve_information", text_in(name, "name"), text_in(info, "info"))


def is_installed(name: str) -> bool:
    """Whether the application has registered at some time."""
    return bool(number_out("zav_is_installed", ctypes.c_int, text_in(name, "name")))


def is_running(name: str) -> bool:
    """Whether the application's running flag says it runs."""
    return bool(number_out("zav_is_running", ctypes.c_int, text_in(name, "name")))


def run_application(name: str, window_style: int = WINDOW_MINIMIZED_NO_FOCUS) -> None:
    """Starts the application from its registered path."""
    call("zav_run_application", text_in(name, "name"), whole_in(window_style, "window_style"))


def ensure_running(name: str, window_style: int = WINDOW_MINIMIZED_NO_FOCUS) -> None:
    """Starts the application unless it runs, and waits until it reports itself running (at
    most 30 s)."""
    call("zav_ensure_running", text_in(name, "name"), whole_in(window_style, "window_style"))


def get_run_time(name: str) -> str:
    """The time (hh:mm:ss) of the application's last registration."""
    return one_text_out("zav_get_run_time", text_in(name, "name"))


def get_run_date(name: str) -> str:
    """The date (mm-dd-yyyy) of the application's last registration."""
    return one_text_out("zav_get_run_date", text_in(name, "name"))


def get_run_path(name: str) -> str:
    """The program path of the application's last registration."""
    return one_text_out("zav_get_run_path", text_in(name, "name"))


def status_databank_path() -> str:
    """The STATUS databank's path."""
    return one_text_out("zav_status_databank_path")


def get_local_id() -> str:
    """The local computer's ID; "" when none."""
    return one_text_out("zav_get_local_id")


def get_pulse() -> int:
    """The pulse, in milliseconds."""
    return number_out("zav_get_pulse", ctypes.c_int32)


# ---- Messages -----------------------------------------------------------------------------


@overload
def send_message(source: str, target: str, text: str) -> None: ...


@overload
def send_message(source: str = ..., target: str = ..., *, text: str) -> None: ...


def send_message(source: str = "", target: str = "", text: str | None = None) -> None:
    """Sends the text ("DO <text>", or "SENDTO [target] <text>" for another computer); an empty
    source sends as this computer (its local ID). Positional arguments follow C's
    zav_send_message(source, target, text); by keyword, send_message(text="refresh") or
    send_message(text="refresh", target="10.0.0.9"). TypeError without a text. InvalidArgument
    for a text that would forge another message; OperationFailed when the message input file
    could not be written."""
    if text is None:
        raise TypeError("send_message() needs the text")
    call("zav_send_message", text_in(source, "source"), text_in(target, "target"),
         text_in(text, "text"))


def send_reply(text: str) -> None:
    """Sends the text to the sender of the last message this process received, by any thread;
    a thread of several that receive replies with send_message(text=text,
    target=message.sender)."""
    call("zav_send_reply", text_in(text, "text"))


@overload
def receive_message(app: str, kind: Receive = ..., *,
                    with_sender: Literal[False] = ...) -> str: ...


@overload
def receive_message(app: str, kind: Receive = ..., *, with_sender: Literal[True]) -> Message: ...


def receive_message(app: str, kind: Receive = Receive.INTERFACE, *,
                    with_sender: bool = False) -> str | Message:
    """Takes the application's next message: its text, "" when there is none. With
    `with_sender`, a Message of the text and its sender, taken together, so that threads that
    receive at once each get their own message's sender (last_sender is one for the process).
    The first call for an application records its interface file, in the program folder, in
    C:\\FileLoc (see set_program_folder)."""
    arguments = (text_in(app, "app"), _enum_in(kind, Receive, "kind"))
    if with_sender:
        text, sender = texts_out("zav_receive_message_from", 2, *arguments)
        return Message(text, sender)
    return one_text_out("zav_receive_message", *arguments)


def last_sender() -> str:
    """The sender of the last message this process received, by any thread (see
    receive_message's with_sender)."""
    return one_text_out("zav_last_sender")


@overload
def send_control_command(app: str, source: str, command: Command,
                         parameter: str = "") -> None: ...


@overload
def send_control_command(app: str, source: str = ..., *, command: Command,
                         parameter: str = "") -> None: ...


def send_control_command(app: str, source: str = "", command: Command | None = None,
                         parameter: str = "") -> None:
    """Sends a control command as a "DO" message from the source computer (empty: this one).
    Positional arguments follow C's zav_send_control_command(app, source, command, parameter);
    by keyword, send_control_command("App", command=Command.SEND_ID). TypeError without a
    command."""
    if command is None:
        raise TypeError("send_control_command() needs the command")
    call("zav_send_control_command", text_in(app, "app"), text_in(source, "source"),
         _enum_in(command, Command, "command"), text_in(parameter, "parameter"))
