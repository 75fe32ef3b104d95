"""Writes an event document of N checks, every element filled, and the answers that type
it in full: fuel at every third check, a finishing grade at every tenth, and fuel dump and
TT lists that match."""
import sys


def make_event(checks):
    """Returns (document bytes, answer lines) for `checks` checks after the start."""
    answers = ["12 April", "Benchmark Enduro", "Club", "Cup", "", "8:00", "Clubhouse"]
    out = ['<?xml version="1.0" ?>', '<?xml-stylesheet href="rallyplan.xsl" type="text/xsl"?>',
           "<event>", "    <header>", "        <date>12 April</date>",
           "        <title>Benchmark Enduro</title>", "        <series>Club</series>",
           "        <series>Cup</series>", "    </header>", "    <checks>",
           "        <check>", "            <open>8:00</open>",
           "            <location>Clubhouse</location>", "            <number>Start</number>",
           "        </check>"]
    minute, km_total, fuel, tts = 8 * 60, 0, 0, []
    for i in range(1, checks + 1):
        minute += 20
        km_total += 10
        out += ["        <check>", "            <distance>10</distance>",
                "            <number>Check %d</number>" % i, "            <average>30</average>",
                "            <time>20</time>",
                "            <open>%02d:%02d</open>" % divmod(minute % 1440, 60),
                "            <location>Point %d</location>" % i]
        answers += ["10", "30", "20", "Point %d" % i]
        if i % 3 == 0:
            fuel += 1
            out.append('            <fuel position="after">%d</fuel>' % fuel)
            answers += [str(fuel), "after"]
        else:
            answers.append("")
        tts.append(i)
        out += ["            <description>", "                <general>Forest tracks %d</general>" % i,
                "                <tt>%d</tt>" % i, "                <warning>Ruts at %d</warning>" % i,
                "            </description>"]
        answers += ["Forest tracks %d" % i, str(i), "", "Ruts at %d" % i, ""]
        if i % 10 == 0:
            out += ["            <finish>", "                <grade>Grade %d</grade>" % i,
                    "                <time>%02d:%02d</time>" % divmod((minute - 480) % 1440, 60),
                    "                <distance>%d</distance>" % km_total, "            </finish>"]
            answers.append("Grade %d" % i)
        else:
            answers.append("")
        out.append("        </check>")
    out.append("    </checks>")
    answers.append("")
    for f in range(1, fuel + 1):
        out += ["    <fuel-location>", "        <fuel>%d</fuel>" % f,
                "        <location>Fuel point %d</location>" % f, "    </fuel-location>"]
        answers += [str(f), "Fuel point %d" % f]
    answers.append("")
    for t in tts:
        out += ["    <tt-location>", "        <tt>%d</tt>" % t,
                "        <location>Test %d</location>" % t, "    </tt-location>"]
        answers += [str(t), "", "Test %d" % t]
    answers.append("")
    out.append("</event>")
    return ("\r\n".join(out) + "\r\n").encode(), ("".join(a + "\n" for a in answers)).encode()


def make_roster(riders, checks, grades=None):
    """Returns the bytes of a roster of `riders` riders for the event of `checks` checks:
    their grades in turn over `grades`, by default those the event finishes (one at every
    tenth check), names with accents, the rows left to --per-row."""
    grades = grades or ["Grade %d" % i for i in range(10, checks + 1, 10)] or ["Grade 10"]
    lines = ["number,name,grade"]
    for n in range(1, riders + 1):
        lines.append("%d,Rider %d \u00c9lodie \u0160imek,%s" % (n, n, grades[n % len(grades)]))
    return ("\r\n".join(lines) + "\r\n").encode()


if __name__ == "__main__":
    document, answers = make_event(int(sys.argv[1]))
    with open(sys.argv[2], "wb") as f:
        f.write(document)
    with open(sys.argv[3], "wb") as f:
        f.write(answers)
