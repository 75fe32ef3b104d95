"""What both package tests share: the answers of a short planning run, and cpack
run on the build folder as a user's build would run it."""
import os
import subprocess

CPACK = os.environ.get("CPACK", "cpack")
VERSION = os.environ.get("RALLYPLAN_VERSION", "")

# 18 km at 36 km/h: the ride time of 30 minutes agrees, and the check opens at 09:00.
ANSWERS = "2027-05-16\nHill Enduro\nClub Series\n\n8:30\nPaddock\n18\n36\n30\nFarm gate\n"


def run(command, **kwargs):
    if "input" not in kwargs:
        kwargs["stdin"] = subprocess.DEVNULL
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120, **kwargs)


def make_package(generator, build, out):
    """Makes the package of `build` with the cpack generator into `out`; fails the test
    with cpack's output when it cannot."""
    made = run([CPACK, "-G", generator, "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
    if made.returncode != 0:
        raise AssertionError("cpack failed:\n" + made.stdout.decode() + made.stderr.decode())
