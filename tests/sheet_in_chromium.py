"""Renders route sheets in headless Chromium at A4 width: the sheet must not overflow the
page. Leaves a screenshot and a PDF of each sheet in the output folder for a look."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "bench"))
from make_event import make_event  # noqa: E402

A4_WIDTH_PX = 794  # 210 mm at 96 pixels to the inch
A4_HEIGHT_PX = 1123

PROBE = (b"<script>var w = document.documentElement.scrollWidth, wide = 0;"
         b"document.querySelectorAll('table').forEach(function (t) {"
         b"  if (t.getBoundingClientRect().right > innerWidth) wide++; });"
         b"document.documentElement.setAttribute('data-probe', w + ' ' + innerWidth + ' ' + wide);"
         b"</script></body>")

LONG_WORDS = ("<event><header><title>%s</title><date>1 June</date><series>%s</series></header>"
              "<checks><check><open>8:00</open><location>%s</location></check>"
              "<check><distance>123456789012</distance><location>%s</location><average>30</average>"
              "<time>20</time><open>08:20</open><fuel position='%s'>%s</fuel>"
              "<description><general>%s</general><tt>%s</tt><warning>%s</warning></description>"
              "<finish><grade>%s</grade><time>00:20</time><distance>10</distance></finish></check>"
              "</checks><fuel-location><fuel>1</fuel><location>%s</location></fuel-location></event>"
              % (("Unbreakable" * 12,) * 11))


def chromium(args, workdir):
    browser = shutil.which("chromium") or shutil.which("chromium-browser") or shutil.which("google-chrome")
    if not browser:
        sys.exit("no chromium on PATH")
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", "--user-data-dir=" + os.path.join(workdir, "profile"),
             "--window-size=%d,%d" % (A4_WIDTH_PX, A4_HEIGHT_PX)]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium will not start as root without it
    return subprocess.run([browser] + flags + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=120)


def main():
    sheet_tool, output = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(output, exist_ok=True)
    work = tempfile.mkdtemp(prefix="rallyplan-chromium-")
    failures = 0
    try:
        documents = {"dozen-checks": make_event(12)[0], "long-words": LONG_WORDS.encode()}
        for name, document in documents.items():
            xml = os.path.join(work, name + ".xml")
            with open(xml, "wb") as f:
                f.write(document)
            sheet = os.path.join(output, name + ".html")
            subprocess.run([sheet_tool, xml, sheet], check=True, stdout=subprocess.DEVNULL)
            with open(sheet, "rb") as f:
                probe = os.path.join(work, name + "-probe.html")
                with open(probe, "wb") as p:
                    p.write(f.read().replace(b"</body>", PROBE))
            dom = chromium(["--dump-dom", "file://" + probe], work).stdout.decode()
            found = re.search(r'data-probe="(\d+) (\d+) (\d+)"', dom)
            if not found:
                print("%s: the page did not render" % name)
                failures += 1
                continue
            scroll, width, wide = map(int, found.groups())
            ok = scroll <= width and wide == 0
            failures += not ok
            print("%s: page %d px wide in a %d px window, %d table(s) past the edge: %s"
                  % (name, scroll, width, wide, "ok" if ok else "OVERFLOW"))
            chromium(["--screenshot=" + os.path.join(output, name + ".png"), "file://" + sheet], work)
            chromium(["--print-to-pdf=" + os.path.join(output, name + ".pdf"), "--no-pdf-header-footer",
                      "file://" + sheet], work)
        print("Screenshots and PDFs in %s" % output)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
