# Makes the wheel: the package's files and the shared library LIBRARY (as CARRIED, its soname)
# in a fresh copy WORK, built by PYTHON's pip without a package index into OUT, which then
# holds that one wheel. PLATFORM names the wheel's platform when it is not this computer's.
file(REMOVE_RECURSE ${WORK} ${OUT})
file(MAKE_DIRECTORY ${WORK}/zav)
file(COPY ${SOURCE}/pyproject.toml ${SOURCE}/setup.py ${SOURCE}/README.md DESTINATION ${WORK})
file(GLOB package ${SOURCE}/zav/*.py ${SOURCE}/zav/py.typed)
file(COPY ${package} DESTINATION ${WORK}/zav)
file(COPY_FILE ${LIBRARY} ${WORK}/zav/${CARRIED})
if(PLATFORM)
  set(ENV{ZAV_WHEEL_PLATFORM} ${PLATFORM})
endif()
execute_process(
  COMMAND ${PYTHON} -m pip wheel --no-build-isolation --no-deps --no-index --quiet
          --wheel-dir ${OUT} ${WORK}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the wheel was not made (needs python3-setuptools and python3-wheel)")
endif()
