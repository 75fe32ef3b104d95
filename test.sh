#!/usr/bin/env bash
# Sets up what is missing, builds rallyplan and runs every test: the unit and
# end-to-end tests, the same again under AddressSanitizer and
# UndefinedBehaviorSanitizer, a minute of fuzzing the whole wizard, and the
# Windows build's tests under Wine.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here"
tools/install-deps.sh test
jobs="$(nproc)"

echo "== tests"
cmake -S . -B build -DBUILD_TESTING=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DBUILD_TESTING=ON -DRALLYPLAN_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== fuzzing the wizard for ${FUZZ_SECONDS:-60} seconds"
CXX=clang++ cmake -S . -B build-fuzz -DBUILD_TESTING=OFF -DRALLYPLAN_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$jobs" --target wizard_fuzzer
corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
# New inputs go to the scratch folder; the seeds in the repository stay as they are.
build-fuzz/wizard_fuzzer -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 \
  -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus" tests/fuzz/seeds

echo "== the Windows build, under Wine"
tools/build-windows.sh build-windows
export WINEPREFIX="$here/build-windows/wineprefix" WINEDEBUG=-all
rm -rf "$WINEPREFIX"
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
# Make the prefix once, before the tests start Wine side by side.
"$wine" build-windows/rallyplan_test.exe --gtest_list_tests >/dev/null
ctest --test-dir build-windows --output-on-failure -j "$jobs"
"$(command -v wineserver || echo /usr/lib/wine/wineserver64)" -k || true
