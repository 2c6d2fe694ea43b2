#!/usr/bin/env python3
"""Checks content sets (the base sets under data/vanilla, or any folder of sets)
for the mistakes that make the game skip or reject their definitions:

  info      a set folder without info.txt, or an info.txt without ID or NAME, or
            whose ID is not the folder's name;
  line0     a definition file whose first line is not the file's own name (the
            game never reads line 0 as tags, so a tag there is lost);
  object    a definition file whose [OBJECT:...] is missing or is not the kind its
            file-name prefix announces (the game ignores such a file), or whose
            name begins with no kind prefix at all;
  duplicate one identifier defined twice in one kind, in one set or across sets
            (world creation stops on it);
  required  an identifier the program looks up by name that no set defines;
  reference a definition naming another that no set defines: a civilisation's
            creatures, tongue, reactions and buildings, a creature's
            interactions, the words of a symbol or a translation (the game
            drops such a name with an error line).

Usage:
  tools/check_data.py [--required FILE] [SETS_FOLDER]
  tools/check_data.py --fixture FOLDER

SETS_FOLDER defaults to data/vanilla; FILE to tools/required_identifiers.txt,
whose lines name "kind identifier" (kinds as the duplicate report names them,
plus content_set for a set's ID). Exit status 0 when nothing is wrong.

A fixture folder holds content sets beside two files: required.txt (its required
identifiers) and expected_rules.txt (the rules it breaks, one per line). The
fixture passes when exactly those rules fail; tests/data/data_check uses it.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

RESERVED = set('"*/:<>?\\|')

# File-name prefix -> object kind of its [OBJECT:...] tag.
PREFIXES = {
    "language_": "LANGUAGE", "text_": "TEXT_SET", "music_": "MUSIC", "sound_": "SOUND",
    "descriptor_shape_": "DESCRIPTOR_SHAPE", "descriptor_color_": "DESCRIPTOR_COLOR",
    "descriptor_pattern_": "DESCRIPTOR_PATTERN", "material_template_": "MATERIAL_TEMPLATE",
    "inorganic_": "INORGANIC", "plant_": "PLANT", "tissue_template_": "TISSUE_TEMPLATE",
    "item_": "ITEM", "building_": "BUILDING", "b_detail_plan_": "BODY_DETAIL_PLAN",
    "body_": "BODY", "c_variation_": "CREATURE_VARIATION", "creature_": "CREATURE",
    "entity_": "ENTITY", "reaction_": "REACTION", "interaction_": "INTERACTION",
}

ITEM_HEADERS = ["ITEM_WEAPON", "ITEM_TOY", "ITEM_TOOL", "ITEM_INSTRUMENT", "ITEM_TRAPCOMP",
                "ITEM_ARMOR", "ITEM_AMMO", "ITEM_SIEGEAMMO", "ITEM_GLOVES", "ITEM_SHOES",
                "ITEM_SHIELD", "ITEM_HELM", "ITEM_PANTS", "ITEM_FOOD"]
DESCRIPTOR_HEADERS = {"COLOR": ("color", "color_pattern"), "SHAPE": ("shape",),
                      "COLOR_PATTERN": ("color_pattern",)}

# Object kind -> {header token: identifier kinds it defines}. A colour is also a
# one-colour pattern of the same identifier, so it defines both.
HEADERS = {
    "LANGUAGE": {"WORD": ("word",), "SYMBOL": ("symbol",), "TRANSLATION": ("translation",)},
    "TEXT_SET": {"TEXT_SET": ("text_set",)},
    "MUSIC": {"MUSIC": ("music",)},
    "SOUND": {"SOUND": ("sound",)},
    "DESCRIPTOR_SHAPE": DESCRIPTOR_HEADERS,
    "DESCRIPTOR_COLOR": DESCRIPTOR_HEADERS,
    "DESCRIPTOR_PATTERN": DESCRIPTOR_HEADERS,
    "MATERIAL_TEMPLATE": {"MATERIAL_TEMPLATE": ("material_template",)},
    "INORGANIC": {"INORGANIC": ("inorganic",)},
    "PLANT": {"PLANT": ("plant",)},
    "TISSUE_TEMPLATE": {"TISSUE_TEMPLATE": ("tissue_template",)},
    "ITEM": {h: ("item",) for h in ITEM_HEADERS},
    "BUILDING": {"BUILDING_WORKSHOP": ("building",), "BUILDING_FURNACE": ("building",)},
    "BODY_DETAIL_PLAN": {"BODY_DETAIL_PLAN": ("body_detail_plan",)},
    "BODY": {"BODY": ("creaturebody",), "BODYGLOSS": ("creaturebodygloss",)},
    "CREATURE_VARIATION": {"CREATURE_VARIATION": ("creature_variation",)},
    "CREATURE": {"CREATURE": ("creature",)},
    "ENTITY": {"ENTITY": ("entity",)},
    "REACTION": {"REACTION": ("reaction",)},
    "INTERACTION": {"INTERACTION": ("interaction",)},
}

# (object kind, tag) -> the identifier kind its first argument names.
REFERENCES = {
    ("ENTITY", "CREATURE"): "creature", ("ENTITY", "TRANSLATION"): "translation",
    ("ENTITY", "PERMITTED_REACTION"): "reaction", ("ENTITY", "PERMITTED_BUILDING"): "building",
    ("CREATURE", "CAN_DO_INTERACTION"): "interaction",
    ("LANGUAGE", "S_WORD"): "word", ("LANGUAGE", "T_WORD"): "word",
}

# Cut directives of the two-pass kinds: they remove an earlier definition, so a
# definition that follows one is not a duplicate.
CUTS = {"CUT_INORGANIC": "inorganic", "CUT_PLANT": "plant", "CUT_CREATURE": "creature",
        "CUT_ENTITY": "entity", "CUT_REACTION": "reaction", "CUT_INTERACTION": "interaction",
        "CUT_ITEM": "item", "CUT_WORD": "word", "CUT_SYMBOL": "symbol",
        "CUT_TRANSLATION": "translation", "CUT_MUSIC": "music", "CUT_SOUND": "sound"}


def read_lines(path):
    """The lines the game reads: trailing white space removed, empty lines dropped."""
    with open(path, "rb") as f:
        text = f.read().decode("cp437")
    out = []
    for line in text.split("\n"):
        line = line.rstrip()
        if line:
            out.append(line)
    return out


def tags(line):
    """Every tag of a line as its list of fields; a field ends at ':' or ']'.
    The scan goes on after the last field read, as the readers do."""
    out = []
    i = 0
    n = len(line)
    while True:
        i = line.find("[", i)
        if i < 0:
            return out
        fields = []
        j = i + 1
        while True:
            k = j
            while k < n and line[k] not in ":]":
                k += 1
            fields.append(line[j:k])
            if k >= n or line[k] == "]":
                break
            j = k + 1
        out.append(fields)
        i = k


class Report:
    def __init__(self):
        self.problems = []

    def add(self, rule, where, text):
        self.problems.append((rule, f"{where}: {text}"))


def check_info(set_dir, report):
    folder = os.path.basename(os.path.normpath(set_dir))
    path = os.path.join(set_dir, "info.txt")
    if not os.path.isfile(path):
        report.add("info", set_dir, "no info.txt")
        return None
    values = {}
    for line in read_lines(path):
        for fields in tags(line):
            key = fields[0]
            if key in ("ID", "NAME") and len(fields) > 1 and fields[1]:
                values[key] = fields[1]
    ident = "".join(c for c in values.get("ID", "") if c not in RESERVED)
    if not ident:
        report.add("info", path, "no ID")
    elif ident != folder:
        report.add("info", path, f"ID {ident} is not the folder's name {folder}")
    if not values.get("NAME"):
        report.add("info", path, "no NAME")
    return ident or None


def kind_of(file_name):
    """The object kinds whose file searches find this file name."""
    return {kind for prefix, kind in PREFIXES.items() if file_name.startswith(prefix)}


def check_object_file(path, set_id, sources, report, references):
    name = os.path.basename(path)
    kinds = kind_of(name)
    if not kinds:
        report.add("object", path, "the name begins with no definition kind prefix, so the game never reads it")
        return
    lines = read_lines(path)
    stem = name[:-len(".txt")]
    if not lines:
        report.add("line0", path, "empty file: line 0, the file's name, is missing")
        return
    if lines[0] != stem:
        if "[" in lines[0]:
            report.add("line0", path, f"line 0 holds tags; it must be the file's name {stem}")
        else:
            report.add("line0", path, f"line 0 is '{lines[0]}', not the file's name {stem}")
    declared = None
    for line in lines[1:]:
        for fields in tags(line):
            if fields[0] == "OBJECT":
                declared = fields[1] if len(fields) > 1 else ""
                break
        if declared is not None:
            break
    if declared is None:
        report.add("object", path, f"no [OBJECT:{'/'.join(sorted(kinds))}] tag")
        return
    if declared not in kinds:
        report.add("object", path, f"[OBJECT:{declared}] does not match the file-name prefix "
                                   f"({'/'.join(sorted(kinds))})")
        return
    headers = HEADERS[declared]
    for number, line in enumerate(lines[1:], start=1):
        for fields in tags(line):
            token = fields[0]
            ident = fields[1] if len(fields) > 1 else ""
            if not ident:
                continue
            if (declared, token) in REFERENCES:
                references.append((REFERENCES[(declared, token)], ident, f"{path}:{number}"))
            if token in CUTS and CUTS[token] in {k for ks in headers.values() for k in ks}:
                sources.pop((CUTS[token], ident), None)
                continue
            if token not in headers:
                continue
            # A body gloss without all its five fields defines nothing.
            if token == "BODYGLOSS" and (len(fields) < 6 or not all(fields[1:6])):
                continue
            for kind in headers[token]:
                sources.setdefault((kind, ident), []).append((set_id, f"{path}:{number}"))


def load_required(path):
    required = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                kind, ident = line.split()
                required.append((kind, ident))
    return required


def check(sets_folder, required_path, report):
    sources = {}
    references = []
    set_ids = set()
    for entry in sorted(os.listdir(sets_folder)):
        set_dir = os.path.join(sets_folder, entry)
        if not os.path.isdir(set_dir):
            continue
        set_id = check_info(set_dir, report) or entry
        set_ids.add(set_id)
        objects = os.path.join(set_dir, "objects")
        for folder, dirs, files in os.walk(objects):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(".txt"):
                    check_object_file(os.path.join(folder, name), set_id, sources, report, references)
    for (kind, ident), where in sorted(sources.items()):
        if len(where) > 1:
            places = ", ".join(w for _, w in where)
            report.add("duplicate", f"{kind} {ident}", f"defined {len(where)} times: {places}")
    for kind, ident, where in references:
        if (kind, ident) not in sources:
            report.add("reference", where, f"names the {kind} {ident}, which no set defines")
    for kind, ident in load_required(required_path):
        present = ident in set_ids if kind == "content_set" else (kind, ident) in sources
        if not present:
            report.add("required", required_path, f"no set defines the {kind} {ident}")


RULES = ("info", "line0", "object", "duplicate", "required", "reference")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("sets_folder", nargs="?", default=os.path.join(ROOT, "data", "vanilla"))
    parser.add_argument("--required", default=os.path.join(HERE, "required_identifiers.txt"))
    parser.add_argument("--fixture", help="a broken fixture folder: pass when exactly its rules fail")
    args = parser.parse_args(argv)

    report = Report()
    if args.fixture:
        check(args.fixture, os.path.join(args.fixture, "required.txt"), report)
        with open(os.path.join(args.fixture, "expected_rules.txt"), encoding="utf-8") as f:
            expected = {line.strip() for line in f if line.strip()}
        unknown = expected - set(RULES)
        if unknown:
            print(f"unknown rules in expected_rules.txt: {sorted(unknown)}")
            return 2
    else:
        check(args.sets_folder, args.required, report)
    for rule, text in report.problems:
        print(f"[{rule}] {text}")
    fired = {rule for rule, _ in report.problems}
    if args.fixture:
        if fired == expected and expected:
            print(f"ok: the fixture breaks exactly {sorted(expected)}")
            return 0
        print(f"expected failures of {sorted(expected)}, got {sorted(fired) or 'none'}")
        return 1
    if report.problems:
        print(f"{len(report.problems)} problem(s) in {args.sets_folder}")
        return 1
    print(f"ok: {args.sets_folder}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
