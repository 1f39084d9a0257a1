"""Finding and loading the shared library with the C interface (libzav.so.1, zav.dll), and the
shapes of its calls."""

from __future__ import annotations

import ctypes
import os
import sys
from typing import Iterator

if sys.platform == "win32":
    NAMES: tuple[str, ...] = ("zav.dll",)
elif sys.platform == "darwin":
    NAMES = ("libzav.1.dylib", "libzav.dylib")
else:
    NAMES = ("libzav.so.1", "libzav.so")


def _candidates() -> Iterator[str]:
    """Where the library is looked for, in order: the file named by ZAV_LIBRARY; beside the
    package (where a wheel carries it), and the library folder of the prefix it was installed
    into; then the system's own search (LD_LIBRARY_PATH, the linker's cache; on Windows PATH)."""
    named = os.environ.get("ZAV_LIBRARY")
    if named:
        yield named
        return
    here = os.path.dirname(os.path.abspath(__file__))
    # <prefix>/lib/python3/dist-packages/zav or <prefix>/lib/python3.11/site-packages/zav
    for folder in (here, os.path.dirname(here), os.path.join(here, "..", "..", "..")):
        for name in NAMES:
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path):
                yield path
    yield from NAMES


def load() -> ctypes.CDLL:
    """The shared library, with the argument and result types of its calls set."""
    tried = []
    for candidate in _candidates():
        try:
            library = ctypes.CDLL(candidate)
        except OSError as error:
            tried.append(f"{candidate}: {error}")
            continue
        _declare(library)
        return library
    raise OSError("the ZAV shared library was not found (set ZAV_LIBRARY to its path); tried "
                  + "; ".join(tried))


_T = ctypes.c_char_p
_I = ctypes.c_int32
_OUT = (ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t))
_PI = ctypes.POINTER(ctypes.c_int)
_PI32 = ctypes.POINTER(ctypes.c_int32)

# The calls and their arguments; every one returns a zav_status.
PROTOTYPES: dict[str, tuple[object, ...]] = {
    "zav_last_failure": (ctypes.c_int,) + _OUT,
    "zav_set_program_folder": (_T,),
    "zav_program_folder": _OUT,
    "zav_reset_log": (ctypes.c_int, ctypes.c_int),
    "zav_log_enabled": (ctypes.c_int, _PI),
    "zav_write_usage_log": (_T, _T),
    "zav_query": (_T, _T) + _OUT,
    "zav_query_existing": (_T, _T) + _OUT,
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
    "zav_receive_message_from": (_T, ctypes.c_int) + _OUT + _OUT,
    "zav_last_sender": _OUT,
    "zav_send_control_command": (_T, _T, ctypes.c_int, _T),
}


def _declare(library: ctypes.CDLL) -> None:
    for name, arguments in PROTOTYPES.items():
        function = getattr(library, name)
        function.argtypes = arguments
        function.restype = ctypes.c_int
    for name in ("zav_last_error", "zav_version"):
        getattr(library, name).argtypes = ()
        getattr(library, name).restype = ctypes.c_char_p
