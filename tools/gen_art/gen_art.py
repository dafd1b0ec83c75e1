#!/usr/bin/env python3
"""Generates Tavlo's SVG art under assets/art from the parameters in this folder.

    python3 tools/gen_art/gen_art.py

Rewrites the generated folders (sheets/ and single/) and chara_frame.json and
items.json; the SVG files are committed and are what the build bakes.
"""
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)

import chara  # noqa: E402
import costumes  # noqa: E402
import frame  # noqa: E402
import ui_farm  # noqa: E402
import ui_parts  # noqa: E402
import ui_rewards  # noqa: E402
import ui_scenes  # noqa: E402
import write_items  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ART = os.path.join(ROOT, "assets", "art")

def write_frame():
    data = {
        "width": frame.W, "height": frame.H,
        "originX": frame.ORIGIN[0], "originY": frame.ORIGIN[1],
        "pixelsPerUnit": frame.PPU,
        "note": "Canvas pixels, y down. Pieces pivot on the origin and sit at local (0,0); "
                "HairFront/HairBack pivot on hairRoot and Tail on tailRoot, placed at their local positions.",
        "hairRoot": {"x": frame.HAIR_ROOT[0], "y": frame.HAIR_ROOT[1],
                     "localX": frame.to_units(frame.HAIR_ROOT)[0], "localY": frame.to_units(frame.HAIR_ROOT)[1]},
        "tailRoot": {"x": frame.TAIL_ROOT[0], "y": frame.TAIL_ROOT[1],
                     "localX": frame.to_units(frame.TAIL_ROOT)[0], "localY": frame.to_units(frame.TAIL_ROOT)[1]},
        "drawOrder": frame.DRAW_ORDER,
    }
    with open(os.path.join(ART, "chara_frame.json"), "w") as fh:
        json.dump(data, fh, indent=1)
        fh.write("\n")


def write_addresses(written):
    """Rewrites the address list of assets/art/README.md from what was generated."""
    singles = sorted(os.path.splitext(os.path.basename(r))[0] for r in written if r.startswith("single/"))
    sheets = {}
    for r in written:
        if r.startswith("sheets/"):
            _, sheet, fname = r.split("/")
            sheets.setdefault(sheet, []).append(os.path.splitext(fname)[0])
    lines = ["", "Single pictures (textures):", ""]
    lines += [", ".join(f"`{n}`" for n in singles), "", "Sheets and their sprites:", ""]
    for sheet in sorted(sheets):
        names = sorted(sheets[sheet])
        if sheet.startswith("costume_"):
            lines.append(f"- `{sheet}` ({len(names)} pieces, see items.json) and `thumb_{sheet[8:]}` (one per item)")
        else:
            lines.append(f"- `{sheet}`: " + ", ".join(f"`{n}`" for n in names))
    lines.append("")
    readme = os.path.join(ART, "README.md")
    text = open(readme, encoding="utf-8").read()
    start = text.index("<!-- addresses")
    start = text.index("\n", start) + 1
    end = text.index("<!-- /addresses -->")
    with open(readme, "w", encoding="utf-8") as fh:
        fh.write(text[:start] + "\n".join(lines) + text[end:])


def main():
    for sub in ("sheets", "single"):
        shutil.rmtree(os.path.join(ART, sub), ignore_errors=True)
    written = []

    def write(rel, doc):
        full = os.path.join(ART, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as fh:
            fh.write(doc.text())
        written.append(rel)

    chara.generate(write)
    costumes.generate(write)
    ui_parts.generate(write)
    ui_farm.generate(write)
    ui_rewards.generate(write)
    ui_scenes.generate(write)
    write_frame()
    write_items.main()
    write_addresses(written)
    print(f"wrote {len(written)} SVG files under {os.path.relpath(ART, ROOT)}")


if __name__ == "__main__":
    main()
