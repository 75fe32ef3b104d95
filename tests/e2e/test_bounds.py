"""Bounds on what a run takes in: a document larger than 256 MiB is refused before it is
read, a roster past 64 MiB or 500,000 riders is refused before it fills the memory, and
running out of memory anywhere ends a program with one line and status 1."""
import os
import resource
import subprocess

from harness import COMMAND, RESULTS, SHEET, RallyplanTest, only_on_linux, unittest
from test_files import START_ONLY

LIMIT = 256 << 20
TOO_LARGE = "it is larger than 256 MiB, more than any event holds"


def processor_seconds(run):
    """Calls `run`, which waits for the child it starts; returns its result and the processor
    time the child took, which a busy machine does not stretch as it stretches the clock."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    result = run()
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return result, after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime


def sanitized(program):
    """True when `program` is built with AddressSanitizer, which a memory limit stops."""
    with open(program, "rb") as f:
        return b"__asan_init" in f.read()


@only_on_linux
class SizeBound(RallyplanTest):
    def sparse(self, name, size):
        with open(self.path(name), "wb") as f:
            f.truncate(size)

    def test_document_over_the_bound_is_refused_before_it_is_read(self):
        # size of the (sparse) file: refused
        cases = [(LIMIT + 1, True), (1 << 40, True), (LIMIT, False)]
        for size, refused in cases:
            with self.subTest(size=size):
                for entry in os.listdir(self.folder):
                    os.remove(self.path(entry))
                self.sparse("plan.xml", size)
                result, seconds = processor_seconds(lambda: self.run_rallyplan(START_ONLY, "plan.xml"))
                if refused:
                    self.assertLess(seconds, 5, "nothing of it was read")
                    self.assertEqual(1, result.returncode)
                    self.assertEqual(b"", result.stdout, "nothing asked")
                    self.assertEqual(["Could not edit 'plan.xml': %s; nothing was asked or written." % TOO_LARGE],
                                     result.stderr.decode().splitlines())
                    self.assertEqual(["plan.xml"], os.listdir(self.folder), "nothing kept aside")
                    self.assertEqual(size, os.stat(self.path("plan.xml")).st_size)
                else:
                    # Read, found not to be XML, kept aside and begun anew.
                    self.assertEqual(0, result.returncode, result.stderr)
                    self.assertIn("plan.xml.unreadable", os.listdir(self.folder))

    def test_sheet_of_a_document_over_the_bound_is_refused(self):
        self.sparse("plan.xml", 1 << 40)
        result, seconds = processor_seconds(lambda: subprocess.run(
            SHEET + ["plan.xml"], cwd=self.folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60))
        self.assertLess(seconds, 5, "nothing of it was read")
        self.assertEqual(1, result.returncode)
        self.assertEqual(["rallyplan-sheet: cannot read 'plan.xml': %s" % TOO_LARGE],
                         result.stderr.decode().splitlines())
        self.assertEqual(["plan.xml"], os.listdir(self.folder))


@only_on_linux
class OutOfMemory(RallyplanTest):
    def test_out_of_memory_is_one_line_and_status_1(self):
        # A document within the bound, larger than the memory the programs are given.
        with open(self.path("plan.xml"), "wb") as f:
            f.write(b"<event><notes>")
            for _ in range(200):
                f.write(b"a" * (1 << 20))
            f.write(b"</notes></event>")
        for name, program in (("rallyplan", COMMAND), ("rallyplan-sheet", SHEET)):
            if sanitized(program[0]):
                self.skipTest("a memory limit stops the sanitizers' own start")
            for limit in (250, 300, 400):  # the failure falls in different places
                with self.subTest(name, limit=limit):
                    result = subprocess.run(["prlimit", "--as=%d" % (limit << 20)] + program + ["plan.xml"],
                                            cwd=self.folder, env=self.env, input=b"", stdout=subprocess.PIPE,
                                            stderr=subprocess.PIPE, timeout=120)
                    self.assertEqual(1, result.returncode, result.stderr)
                    self.assertEqual([name + ": out of memory"], result.stderr.decode().splitlines())
                    self.assertEqual(["plan.xml"], sorted(e for e in os.listdir(self.folder)
                                                          if not e.startswith(".")))

    def test_a_huge_roster_is_refused_by_its_bound_not_by_the_memory(self):
        from test_riders import NIGHT
        self.write("night.xml", NIGHT)
        self.write("arrivals.csv", "check,number,time\r\n")
        # 4,000,000 riders in row 0: 87 MB with a name each, 56 MB, under the size bound, without.
        riders = b"".join(b"%d,a,A,0\n" % n for n in range(1, 4000001))
        rosters = [
            ("named.csv", b"number,name,grade,row\n" + riders.replace(b",a,", b",Ann Rider,"),
             "cannot read the roster 'named.csv': it is larger than 64 MiB, the most a roster may be"),
            ("short.csv", b"number,name,grade,row\n" + riders,
             "short.csv:500002: more than 500000 riders, the most a roster may hold"),
        ]
        programs = [("rallyplan-sheet", SHEET + ["night.xml", "out.html"], ""),
                    ("rallyplan-results", RESULTS + ["night.xml", "arrivals.csv"], "; nothing written")]
        for name, data, why in rosters:
            with open(self.path(name), "wb") as f:
                f.write(data)
            for program, command, after in programs:
                if sanitized(command[0]):
                    self.skipTest("a memory limit stops the sanitizers' own start")
                with self.subTest(name, program=program):
                    result, seconds = processor_seconds(lambda: subprocess.run(
                        ["prlimit", "--as=%d" % (1 << 30)] + command + ["--riders", name], cwd=self.folder,
                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120))
                    self.assertLess(seconds, 5, "the roster was read no further than its bound")
                    self.assertEqual((2, b""), (result.returncode, result.stdout))
                    self.assertEqual([program + ": " + why + after], result.stderr.decode().splitlines())
                    self.assertFalse(os.path.exists(self.path("out.html")))
            os.remove(self.path(name))
        # The bound is told before it is met.
        for program, command, _ in programs:
            shown = subprocess.run(command[:1] + ["--help"], stdout=subprocess.PIPE, timeout=60).stdout.decode()
            self.assertIn("at most 64 mib and 500000 riders", " ".join(shown.lower().split()), program)


if __name__ == "__main__":
    unittest.main()
