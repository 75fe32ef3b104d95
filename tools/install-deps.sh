#!/usr/bin/env bash
# Installs the Debian packages that are missing for one or more sets:
#   run       build and use (the default)
#   test      everything ./test.sh needs on Linux as well (Chromium too, for the sheets
#             as a browser prints them)
#   windows   the cross-build and Wine
#   package   making and checking the Debian package and the man pages
#   bench     bench/run: Google Benchmark and xmllint
#   chromium  tests/sheet-in-chromium.sh: headless Chromium
# Nothing is installed when all are there. apt's own output is shown only when it fails.
set -euo pipefail

packages=(g++ make cmake pkg-config libtinyxml-dev libreadline-dev libxml2-dev libmimalloc-dev libacl1-dev xdg-utils)
for set in "${@:-run}"; do
  case "$set" in
    run) ;;
    test) packages+=(googletest libgtest-dev python3 tzdata locales libxml2-utils clang libclang-rt-14-dev faketime acl attr xsltproc clang-format
                chromium poppler-utils) ;;
    windows) packages+=(dpkg-dev g++-mingw-w64-x86-64 googletest python3 wine) ;;
    package) packages+=(dpkg-dev man-db lintian python3) ;;
    bench) packages+=(libbenchmark-dev libxml2-utils python3) ;;
    chromium) packages+=(chromium poppler-utils python3) ;;
    *) echo "install-deps.sh: unknown set '$set' (run, test, windows, package, bench, chromium)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! { $sudo apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps.sh: could not install ${missing[*]}" >&2
  exit 1
fi
