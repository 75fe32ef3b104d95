"""Headless Chromium for the tests that look at a sheet as a browser lays it out and prints it:
measurements taken by a script in the page, PDFs printed on A4 and read back by poppler."""
import html
import json
import os
import re
import shutil
import subprocess

A4_WIDTH_PX = 794  # 210 mm at 96 pixels to the inch
A4_HEIGHT_PX = 1123
MM = 96 / 25.4  # CSS pixels to the millimetre

BROWSER = shutil.which("chromium") or shutil.which("chromium-browser") or shutil.which("google-chrome")
POPPLER = shutil.which("pdftotext") and shutil.which("pdfinfo")
MISSING = ("needs headless Chromium (tools/install-deps.sh test installs it)" if not BROWSER else
           "needs pdftotext and pdfinfo (poppler-utils; tools/install-deps.sh test installs it)"
           if not POPPLER else None)


def run(args, workdir, timeout=120):
    """Runs the browser headless at A4 width, its profile in workdir; returns the finished process."""
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--hide-scrollbars", "--user-data-dir=" + os.path.join(workdir, "chromium-profile"),
             "--window-size=%d,%d" % (A4_WIDTH_PX, A4_HEIGHT_PX), "--virtual-time-budget=3000"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium will not start as root without it
    return subprocess.run([BROWSER] + flags + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=timeout)


def with_script(sheet, script, path):
    """Writes a copy of the sheet at path with the script run at the end of its body."""
    with open(sheet, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data.replace(b"</body>", b"<script>" + script.encode() + b"</script></body>"))


def measure(sheet, script, workdir):
    """Runs the script (a function body returning a value that JSON can hold) in the laid-out
    sheet and returns its value, or None when the page did not render."""
    probe = os.path.join(workdir, "measure.html")
    with_script(sheet, "document.documentElement.setAttribute('data-measured', JSON.stringify("
                "(function () {" + script + "})()));", probe)
    dom = run(["--dump-dom", "file://" + probe], workdir).stdout.decode("utf-8")
    found = re.search(r'data-measured="([^"]*)"', dom)
    return json.loads(html.unescape(found.group(1))) if found else None


def print_pages(sheet, pdf, workdir):
    """Prints the sheet to an A4 PDF; returns the text of each page, laid out as printed."""
    run(["--print-to-pdf=" + pdf, "--no-pdf-header-footer", "file://" + sheet], workdir)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], stdout=subprocess.PIPE,
                          timeout=120).stdout.decode("utf-8")
    return text.split("\f")[:-1] if text.endswith("\f") else text.split("\f")


def page_words(pdf):
    """Each page's size and its words with their boxes in points: [(width, height, [(x0, y0, x1,
    y1, word)])]."""
    xhtml = subprocess.run(["pdftotext", "-bbox", pdf, "-"], stdout=subprocess.PIPE,
                           timeout=120).stdout.decode("utf-8")
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', xhtml, re.S):
        words = [(float(a), float(b), float(c), float(d), html.unescape(w)) for a, b, c, d, w in re.findall(
            r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',
            page.group(3))]
        pages.append((float(page.group(1)), float(page.group(2)), words))
    return pages


def screenshot(sheet, png, workdir, script=""):
    """Saves a picture of the sheet's first screen at A4 width, after the script has run in it
    (to show one part alone, for example)."""
    shown = os.path.join(workdir, "shown.html")
    with_script(sheet, script, shown)
    run(["--screenshot=" + png, "file://" + shown], workdir)
