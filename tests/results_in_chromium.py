"""Renders results pages of rallyplan-results in headless Chromium at A4 width and prints them to
PDF: nothing may overflow the page or a heading's cell, every printed page must carry the title
(with "Provisional" when there are problems) and its page number, and every scored card that
begins on a page ends on it. Leaves screenshots of a classification and of scored cards, the
PDFs and a picture of each printed page in the output folder for a look."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "e2e"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "bench"))
from make_event import make_event  # noqa: E402
import chromium as browser  # noqa: E402
from sheet_in_chromium import SHOW, check_layout, chromium  # noqa: E402
from test_results import CARDS, HILL, ROSTER, TT_TIMES, csv_bytes  # noqa: E402

# Twenty checks, a TT at each: more TTs than the classification has columns for; names long
# and short, one that no line holds.
MANY_RIDERS = [("number", "name", "grade"), ("1", "Ann Smith", "Grade 20"),
               ("2", "Bartholomew Featherstonehaugh-Cholmondeley", "Grade 20"),
               ("3", "Unbreakable" * 6, "Grade 10"), ("4", "\u00c9lodie \u0160imek-Carri\u00e8re", "Grade 10")]


def many_records():
    arrivals, times = [("check", "number", "time")], [("tt", "number", "time")]
    for number, _, grade in MANY_RIDERS[1:]:
        n = int(number)
        due = 8 * 60 + (n - 1) // 3
        for check in range(1, int(grade.split()[1]) + 1):
            due += 20 + (n == 2 and check == 3)
            arrivals.append((str(check), number, "%02d:%02d" % (due // 60 % 24, due % 60)))
            times.append((str(check), number, "1:%02d:%02d.%02d" % (n, check, n)))
    return csv_bytes(arrivals), csv_bytes(times)


def check_print(name, page, title, output, work):
    pdf = os.path.join(output, name + ".pdf")
    chromium(["--print-to-pdf=" + pdf, "--no-pdf-header-footer", "file://" + page], work)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], stdout=subprocess.PIPE, timeout=120).stdout.decode()
    pages = text.split("\f")[:-1] if text.endswith("\f") else text.split("\f")
    missing = [n for n, p in enumerate(pages, 1)
               if title not in " ".join(p.split()) or ("Page %d of %d" % (n, len(pages))) not in p]
    # A scored card opens with the rider's grade, row and start and closes with the sums.
    missing += [n for n, p in enumerate(pages, 1)
                if len(re.findall(r"Grade \S+ Row \d+ Start \d\d:\d\d", " ".join(p.split()))) != p.count("Penalties ")]
    subprocess.run(["pdftoppm", "-png", "-r", "60", pdf, os.path.join(output, name + "-page")], check=True, timeout=120)
    ok = bool(pages) and not missing
    print("%s: %d printed page(s), the title and page number on every one, no scored card split: %s%s"
          % (name, len(pages), "ok" if ok else "FAILED", " (missing on %s)" % missing if missing else ""))
    return ok


def main():
    results_tool, output = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(output, exist_ok=True)
    work = tempfile.mkdtemp(prefix="rallyplan-results-chromium-")
    failures = 0

    def write(name, data):
        with open(os.path.join(work, name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return os.path.join(work, name)

    try:
        arrivals = [("check", "number", "time")]
        for number, times in CARDS.items():
            arrivals += [(str(i + 1), number, t) for i, t in enumerate(times) if t]
        write("hill.xml", HILL)
        write("roster.csv", csv_bytes(ROSTER))
        write("arrivals.csv", csv_bytes(arrivals))
        write("tt.csv", csv_bytes([("number", "tt", "time")] + TT_TIMES))
        # A conflict, a rider off the roster and a correction: provisional, with a problems page.
        write("extra.csv", csv_bytes([("check", "number", "time"), ("3", "1", "10:31"), ("1", "99", "9:30")]))
        write("fix.csv", csv_bytes([("number", "kind", "target", "value", "reason"),
                                    ("4", "time", "3", "10:31", "second crew sheet, read at the results tent"),
                                    ("11", "penalty", "", "+120", "cut the course")]))
        many_arrivals, many_times = many_records()
        write("many.xml", make_event(20)[0])
        write("many-roster.csv", csv_bytes(MANY_RIDERS))
        write("many-arrivals.csv", many_arrivals)
        write("many-tt.csv", many_times)
        pages = [("hill", ["--riders", "roster.csv", "hill.xml", "arrivals.csv", "tt.csv"], "Results: Hill & Dale"),
                 ("hill-provisional", ["--riders", "roster.csv", "hill.xml", "arrivals.csv", "tt.csv", "extra.csv",
                                       "fix.csv"], "Provisional Results: Hill & Dale"),
                 ("many-tts", ["--riders", "many-roster.csv", "many.xml", "many-arrivals.csv", "many-tt.csv"],
                  "Results: Benchmark Enduro")]
        for name, args, title in pages:
            page = os.path.join(output, name + ".html")
            made = subprocess.run([results_tool, "-o", page] + args, cwd=work, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, timeout=120)
            if made.returncode not in (0, 1):
                print("%s: rallyplan-results ended with status %d" % (name, made.returncode))
                failures += 1
                continue
            failures += not check_layout(name, page, work)
            failures += not check_print(name, page, title, output, work)
            for part, selector in (("classification", "section.grade + section.grade"),
                                   ("cards", "div.card + div.card + div.card")):
                browser.screenshot(page, os.path.join(output, "%s-%s.png" % (name, part)), work, SHOW % selector)
        print("Screenshots, PDFs and printed pages in %s" % output)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
