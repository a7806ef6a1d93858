"""check_copyright.py COPYRIGHT SOURCE_DIR: the Debian copyright file reads as machine-readable
(copyright-format 1.0), names MIT for the game, gives the text of every licence it names, and
carries the terms of LICENSE and of the Hershey fonts in NOTICE word for word."""

import sys

from debian import copyright as dep5


def words(text):
    return " ".join(line.strip() for line in text.splitlines() if line.strip() != ".").split()


def main(path, source):
    with open(path) as f:
        parsed = dep5.Copyright(f, strict=True)
    failures = []
    game = parsed.find_files_paragraph("src/main.cpp")
    if game is None or game.license.synopsis != "MIT":
        failures.append("the game's files are not under MIT")
    texts = {p.license.synopsis: p.license.text for p in parsed.all_license_paragraphs()}
    for paragraph in parsed.all_files_paragraphs():
        name = paragraph.license.synopsis
        texts.setdefault(name, paragraph.license.text)
        if not texts.get(name, "").strip():
            failures.append(f"no text for the licence {name}")
    with open(f"{source}/LICENSE") as f:
        mit = f.read().split("Permission is hereby granted", 1)[1]
    if words("Permission is hereby granted" + mit) != words(texts.get("MIT", "")):
        failures.append("the MIT text differs from LICENSE")
    with open(f"{source}/NOTICE") as f:
        hershey = f.read().split("Their licence:", 1)[1]
    if " ".join(words(hershey)) not in " ".join(words(texts.get("Hershey-fonts", ""))):
        failures.append("the Hershey fonts' terms differ from NOTICE")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
