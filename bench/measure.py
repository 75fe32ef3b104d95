"""Times rallyplan on events of 10 to 10,000 checks and checks that its cost grows in
proportion: whole-process runs (input ended at once, every answer piped), in-process
figures from Google Benchmark, and xmllint --format on the same files as the reference."""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from make_event import make_event

SIZES = [10, 100, 1000, 10000]
REPETITIONS = 5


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


def measure(argv, stdin_path, cwd, env, before=None):
    """Returns (median seconds, largest peak kilobytes) over the repetitions."""
    times, peaks = [], []
    for _ in range(REPETITIONS):
        if before:
            before()
        seconds, peak = run_once(argv, stdin_path, cwd, env)
        times.append(seconds)
        peaks.append(peak)
    return statistics.median(times), max(peaks)


def main():
    binary, bench_binary = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="rallyplan-bench-")
    # A viewer that does nothing, so that no browser opens after every run.
    os.mkdir(os.path.join(work, "bin"))
    viewer = os.path.join(work, "bin", "xdg-open")
    with open(viewer, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(viewer, 0o755)
    env = dict(os.environ, PATH=os.path.join(work, "bin") + os.pathsep + os.environ["PATH"], TZ="UTC")
    try:
        rows = {}
        for checks in SIZES:
            document, answers = make_event(checks)
            original = os.path.join(work, "event-%d.xml" % checks)
            answers_path = os.path.join(work, "answers-%d.txt" % checks)
            with open(original, "wb") as f:
                f.write(document)
            with open(answers_path, "wb") as f:
                f.write(answers)
            target = os.path.join(work, "run.xml")

            def fresh_copy():
                shutil.copyfile(original, target)

            def fresh_start():
                if os.path.exists(target):
                    os.unlink(target)

            ended = measure([binary, target], os.devnull, work, env, fresh_copy)
            with open(target, "rb") as f:
                assert f.read() == document, "a run with input ended changed the file"
            piped = measure([binary, target], answers_path, work, env, fresh_start)
            with open(target, "rb") as f:
                assert f.read() == document, "the piped answers did not give the same file"
            xmllint = measure(["xmllint", "--format", original], os.devnull, work, env)
            rows[checks] = {"size": len(document), "ended": ended, "piped": piped, "xmllint": xmllint}

        out = os.path.join(work, "bench.json")
        subprocess.run([bench_binary, "--documents=" + work, "--benchmark_out=" + out,
                        "--benchmark_out_format=json"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, env=env)
        with open(out) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("aggregate_name") == "median":
                    name, checks = b["run_name"].split("/")[:2]
                    rows[int(checks)][name] = b["real_time"] / 1000.0  # milliseconds to seconds
        report(rows)
        return check_bars(rows)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def per_check_us(seconds, checks):
    return seconds / checks * 1e6


def report(rows):
    print("Median of %d runs; time per check in microseconds, peak memory in MiB (for small runs\n"
          "it is bounded below by what the launching process held when it started them).\n" % REPETITIONS)
    print("%7s %9s | %-19s | %-19s | %-19s | %12s %14s" % (
        "checks", "file KiB", "run, input ended", "run, answers piped", "xmllint --format",
        "load+save", "wizard in-proc"))
    for checks, r in sorted(rows.items()):
        cells = ["%8.1f us %5.1f MiB" % (per_check_us(r[k][0], checks), r[k][1] / 1024.0)
                 for k in ("ended", "piped", "xmllint")]
        print("%7d %9.0f | %s | %s | %s | %9.1f us %11.1f us" % (
            checks, r["size"] / 1024.0, cells[0], cells[1], cells[2],
            per_check_us(r["BM_LoadAndSave"], checks), per_check_us(r["BM_WizardInputEnded"], checks)))
    small, large = rows[SIZES[0]], rows[SIZES[-1]]
    print("\nTime per check, %d checks against %d:" % (SIZES[-1], SIZES[0]))
    for key, label in (("ended", "run, input ended"), ("piped", "run, answers piped"),
                       ("xmllint", "xmllint --format")):
        ratio = (large[key][0] / SIZES[-1]) / (small[key][0] / SIZES[0])
        print("  %-20s %6.3f" % (label, ratio))
    for key, label in (("BM_LoadAndSave", "load+save"), ("BM_WizardInputEnded", "wizard in-process")):
        ratio = (large[key] / SIZES[-1]) / (small[key] / SIZES[0])
        print("  %-20s %6.3f" % (label, ratio))


def marginal(rows, key, a, b):
    value = lambda r: r[key][0] if isinstance(r[key], tuple) else r[key]
    return (value(rows[b]) - value(rows[a])) / (b - a)


def check_bars(rows):
    failed = False
    print("\nBars:")
    for key, label in (("ended", "run, input ended"), ("piped", "run, answers piped"),
                       ("BM_LoadAndSave", "load+save"), ("BM_WizardInputEnded", "wizard in-process")):
        low, high = marginal(rows, key, 100, 1000), marginal(rows, key, 1000, 10000)
        ok = high <= 1.5 * low
        failed |= not ok
        print("  %s marginal cost per check, 1,000 to 10,000 (%.1f us) within 1.5 times 100 to 1,000 "
              "(%.1f us): %.2f  %s" % (label, high * 1e6, low * 1e6, high / low, "ok" if ok else "FAILED"))
    large = rows[10000]
    ratio = large["ended"][0] / large["xmllint"][0]
    ok = ratio <= 3
    failed |= not ok
    print("  10,000-check run with input ended at most 3 times xmllint --format (%.3f s against %.3f s): "
          "%.2f  %s" % (large["ended"][0], large["xmllint"][0], ratio, "ok" if ok else "FAILED"))
    for key, label in (("ended", "input ended"), ("piped", "answers piped")):
        ratio = large[key][1] * 1024.0 / large["size"]
        ok = ratio < 25
        failed |= not ok
        print("  peak memory at 10,000 checks (%s) under 25 times the file's size: %.1f  %s"
              % (label, ratio, "ok" if ok else "FAILED"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
