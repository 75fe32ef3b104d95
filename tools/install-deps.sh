#!/usr/bin/env bash
# Installs the Debian packages that are missing for `run` (build and use), `test`
# (everything the tests need as well) or `windows` (the cross-build and Wine).
# Nothing is installed when all are there.
set -euo pipefail

packages=(g++ make cmake pkg-config libtinyxml-dev libreadline-dev libxslt1-dev xdg-utils)
case "${1:-run}" in
  test) packages+=(googletest libgtest-dev python3 tzdata locales libxml2-utils clang libclang-rt-14-dev) ;;
  windows) packages+=(dpkg-dev g++-mingw-w64-x86-64 googletest python3 wine64) ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
