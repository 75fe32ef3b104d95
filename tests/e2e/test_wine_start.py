"""How the tests start the Windows build under Wine. Debian's wine64 has no preloader
to reserve Wine's fixed addresses first, and a randomised program break now and then
covers the shared user data page at 0x7ffe0000: the program never starts, status 1,
nothing said. The tests' Wine (tools/wine-fixed-layout.sh) keeps the layout fixed."""
import os
import re
import subprocess
import time

from harness import COMMAND, ON_WINE, RallyplanTest, unittest

ADDR_NO_RANDOMIZE = 0x0040000
# Where Wine's preloader would reserve the page of the shared user data and what
# surrounds it; the program break must begin below it.
SHARED_USER_DATA_AREA = 0x7FF00000


@unittest.skipUnless(ON_WINE, "needs the Windows build under Wine")
class WineStart(RallyplanTest):
    def test_program_starts_with_its_break_below_wines_fixed_pages(self):
        process = subprocess.Popen(COMMAND + ["plan.xml"], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, cwd=self.folder, env=self.env)
        try:
            # The wrappers exec one another, so the process is Wine's own once the page is mapped.
            deadline = time.time() + 60
            maps = ""
            while "7ffe0000-" not in maps and process.poll() is None and time.time() < deadline:
                time.sleep(0.05)
                with open("/proc/%d/maps" % process.pid) as f:
                    maps = f.read()
            self.assertIn("7ffe0000-", maps, "Wine did not map the shared user data")
            with open("/proc/%d/personality" % process.pid) as f:
                self.assertTrue(int(f.read(), 16) & ADDR_NO_RANDOMIZE, "the layout is randomised")
            heap = re.search(r"^([0-9a-f]+)-[0-9a-f]+ .*\[heap\]$", maps, re.M)
            if heap:
                self.assertLess(int(heap.group(1), 16), SHARED_USER_DATA_AREA, maps)
        finally:
            process.stdin.close()
            process.wait(timeout=60)
