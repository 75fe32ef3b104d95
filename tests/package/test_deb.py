"""The Debian package as a user gets it: made by cpack from the build folder,
unpacked with dpkg-deb, and its programs run from the unpacked tree."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from package_support import VERSION, make_package, plan_an_event_and_make_its_sheets, run

BUILD = os.environ.get("RALLYPLAN_BUILD", os.path.join(os.path.dirname(__file__), "../../build"))
HARDENED = os.environ.get("RALLYPLAN_HARDENED", "ON") == "ON"

PACKAGE_FILES = {
    "usr/bin/rallyplan",
    "usr/bin/rallyplan-sheet",
    "usr/bin/rallyplan-results",
    "usr/share/rallyplan/rallyplan.xsl",
    "usr/share/man/man1/rallyplan.1.gz",
    "usr/share/man/man1/rallyplan-sheet.1.gz",
    "usr/share/man/man1/rallyplan-results.1.gz",
    "usr/share/doc/rallyplan/README",
    "usr/share/doc/rallyplan/copyright",
    "usr/share/doc/rallyplan/changelog.gz",
}

# Packages whose shared libraries the programs link; dpkg-shlibdeps names them
# with the lowest version they need.
LIBRARY_PACKAGES = ["libc6", "libstdc++6", "libtinyxml", "libreadline", "libxml2"]

# Each program with the NAME line of its man page.
PROGRAMS = [("rallyplan", "rallyplan - plan the route schedule"),
            ("rallyplan-sheet", "rallyplan-sheet - write the printable route sheet"),
            ("rallyplan-results", "rallyplan-results - score the returned time cards")]


def options(text):
    return set(re.findall(r"--[a-z][a-z-]*", text))


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="rallyplan-deb-")
        make_package("DEB", BUILD, os.path.join(cls.work, "out"))
        arch = run(["dpkg", "--print-architecture"]).stdout.decode().strip()
        cls.deb = os.path.join(cls.work, "out", "rallyplan_%s_%s.deb" % (VERSION, arch))
        cls.root = os.path.join(cls.work, "root")
        subprocess.run(["dpkg-deb", "-x", cls.deb, cls.root], check=True, timeout=120)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def field(self, name):
        return run(["dpkg-deb", "-f", self.deb, name]).stdout.decode().strip()

    def test_holds_the_programs_stylesheet_man_pages_and_docs_and_nothing_else(self):
        found = set()
        for folder, _, files in os.walk(self.root):
            found.update(os.path.relpath(os.path.join(folder, f), self.root) for f in files)
        self.assertEqual(PACKAGE_FILES, found)
        for program, _ in PROGRAMS:
            self.assertTrue(os.access(os.path.join(self.root, "usr/bin", program), os.X_OK), program)

    def test_control_names_the_version_and_the_libraries_packages(self):
        self.assertEqual(("rallyplan", VERSION), (self.field("Package"), self.field("Version")))
        depends = {}
        for entry in self.field("Depends").split(","):
            name, _, constraint = entry.strip().partition(" ")
            depends[name] = constraint
        for library in LIBRARY_PACKAGES:
            names = [n for n in depends if n.startswith(library)]
            self.assertEqual(1, len(names), "%s in Depends: %s" % (library, self.field("Depends")))
            self.assertRegex(depends[names[0]], r"^\(>= .+\)$", names[0])
        self.assertFalse([n for n in depends if n.endswith("-dev")], depends)

    def test_maintainer_is_the_project_identity_and_the_licence_is_stated(self):
        identity = run(["git", "-C", os.path.dirname(os.path.abspath(__file__)), "log", "-1", "--format=%an <%ae>"])
        if identity.returncode == 0 and identity.stdout.strip():
            self.assertEqual(identity.stdout.decode().strip(), self.field("Maintainer"))
        with open(os.path.join(self.root, "usr/share/doc/rallyplan/copyright")) as f:
            copyright = f.read()
        self.assertIn("License: GPL-3.0-or-later", copyright)
        self.assertNotIn("not-yet-chosen", copyright)

    def test_man_pages_format_without_warnings_and_name_every_option_of_help(self):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80", MANPAGER="cat", PAGER="cat")
        for program, name in PROGRAMS:
            page = os.path.join(self.root, "usr/share/man/man1", program + ".1.gz")
            shown = run(["man", "--warnings", "-l", page], env=env)
            self.assertEqual((0, ""), (shown.returncode, shown.stderr.decode()), page)
            text = " ".join(shown.stdout.decode().split())
            self.assertIn(name, text)
            self.assertIn("rallyplan " + VERSION, text)
            helped = run([os.path.join(self.root, "usr/bin", program), "--help"], cwd=self.work)
            self.assertEqual(0, helped.returncode, program)
            self.assertEqual(options(helped.stdout.decode()), options(text), program)

    def test_lintian_has_nothing_to_say(self):
        # Down to its informational and pedantic tags: each one is a thing Debian's own
        # packages mend. The sanitizers' build, which no one ships, goes without the
        # hardening of the build that is shipped.
        unhardened = [] if HARDENED else ["--suppress-tags", "hardening-no-bindnow,hardening-no-fortify-functions"]
        checked = run(["lintian", "--pedantic", "--display-info", "--fail-on", "error,warning,info,pedantic"]
                      + unhardened + [self.deb])
        tags = [line for line in checked.stdout.decode().splitlines() if line]
        self.assertEqual((0, []), (checked.returncode, tags), checked.stderr.decode())

    def test_installed_programs_say_their_version(self):
        for program, _ in PROGRAMS:
            shown = run([os.path.join(self.root, "usr/bin", program), "--version"], cwd=self.work)
            self.assertEqual((0, "%s %s\n" % (program, VERSION)), (shown.returncode, shown.stdout.decode()))

    def test_installed_programs_plan_an_event_and_make_its_sheet(self):
        bin_dir = os.path.join(self.root, "usr/bin")
        sheet = os.path.join(bin_dir, "rallyplan-sheet")
        plan_an_event_and_make_its_sheets(self, [os.path.join(bin_dir, "rallyplan")], [[sheet]], self.work,
                                          [os.path.join(bin_dir, "rallyplan-results")])


if __name__ == "__main__":
    unittest.main()
