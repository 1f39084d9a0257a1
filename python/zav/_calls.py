"""Calling the C interface: arguments checked and turned into its bytes, texts taken out of its
buffers, and its statuses raised as the package's exceptions."""

from __future__ import annotations

import ctypes
from typing import Callable

from . import _code_page, _library
from ._errors import InvalidArgument, Status, ZavError, error_for

LIBRARY = _library.load()

_INT32 = (-(1 << 31), (1 << 31) - 1)
_INT64 = (-(1 << 63), (1 << 63) - 1)

_FAILURE_PATH, _FAILURE_HOST_PATH, _FAILURE_REASON = 0, 1, 2


def refused(text: str) -> ZavError:
    """An argument that Python refuses before the library sees it."""
    return error_for(Status.INVALID_ARGUMENT, text)


def text_in(value: object, what: str) -> bytes:
    """A text argument in the shared files' code page. TypeError for anything but a str;
    InvalidArgument for a character the code page cannot hold, or a NUL, which C would take for
    the text's end."""
    if not isinstance(value, str):
        raise TypeError(f"{what} must be a str, not {type(value).__name__}")
    if "\0" in value:
        raise refused(f"{what} holds a NUL character")
    try:
        return _code_page.encode(value)
    except _code_page.TextNotInCodePage as error:
        raise refused(f"{what}: {error}") from None


def whole_in(value: object, what: str, bits: int = 32) -> int:
    """A whole-number argument. TypeError for anything but an int (a bool is none);
    InvalidArgument outside the C type's range."""
    if not isinstance(value, int) or isinstance(value, bool):
        raise TypeError(f"{what} must be an int, not {type(value).__name__}")
    low, high = _INT32 if bits == 32 else _INT64
    if not low <= value <= high:
        raise refused(f"{what} {value} is outside {low}..{high}")
    return value


def text_out(raw: bytes) -> str:
    """A text the library gave."""
    return _code_page.decode(raw)


def _failure_part(part: int) -> str:
    needed = ctypes.c_size_t(0)
    LIBRARY.zav_last_failure(part, None, 0, ctypes.byref(needed))
    buffer = ctypes.create_string_buffer(needed.value)
    if LIBRARY.zav_last_failure(part, buffer, needed.value, None) != Status.OK:
        return ""
    return text_out(buffer.value)


def raise_for(status: int) -> None:
    """Raises the exception for a status other than OK, with the calling thread's error text
    and the parts of its failure."""
    if status == Status.OK:
        return
    text = text_out(LIBRARY.zav_last_error())
    raise error_for(status, text, _failure_part(_FAILURE_PATH),
                    _failure_part(_FAILURE_HOST_PATH), _failure_part(_FAILURE_REASON))


def call(name: str, *arguments: object) -> None:
    """Calls the C function `name`; raises for its status."""
    function: Callable[..., int] = getattr(LIBRARY, name)
    raise_for(function(*arguments))


def texts_out(name: str, count: int, *arguments: object) -> list[str]:
    """Calls `name` with `count` texts out, each in a buffer as large as the call asks for: a
    first try with room for most texts, then one with the sizes it told."""
    function: Callable[..., int] = getattr(LIBRARY, name)
    sizes = [256] * count
    while True:
        buffers = [ctypes.create_string_buffer(size) for size in sizes]
        needed = [ctypes.c_size_t(0) for _ in sizes]
        outs: list[object] = []
        for buffer, size, need in zip(buffers, sizes, needed):
            outs += [buffer, size, ctypes.byref(need)]
        status = function(*arguments, *outs)
        if status == Status.BUFFER_TOO_SMALL:
            sizes = [max(size, need.value) for size, need in zip(sizes, needed)]
            continue
        raise_for(status)
        return [text_out(buffer.raw[:need.value - 1]) for buffer, need in zip(buffers, needed)]


def one_text_out(name: str, *arguments: object) -> str:
    """Calls `name` with one text out."""
    return texts_out(name, 1, *arguments)[0]


def number_out(name: str, kind: type[ctypes.c_int] | type[ctypes.c_int32],
               *arguments: object) -> int:
    """Calls `name` with a number or flag out of the C type `kind`."""
    number = kind(0)
    call(name, *arguments, ctypes.byref(number))
    return int(number.value)
