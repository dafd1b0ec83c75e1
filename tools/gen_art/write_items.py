#!/usr/bin/env python3
"""Writes assets/art/items.json from the catalogue in items.py."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from items import ITEMS, COSTUME_TYPE  # noqa: E402


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    rows = []
    for it in ITEMS:
        rows.append({
            "list": it["list"],
            "uuid": it["uuid"],
            "rare": it["rare"],
            "costumeType": COSTUME_TYPE[it["list"]],
            "parts": it["parts"],
            "sheet": "costume_" + it["list"],
            "sprites": [it["uuid"] + "_" + p for p in it["parts"]],
            "thumbSheet": "thumb_" + it["list"],
            "thumb": it["uuid"],
            "name_ja": it["name_ja"],
            "name_en": it["name_en"],
        })
    out = os.path.join(root, "assets", "art", "items.json")
    with open(out, "w", encoding="utf-8") as f:
        f.write("[\n")
        f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows))
        f.write("\n]\n")


if __name__ == "__main__":
    main()
