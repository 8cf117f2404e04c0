#!/usr/bin/env python3
"""Makes the pictures that the documents show, from the scores they show.

usage: docs/pictures.py [--kwt PROGRAM] [--typeset COMMAND] [--work DIR] [--dpi N]

Every example of docs/notation.md that compiles ("kwt", "kwt-music") is followed by the picture it makes,
a line ![...](pictures/NAME.png); an example score that the README shows as ![...](docs/pictures/NAME.png)
is examples/NAME.kwt. For each, kwt writes the TeX file in a folder of its own under --work, TeX typesets
it, and its pages are drawn, cropped to what is printed and set one under the other, into the PNG file that
the document names. A music fragment of the reference follows the plain header (one treble staff in 4/4),
as in the tests; an example score shows its first page.

Typesetting takes three runs, TeX, musixflx and TeX (etex, dvips and ps2pdf for PostScript slurs), unless
--typeset names a command that typesets the file it is given (FOLDER/JOB.tex) where it lies, into JOB.pdf
(or JOB.dvi, then drawn with dvisvgm and rsvg-convert); it is run from the project's root. The pages are
drawn with pdftoppm. When a tool is missing, it is named and nothing is made; a picture that cannot be made
is named with the output of the step that failed, and the others are made.
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FRAGMENT_HEADER = "1 1 4 4 4 4 0 0 1 1 20 0\n\nt\n./\n"
MARGIN = 6  # white pixels around the music


def examples_of_reference(text):
    """The compiled examples of the reference with the picture each names: (name, score, line)."""
    found = []
    lines = text.split("\n")
    number = 0
    while number < len(lines):
        line = lines[number]
        if line.startswith("```kwt") and line[3:] in ("kwt", "kwt-music"):
            opening = number + 1
            body = []
            number += 1
            while not lines[number].startswith("```"):
                body.append(lines[number])
                number += 1
            after = number + 1
            while after < len(lines) and not lines[after].strip():
                after += 1
            picture = re.match(r"!\[[^]]*\]\(pictures/([\w-]+)\.png\)", lines[after] if after < len(lines) else "")
            if not picture:
                sys.exit(f"docs/notation.md, line {opening}: the example is not followed by its picture")
            score = "\n".join(body) + "\n"
            if line[3:] == "kwt-music":
                score = FRAGMENT_HEADER + score
            found.append((picture.group(1), score, opening))
        number += 1
    return found


def examples_of_readme(text):
    found = []
    for name in re.findall(r"!\[[^]]*\]\(docs/pictures/([\w-]+)\.png\)", text):
        with open(os.path.join(ROOT, "examples", name + ".kwt"), encoding="latin-1") as score:
            found.append((name, score.read(), 0))
    return found


def missing_tools(typeset):
    needs = ["pdftoppm"]
    if typeset is None:
        needs += ["pdfetex", "etex", "musixflx", "dvips", "ps2pdf", "kpsewhich"]
    missing = [tool for tool in needs if shutil.which(tool) is None]
    if typeset is None and "kpsewhich" not in missing:
        if subprocess.run(["kpsewhich", "musixtex.tex"], capture_output=True).returncode != 0:
            missing.append("musixtex.tex")
    return missing


class Failure(Exception):
    """A step that failed for one picture; the others are still made."""


def run(command, folder, what):
    result = subprocess.run(command, cwd=folder, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            errors="replace")
    if result.returncode != 0:
        raise Failure(f"{what} failed in {folder}:\n{result.stdout[-2000:]}{result.stderr[-2000:]}")


def typeset(folder, job, command):
    if command is not None:
        run(command + [os.path.join(folder, job + ".tex")], ROOT, command[0])
    else:
        with open(os.path.join(folder, job + ".tex"), encoding="latin-1") as tex:
            postscript = "musixps" in tex.read()
        engine = "etex" if postscript else "pdfetex"
        for step in ([engine, "-interaction=nonstopmode", job], ["musixflx", job],
                     [engine, "-interaction=nonstopmode", job]):
            run(step, folder, step[0])
        if postscript:
            run(["dvips", "-q", job + ".dvi", "-o", job + ".ps"], folder, "dvips")
            run(["ps2pdf", job + ".ps", job + ".pdf"], folder, "ps2pdf")
    pdf = os.path.join(folder, job + ".pdf")
    if not os.path.exists(pdf) and os.path.exists(os.path.join(folder, job + ".dvi")):
        for tool in ("dvisvgm", "rsvg-convert"):
            if shutil.which(tool) is None:
                raise Failure(f"{job}.dvi needs {tool} to be drawn; not found here")
        run(["dvisvgm", "--no-fonts", "--page=1-", "--output=" + job + "-%p.svg", job + ".dvi"], folder, "dvisvgm")
        pages = sorted(f for f in os.listdir(folder) if re.fullmatch(re.escape(job) + r"-\d+\.svg", f))
        run(["rsvg-convert", "-f", "pdf", "-o", job + ".pdf"] + pages, folder, "rsvg-convert")
    if not os.path.exists(pdf):
        raise Failure(f"typesetting {job}.tex in {folder} left no {job}.pdf")
    return pdf


def read_pgm(path):
    with open(path, "rb") as file:
        data = file.read()
    fields = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(fields.group(1)), int(fields.group(2))
    pixels = data[fields.end():]
    return [pixels[row * width:(row + 1) * width] for row in range(height)]


def cropped(rows):
    """The rows and columns that hold ink, with a margin."""
    inked = [i for i, row in enumerate(rows) if min(row) < 200]
    if not inked:
        return []
    left = min(next(x for x, value in enumerate(rows[i]) if value < 200) for i in inked)
    right = max(len(rows[i]) - next(x for x, value in enumerate(reversed(rows[i])) if value < 200) for i in inked)
    width = right - left + 2 * MARGIN
    blank = b"\xff" * width
    side = b"\xff" * MARGIN
    body = [side + rows[i][left:right] + side for i in range(inked[0], inked[-1] + 1)]
    return [blank] * MARGIN + body + [blank] * MARGIN


def write_png(path, rows):
    width = max(len(row) for row in rows)
    raw = b"".join(b"\0" + row + b"\xff" * (width - len(row)) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as file:
        file.write(b"\x89PNG\r\n\x1a\n")
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 0, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        file.write(chunk(b"IEND", b""))


def picture(pdf, first_page_only, dpi, target):
    folder = os.path.dirname(pdf)
    command = ["pdftoppm", "-gray", "-r", str(dpi)] + (["-f", "1", "-l", "1"] if first_page_only else [])
    run(command + [pdf, "page"], folder, "pdftoppm")
    rows = []
    for page in sorted(f for f in os.listdir(folder) if re.fullmatch(r"page-\d+\.pgm", f)):
        rows += cropped(read_pgm(os.path.join(folder, page)))
    write_png(target, rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kwt", default=os.path.join(ROOT, "build", "kwt"))
    parser.add_argument("--typeset", help="a command that typesets JOB.tex into JOB.pdf or JOB.dvi")
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "pictures"))
    parser.add_argument("--dpi", type=int, default=120)
    options = parser.parse_args()
    command = options.typeset.split() if options.typeset else None

    missing = missing_tools(command)
    if missing:
        sys.exit("the pictures need TeX with MusiXTeX and a PDF renderer; not found here: " + " ".join(missing))
    kwt = os.path.abspath(options.kwt)

    with open(os.path.join(ROOT, "docs", "notation.md"), encoding="utf-8") as document:
        reference = examples_of_reference(document.read())
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as document:
        readme = examples_of_readme(document.read())
    names = [name for name, _, _ in reference + readme]
    twice = sorted({name for name in names if names.count(name) > 1})
    if twice:
        sys.exit("more than one example names the picture " + ", ".join(twice))

    os.makedirs(os.path.join(ROOT, "docs", "pictures"), exist_ok=True)
    failures = 0
    for name, score, line in reference + readme:
        try:
            make_picture(name, score, line, kwt, command, options)
        except Failure as failure:
            print(failure, file=sys.stderr)
            failures += 1
    if failures:
        sys.exit(f"{failures} of {len(names)} pictures could not be made")


def make_picture(name, score, line, kwt, command, options):
    """The picture of one example; an example score (line 0) shows its first page."""
    folder = os.path.join(os.path.abspath(options.work), name)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    with open(os.path.join(folder, name + ".kwt"), "w", encoding="latin-1") as file:
        file.write(score)
    if line == 0:
        for neighbour in os.listdir(os.path.join(ROOT, "examples")):
            if neighbour != name + ".kwt":
                shutil.copy(os.path.join(ROOT, "examples", neighbour), folder)
    run([kwt, name], folder, "kwt")
    shutil.copy(os.path.join(ROOT, "texmf", "kwt.tex"), folder)
    target = os.path.join(ROOT, "docs", "pictures", name + ".png")
    picture(typeset(folder, name, command), line == 0, options.dpi, target)
    print(os.path.relpath(target, ROOT))


if __name__ == "__main__":
    main()
