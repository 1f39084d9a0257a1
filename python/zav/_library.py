"""Finding and loading the shared library with the C interface (libzav.so.1, zav.dll)."""

import ctypes
import os
import sys

if sys.platform == "win32":
    NAMES = ("zav.dll",)
elif sys.platform == "darwin":
    NAMES = ("libzav.1.dylib", "libzav.dylib")
else:
    NAMES = ("libzav.so.1", "libzav.so")


def _candidates():
    """Where the library is looked for, in order: the file named by ZAV_LIBRARY; beside the
    package, and the library folder of the prefix it was installed into; then the system's own
    search (LD_LIBRARY_PATH, the linker's cache; on Windows PATH)."""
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


def load():
    tried = []
    for candidate in _candidates():
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            tried.append(f"{candidate}: {error}")
    raise OSError("the ZAV shared library was not found (set ZAV_LIBRARY to its path); tried "
                  + "; ".join(tried))
