#!/usr/bin/env bash
# Cross-builds build-windows/rallyplan.exe, one static Windows executable that needs
# nothing else installed, with Debian's mingw-w64, and the zip a Windows user
# unpacks, build-windows/rallyplan-<version>-windows-x64.zip. TinyXML and libxml2 for
# Windows are built from Debian's own source packages (the same versions, with
# Debian's patches, as on Linux),
# fetched with apt-get source through a source list kept in the build folder, so the
# machine's own apt setup is left as it was.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
out="${1:-build-windows}"
tools/install-deps.sh windows

apt_dir="$PWD/$out/apt"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
             -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
             -o "Dir::State::Lists=$apt_dir/lists"
             -o "Dir::Cache=$apt_dir/cache")
apt_updated=""

# fetch_source PACKAGE DEV-PACKAGE FOLDER FILE: unpacks the source package of the
# version installed here as DEV-PACKAGE into FOLDER, unless FOLDER/FILE is there.
fetch_source() {
  local package="$1" version source_dir="$3"
  version="$(dpkg-query -W -f='${Version}' "$2")"
  [ -f "$source_dir/$4" ] && return
  if [ -z "$apt_updated" ]; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
    : > "$apt_dir/sources.list"
    # The machine's own package sources, as source lists.
    if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
      for f in /etc/apt/sources.list.d/*.sources; do
        sed 's/^Types:.*/Types: deb-src/' "$f"
        echo
      done > "$apt_dir/sources.list.d/rallyplan-src.sources"
    fi
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt_dir/sources.list"
    fi
    apt-get -qq "${apt_options[@]}" update
    apt_updated=1
  fi
  rm -rf "$out/fetch"
  mkdir -p "$out/fetch"
  (cd "$out/fetch" && apt-get -qq "${apt_options[@]}" source "$package=$version" 2>&1 \
     | grep -v -e "unsandboxed as root" -e "^dpkg-source: info" || true)
  rm -rf "$source_dir"
  mv "$out/fetch/$package"-*/ "$source_dir"
}

# Where the windows preset's build looks for them, in its build folder.
fetch_source tinyxml libtinyxml-dev "$PWD/$out/tinyxml-src" tinyxml.cpp
# libxml2 for the loader's conformance check, the same as the Linux program's.
fetch_source libxml2 libxml2-dev "$PWD/$out/libxml2-src" parser.c

cmake --preset windows -B "$out" "${@:2}" >/dev/null
cmake --build "$out" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
(cd "$out" && cpack -G ZIP >/dev/null)
echo "Built $out/rallyplan.exe and $out/$(cd "$out" && ls -t rallyplan-*-windows-x64.zip | head -n 1)"
