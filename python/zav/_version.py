"""The package's version, the same as the shared library's it is made for."""

__version__ = "1.1.0"
