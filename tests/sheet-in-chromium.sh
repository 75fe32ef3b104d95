#!/usr/bin/env bash
# One command: renders route sheets and results pages in headless Chromium at A4
# width and checks that nothing overflows the page. Kept out of ./test.sh because
# Chromium is a large install. Screenshots and PDFs are left in
# build/sheet-in-chromium/ and build/results-in-chromium/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
tools/install-deps.sh chromium
cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target rallyplan-sheet rallyplan-results >/dev/null
status=0
python3 tests/sheet_in_chromium.py build/rallyplan-sheet build/sheet-in-chromium || status=1
python3 tests/results_in_chromium.py build/rallyplan-results build/results-in-chromium || status=1
exit $status
