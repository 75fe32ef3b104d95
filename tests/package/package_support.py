"""What both package tests share: the answers of a short planning run, cpack run on
the build folder as a user's build would run it, and a desktop viewer that stands aside."""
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


def quiet_viewer_environment(work):
    """Returns the environment for a run in `work`: UTC, and an xdg-open that does
    nothing, so the run only asks the desktop's viewer (Wine hands the shell's open
    action to xdg-open too)."""
    viewer_bin = os.path.join(work, "viewer")
    os.makedirs(viewer_bin)
    with open(os.path.join(viewer_bin, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(viewer_bin, "xdg-open"), 0o755)
    return dict(os.environ, TZ="UTC", PATH=viewer_bin + os.pathsep + os.environ["PATH"])


def plan_an_event_and_make_its_sheets(test, rallyplan, sheets, work, results):
    """Plans the short event with the command `rallyplan` in a folder of its own in `work`,
    then makes its sheet with each command of `sheets`, and checks what each wrote; then
    scores a rider's card with the command `results`."""
    folder = os.path.join(work, "event")
    os.makedirs(folder)
    env = quiet_viewer_environment(work)
    planned = run(rallyplan + ["hill.xml"], input=ANSWERS.encode(), cwd=folder, env=env)
    test.assertEqual(0, planned.returncode, planned.stderr.decode())
    test.assertIn(" Check opens at 09:00", planned.stdout.decode().splitlines())
    with open(os.path.join(folder, "hill.xml"), "rb") as f:
        test.assertIn(b"<location>Farm gate</location>", f.read())
    for sheet in sheets:
        made = run(sheet + ["hill.xml"], cwd=folder, env=env)
        test.assertEqual(0, made.returncode, made.stderr.decode())
        with open(os.path.join(folder, "hill.html"), encoding="utf-8") as f:
            html = f.read()
        for text in ("Hill Enduro", "Club Series", "Paddock", "Farm gate", "09:00"):
            test.assertIn(text, html, sheet)
        os.unlink(os.path.join(folder, "hill.html"))
    # Ann, of a grade no check finishes, rides to Check 1, due at 09:00 and there at 09:02.
    with open(os.path.join(folder, "roster.csv"), "wb") as f:
        f.write(b"number,name,grade\r\n7,Ann,Open\r\n")
    with open(os.path.join(folder, "arrivals.csv"), "wb") as f:
        f.write(b"check,number,time\r\n1,7,9:02\r\n")
    scored = run(results + ["--riders", "roster.csv", "--csv", "hill.xml", "arrivals.csv"], cwd=folder, env=env)
    test.assertEqual(0, scored.returncode, scored.stderr.decode())
    with open(os.path.join(folder, "hill-results.csv"), "rb") as f:
        test.assertEqual(b'"grade","place","number","name","status","penalty","tt","total"\r\n'
                         b'"Open","1","7","Ann","","120","0.00","120.00"\r\n', f.read())
