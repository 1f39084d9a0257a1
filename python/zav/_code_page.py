"""The shared files' code page: Windows-1252, whose five unassigned bytes 0x81, 0x8D, 0x8F, 0x90
and 0x9D stand for the control characters U+0081, U+008D, U+008F, U+0090 and U+009D, as Windows
itself maps them. So every byte a file holds reads as a character and writes back as the same
byte."""

from __future__ import annotations

import codecs
import encodings.cp1252

_UNASSIGNED = (0x81, 0x8D, 0x8F, 0x90, 0x9D)

_DECODING = "".join(chr(byte) if byte in _UNASSIGNED else character
                    for byte, character in enumerate(encodings.cp1252.decoding_table))
_DECODING_MAP = {byte: ord(character) for byte, character in enumerate(_DECODING)}
_ENCODING = codecs.charmap_build(_DECODING)


class TextNotInCodePage(ValueError):
    """A text holds a character that the code page has no byte for."""


def encode(text: str) -> bytes:
    """The bytes of the text in the code page; TextNotInCodePage names the first character
    it cannot hold."""
    try:
        return codecs.charmap_encode(text, "strict", _ENCODING)[0]
    except UnicodeEncodeError as error:
        character = text[error.start]
        raise TextNotInCodePage(
            f"{character!r} (U+{ord(character):04X}) at {error.start} has no place in the shared "
            "files' code page (Windows-1252)") from None


def decode(raw: bytes) -> str:
    """The text of bytes in the code page; every byte has a character."""
    return codecs.charmap_decode(raw, "strict", _DECODING_MAP)[0]
