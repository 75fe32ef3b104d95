#!/usr/bin/env bash
# Sets up what is missing, builds rallyplan, and runs it in the current folder on
# the document named (rallyplan.xml when none is).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh" run
cmake -S "$here" -B "$here/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target rallyplan >/dev/null
exec "$here/build/rallyplan" "$@"
