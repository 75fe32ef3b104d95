#!/usr/bin/env bash
# Sets up what is missing, checks the formatting of the C++ sources, builds
# rallyplan and runs every test: the unit and end-to-end tests with the Debian
# package, the same again built by clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, a minute of fuzzing the whole wizard, the sheet
# against the wizard's stored times and the results over their records files, and
# the Windows build's tests under Wine with its zip.
#
# Each build stage builds one preset of CMakePresets.json, with warnings as errors. One
# line per stage; each stage's output goes to a log in its build folder and is shown
# only when the stage fails. CMAKE_BUILD_PARALLEL_LEVEL sets how many jobs run at
# once (all cores when unset).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
tools/install-deps.sh test windows package
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
started=$SECONDS
stage_started=$SECONDS

# Prints the stage's name; its result follows on the same line.
begin() {
  stage_started=$SECONDS
  printf '%-58s ' "$1"
}

end() {
  echo "ok ($*$((SECONDS - stage_started)) s)"
}

# Runs a command with its output appended to a log; on failure shows the log and stops.
quietly() {
  local log="$1"
  shift
  if ! "$@" >>"$log" 2>&1; then
    echo "FAILED"
    cat "$log"
    echo "(log: $log)"
    exit 1
  fi
}

# build PRESET FOLDER: configures and builds the preset into its folder, logging to
# FOLDER/build.log.
build() {
  local preset="$1" dir="$2"
  mkdir -p "$dir"
  : > "$dir/build.log"
  quietly "$dir/build.log" cmake --preset "$preset"
  # A folder configured before with another compiler has its cache emptied, and
  # with it the preset's other settings: set them again.
  if grep -q "require your cache to be deleted" "$dir/build.log"; then
    quietly "$dir/build.log" cmake --preset "$preset"
  fi
  quietly "$dir/build.log" cmake --build --preset "$preset" -j "$jobs"
}

# run_tests PRESET FOLDER: runs the preset's tests; on failure shows every failed
# test's output in full.
run_tests() {
  local preset="$1" log="$2/ctest.log"
  if ! ctest --preset "$preset" -j "$jobs" >"$log" 2>&1; then
    echo "FAILED"
    grep -Ev '^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$' "$log"
    echo "(log: $log)"
    exit 1
  fi
  end "$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | grep -Eo '[0-9]+$') tests, "
}

begin "the formatting of the C++ sources (.clang-format)"
mkdir -p build
: > build/format.log
mapfile -t sources < <(find src tests bench \( -name '*.cc' -o -name '*.h' \) | sort)
quietly build/format.log clang-format --dry-run -Werror "${sources[@]}"
end "${#sources[@]} files, "

begin "unit and end-to-end tests, Debian package"
build default build
run_tests default build

begin "the same built by clang, under ASan and UBSan"
build sanitize build-sanitize
run_tests sanitize build-sanitize

fuzz_seconds="${FUZZ_SECONDS:-60}"
begin "fuzzing the wizard, the sheet and the results for $fuzz_seconds s"
build fuzz build-fuzz
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
# fuzz NAME SECONDS SEEDS...: runs a fuzzer, its count of runs left in $runs. New
# inputs go to a scratch folder; the seeds in the repository stay as they are.
fuzz() {
  local name="$1" seconds="$2"
  shift 2
  local log="build-fuzz/$name.log"
  mkdir -p "$corpus/$name"
  if ! "build-fuzz/$name" -max_total_time="$seconds" -timeout=10 -artifact_prefix="build-fuzz/$name-" \
      -print_final_stats=1 "$corpus/$name" "$@" >"$log" 2>&1; then
    echo "FAILED"
    tail -n 60 "$log"
    echo "(log: $log; the input that failed is in build-fuzz/)"
    exit 1
  fi
  # A fuzzer run in processes of its own reports its count in its last status line.
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  [ -n "$runs" ] || runs="$(sed -n 's/^#\([0-9]*\): .*/\1/p' "$log" | tail -n 1)"
}
# The time split in three, the sheet's taking what the thirds leave; the stored
# plans seed the sheet's as raw documents. (0 seconds would be no limit at all.)
third=$((fuzz_seconds / 3 > 0 ? fuzz_seconds / 3 : 1))
fuzz wizard_fuzzer "$third" tests/fuzz/seeds
wizard_runs="$runs"
fuzz results_fuzzer "$third" tests/fuzz/results-seeds
results_runs="$runs"
# The sheet's is slow, the wizard running on every input after the sheet, so it
# runs on every core.
fuzz sheet_fuzzer $((fuzz_seconds - 2 * third > 0 ? fuzz_seconds - 2 * third : 1)) -fork="$jobs" \
  tests/fuzz/sheet-seeds tests/plans
end "$wizard_runs, $runs and $results_runs runs, "

begin "the Windows build under Wine, its zip"
mkdir -p build-windows
: > build-windows/build.log
quietly build-windows/build.log tools/build-windows.sh build-windows
# The prefix and quiet of the windows test preset.
export WINEPREFIX="$here/build-windows/wineprefix" WINEDEBUG=-all
# Wine as the tests run it, its processes' addresses not randomised
# (tools/wine-fixed-layout.sh says why).
wine=tools/wine-fixed-layout.sh
setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null ||
  echo "(this system refuses an unrandomised address layout: Wine may now and then fail to start)" >&2
rm -rf "$WINEPREFIX"
# Make the prefix once, before the tests start Wine side by side, and let the
# processes that set it up end first. Then one server for the whole run, rather
# than one that quits whenever no test happens to be running and starts again,
# and its background processes started here, where their output goes to the log:
# started by a test, they would hold its output open after it ended.
quietly build-windows/build.log "$wine" build-windows/rallyplan_test.exe --gtest_list_tests
quietly build-windows/build.log timeout 120 wineserver -w
trap 'rm -rf "$corpus"; wineserver -k 2>/dev/null || true' EXIT
wineserver -p
# The desktop too, for the run: Wine starts it for the first program that needs
# it, handing it that program's error output, and a test's output held open by the
# desktop kept ctest waiting on the test long after it ended. A desktop no program
# uses soon ends, so a command prompt waits on this script's end meanwhile.
coproc desktop_user { "$wine" cmd.exe /q /k >>build-windows/build.log 2>&1; }
"$wine" explorer.exe /desktop >>build-windows/build.log 2>&1 &
quietly build-windows/build.log "$wine" build-windows/rallyplan_test.exe --gtest_list_tests
run_tests windows build-windows

echo "All tests passed in $((SECONDS - started)) s."
