#!/usr/bin/env python3
"""Checks that the sources keep the libraries' layering.

The libraries are the folders of src, one each, in the order that
RALLYPLAN_LAYERS in CMakeLists.txt gives from the bottom up; each links the ones
below it. Fails, naming the file and line, on:
  - a folder of src without its library in RALLYPLAN_LAYERS, or a source of a
    folder built into another folder's library;
  - an include that points up the order, into a folder above the file's own;
  - a cycle of includes between the pairs of files (a header and its sources),
    on Linux or on Windows;
  - an #if on the platform (_WIN32, __linux__, ...) outside src/platform and the
    programs' main files;
  - a header outside src/platform's own per-platform headers (NAME-win32.h,
    NAME-posix.h) that includes a system header: only the C++ library and
    TinyXML; and a per-platform header included from another platform's file.

Usage: tools/check_layers.py [ROOT]   (ROOT: the checkout, by default this one)
"""

import os
import re
import sys

PLATFORM_MACROS = re.compile(
    r"\b(_WIN32|_WIN64|WIN32|__linux__|__unix__|__APPLE__|__MACH__|_MSC_VER|__MINGW32__|"
    r"__MINGW64__|__CYGWIN__|__FreeBSD__|__ANDROID__|__GLIBC__|_POSIX_VERSION)\b")
# Headers that a header outside the platform's per-platform ones may include:
# the C++ library's (no extension) and TinyXML, which the document's interface is.
HEADER_ALLOWED_SYSTEM = {"tinyxml.h"}
PLATFORMS = ("posix", "win32")
SOURCE_SUFFIXES = (".cc", ".h")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def cmake_layers(cmake):
    """Returns the layers in order, bottom first, and the sources of each library."""
    found = re.search(r"set\(RALLYPLAN_LAYERS\s+([^)]*)\)", cmake)
    if not found:
        return None, {}
    layers = found.group(1).split()
    sources = {}
    for call in re.finditer(r"\b(add_library|target_sources)\(\s*rallyplan_(\w+)\s+([^)]*)\)", cmake):
        for word in call.group(3).split():
            if word.startswith("src/"):
                sources.setdefault(word, set()).add(call.group(2))
    return layers, sources


def cmake_mains(cmake):
    """Returns the sources of src that programs are built from, beside a library."""
    mains = set()
    for call in re.finditer(r"\badd_executable\(\s*[\w-]+\s+([^)]*)\)", cmake):
        mains.update(w for w in call.group(1).split() if w.startswith("src/"))
    return mains


def platform_of(path):
    """Returns "posix" or "win32" for a file of one platform, otherwise None."""
    stem = os.path.splitext(os.path.basename(path))[0]
    for platform in PLATFORMS:
        if stem.endswith("-" + platform):
            return platform
    return None


def module_of(path):
    """The pair a file belongs to: its path without extension or platform."""
    stem, _ = os.path.splitext(path)
    platform = platform_of(path)
    return stem[: -len(platform) - 1] if platform else stem


def includes(text):
    """Yields (line number, quoted or angled, name, platforms) of each #include;
    platforms is the set of platforms it is compiled on, as far as #if on
    _WIN32 alone decides."""
    stack = []  # for each open #if: the platforms of its branch, or None
    for number, line in enumerate(text.splitlines(), 1):
        directive = re.match(r"\s*#\s*(\w+)\s*(.*)", line)
        if not directive:
            continue
        word, rest = directive.groups()
        rest = rest.split("//")[0].strip()
        if word in ("if", "ifdef", "ifndef"):
            if word == "ifdef" and rest == "_WIN32" or rest in ("defined(_WIN32)", "defined _WIN32"):
                stack.append({"win32"})
            elif word == "ifndef" and rest == "_WIN32" or rest in ("!defined(_WIN32)", "!defined _WIN32"):
                stack.append({"posix"})
            else:
                stack.append(None)
        elif word in ("else", "elif") and stack:
            branch = stack[-1]
            stack[-1] = set(PLATFORMS) - branch if branch and word == "else" else None
        elif word == "endif" and stack:
            stack.pop()
        elif word == "include":
            name = re.match(r'(["<])([^">]+)[">]', rest)
            if not name:
                continue
            platforms = set(PLATFORMS)
            for branch in stack:
                if branch:
                    platforms &= branch
            yield number, name.group(1) == '"', name.group(2), platforms


def cycles(edges):
    """Returns the strongly connected groups of more than one module."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        # Iterative Tarjan: the include graph may be deep.
        work = [(node, iter(sorted(edges.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[current] = min(low[current], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[current])
            if low[current] == index[current]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == current:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def check(root):
    """Returns the faults found in the checkout at `root`, one line each."""
    faults = []
    cmake = read(os.path.join(root, "CMakeLists.txt"))
    layers, built = cmake_layers(cmake)
    if layers is None:
        return ["CMakeLists.txt: no set(RALLYPLAN_LAYERS ...): the order of the libraries"]
    mains = cmake_mains(cmake)
    src = os.path.join(root, "src")
    files = []
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    files.sort()
    folders = sorted({f.split("/")[1] for f in files if f.count("/") >= 2})
    for folder in folders:
        if folder not in layers:
            faults.append("src/%s: a folder without its library in RALLYPLAN_LAYERS" % folder)
    for layer in layers:
        if layer not in folders:
            faults.append("RALLYPLAN_LAYERS: %s names no folder of src" % layer)
    for source, libraries in sorted(built.items()):
        parts = source.split("/")
        if len(parts) >= 3 and libraries != {parts[1]}:
            faults.append("%s: built into rallyplan_%s, not rallyplan_%s" %
                          (source, ", rallyplan_".join(sorted(libraries)), parts[1]))
    for f in files:
        if f.endswith(".cc") and f not in built and f not in mains:
            faults.append("%s: in no library of CMakeLists.txt" % f)

    headers = set(f for f in files if f.endswith(".h"))
    edges = {platform: {} for platform in PLATFORMS}
    for f in files:
        text = read(os.path.join(root, f))
        folder = f.split("/")[1] if f.count("/") >= 2 else None
        own_platform = platform_of(f)
        is_main = f in mains
        for number, quoted, name, platforms in includes(text):
            where = "%s:%d" % (f, number)
            if not quoted:
                if (f.endswith(".h") and not own_platform and "." in name and
                        name not in HEADER_ALLOWED_SYSTEM):
                    faults.append("%s: the header includes the system's <%s>; keep it behind "
                                  "src/platform" % (where, name))
                continue
            target = "src/" + name
            if target not in headers:
                continue  # generated: version.h, sheet_css.h
            target_folder = name.split("/")[0]
            target_platform = platform_of(target)
            if target_platform and own_platform != target_platform and not is_main:
                faults.append("%s: %s is of %s only" % (where, name, target_platform))
            if folder and not is_main and target_folder in layers and folder in layers and (
                    layers.index(target_folder) > layers.index(folder)):
                faults.append("%s: %s points up, from %s to %s (RALLYPLAN_LAYERS)" %
                              (where, name, folder, target_folder))
            for platform in platforms:
                if own_platform and own_platform != platform:
                    continue
                if target_platform and target_platform != platform:
                    continue
                source, goal = module_of(f), module_of(target)
                if source != goal:
                    edges[platform].setdefault(source, set()).add(goal)
        if not f.startswith("src/platform/") and not is_main:
            for number, line in enumerate(text.splitlines(), 1):
                if re.match(r"\s*#\s*(if|ifdef|ifndef|elif)\b", line) and PLATFORM_MACROS.search(line):
                    faults.append("%s:%d: an #if on the platform; put the difference behind "
                                  "a header of src/platform" % (f, number))
    for platform in PLATFORMS:
        for group in cycles(edges[platform]):
            faults.append("include cycle on %s: %s" % (platform, " <-> ".join(group)))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
