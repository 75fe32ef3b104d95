"""Tests of tools/check_layers.py: each fault planted in a copy of the sources is
found, with its file, and nothing is found in their place in a tree that keeps
the layering."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LAYERED_CMAKE = """
set(RALLYPLAN_LAYERS platform document wizard)
add_library(rallyplan_platform STATIC src/platform/clock.cc)
add_library(rallyplan_document STATIC src/document/names.cc)
add_library(rallyplan_wizard STATIC src/wizard/wizard.cc)
if(WIN32)
  target_sources(rallyplan_platform PRIVATE src/platform/keys-win32.cc src/platform/read-win32.cc)
else()
  target_sources(rallyplan_platform PRIVATE src/platform/read-posix.cc)
endif()
add_executable(rallyplan src/main.cc)
"""

# A small tree that keeps every rule: the cases below plant one fault each.
LAYERED_FILES = {
    "src/platform/clock.h": "#include <ctime>\n#include <string>\n",
    "src/platform/clock.cc": '#include "platform/clock.h"\n#include <time.h>\n',
    "src/platform/keys-win32.h": "#include <windows.h>\n",
    "src/platform/keys-win32.cc": '#include "platform/keys-win32.h"\n#include "platform/read.h"\n',
    "src/platform/read.h": "#include <string>\n",
    "src/platform/read-win32.cc": '#include "platform/read.h"\n#include <windows.h>\n',
    "src/platform/read-posix.cc": '#include "platform/read.h"\n#include <unistd.h>\n',
    "src/document/names.h": "#include <tinyxml.h>\n",
    "src/document/names.cc": '#include "document/names.h"\n#include "platform/clock.h"\n',
    "src/wizard/wizard.h": '#include "document/names.h"\n',
    "src/wizard/wizard.cc": '#include "wizard/wizard.h"\n#include "version.h"\n',
    "src/main.cc": '#include "wizard/wizard.h"\n#ifdef _WIN32\n#include "platform/read.h"\n#endif\n',
}


class CheckLayers(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="rallyplan-layers-")
        self.addCleanup(shutil.rmtree, self.root)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def append(self, path, text):
        with open(os.path.join(self.root, path), "a", encoding="utf-8") as f:
            f.write(text)

    def layered_tree(self):
        self.write("CMakeLists.txt", LAYERED_CMAKE)
        for path, text in LAYERED_FILES.items():
            self.write(path, text)

    def test_a_tree_that_keeps_the_layering_passes(self):
        self.layered_tree()
        self.assertEqual([], check_layers.check(self.root))

    def test_each_planted_fault_is_found(self):
        # the fault, what it changes, a text its report holds
        cases = [
            ("an include up the order",
             lambda: self.append("src/document/names.cc", '#include "wizard/wizard.h"\n'),
             "src/document/names.cc:3: wizard/wizard.h points up, from document to wizard"),
            ("a cycle of two pairs on both platforms",
             lambda: self.append("src/platform/read.h", '#include "platform/clock.h"\n') or
             self.append("src/platform/clock.cc", '#include "platform/read.h"\n'),
             "include cycle on posix: src/platform/clock <-> src/platform/read"),
            ("a cycle on Windows only, through a file of Windows",
             lambda: self.append("src/platform/read-win32.cc", '#include "platform/keys-win32.h"\n'),
             "include cycle on win32: src/platform/keys <-> src/platform/read"),
            ("an #if on the platform outside src/platform",
             lambda: self.append("src/document/names.cc", "#ifdef _WIN32\n#endif\n"),
             "src/document/names.cc:3: an #if on the platform"),
            ("an #if defined on the platform",
             lambda: self.append("src/wizard/wizard.h", "#if defined(__linux__) || 1\n#endif\n"),
             "src/wizard/wizard.h:2: an #if on the platform"),
            ("a header that includes a system header",
             lambda: self.append("src/document/names.h", "#include <unistd.h>\n"),
             "src/document/names.h:2: the header includes the system's <unistd.h>"),
            ("a platform's header from a portable file",
             lambda: self.append("src/platform/clock.cc", '#include "platform/keys-win32.h"\n'),
             "src/platform/clock.cc:3: platform/keys-win32.h is of win32 only"),
            ("a folder without a library",
             lambda: self.write("src/results/score.h", "#include <string>\n"),
             "src/results: a folder without its library"),
            ("a source built into another folder's library",
             lambda: self.write("CMakeLists.txt", LAYERED_CMAKE.replace(
                 "src/document/names.cc)", "src/document/names.cc src/platform/clock.cc)")),
             "src/platform/clock.cc: built into rallyplan_document, rallyplan_platform"),
            ("a source in no library",
             lambda: self.write("src/wizard/replan.cc", '#include "wizard/wizard.h"\n'),
             "src/wizard/replan.cc: in no library"),
        ]
        for name, plant, report in cases:
            with self.subTest(name):
                self.layered_tree()
                plant()
                faults = check_layers.check(self.root)
                self.assertTrue(any(report in fault for fault in faults), faults)
                self.assertEqual(len(faults), len(set(faults)), faults)

    def test_a_cycle_through_a_file_of_one_platform_is_that_platform_s_alone(self):
        self.layered_tree()
        self.append("src/platform/read-win32.cc", '#include "platform/keys-win32.h"\n')
        self.assertEqual(["include cycle on win32: src/platform/keys <-> src/platform/read"],
                         check_layers.check(self.root))
        # Nor does a Windows file's include of a portable header make one on Linux,
        self.layered_tree()
        self.append("src/platform/read-win32.cc", '#include "platform/clock.h"\n')
        self.append("src/platform/clock.cc", '#include "platform/read.h"\n')
        self.assertEqual(["include cycle on win32: src/platform/clock <-> src/platform/read"],
                         check_layers.check(self.root))
        # nor an include that only Windows compiles.
        self.layered_tree()
        self.append("src/platform/read.h", '#ifdef _WIN32\n#include "platform/clock.h"\n#endif\n')
        self.append("src/platform/clock.cc", '#include "platform/read.h"\n')
        self.assertEqual(["include cycle on win32: src/platform/clock <-> src/platform/read"],
                         check_layers.check(self.root))

    def test_a_fault_planted_in_the_real_sources_is_found(self):
        # The real tree, whatever it holds today, and the same with an include
        # of the wizard from the document: that include is found (and with it
        # the cycle it closes, as the wizard includes the document's names).
        for entry in ("src", "CMakeLists.txt"):
            source = os.path.join(ROOT, entry)
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(self.root, entry))
            else:
                shutil.copy(source, self.root)
        before = check_layers.check(self.root)
        self.append("src/document/names.h", '#include "wizard/wizard.h"\n')
        after = check_layers.check(self.root)
        added = [fault for fault in after if fault not in before]
        self.assertTrue(any(fault.startswith("src/document/names.h:") and
                            "points up, from document to wizard" in fault for fault in added), added)
        self.assertTrue(all("names" in fault for fault in added), added)


if __name__ == "__main__":
    unittest.main()
