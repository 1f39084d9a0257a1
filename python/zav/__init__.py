"""The ZAV library from Python: databanks, interface files, the STATUS registry and messages.

A thin layer over the shared library's C interface (zav/zav_c.h) through ctypes, so that no
compiler is needed. The library is found through the variable ZAV_LIBRARY (the path of
libzav.so.1 or zav.dll), then beside this package, then by the system's own search.

Texts are Python strings, stored in the shared files' code page (Windows-1252); bytes the code
page does not know come back as the surrogates of the "surrogateescape" handler, and go in
again the same way. A call that the library refuses or that fails raises ZavError, whose
`status` tells which. An empty text means "none": no value, no message.

The library's state is one for the whole process; every call may come from any thread (ctypes
lets other Python threads run meanwhile) and the calls run one at a time.
"""

import ctypes
import enum

from . import _library

__all__ = [
    "Status", "ZavError", "Log", "RECEIVE_INTERFACE", "RECEIVE_OUTBOX", "Command", "version",
    "WINDOW_MINIMIZED_NO_FOCUS",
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

CODE_PAGE = "cp1252"


class Status(enum.IntEnum):
    OK = 0
    NULL_ARGUMENT = 1
    INVALID_ARGUMENT = 2
    BUFFER_TOO_SMALL = 3
    FAILED = 4
    INTERNAL = 5


class Log(enum.IntEnum):
    DATABANK = 0   # Database_IO.log
    INTERFACE = 1  # VOK_use.log
    STATUS = 2     # STATUS.log
    CONSOLE = 3    # Console_use.log


RECEIVE_INTERFACE = 0
RECEIVE_OUTBOX = 1

# The window style that asks for the started program's window minimised and not active.
WINDOW_MINIMIZED_NO_FOCUS = 6


class Command(enum.IntEnum):
    IP = 1
    SYNCHRONIZE = 2
    SEND_ID = 3
    SEND_ID_LIST = 4
    ID = 5
    REMOVE = 6
    STATUS = 7
    ECHO_REPLY = 8
    ZAV_PLUG = 9


class ZavError(Exception):
    """A call the library refused or that failed; `status` is its Status."""

    def __init__(self, status, text):
        super().__init__(text)
        self.status = Status(status)


_c = _library.load()
_T = ctypes.c_char_p
_I = ctypes.c_int32
_OUT = (ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t))
_PI = ctypes.POINTER(ctypes.c_int)
_PI32 = ctypes.POINTER(ctypes.c_int32)

# The C calls and their arguments; every one returns a zav_status.
_PROTOTYPES = {
    "zav_reset_log": (ctypes.c_int, ctypes.c_int),
    "zav_log_enabled": (ctypes.c_int, _PI),
    "zav_write_usage_log": (_T, _T),
    "zav_query": (_T, _T) + _OUT,
    "zav_set_value": (_T, _T, _T),
    "zav_remove_entry": (_T, _T),
    "zav_resolve_databank_path": (_T,) + _OUT,
    "zav_databank_temp_folder": _OUT,
    "zav_clear_caches": (),
    "zav_invalidate_caches": (_T,),
    "zav_set_image_budget": (ctypes.c_int64,),
    "zav_query_by_line_number": (_T, _I) + _OUT + _OUT,
    "zav_count_lines": (_T, _PI32),
    "zav_create_databank": (_T,),
    "zav_delete_databank": (_T,),
    "zav_next_serial_number": (_T, _T, _PI32),
    "zav_append_serial": (_T, _T, _T),
    "zav_simple_add_serial": (_T, _T, _T, _I),
    "zav_find_serial": (_T, _T, _T) + _OUT,
    "zav_find_serial_number": (_T, _T, _T, _PI32),
    "zav_remove_serial": (_T, _T, _T),
    "zav_remove_all_serials": (_T, _T),
    "zav_find_entry": (_T, _T) + _OUT,
    "zav_resolve_interface_path": (_T,) + _OUT,
    "zav_write_interface_entry": (_T, _T),
    "zav_read_interface_file": (_T,) + _OUT,
    "zav_remove_top_entry": (_T, _PI),
    "zav_take_top_entry": (_T,) + _OUT,
    "zav_add_source_line": (_T, _T) + _OUT,
    "zav_parse_source_line": (_T,) + _OUT + _OUT,
    "zav_register_application": (_T,),
    "zav_unregister_application": (_T,),
    "zav_register_information": (_T, _T, _T),
    "zav_retrieve_information": (_T, _T) + _OUT,
    "zav_is_installed": (_T, _PI),
    "zav_is_running": (_T, _PI),
    "zav_run_application": (_T, _I),
    "zav_ensure_running": (_T, _I),
    "zav_get_run_time": (_T,) + _OUT,
    "zav_get_run_date": (_T,) + _OUT,
    "zav_get_run_path": (_T,) + _OUT,
    "zav_status_databank_path": _OUT,
    "zav_get_local_id": _OUT,
    "zav_get_pulse": (_PI32,),
    "zav_send_message": (_T, _T, _T),
    "zav_send_reply": (_T,),
    "zav_receive_message": (_T, ctypes.c_int) + _OUT,
    "zav_last_sender": _OUT,
    "zav_send_control_command": (_T, _T, ctypes.c_int, _T),
}
for _name, _arguments in _PROTOTYPES.items():
    _function = getattr(_c, _name)
    _function.argtypes = _arguments
    _function.restype = ctypes.c_int
_c.zav_last_error.argtypes = ()
_c.zav_last_error.restype = ctypes.c_char_p
_c.zav_version.argtypes = ()
_c.zav_version.restype = ctypes.c_char_p


def _bytes(text):
    if text is None or isinstance(text, bytes):
        return text
    return text.encode(CODE_PAGE, "surrogateescape")


def _text(raw):
    return raw.decode(CODE_PAGE, "surrogateescape")


def _call(name, *arguments):
    status = getattr(_c, name)(*arguments)
    if status != Status.OK:
        raise ZavError(status, _text(_c.zav_last_error()))


def _texts_out(name, count, *arguments):
    """Calls `name` with `count` texts out, each in a buffer as large as the call asks for: a
    first try with room for most texts, then one with the sizes it told."""
    sizes = [256] * count
    while True:
        buffers = [ctypes.create_string_buffer(size) for size in sizes]
        needed = [ctypes.c_size_t(0) for _ in sizes]
        outs = []
        for buffer, size, need in zip(buffers, sizes, needed):
            outs += [buffer, size, ctypes.byref(need)]
        status = getattr(_c, name)(*arguments, *outs)
        if status == Status.BUFFER_TOO_SMALL:
            sizes = [max(size, need.value) for size, need in zip(sizes, needed)]
            continue
        if status != Status.OK:
            raise ZavError(status, _text(_c.zav_last_error()))
        return [_text(buffer.raw[:need.value - 1]) for buffer, need in zip(buffers, needed)]


def _text_out(name, *arguments):
    return _texts_out(name, 1, *arguments)[0]


def _number_out(name, kind, *arguments):
    number = kind(0)
    _call(name, *arguments, ctypes.byref(number))
    return number.value


def version():
    return _text(_c.zav_version())


# ---- Activity logs ------------------------------------------------------------------------


def reset_log(log, keep_old=False):
    _call("zav_reset_log", int(log), int(bool(keep_old)))


def log_enabled(log):
    return bool(_number_out("zav_log_enabled", ctypes.c_int, int(log)))


def write_usage_log(name, text):
    _call("zav_write_usage_log", _bytes(name), _bytes(text))


# ---- Databanks ----------------------------------------------------------------------------


def query(name, key):
    return _text_out("zav_query", _bytes(name), _bytes(key))


def set_value(name, key, value):
    _call("zav_set_value", _bytes(name), _bytes(key), _bytes(value))


def remove_entry(name, key):
    _call("zav_remove_entry", _bytes(name), _bytes(key))


def resolve_databank_path(name):
    return _text_out("zav_resolve_databank_path", _bytes(name))


def databank_temp_folder():
    return _text_out("zav_databank_temp_folder")


def clear_caches():
    _call("zav_clear_caches")


def invalidate_caches(text):
    _call("zav_invalidate_caches", _bytes(text))


def set_image_budget(bytes_):
    _call("zav_set_image_budget", bytes_)


def query_by_line_number(name, line):
    """(key, value) of the line, counted from 1; ("", "") when it holds no entry."""
    return tuple(_texts_out("zav_query_by_line_number", 2, _bytes(name), line))


def count_lines(name):
    return _number_out("zav_count_lines", ctypes.c_int32, _bytes(name))


def create_databank(name):
    _call("zav_create_databank", _bytes(name))


def delete_databank(name):
    _call("zav_delete_databank", _bytes(name))


# ---- Serial lists -------------------------------------------------------------------------


def next_serial_number(name, prefix):
    return _number_out("zav_next_serial_number", ctypes.c_int32, _bytes(name), _bytes(prefix))


def append_serial(name, prefix, value):
    _call("zav_append_serial", _bytes(name), _bytes(prefix), _bytes(value))


def simple_add_serial(name, prefix, value, number):
    _call("zav_simple_add_serial", _bytes(name), _bytes(prefix), _bytes(value), number)


def find_serial(name, prefix, value):
    return _text_out("zav_find_serial", _bytes(name), _bytes(prefix), _bytes(value))


def find_serial_number(name, prefix, value):
    return _number_out("zav_find_serial_number", ctypes.c_int32, _bytes(name), _bytes(prefix),
                       _bytes(value))


def remove_serial(name, prefix, value):
    _call("zav_remove_serial", _bytes(name), _bytes(prefix), _bytes(value))


def remove_all_serials(name, prefix):
    _call("zav_remove_all_serials", _bytes(name), _bytes(prefix))


def find_entry(name, text):
    return _text_out("zav_find_entry", _bytes(name), _bytes(text))


# ---- Interface files ----------------------------------------------------------------------


def resolve_interface_path(name):
    return _text_out("zav_resolve_interface_path", _bytes(name))


def write_interface_entry(path, text):
    _call("zav_write_interface_entry", _bytes(path), _bytes(text))


def read_interface_file(path):
    return _text_out("zav_read_interface_file", _bytes(path))


def remove_top_entry(path):
    return bool(_number_out("zav_remove_top_entry", ctypes.c_int, _bytes(path)))


def take_top_entry(path):
    return _text_out("zav_take_top_entry", _bytes(path))


def add_source_line(source, text):
    return _text_out("zav_add_source_line", _bytes(source), _bytes(text))


def parse_source_line(text):
    """(source, text after the source line)."""
    return tuple(_texts_out("zav_parse_source_line", 2, _bytes(text)))


# ---- The STATUS registry ------------------------------------------------------------------


def register_application(name):
    _call("zav_register_application", _bytes(name))


def unregister_application(name):
    _call("zav_unregister_application", _bytes(name))


def register_information(name, info, value):
    _call("zav_register_information", _bytes(name), _bytes(info), _bytes(value))


def retrieve_information(name, info):
    return _text_out("zav_retrieve_information", _bytes(name), _bytes(info))


def is_installed(name):
    return bool(_number_out("zav_is_installed", ctypes.c_int, _bytes(name)))


def is_running(name):
    return bool(_number_out("zav_is_running", ctypes.c_int, _bytes(name)))


def run_application(name, window_style=WINDOW_MINIMIZED_NO_FOCUS):
    _call("zav_run_application", _bytes(name), window_style)


def ensure_running(name, window_style=WINDOW_MINIMIZED_NO_FOCUS):
    _call("zav_ensure_running", _bytes(name), window_style)


def get_run_time(name):
    return _text_out("zav_get_run_time", _bytes(name))


def get_run_date(name):
    return _text_out("zav_get_run_date", _bytes(name))


def get_run_path(name):
    return _text_out("zav_get_run_path", _bytes(name))


def status_databank_path():
    return _text_out("zav_status_databank_path")


def get_local_id():
    return _text_out("zav_get_local_id")


def get_pulse():
    return _number_out("zav_get_pulse", ctypes.c_int32)


# ---- Messages -----------------------------------------------------------------------------


def send_message(text, target="", source=""):
    """Sends the text ("DO <text>", or "SENDTO [target] <text>" for another computer); an empty
    source sends as this computer (its local ID)."""
    _call("zav_send_message", _bytes(source), _bytes(target), _bytes(text))


def send_reply(text):
    _call("zav_send_reply", _bytes(text))


def receive_message(app, kind=RECEIVE_INTERFACE):
    """The text of the application's next message; "" when there is none."""
    return _text_out("zav_receive_message", _bytes(app), kind)


def last_sender():
    return _text_out("zav_last_sender")


def send_control_command(app, command, parameter="", source=""):
    _call("zav_send_control_command", _bytes(app), _bytes(source), int(command), _bytes(parameter))
