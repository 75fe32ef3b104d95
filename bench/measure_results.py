"""Times rallyplan-results on a 100-check event with 5 TTs and 1,000 riders, an arrival for every
rider at every check (100,000 records) and a time for every ride (5,000), against
rallyplan-sheet --riders on the same event and roster, which it may take at most twice; and its
cost per record as riders and as checks grow, which must stay the same (linear in records)."""
import os
import re
import shutil
import statistics
import sys
import tempfile

from make_event import make_event, make_roster
from measure import median_ratio, paired, quiet_environment, run_once

REPETITIONS = 5
# Rounds of the results and the sheet in turn, for the bar between them.
PAIRS = 11
RIDERS, CHECKS, TTS = 1000, 100, 5
TIME_BAR = 2.0
# (riders, checks): more riders on the same checks, and more checks for the same riders.
LINEAR = [(500, 100), (1000, 100), (2000, 100), (1000, 20)]
LINEAR_BAR = 1.5
# Five to a row, so that 2,000 riders fit the 500 rows.
PER_ROW = 5


def event_with_tts(checks):
    """The benchmark event of `checks` checks with a TT only at every (checks / TTS)th check,
    TTS in all, and its TT list to match."""
    document = make_event(checks)[0].decode()
    every = checks // TTS
    kept = {str(i) for i in range(every, checks + 1, every)}
    document = re.sub(r"\s*<tt>(\d+)</tt>", lambda m: m.group(0) if m.group(1) in kept else "", document)
    document = re.sub(r"\s*<tt-location>\s*<tt>(\d+)</tt>.*?</tt-location>",
                      lambda m: m.group(0) if m.group(1) in kept else "", document, flags=re.S)
    return document.encode(), sorted(kept, key=int)


def records(riders, checks, tts):
    """Returns (arrivals, TT times) of every rider at every check of a grade finishing at the
    last: now on time, now a minute early or late, each due time carried from the arrival
    before, as the rules carry it; and a time for every ride."""
    arrivals, times = ["check,number,time"], ["tt,number,time"]
    for n in range(1, riders + 1):
        due = 8 * 60 + (n - 1) // PER_ROW
        for check in range(1, checks + 1):
            due += 20
            arrival = due + (n + check) % 4 // 3 - (n * check) % 7 // 6
            arrivals.append("%d,%d,%02d:%02d" % (check, n, arrival // 60 % 24, arrival % 60))
            due = arrival
        times += ["%s,%d,%d:%02d.%02d" % (tt, n, 4 + n % 3, n % 60, n % 100) for tt in tts]
    return ("\r\n".join(arrivals) + "\r\n").encode(), ("\r\n".join(times) + "\r\n").encode()


def main():
    results_tool, sheet = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="rallyplan-results-bench-")
    env = quiet_environment(work)

    def write(name, data):
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    try:
        runs = {}
        for riders, checks in sorted(set(LINEAR + [(RIDERS, CHECKS)])):
            document, tts = event_with_tts(checks)
            doc = write("event-%d.xml" % checks, document)
            # One grade, finishing at the last check: every rider rides every check.
            roster = write("riders-%d-%d.csv" % (riders, checks),
                           make_roster(riders, checks, ["Grade %d" % checks]))
            arrivals, times = records(riders, checks, tts)
            inputs = [write("arrivals-%d-%d.csv" % (riders, checks), arrivals),
                      write("tt-%d-%d.csv" % (riders, checks), times)]
            argv = [results_tool, "--per-row", str(PER_ROW), "--riders", roster, "-o", os.path.join(work, "out"), doc] + inputs
            runs[(riders, checks)] = argv
        timed = {}
        for key, argv in runs.items():
            samples = [run_once(argv, os.devnull, work, env) for _ in range(REPETITIONS)]
            timed[key] = (statistics.median(s[0] for s in samples), max(s[1] for s in samples))
        main_argv = runs[(RIDERS, CHECKS)]
        roster, doc = main_argv[4], main_argv[7]
        sheet_argv = [sheet, "--per-row", str(PER_ROW), "--riders", roster, doc, os.path.join(work, "sheet.html")]
        csv_argv = main_argv[:1] + ["--csv"] + main_argv[1:]
        pairs = paired([("results", main_argv, None), ("sheet", sheet_argv, None), ("csv", csv_argv, None)],
                       PAIRS, work, env)
        return report(timed, pairs)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def report(timed, pairs):
    print("rallyplan-results, median of %d runs (an arrival per rider and check, a time per ride):" % REPETITIONS)
    for (riders, checks), (seconds, peak) in sorted(timed.items()):
        records = riders * (checks + TTS)
        print("  %5d riders, %4d checks, %6d records  %7.3f s %6.1f MiB  %5.2f us per record"
              % (riders, checks, records, seconds, peak / 1024.0, seconds / records * 1e6))
    failed = False
    print("\nBars:")
    median = {name: statistics.median(r[0] for r in rounds) for name, rounds in pairs.items()}
    for name in ("results", "csv"):
        ratio = median_ratio(pairs, name, "sheet")
        ok = ratio <= TIME_BAR
        failed |= not ok
        print("  results%s of %d riders on %d checks with %d TTs (%.3f s) within %.0f times rallyplan-sheet "
              "--riders on them (%.3f s), median of %d paired rounds: %.2f times  %s"
              % (" --csv" if name == "csv" else "", RIDERS, CHECKS, TTS, median[name], TIME_BAR, median["sheet"],
                 PAIRS, ratio, "ok" if ok else "FAILED"))

    def cost(a, b):
        """The marginal seconds per record from run a to run b."""
        (ra, ca), (rb, cb) = a, b
        return (timed[b][0] - timed[a][0]) / (rb * (cb + TTS) - ra * (ca + TTS))

    (r0, c0), (r1, _), (r2, _), (_, c3) = LINEAR
    steps = [("riders %d to %d" % (r0, r1), cost((r0, c0), (r1, c0))),
             ("riders %d to %d" % (r1, r2), cost((r1, c0), (r2, c0))),
             ("checks %d to %d" % (c3, c0), cost((r1, c3), (r1, c0)))]
    costs = [c for _, c in steps]
    ratio = max(costs) / min(costs) if min(costs) > 0 else float("inf")
    ok = ratio <= LINEAR_BAR
    failed |= not ok
    print("  marginal cost per record, %s, within %.1f times of each other: %.2f  %s"
          % (", ".join("%s (%.2f us)" % (name, c * 1e6) for name, c in steps), LINEAR_BAR, ratio,
             "ok" if ok else "FAILED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
