"""Times the arrivals dialogue of rallyplan-results --enter on a check of 1,000 riders of a
100-check event, its records file already holding their arrivals at the nine checks before:
how soon the first question shows (bar: 100 ms), and what each later question costs with the
file saved after every answer (bar: 5 ms), answers piped one a line: both an answer that adds
a line, appended to the file and synced, and one that changes a stored arrival, which replaces
the file (synced, renamed, its folder synced)."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from make_event import make_roster
from measure import first_question_seconds, quiet_environment, write_event

RIDERS, CHECKS, CHECK = 1000, 100, 10
REPETITIONS = 5
FIRST_QUESTION_BAR = 0.100
PER_QUESTION_BAR = 0.005


def earlier_arrivals():
    """Arrivals of every rider at checks 1 to CHECK - 1, each on no particular minute."""
    lines = ["check,number,time"]
    for check in range(1, CHECK):
        for n in range(1, RIDERS + 1):
            lines.append("%d,%d,%02d:%02d" % (check, n, 8 + check, n % 60))
    return ("\n".join(lines) + "\n").encode()


def entered_seconds(argv, cwd, env, answers):
    """Returns the seconds of one run of argv with `answers` piped to it."""
    start = time.perf_counter()
    result = subprocess.run(argv, input=answers, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            cwd=cwd, env=env, timeout=600)
    seconds = time.perf_counter() - start
    if result.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(argv), result.stderr.decode()))
    return seconds


def file_system(path):
    """The type of the file system `path` is on, as df names it."""
    shown = subprocess.run(["df", "--output=fstype", path], stdout=subprocess.PIPE, text=True).stdout
    return shown.split()[-1]


def main():
    results = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="rallyplan-entry-bench-")
    env = quiet_environment(work)
    try:
        document = os.path.join(work, "event.xml")
        write_event(CHECKS, document, os.path.join(work, "answers.txt"))
        roster = os.path.join(work, "riders.csv")
        with open(roster, "wb") as f:
            f.write(make_roster(RIDERS, CHECKS))
        records = os.path.join(work, "arrivals.csv")
        earlier = earlier_arrivals()

        def fresh_records():
            with open(records, "wb") as f:
                f.write(earlier)

        argv = [results, "--enter", str(CHECK), "--riders", roster, document, records]
        firsts = [first_question_seconds(argv, work, env, fresh_records) for _ in range(REPETITIONS)]
        # Every rider answered with a time, then no other rider; the same run with no
        # answer at all is the cost of everything but the questions.
        answers = "".join("%02d:%02d\n" % (9 + CHECK, n % 60) for n in range(RIDERS)) + "\n"
        whole, none = [], []
        for _ in range(REPETITIONS):
            fresh_records()
            none.append(entered_seconds(argv, work, env, b""))
            fresh_records()
            whole.append(entered_seconds(argv, work, env, answers.encode()))
            with open(records, "rb") as f:
                saved = f.read().count(b"\n") - 1
            if saved != RIDERS * CHECK:
                sys.exit("the records file holds %d arrivals, not %d" % (saved, RIDERS * CHECK))
        # Each rider's stored arrival changed: every answer replaces the file.
        with open(records, "rb") as f:
            entered = f.read()
        changes = "".join("%02d:%02d\n" % (9 + CHECK, (n + 1) % 60) for n in range(RIDERS)) + "\n"
        changed = []
        for _ in range(REPETITIONS):
            with open(records, "wb") as f:
                f.write(entered)
            changed.append(entered_seconds(argv, work, env, changes.encode()))
        first = statistics.median(firsts)
        per_question = (statistics.median(whole) - statistics.median(none)) / RIDERS
        per_change = (statistics.median(changed) - statistics.median(none)) / RIDERS
        print("Arrivals dialogue, %d riders at check %d of %d (%d arrivals before it), on %s:"
              % (RIDERS, CHECK, CHECKS, RIDERS * (CHECK - 1), file_system(work)))
        print("  first question   %7.1f ms   (bar %.0f ms)" % (first * 1000, FIRST_QUESTION_BAR * 1000))
        print("  each question    %7.2f ms   (bar %.0f ms), each answer appended to the file and synced"
              % (per_question * 1000, PER_QUESTION_BAR * 1000))
        print("  each change      %7.2f ms   (bar %.0f ms), a stored arrival changed: the file replaced"
              % (per_change * 1000, PER_QUESTION_BAR * 1000))
        failed = first > FIRST_QUESTION_BAR or max(per_question, per_change) > PER_QUESTION_BAR
        if failed:
            print("  BAR MISSED")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
