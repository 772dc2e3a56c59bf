#!/usr/bin/env python3
"""Prints deb822 stanzas of source ("deb-src") entries for the machine's own Debian archives.

Reads the sources apt itself reads (sources.list and sources.list.d/*.list in the one-line format,
sources.list.d/*.sources in deb822) and keeps every binary ("deb") entry of this release (a suite
named after the release's codename, or after it with a "-updates"-like suffix), with its mirror,
suites, components and keys, as the same entry for source packages. So the sources come through the
mirror or proxy the rest of apt uses. Usage: apt-source-lines.py [APT_ETC_DIR] [CODENAME]
"""
import glob
import os
import re
import sys


def codename_of_machine():
    try:
        with open("/etc/os-release", encoding="utf-8") as f:
            for line in f:
                if line.startswith("VERSION_CODENAME="):
                    return line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    return ""


def one_line_entries(path):
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            options = {}
            match = re.match(r"^(deb|deb-src)\s+\[([^\]]*)\]\s+(.*)$", line)
            if match:
                kind, option_text, rest = match.groups()
                for option in option_text.split():
                    if "=" in option:
                        key, value = option.split("=", 1)
                        options[key] = value
            else:
                parts = line.split(None, 1)
                if len(parts) < 2:
                    continue
                kind, rest = parts
            words = rest.split()
            if len(words) < 2:
                continue
            entry = {"Types": kind, "URIs": words[0], "Suites": words[1],
                     "Components": " ".join(words[2:])}
            names = {"signed-by": "Signed-By", "trusted": "Trusted", "arch": "Architectures"}
            for key, value in options.items():
                if key in names:
                    entry[names[key]] = value.replace(",", " ")
            yield entry


def deb822_entries(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for stanza in re.split(r"\n\s*\n", text):
        entry = {}
        last = None
        for raw in stanza.splitlines():
            if raw.lstrip().startswith("#") or not raw.strip():
                continue
            if raw[0] in " \t" and last:  # a continued field (a key block, for one)
                entry[last] += "\n" + raw
                continue
            if ":" in raw:
                key, value = raw.split(":", 1)
                last = key.strip()
                entry[last] = value.strip()
        if entry.get("Types") and entry.get("URIs"):
            yield entry


def main():
    etc = sys.argv[1] if len(sys.argv) > 1 else "/etc/apt"
    codename = sys.argv[2] if len(sys.argv) > 2 else codename_of_machine()
    entries = []
    lists = [os.path.join(etc, "sources.list")] + sorted(glob.glob(os.path.join(etc, "sources.list.d", "*.list")))
    for path in lists:
        if os.path.isfile(path):
            entries.extend(one_line_entries(path))
    for path in sorted(glob.glob(os.path.join(etc, "sources.list.d", "*.sources"))):
        entries.extend(deb822_entries(path))
    seen = set()
    for entry in entries:
        if entry.get("Enabled", "yes").lower() == "no" or "deb" not in entry["Types"].split():
            continue
        suites = [s for s in entry.get("Suites", "").split()
                  if codename and (s == codename or s.startswith(codename + "-"))]
        if not suites:
            continue
        key = (entry["URIs"], " ".join(suites), entry.get("Components", ""))
        if key in seen:
            continue
        seen.add(key)
        print("Types: deb-src")
        print("URIs: " + entry["URIs"])
        print("Suites: " + " ".join(suites))
        if entry.get("Components"):
            print("Components: " + entry["Components"])
        for field in ("Signed-By", "Trusted"):
            if field in entry:
                print(field + ": " + entry[field])
        print()
    if not seen:
        sys.exit("no Debian archive of release '%s' among apt's sources in %s" % (codename, etc))


main()
