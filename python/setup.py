"""The parts of the build that pyproject.toml cannot say: a wheel that carries the shared library
(zav/libzav.so.1 or zav/zav.dll, put there by the build's zav_python_wheel target) is a wheel for
one platform, though not for one Python: the package calls the library through ctypes. Its
platform is this computer's, or ZAV_WHEEL_PLATFORM (win_amd64 for zav.dll made on Linux)."""

import os

from setuptools import setup
from wheel.bdist_wheel import bdist_wheel

HERE = os.path.dirname(os.path.abspath(__file__))
CARRIED = any(os.path.isfile(os.path.join(HERE, "zav", name))
              for name in ("libzav.so.1", "zav.dll"))


class Wheel(bdist_wheel):
    """py3-none-<platform> when the library is carried, py3-none-any otherwise."""

    def finalize_options(self):
        if CARRIED and os.environ.get("ZAV_WHEEL_PLATFORM"):
            self.plat_name = os.environ["ZAV_WHEEL_PLATFORM"]
        super().finalize_options()
        self.root_is_pure = not CARRIED

    def get_tag(self):
        python, abi, platform = super().get_tag()
        return ("py3", "none", platform) if CARRIED else (python, abi, platform)


setup(cmdclass={"bdist_wheel": Wheel})
