"""Renders route sheets in headless Chromium at A4 width and prints them to PDF: nothing may
overflow the page or wrap inside a token such as "(before)", and every printed page must carry
the title and its page number. Leaves screenshots of the schedule, the chart, a crew sheet and,
with riders, the time cards, the start list and its index, the PDFs and a picture of each printed
page in the output folder for a look."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "bench"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "e2e"))
import chromium as browser  # noqa: E402
from make_event import make_event  # noqa: E402

PROBE = ("var w = document.documentElement.scrollWidth, wide = 0, wrapped = 0;"
         "document.querySelectorAll('table, svg').forEach(function (t) {"
         "  if (t.getBoundingClientRect().right > innerWidth) wide++; });"
         # Nothing on a time card reaches past its cut line.
         "document.querySelectorAll('div.time-card').forEach(function (c) {"
         "  var edge = c.getBoundingClientRect().right;"
         "  c.querySelectorAll('*').forEach(function (e) {"
         "    if (e.getBoundingClientRect().right > edge + 1) wide++; }); });"
         "document.querySelectorAll('.token, td.time, td.due, span.due').forEach(function (t) {"
         "  if (t.getClientRects().length > 1 || t.scrollWidth > t.clientWidth + 1) wrapped++; });"
         # A heading may wrap between words, but no word may reach past its cell.
         "document.querySelectorAll('th').forEach(function (t) {"
         "  if (t.scrollWidth > t.clientWidth + 1) wrapped++; });"
         "document.documentElement.setAttribute('data-probe', w + ' ' + innerWidth + ' ' + wide + ' ' + wrapped);")

# Shows one part of the sheet alone under the title, for its screenshot.
SHOW = ("var part = document.querySelector('%s'), title = document.querySelector('h1');"
        "document.body.replaceChildren(title, part);")

LONG_WORDS = ("<event><header><title>%s</title><date>1 June</date><series>%s</series></header>"
              "<checks><check><open>8:00</open><location>%s</location></check>"
              "<check><distance>123456789012</distance><location>%s</location><average>30</average>"
              "<time>20</time><open>08:20</open><fuel position='%s'>%s</fuel>"
              "<description><general>%s</general><tt>%s</tt><warning>%s</warning></description>"
              "<finish><grade>%s</grade><time>00:20</time><distance>10</distance></finish></check>"
              "</checks><fuel-location><fuel>1</fuel><location>%s</location></fuel-location></event>"
              % (("Unbreakable" * 12,) * 11))


def chromium(args, workdir):
    if not browser.BROWSER:
        sys.exit("no chromium on PATH")
    return browser.run(args, workdir, timeout=180)


def check_layout(name, sheet, work):
    probe = os.path.join(work, name + "-probe.html")
    browser.with_script(sheet, PROBE, probe)
    dom = chromium(["--dump-dom", "file://" + probe], work).stdout.decode()
    found = re.search(r'data-probe="(\d+) (\d+) (\d+) (\d+)"', dom)
    if not found:
        print("%s: the page did not render" % name)
        return False
    scroll, width, wide, wrapped = map(int, found.groups())
    ok = scroll <= width and wide == 0 and wrapped == 0
    print("%s: page %d px wide in a %d px window, %d table(s) or chart(s) past the edge, %d token(s) "
          "wrapped: %s" % (name, scroll, width, wide, wrapped, "ok" if ok else "FAILED"))
    return ok


def check_print(name, sheet, title, output, work):
    """Prints the sheet to PDF; every page must show the title and "Page n of m", and every time
    card that begins on a page ends on it."""
    pdf = os.path.join(output, name + ".pdf")
    chromium(["--print-to-pdf=" + pdf, "--no-pdf-header-footer", "file://" + sheet], work)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], stdout=subprocess.PIPE, timeout=120).stdout.decode()
    pages = text.split("\f")[:-1] if text.endswith("\f") else text.split("\f")
    missing = [n for n, page in enumerate(pages, 1)
               if title[:40] not in page.replace("\n", "") or ("Page %d of %d" % (n, len(pages))) not in page]
    # A page that goes on with the schedule repeats its header.
    missing += [n for n, page in enumerate(pages, 1) if "Forest tracks" in page and "km/h" not in page]
    # The chart's heading, picture and caption share a page.
    missing += [n for n, page in enumerate(pages, 1)
                if ("Schedule chart" in page) != ("Each point is a check" in page)]
    # A time card opens with its row and start time and closes with the late limit.
    missing += [n for n, page in enumerate(pages, 1)
                if len(re.findall(r"Row \d+ Start \d\d:\d\d", " ".join(page.split()))) != page.count("Late limit:")]
    subprocess.run(["pdftoppm", "-png", "-r", "60", pdf, os.path.join(output, name + "-page")], check=True, timeout=120)
    ok = bool(pages) and not missing
    print("%s: %d printed page(s), title, page number and the schedule's header on every one, the chart whole, no card split: %s%s" % (
        name, len(pages), "ok" if ok else "FAILED", " (missing on %s)" % missing if missing else ""))
    return ok


# Riders of the dozen-check event: names short and long, the grade that finishes at check 10
# and one that no check finishes, so that cards of 11 and 13 lines meet on a page.
RIDERS = "number;name;grade\r\n" + "".join(
    "%d;%s;%s\r\n" % (n, name, "Grade 10" if n % 2 else "Open")
    for n, name in enumerate(["Ann Smith", "\u00c9lodie \u0160imek-Carri\u00e8re", "\u041e\u043b\u0435\u0433 \u041f\u0435\u0442\u0440\u043e\u0432",
                              "Bartholomew Featherstonehaugh-Cholmondeley", "Kim", "Lee", "Jos\u00e9 N\u00fa\u00f1ez",
                              "Mo", "Priya Raghunathan", "Zed"] * 2, 1))
def plan(name):
    with open(os.path.join(os.path.dirname(__file__), "plans", name), "rb") as f:
        return f.read()


LONG_RIDERS = "number,name,grade\r\n%s,%s,%s\r\n" % (("Unbreakable" * 3,) * 3)


def main():
    sheet_tool, output = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(output, exist_ok=True)
    work = tempfile.mkdtemp(prefix="rallyplan-chromium-")
    failures = 0
    try:
        # Nine checks and a long series line put the chart at the foot of the first page.
        nine = make_event(9)[0].replace(b"<series>Cup</series>", b"<series>Cup</series>" + b"".join(
            b"<series>Extra series name number %d</series>" % i for i in range(9)))
        documents = [("dozen-checks", make_event(12)[0], ["--rows", "30"], "Benchmark Enduro"),
                     ("nine-checks", nine, ["--rows", "30"], "Benchmark Enduro"),
                     ("sixty-checks", make_event(60)[0], [], "Benchmark Enduro"),
                     ("long-words", LONG_WORDS.encode(), ["--rows", "3"], "Unbreakable"),
                     ("riders", make_event(12)[0], ["--riders", "riders.csv"], "Benchmark Enduro"),
                     ("long-riders", LONG_WORDS.encode(), ["--riders", "long-riders.csv"], "Unbreakable"),
                     ("club-event", plan("club-event.xml"), ["--riders", "club-event.csv"], "Wharfedale Trail Enduro")]
        for name, text in (("riders.csv", RIDERS.encode()), ("long-riders.csv", LONG_RIDERS.encode()),
                           ("club-event.csv", plan("club-event.csv"))):
            with open(os.path.join(work, name), "wb") as f:
                f.write(text)
        for name, document, args, title in documents:
            xml = os.path.join(work, name + ".xml")
            with open(xml, "wb") as f:
                f.write(document)
            args = [os.path.join(work, a) if a.endswith(".csv") else a for a in args]
            sheet = os.path.join(output, name + ".html")
            subprocess.run([sheet_tool] + args + [xml, sheet], check=True, stdout=subprocess.DEVNULL, timeout=120)
            failures += not check_layout(name, sheet, work)
            failures += not check_print(name, sheet, title, output, work)
            parts = [("schedule", "table.checks"), ("chart", "svg.chart"),
                     ("crew-sheet", "section.crew + section.crew")]
            if "--riders" in args:
                parts += [("time-cards", "section.time-cards"), ("start-list", "section.start-list"),
                          ("start-index", "section.start-index")]
            for part, selector in parts:
                browser.screenshot(sheet, os.path.join(output, "%s-%s.png" % (name, part)), work, SHOW % selector)
        print("Screenshots, PDFs and printed pages in %s" % output)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
