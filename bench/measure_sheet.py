"""Times rallyplan-sheet on events of 10 to 10,000 checks, without and with --rows 5 and as
CSV, against the wizard's own run on the same 10,000-check document (input ended at once,
and answers piped). Checks that the sheet's cost grows in proportion to the checks and that
the 10,000-check sheet with --rows 5 takes no longer than the wizard's run with input ended.
Then the riders' sheet (--riders): 1,000 riders on a 100-check event, which may take at most
three times the plain sheet of 10,000 checks, and its cost per rider and check as riders and
as checks grow."""
import os
import shutil
import statistics
import sys
import tempfile

from make_event import make_roster
from measure import median_ratio, paired, quiet_environment, run_once, write_event

SIZES = [10, 100, 1000, 10000]
REPETITIONS = 3
# Rounds of the sheet with --rows 5 and the wizard's run in turn, for the bar between them:
# taken minutes apart, a few runs of each would be set against each other's load.
PAIRS = 21
KINDS = [("plain", []), ("rows 5", ["--rows", "5"]), ("csv", ["--csv"])]
# Riders on a 100-check event, three to a row, their grades those the event finishes.
RIDERS, RIDER_CHECKS = 1000, 100
# (riders, checks) with --per-row 5 and a grade no check finishes, so that every card runs to
# the last check: the cost of more riders and of more checks, per rider and check.
LINEAR = [(500, 100), (2000, 100), (2000, 25)]


def timed(argv, cwd, env, stdin_path=os.devnull, before=None):
    """Returns (median seconds, largest peak kilobytes) of REPETITIONS runs of argv."""
    times, peaks = [], []
    for _ in range(REPETITIONS):
        if before:
            before()
        seconds, peak = run_once(argv, stdin_path, cwd, env)
        times.append(seconds)
        peaks.append(peak)
    return statistics.median(times), max(peaks)


def main():
    sheet, wizard = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="rallyplan-sheet-bench-")
    env = quiet_environment(work)
    try:
        rows = {}
        for checks in SIZES:
            original = os.path.join(work, "event-%d.xml" % checks)
            answers_path = os.path.join(work, "answers-%d.txt" % checks)
            write_event(checks, original, answers_path)
            rows[checks] = {name: timed([sheet] + args + [original, os.path.join(work, "out")], work, env)
                            for name, args in KINDS}
        riders = measure_riders(sheet, work, env)
        target = os.path.join(work, "run.xml")
        largest = os.path.join(work, "event-%d.xml" % SIZES[-1])

        def fresh_copy():
            shutil.copyfile(largest, target)

        def fresh_start():
            if os.path.exists(target):
                os.unlink(target)

        wizard_piped = timed([wizard, target], work, env, answers_path, fresh_start)
        wizard_ended = timed([wizard, target], work, env, os.devnull, fresh_copy)
        pairs = paired([("sheet", [sheet, "--rows", "5", largest, os.path.join(work, "out")], None),
                        ("ended", [wizard, target], fresh_copy)], PAIRS, work, env)
        return report(rows, wizard_piped, wizard_ended, pairs) | report_riders(rows, riders)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure_riders(sheet, work, env):
    """Returns {(riders, checks, kind): (seconds, peak kilobytes)} of the riders' sheets."""
    def event(checks):
        path = os.path.join(work, "event-%d.xml" % checks)
        if not os.path.exists(path):
            write_event(checks, path, os.path.join(work, "answers-%d.txt" % checks))
        return path

    def roster(name, data):
        path = os.path.join(work, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    out = os.path.join(work, "out")
    times = {}
    named = roster("riders.csv", make_roster(RIDERS, RIDER_CHECKS))
    for kind, args in (("html", []), ("csv", ["--csv"])):
        times[(RIDERS, RIDER_CHECKS, kind)] = timed(
            [sheet, "--riders", named] + args + [event(RIDER_CHECKS), out], work, env)
    for riders, checks in LINEAR:
        named = roster("open-%d.csv" % riders, make_roster(riders, checks, ["Open"]))
        times[(riders, checks, "linear")] = timed(
            [sheet, "--per-row", "5", "--riders", named, event(checks), out], work, env)
    return times


def report_riders(rows, riders):
    print("\nrallyplan-sheet --riders, median of %d runs:" % REPETITIONS)
    for (count, checks, kind), (seconds, peak) in sorted(riders.items()):
        print("  %5d riders, %4d checks, %-6s %7.3f s %6.1f MiB  %5.2f us per rider and check"
              % (count, checks, kind, seconds, peak / 1024.0, seconds / (count * (checks + 1)) * 1e6))
    failed = False
    print("\nBars:")
    plain = rows[10000]["plain"][0]
    for kind in ("html", "csv"):
        seconds = riders[(RIDERS, RIDER_CHECKS, kind)][0]
        ok = seconds <= 3 * plain
        failed |= not ok
        print("  %d riders on %d checks (%s, %.3f s) within 3 times the plain 10,000-check sheet (%.3f s): "
              "%.2f times  %s" % (RIDERS, RIDER_CHECKS, kind, seconds, plain, seconds / plain, "ok" if ok else "FAILED"))
    (r0, c0), (r1, _), (_, c2) = LINEAR
    by_riders = (riders[(r1, c0, "linear")][0] - riders[(r0, c0, "linear")][0]) / ((r1 - r0) * (c0 + 1))
    by_checks = (riders[(r1, c0, "linear")][0] - riders[(r1, c2, "linear")][0]) / (r1 * (c0 - c2))
    ratio = max(by_riders, by_checks) / min(by_riders, by_checks)
    ok = ratio <= 1.5
    failed |= not ok
    print("  marginal cost per rider and check, riders %d to %d (%.2f us) and checks %d to %d (%.2f us), "
          "within 1.5 times of each other: %.2f  %s"
          % (r0, r1, by_riders * 1e6, c2, c0, by_checks * 1e6, ratio, "ok" if ok else "FAILED"))
    return 1 if failed else 0


def report(rows, wizard_piped, wizard_ended, pairs):
    print("rallyplan-sheet, median of %d runs; time per check in microseconds, peak memory in MiB.\n"
          % REPETITIONS)
    print("%7s | %s" % ("checks", " | ".join("%-21s" % name for name, _ in KINDS)))
    for checks, r in sorted(rows.items()):
        print("%7d | %s" % (checks, " | ".join("%9.1f us %6.1f MiB" % (r[name][0] / checks * 1e6, r[name][1] / 1024.0)
                                                for name, _ in KINDS)))
    failed = False
    print("\nBars:")
    for name, _ in KINDS:
        low = (rows[1000][name][0] - rows[100][name][0]) / 900
        high = (rows[10000][name][0] - rows[1000][name][0]) / 9000
        ok = high <= 1.5 * low
        failed |= not ok
        print("  sheet (%s) marginal cost per check, 1,000 to 10,000 (%.1f us) within 1.5 times 100 to 1,000 "
              "(%.1f us): %.2f  %s" % (name, high * 1e6, low * 1e6, high / low, "ok" if ok else "FAILED"))
    ratio = median_ratio(pairs, "sheet", "ended")
    ok = ratio <= 1.0
    failed |= not ok
    print("  10,000-check sheet with --rows 5 (%.3f s) no longer than the wizard's run on it, input ended "
          "at once (%.3f s; answers piped: %.3f s), median of %d paired rounds: %.2f times  %s"
          % (statistics.median(r[0] for r in pairs["sheet"]), statistics.median(r[0] for r in pairs["ended"]),
             wizard_piped[0], PAIRS, ratio, "ok" if ok else "FAILED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
