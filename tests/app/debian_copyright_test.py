#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The PALIX developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""debian/copyright agrees with the source's REUSE data.

For every file of the source, the licences that `reuse spdx` gives (the
file's own SPDX lines, or .reuse/dep5) are those of the last paragraph of
debian/copyright whose Files patterns match it, as DEP-5 reads them. The
GPL and LGPL paragraphs point at /usr/share/common-licenses/, and the
CC-BY-SA-3.0 and CC0-1.0 ones quote LICENSES/ word for word.

    debian_copyright_test.py SOURCE_DIR
"""
import fnmatch
import re
import subprocess
import sys
from pathlib import Path

# DEP-5's short names of the SPDX identifiers the source uses.
SHORT_NAMES = {
    "GPL-3.0-or-later": "GPL-3+",
    "LGPL-3.0-only": "LGPL-3",
    "CC-BY-SA-3.0": "CC-BY-SA-3.0",
    "CC0-1.0": "CC0-1.0",
}
COMMON_LICENSES = {"GPL-3+": "/usr/share/common-licenses/GPL-3", "LGPL-3": "/usr/share/common-licenses/LGPL-3"}
QUOTED = {"CC-BY-SA-3.0": "LICENSES/CC-BY-SA-3.0.txt", "CC0-1.0": "LICENSES/CC0-1.0.txt"}


def paragraphs(text):
    """The paragraphs of a control file, each a dict of field to value
    (continuation lines joined with newlines, without their first blank)."""
    result = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and name:
                fields[name] += "\n" + line[1:]
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        result.append(fields)
    return result


def licence_names(expression):
    return set(re.findall(r"[A-Za-z0-9.+-]+", expression)) - {"or", "and"}


def reuse_licences(source):
    """File path -> set of DEP-5 short names, from reuse's SPDX report."""
    report = subprocess.run(["reuse", "--root", str(source), "spdx"], capture_output=True, text=True, check=True).stdout
    files, current = {}, None
    for line in report.splitlines():
        if line.startswith("FileName: "):
            current = line[len("FileName: "):].removeprefix("./")
            files[current] = set()
        elif line.startswith("LicenseInfoInFile: ") and current is not None:
            spdx = line[len("LicenseInfoInFile: "):].strip()
            files[current].add(SHORT_NAMES.get(spdx, "unknown:" + spdx))
    return files


def main():
    source = Path(sys.argv[1])
    found = paragraphs((source / "debian/copyright").read_text(encoding="utf-8"))
    header, rest = found[0], found[1:]
    problems = []
    if not header.get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"):
        problems.append("debian/copyright is not in the machine-readable format")
    files_paragraphs = [p for p in rest if "Files" in p]
    standalone = {p["License"].split("\n")[0].strip(): p["License"] for p in rest if "Files" not in p}

    for path, licences in sorted(reuse_licences(source).items()):
        matching = [p for p in files_paragraphs if any(fnmatch.fnmatchcase(path, g) for g in p["Files"].split())]
        if not matching:
            problems.append(f"{path}: no paragraph of debian/copyright matches it")
            continue
        stated = licence_names(matching[-1]["License"].split("\n")[0])
        if stated != licences:
            problems.append(f"{path}: debian/copyright says {sorted(stated)}, REUSE {sorted(licences)}")

    used = set().union(*(licence_names(p["License"].split("\n")[0]) for p in files_paragraphs))
    for name in sorted(used):
        if name not in standalone:
            problems.append(f"no License paragraph for {name}")
    for name, path in COMMON_LICENSES.items():
        if name in standalone and path not in standalone[name]:
            problems.append(f"the {name} paragraph does not point at {path}")
    for name, path in QUOTED.items():
        if name not in standalone:
            continue
        quoted = "\n".join("" if line == "." else line for line in standalone[name].split("\n")[1:])
        original = "\n".join(line.rstrip() for line in (source / path).read_text(encoding="utf-8").strip("\n").split("\n"))
        if quoted != original:
            problems.append(f"the {name} paragraph does not quote {path} as it stands")

    for problem in problems:
        print("FAIL:", problem, file=sys.stderr)
    if problems:
        return 1
    print(f"debian/copyright agrees with REUSE for {len(reuse_licences(source))} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
