#!/usr/bin/env python3
"""Chooses a small kept corpus from a libFuzzer merge control file.

A merge (-merge=1 -merge_control_file=FILE) records the features each input reaches. This
keeps the inputs already in the kept corpus and adds, greedily, the input that reaches the
most features not yet reached, until none adds any or CAP inputs were added. It prints the
share of all features the kept corpus reaches and copies the chosen inputs into it.

    fuzz_corpus_select.py CONTROL_FILE KEPT_DIR CAP
"""
import hashlib
import os
import shutil
import sys


def read_control(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as control:
        lines = control.read().splitlines()
    count = int(lines[0])
    files = lines[2 : 2 + count]
    features = {}
    for line in lines[2 + count :]:
        if line.startswith("FT "):
            fields = line.split()
            features[int(fields[1])] = set(map(int, fields[2:]))
    return files, features


def main():
    control, kept, cap = sys.argv[1], os.path.abspath(sys.argv[2]), int(sys.argv[3])
    files, features = read_control(control)
    everything = set().union(*features.values()) if features else set()
    reached = set()
    candidates = []
    for index, path in enumerate(files):
        found = features.get(index, set())
        if os.path.dirname(os.path.abspath(path)) == kept:
            reached |= found
        else:
            candidates.append((index, path))
    before = len(reached)
    added = []
    while len(added) < cap and candidates:
        best = max(candidates, key=lambda c: (len(features.get(c[0], set()) - reached),
                                              -os.path.getsize(c[1])))
        gain = features.get(best[0], set()) - reached
        if not gain:
            break
        reached |= gain
        added.append(best[1])
        candidates.remove(best)
    for path in added:
        with open(path, "rb") as data:
            name = hashlib.sha1(data.read()).hexdigest()
        shutil.copyfile(path, os.path.join(kept, name))
    total = len(everything) or 1
    print(f"features {before} -> {len(reached)} of {len(everything)} "
          f"({100.0 * len(reached) / total:.1f}%), {len(added)} inputs added")


if __name__ == "__main__":
    main()
