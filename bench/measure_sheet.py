"""Times rallyplan-sheet on events of 10 to 10,000 checks, without and with --rows 5 and as
CSV, against the wizard's own run on the same 10,000-check document (input ended at once,
and answers piped). Checks that the sheet's cost grows in proportion to the checks and that
the 10,000-check sheet with --rows 5 takes no longer than the wizard's run with input ended."""
import os
import shutil
import statistics
import sys
import tempfile

from measure import quiet_environment, run_once, write_event

SIZES = [10, 100, 1000, 10000]
REPETITIONS = 3
KINDS = [("plain", []), ("rows 5", ["--rows", "5"]), ("csv", ["--csv"])]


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
        target = os.path.join(work, "run.xml")
        largest = os.path.join(work, "event-%d.xml" % SIZES[-1])

        def fresh_copy():
            shutil.copyfile(largest, target)

        def fresh_start():
            if os.path.exists(target):
                os.unlink(target)

        wizard_piped = timed([wizard, target], work, env, answers_path, fresh_start)
        wizard_ended = timed([wizard, target], work, env, os.devnull, fresh_copy)
        return report(rows, wizard_piped, wizard_ended)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def report(rows, wizard_piped, wizard_ended):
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
    sheet_seconds = rows[10000]["rows 5"][0]
    ok = sheet_seconds <= wizard_ended[0]
    failed |= not ok
    print("  10,000-check sheet with --rows 5 (%.3f s) no longer than the wizard's run on it, input ended "
          "at once (%.3f s; answers piped: %.3f s): %.2f times  %s"
          % (sheet_seconds, wizard_ended[0], wizard_piped[0], sheet_seconds / wizard_ended[0],
             "ok" if ok else "FAILED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
