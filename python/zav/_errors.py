"""The exceptions of the package and the statuses of the C interface they stand for."""

from __future__ import annotations

import enum


class Status(enum.IntEnum):
    """The result of a call of the C interface (zav_status)."""

    OK = 0
    NULL_ARGUMENT = 1
    INVALID_ARGUMENT = 2
    BUFFER_TOO_SMALL = 3
    FAILED = 4
    INTERNAL = 5
    NOT_FOUND = 6


class ZavError(Exception):
    """A call that the library refused or that failed. `status` tells which, and the text says
    why, beginning with the C call's name ("zav_set_value: ...")."""

    status: Status = Status.INTERNAL


class InvalidArgument(ZavError, ValueError):
    """An argument the library refuses before it touches a file: a blank key or name, a key
    with a line break or "=", a value with a line break, a text that would forge another entry,
    a text with a character the shared files' code page cannot hold."""

    status = Status.INVALID_ARGUMENT


class NotFound(ZavError):
    """What was asked for is not there: the databank of query(..., must_exist=True)."""

    status = Status.NOT_FOUND


class OperationFailed(ZavError, OSError):
    """A file did not take a write, or could not be read. `path` is the file in Windows form,
    `host_path` where it lies on this computer and `reason` the host's words ("No such file or
    directory"); as an OSError, `filename` is `path` and `strerror` is `reason`. `path` and
    `host_path` are empty when no file is to blame."""

    status = Status.FAILED
    path: str = ""
    host_path: str = ""
    reason: str = ""

    def __str__(self) -> str:
        return str(self.args[0]) if self.args else ""


_CLASSES: dict[Status, type[ZavError]] = {
    Status.NULL_ARGUMENT: InvalidArgument,
    Status.INVALID_ARGUMENT: InvalidArgument,
    Status.NOT_FOUND: NotFound,
    Status.FAILED: OperationFailed,
}


def error_for(status: int, text: str, path: str = "", host_path: str = "",
              reason: str = "") -> ZavError:
    """The exception for a status of the C interface, its text and its failure's parts."""
    known = Status(status) if status in Status.__members__.values() else Status.INTERNAL
    error = _CLASSES.get(known, ZavError)(text)
    error.status = known
    if isinstance(error, OperationFailed):
        error.path, error.host_path, error.reason = path, host_path, reason
        error.filename = path or None
        error.strerror = reason
    return error
