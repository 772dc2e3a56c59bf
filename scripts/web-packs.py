#!/usr/bin/env python3
"""Splits the browser build's assets into what the first screens need and packs fetched later.

  web-packs.py ASSETS PACKS

ASSETS is the folder of shrunk assets; it keeps the first screens' files (the title and the loading
screen, every scene file, the sounds of the sound manager, and any file no scene names) and gains
later-packs.json, the list of the other packs. Each later pack, written into PACKS as
fingerpaint-<name>.data, is the files its scenes name that no earlier pack has: home's, then the
painting screen's and the rest. The page fetches them after the first frame (web/index.html), and
the game holds a scene back until its pack is in (engine/assets/later_packs.hpp).
"""
import json
import os
import sys

FIRST_SCENES = ["Intro", "Splash"]
LATER = [("home", ["HomeScene"]), ("painting", None)]  # None: every other scene


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings(item)
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)


def main():
    assets, packs_folder = sys.argv[1], sys.argv[2]
    files = set()
    for folder, _, names in os.walk(assets):
        for name in names:
            files.add(os.path.relpath(os.path.join(folder, name), assets))
    scene_of = lambda name: f"scenes/{name}.json"
    scenes = sorted(f[len("scenes/"):-len(".json")] for f in files
                    if f.startswith("scenes/") and f.endswith(".json"))

    def named(scene):
        """The files a scene names, and the files they name in turn (animations)."""
        seen, todo = set(), [scene_of(scene)]
        while todo:
            file = todo.pop()
            if file in seen or file not in files:
                continue
            seen.add(file)
            if file.endswith(".json"):
                with open(os.path.join(assets, file), encoding="utf-8") as f:
                    for text in strings(json.load(f)):
                        todo += [text, scene_of(text)]
            todo.append(file + ".sprites.json")
        return seen

    taken = set().union(*(named(s) for s in FIRST_SCENES))
    # Every scene file is read and checked when it is asked for, held or not.
    taken |= {f for f in files if f.startswith("scenes/")}
    listed = []
    os.makedirs(packs_folder, exist_ok=True)
    rest = [s for s in scenes if s not in FIRST_SCENES and
            not any(s in (group or []) for _, group in LATER)]
    chosen = []
    for name, group in LATER:
        group = group if group is not None else rest
        mine = sorted(set().union(*(named(s) for s in group)) - taken) if group else []
        taken |= set(mine)
        chosen.append((name, group, mine))
    for name, group, mine in chosen:
        data_name = f"fingerpaint-{name}.data"
        entries, at = [], 0
        with open(os.path.join(packs_folder, data_name), "wb") as out:
            for file in mine:
                path = os.path.join(assets, file)
                with open(path, "rb") as f:
                    body = f.read()
                out.write(body)
                entries.append([f"/assets/{file}", at, len(body)])
                at += len(body)
                os.remove(path)
        listed.append({"data": data_name, "scenes": group, "files": entries})
    with open(os.path.join(assets, "later-packs.json"), "w", encoding="utf-8") as f:
        json.dump(listed, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
