#!/usr/bin/env bash
# Cross-builds build-windows/rallyplan.exe, one static Windows executable that needs
# nothing else installed, with Debian's mingw-w64, and the zip a Windows user
# unpacks, build-windows/rallyplan-<version>-windows-x64.zip. TinyXML for Windows is built from
# Debian's own source package (the same version, with Debian's patches, as on Linux),
# fetched with apt-get source through a source list kept in the build folder, so the
# machine's own apt setup is left as it was.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
out="${1:-build-windows}"
tools/install-deps.sh windows

apt_dir="$PWD/$out/apt"
tinyxml_version="$(dpkg-query -W -f='${Version}' libtinyxml-dev)"
source_dir="$PWD/$out/tinyxml-src"
if [ ! -f "$source_dir/tinyxml.cpp" ]; then
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d" "$out/fetch"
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
  apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
               -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
               -o "Dir::State::Lists=$apt_dir/lists"
               -o "Dir::Cache=$apt_dir/cache")
  apt-get -qq "${apt_options[@]}" update
  (cd "$out/fetch" && apt-get -qq "${apt_options[@]}" source "tinyxml=$tinyxml_version" 2>&1 \
     | grep -v "unsandboxed as root" || true)
  rm -rf "$source_dir"
  mv "$out"/fetch/tinyxml-*/ "$source_dir"
fi

cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DTINYXML_SOURCE_DIR="$source_dir" "${@:2}" >/dev/null
cmake --build "$out" -j "$(nproc)"
(cd "$out" && cpack -G ZIP >/dev/null)
echo "Built $out/rallyplan.exe and $out/$(cd "$out" && ls -t rallyplan-*-windows-x64.zip | head -n 1)"
