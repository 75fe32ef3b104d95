#!/usr/bin/env bash
# Sets up what is missing, builds rallyplan, rallyplan-sheet and rallyplan-results
# (the default preset, without the tests), and runs rallyplan in the current folder
# on the document named (rallyplan.xml when none is).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/install-deps.sh" run
(
  cd "$here"
  cmake --preset default -DBUILD_TESTING=OFF >/dev/null
  cmake --build --preset default -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    --target rallyplan rallyplan-sheet rallyplan-results >/dev/null
)
exec "$here/build/rallyplan" "$@"
