"""Times rallyplan on events of 10 to 10,000 checks and checks that its cost grows in
proportion: whole-process runs (input ended at once, every answer piped), in-process
figures from Google Benchmark, and two references on the same files: TinyXML's own
load and print of the document (the floor) and xmllint --format. The run at 10,000
checks is set against both in paired runs, and the first question of a 50-check event
is timed from start-up to its prompt on a pipe.

A run as the organiser makes it ends by writing the route sheet beside the document. The
bars of the document's own work (the walk, the load and the save, against TinyXML and
xmllint) are taken on runs with --no-view, which end with the save as every run did before
the sheet; the sheet at the end of a run has bars of its own, against rallyplan-sheet
making the same sheet from the file."""
import filecmp
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MAKE_EVENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_event.py")

SIZES = [10, 100, 1000, 10000]
REPETITIONS = 5
# Runs of each program in the paired comparison at the largest size.
PAIRS = 31
# Start-ups timed to the first question.
FIRST_QUESTION_RUNS = 21
FIRST_QUESTION_CHECKS = 50

# The bars.
FLOOR_TIME_BAR = 1.2
XMLLINT_TIME_BAR = 2.0
FLOOR_MEMORY_BAR = 1.15
FIRST_QUESTION_BAR = 0.020  # seconds
# A piped run answers every question: reading and writing its lines, never the
# console's calls for each one, is all it may add to the run with input ended.
PIPED_TIME_BAR = 2.0
# A run begun at the last check walks every check before it quietly, from the one
# load made before the lock: it may add a second read of the file's bytes and
# nothing that grows faster than the event.
REPLANNED_TIME_BAR = 1.2
# The route sheet written at the end of a run may cost no more time than
# rallyplan-sheet takes to make it from the file, and the run no more memory than that.
END_SHEET_MEMORY_BAR = 1.15
# Figures of the same 10,000-check run before the wizard was made leaner, in ms.
EARLIER = {"rallyplan": 349, "floor": 241, "xmllint": 178}


def write_event(checks, document_path, answers_path):
    """Writes the event and its answers from a process of their own: the memory that
    making the largest takes would stay with this one, and every run started from it
    would count it in its peak."""
    subprocess.run([sys.executable, MAKE_EVENT, str(checks), document_path, answers_path], check=True)


def quiet_environment(work):
    """Returns the environment for runs in `work`: UTC, and a viewer that does
    nothing, so that no browser opens after every run."""
    os.mkdir(os.path.join(work, "bin"))
    viewer = os.path.join(work, "bin", "xdg-open")
    with open(viewer, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(viewer, 0o755)
    return dict(os.environ, PATH=os.path.join(work, "bin") + os.pathsep + os.environ["PATH"], TZ="UTC")


def run_once(argv, stdin_path, cwd, env):
    """Returns (seconds, peak resident kilobytes) of one run of argv."""
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as null:
        start = time.perf_counter()
        process = subprocess.Popen(argv, stdin=stdin, stdout=null, stderr=subprocess.PIPE, cwd=cwd, env=env)
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - start
    error = process.stderr.read().decode()
    process.stderr.close()
    if status != 0:
        sys.exit("%s failed: %s" % (" ".join(argv), error))
    return seconds, usage.ru_maxrss


def paired(runs, rounds, cwd, env):
    """Runs each (name, argv, before) of `runs` once a round, in an order that turns
    round by round, so that a passing load on the machine falls on all of them alike.
    Returns {name: [(seconds, peak kilobytes) for each round]}."""
    results = {name: [] for name, _, _ in runs}
    for i in range(rounds):
        for name, argv, before in runs[i % len(runs):] + runs[:i % len(runs)]:
            if before:
                before()
            results[name].append(run_once(argv, os.devnull, cwd, env))
    return results


def median_ratio(results, a, b):
    """The median over rounds of a's time over b's in the same round."""
    return statistics.median(x[0] / y[0] for x, y in zip(results[a], results[b]))


def first_question_seconds(argv, cwd, env, before):
    """Returns the seconds from just before the start of argv to the first prompt on
    its standard output, a pipe; its standard input is a pipe that stays open until
    then, and is closed after it so that the run ends."""
    before()
    start = time.perf_counter()
    process = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, cwd=cwd, env=env)
    shown = b""
    while b":> " not in shown:
        chunk = os.read(process.stdout.fileno(), 65536)
        if not chunk:
            sys.exit("%s ended before its first question" % " ".join(argv))
        shown += chunk
    seconds = time.perf_counter() - start
    process.stdin.close()
    process.stdout.read()
    process.stdout.close()
    if process.wait() != 0:
        sys.exit("%s failed after its first question" % " ".join(argv))
    return seconds


def main():
    binary, bench_binary = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    floor_binary, sheet_binary = os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4])
    work = tempfile.mkdtemp(prefix="rallyplan-bench-")
    env = quiet_environment(work)
    try:
        rows = {}
        target = os.path.join(work, "run.xml")
        runs = []  # (checks, kind, argv, stdin, before, the file whose bytes the run must leave)
        for checks in SIZES:
            original = os.path.join(work, "event-%d.xml" % checks)
            answers_path = os.path.join(work, "answers-%d.txt" % checks)
            write_event(checks, original, answers_path)
            rows[checks] = {"size": os.path.getsize(original)}

            def fresh_copy(original=original):
                shutil.copyfile(original, target)

            def fresh_start():
                if os.path.exists(target):
                    os.unlink(target)

            runs += [(checks, "ended", [binary, "--no-view", target], os.devnull, fresh_copy, original),
                     (checks, "piped", [binary, "--no-view", target], answers_path, fresh_start, original),
                     (checks, "replanned", [binary, "--no-view", "--check", str(checks), target],
                      os.devnull, fresh_copy, original),
                     (checks, "xmllint", ["xmllint", "--format", original], os.devnull, None, None),
                     (checks, "floor", [floor_binary, original, os.path.join(work, "floor.xml")],
                      os.devnull, None, None)]
        # Every size in each round, so that a passing load on the machine falls on all
        # of them alike instead of on one size's runs.
        results = {}
        for _ in range(REPETITIONS):
            for checks, kind, argv, stdin_path, before, expected in runs:
                if before:
                    before()
                results.setdefault((checks, kind), []).append(run_once(argv, stdin_path, work, env))
                if expected:
                    # Compared a block at a time, for the same reason as write_event.
                    assert filecmp.cmp(target, expected, shallow=False), (
                        "the %s run of %d checks changed the file" % (kind, checks))
        for (checks, kind), measured in results.items():
            rows[checks][kind] = (statistics.median(r[0] for r in measured), max(r[1] for r in measured))

        largest = os.path.join(work, "event-%d.xml" % SIZES[-1])
        target = os.path.join(work, "run.xml")
        copy_largest = lambda: shutil.copyfile(largest, target)
        pairs = paired([("rallyplan", [binary, "--no-view", target], copy_largest),
                        ("with sheet", [binary, target], copy_largest),
                        ("sheet", [sheet_binary, largest, os.path.join(work, "sheet.html")], None),
                        ("floor", [floor_binary, largest, os.path.join(work, "floor.xml")], None),
                        ("xmllint", ["xmllint", "--format", largest], None)], PAIRS, work, env)

        small = os.path.join(work, "event-%d.xml" % FIRST_QUESTION_CHECKS)
        write_event(FIRST_QUESTION_CHECKS, small, os.path.join(work, "answers-small.txt"))
        first = statistics.median(
            first_question_seconds([binary, target], work, env, lambda: shutil.copyfile(small, target))
            for _ in range(FIRST_QUESTION_RUNS))

        out = os.path.join(work, "bench.json")
        subprocess.run([bench_binary, "--documents=" + work, "--benchmark_out=" + out,
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env)
        # In process, the fastest repetition: the one least disturbed by whatever
        # else the machine was doing, which a median does not keep out of the
        # differences between sizes that the flatness bars look at.
        with open(out) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("run_type") == "iteration":
                    name, checks = b["run_name"].split("/")[:2]
                    seconds = b["real_time"] / 1000.0  # milliseconds to seconds
                    row = rows[int(checks)]
                    row[name] = min(row.get(name, seconds), seconds)
        report(rows)
        report_load(rows)
        report_references(pairs, first)
        failed = check_bars(rows)
        return check_reference_bars(pairs, first) or failed
    finally:
        shutil.rmtree(work, ignore_errors=True)


def per_check_us(seconds, checks):
    return seconds / checks * 1e6


def report(rows):
    print("Median of %d runs (in process: the fastest of 9); time per check in microseconds, peak\n"
          "memory in MiB (for small runs it is bounded below by what the launching process held\n"
          "when it started them).\n" % REPETITIONS)
    print("%7s %9s | %-19s | %-19s | %-19s | %-19s | %12s %14s" % (
        "checks", "file KiB", "run, input ended", "run, answers piped", "TinyXML floor",
        "xmllint --format", "load+save", "wizard in-proc"))
    for checks, r in sorted(rows.items()):
        cells = ["%8.1f us %5.1f MiB" % (per_check_us(r[k][0], checks), r[k][1] / 1024.0)
                 for k in ("ended", "piped", "floor", "xmllint")]
        print("%7d %9.0f | %s | %s | %s | %s | %9.1f us %11.1f us" % (
            checks, r["size"] / 1024.0, cells[0], cells[1], cells[2], cells[3],
            per_check_us(r["BM_LoadAndSave"], checks), per_check_us(r["BM_WizardInputEnded"], checks)))
    small, large = rows[SIZES[0]], rows[SIZES[-1]]
    print("\nTime per check, %d checks against %d:" % (SIZES[-1], SIZES[0]))
    for key, label in (("ended", "run, input ended"), ("piped", "run, answers piped"),
                       ("floor", "TinyXML floor"), ("xmllint", "xmllint --format")):
        ratio = (large[key][0] / SIZES[-1]) / (small[key][0] / SIZES[0])
        print("  %-20s %6.3f" % (label, ratio))
    for key, label in (("BM_LoadAndSave", "load+save"), ("BM_WizardInputEnded", "wizard in-process")):
        ratio = (large[key] / SIZES[-1]) / (small[key] / SIZES[0])
        print("  %-20s %6.3f" % (label, ratio))


def report_load(rows):
    large = rows[SIZES[-1]]
    print("\nIn-process load of the %d-check event: %.1f ms, of which the conformance check "
          "with libxml2 %.1f ms (%.0f %%); load and save %.1f ms, the whole wizard %.1f ms"
          % (SIZES[-1], large["BM_Load"] * 1e3, large["BM_ConformanceCheck"] * 1e3,
             100.0 * large["BM_ConformanceCheck"] / large["BM_Load"], large["BM_LoadAndSave"] * 1e3,
             large["BM_WizardInputEnded"] * 1e3))


def report_references(pairs, first):
    print("\nThe %d-check run with input ended against the references, %d rounds of each in turn:"
          % (SIZES[-1], PAIRS))
    print("  %-28s %9s %9s %11s" % ("", "median", "earlier", "peak"))
    for name, label in (("rallyplan", "rallyplan --no-view"), ("with sheet", "rallyplan, sheet at the end"),
                        ("sheet", "rallyplan-sheet"), ("floor", "TinyXML floor"),
                        ("xmllint", "xmllint --format")):
        seconds = statistics.median(r[0] for r in pairs[name])
        peak = max(r[1] for r in pairs[name])
        earlier = "%6d ms" % EARLIER[name] if name in EARLIER else "%9s" % ""
        print("  %-28s %6.0f ms %s %7.1f MiB" % (label, seconds * 1e3, earlier, peak / 1024.0))
    print("  earlier: the figures of the same run before the wizard was made leaner")
    print("\nFirst question of a %d-check event on screen, median of %d start-ups: %.1f ms"
          % (FIRST_QUESTION_CHECKS, FIRST_QUESTION_RUNS, first * 1e3))


def check_reference_bars(pairs, first):
    failed = False
    for name, label, bar in (("floor", "TinyXML floor", FLOOR_TIME_BAR),
                             ("xmllint", "xmllint --format", XMLLINT_TIME_BAR)):
        ratio = median_ratio(pairs, "rallyplan", name)
        ok = ratio <= bar
        failed |= not ok
        print("  10,000-check run with input ended at most %.1f times %s, median of paired runs: "
              "%.2f  %s" % (bar, label, ratio, "ok" if ok else "FAILED"))
    peak = max(r[1] for r in pairs["rallyplan"]) / max(r[1] for r in pairs["floor"])
    ok = peak <= FLOOR_MEMORY_BAR
    failed |= not ok
    print("  peak memory of that run at most %.2f times the TinyXML floor's: %.2f  %s"
          % (FLOOR_MEMORY_BAR, peak, "ok" if ok else "FAILED"))
    # What the sheet at the end adds to a run, round by round, against making it apart.
    added = statistics.median(w[0] - r[0] for w, r in zip(pairs["with sheet"], pairs["rallyplan"]))
    apart = statistics.median(r[0] for r in pairs["sheet"])
    ok = added <= apart
    failed |= not ok
    print("  the sheet at the end of that run adds at most what rallyplan-sheet takes to make it: "
          "%.0f ms of %.0f ms  %s" % (added * 1e3, apart * 1e3, "ok" if ok else "FAILED"))
    peak = max(r[1] for r in pairs["with sheet"]) / max(r[1] for r in pairs["sheet"])
    ok = peak <= END_SHEET_MEMORY_BAR
    failed |= not ok
    print("  peak memory of the run with its sheet at most %.2f times rallyplan-sheet's: %.2f  %s"
          % (END_SHEET_MEMORY_BAR, peak, "ok" if ok else "FAILED"))
    ok = first <= FIRST_QUESTION_BAR
    failed |= not ok
    print("  first question of a %d-check event within %.0f ms of start-up: %.1f ms  %s"
          % (FIRST_QUESTION_CHECKS, FIRST_QUESTION_BAR * 1e3, first * 1e3, "ok" if ok else "FAILED"))
    return 1 if failed else 0


def marginal(rows, key, a, b):
    value = lambda r: r[key][0] if isinstance(r[key], tuple) else r[key]
    return (value(rows[b]) - value(rows[a])) / (b - a)


def check_bars(rows):
    failed = False
    print("\nBars:")
    for key, label in (("ended", "run, input ended"), ("piped", "run, answers piped"),
                       ("replanned", "run from the last check"),
                       ("BM_LoadAndSave", "load+save"), ("BM_WizardInputEnded", "wizard in-process")):
        low, high = marginal(rows, key, 100, 1000), marginal(rows, key, 1000, 10000)
        ok = high <= 1.5 * low
        failed |= not ok
        print("  %s marginal cost per check, 1,000 to 10,000 (%.1f us) within 1.5 times 100 to 1,000 "
              "(%.1f us): %.2f  %s" % (label, high * 1e6, low * 1e6, high / low, "ok" if ok else "FAILED"))
    large = rows[10000]
    ratio = large["piped"][0] / large["ended"][0]
    ok = ratio <= PIPED_TIME_BAR
    failed |= not ok
    print("  run of 10,000 checks with every answer piped at most %.1f times the run with input "
          "ended: %.2f  %s" % (PIPED_TIME_BAR, ratio, "ok" if ok else "FAILED"))
    ratio = large["replanned"][0] / large["ended"][0]
    ok = ratio <= REPLANNED_TIME_BAR
    failed |= not ok
    print("  run of 10,000 checks begun at the last one (--check 10000) at most %.1f times the "
          "run with input ended: %.2f  %s" % (REPLANNED_TIME_BAR, ratio, "ok" if ok else "FAILED"))
    for key, label in (("ended", "input ended"), ("piped", "answers piped")):
        ratio = large[key][1] * 1024.0 / large["size"]
        ok = ratio < 25
        failed |= not ok
        print("  peak memory at 10,000 checks (%s) under 25 times the file's size: %.1f  %s"
              % (label, ratio, "ok" if ok else "FAILED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
