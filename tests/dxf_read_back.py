"""The export tool's DXF files read by ezdxf, a reader independent of the library that writes them.

Each drawing is read here from its own lines and its macros from the library's, and every entity
of the file is compared with the figure it stands for: its kind, in file order, and its points
with y pointing up; one block per macro placed, one insert per placement followed by the texts
of its macro, and each insert, as ezdxf expands it, lands its block's points where the
placement's rules put the macro's body. Every text stands upright where the trace's TextOut
writes it and reads as the trace's text. The file passes ezdxf's audit untouched, everything is
in colour 7 at the default line weight, and the header holds the unit and the extents. Each
drawing is checked in drawing units and again in millimetres at 2 units to the millimetre.
Usage: dxf_read_back.py TOOL LIBRARY DRAWING...
"""
import os
import re
import subprocess
import sys
import tempfile

import ezdxf
from ezdxf import bbox
from ezdxf.tools.text import caret_decode

KINDS = {
    "LI": ["LWPOLYLINE"], "RV": ["LWPOLYLINE"], "RP": ["LWPOLYLINE", "HATCH"],
    "EV": ["ELLIPSE"], "EP": ["ELLIPSE", "HATCH"], "BE": ["SPLINE"],
    "PV": ["LWPOLYLINE"], "PP": ["LWPOLYLINE", "HATCH"], "SA": ["ELLIPSE", "HATCH"],
    "TE": ["TEXT"], "TY": ["TEXT"],
}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def figure(line):
    """(command, numbers, text) of a figure line; None for any other line."""
    code = line[:2]
    if code not in KINDS:
        return None
    fields = line[2:].split()
    count = 2 if code in ("TE", "TY") else (2 if code == "SA" else 8)
    numbers = [int(f) for f in fields[:count]]
    numbers += [0] * (8 - len(numbers))
    # TY skips six words between its point and its text.
    words = 2 if code == "TE" else 8
    text = line[2:].split(None, words)[words] if code in ("TE", "TY") and len(fields) > words else ""
    return code, numbers, text


def flat(code, n):
    """An ellipse flatter than a DXF ellipse may be, written as a polyline round it."""
    wide, high = abs(n[2] - n[0]), abs(n[3] - n[1])
    return code in ("EV", "EP") and wide and high and min(wide, high) / max(wide, high) < 1e-6


def kinds_of(code, numbers, text):
    if code in ("TE", "TY") and not text:
        return []
    if code in ("EV", "EP") and (numbers[0] == numbers[2] or numbers[1] == numbers[3]):
        return ["LWPOLYLINE"]  # an ellipse without width or height is its line
    if flat(code, numbers):
        return ["LWPOLYLINE"] + (["HATCH"] if code == "EP" else [])
    return KINDS[code]


def read_library(path):
    """The body of the first block of each number."""
    bodies, number = {}, None
    with open(path, encoding="latin-1") as library:
        for raw in library:
            line = raw.strip()
            if line.startswith("{"):
                fields = line[1:].split()
                number = int(fields[0]) if fields and fields[0].lstrip("-").isdigit() else None
                if number in bodies:
                    number = None
                elif number is not None:
                    bodies[number] = []
            elif number is not None and not line.startswith("["):
                parsed = figure(line)
                if parsed:
                    bodies[number].append(parsed)
    return bodies


def place(x, y, call):
    """Where a body point lands: quarter turns about the library origin, then the mirror."""
    at_x, at_y, orientation, mirror = call
    u, v = x - 100, y - 100
    turned = {0: (at_x + u, at_y + v), 1: (at_x - v, at_y + u),
              2: (at_x - u, at_y - v), 3: (at_x + v, at_y - u)}
    nx, ny = turned.get(orientation, (x, y))
    if mirror == 1:
        nx = 2 * at_x - nx
    elif mirror == 2:
        ny = 2 * at_y - ny
    return nx, ny


def close(a, b, tolerance=1e-6):
    return abs(a[0] - b[0]) < tolerance and abs(a[1] - b[1]) < tolerance


def trace_texts(tool, library, drawing):
    """(x, y, bytes) of each TextOut of the screen at one device pixel a unit, in order."""
    run = subprocess.run([tool, drawing, "--library", library, "--trace", "--scale", "1"],
                         capture_output=True, check=False)
    texts = []
    for line in run.stdout.decode("latin-1").splitlines():
        found = re.fullmatch(r'screen TextOut (-?\d+) (-?\d+) "(.*)"', line)
        if found:
            quoted = found.group(3)
            text = re.sub(r'\\x([0-9a-f]{2})|\\(.)',
                          lambda m: chr(int(m.group(1), 16)) if m.group(1) else m.group(2),
                          quoted)
            if text:
                texts.append((int(found.group(1)), int(found.group(2)), text))
    return texts


def shown_text(text):
    """A DXF text as CAD programs show it: carets and \\U+XXXX decoded."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)),
                  caret_decode(text))


def check_texts(name, texts, traced, scale):
    """Each text upright at its TextOut's point, its cell's top-left corner, reading as drawn."""
    if len(texts) != len(traced):
        fail(f"{name}: {len(texts)} texts for {len(traced)} TextOut calls")
        return
    for text, (x, y, shown) in zip(texts, traced):
        at = tuple(text.dxf.insert)[:2]
        want = (x * scale, (-y - 4) * scale)
        if not close(at, want):
            fail(f"{name}: text {shown!r} at {at}, the screen's TextOut at {want}")
        upright = (text.dxf.rotation == 0 and text.dxf.text_generation_flag == 0 and
                   tuple(text.dxf.extrusion) == (0, 0, 1) and text.dxf.oblique == 0)
        if not upright:
            fail(f"{name}: text {shown!r} turned or mirrored")
        if shown.isascii() and shown_text(text.dxf.text) != shown:
            fail(f"{name}: text {text.dxf.text!r} reads as {shown_text(text.dxf.text)!r}, "
                 f"not {shown!r}")


def check_file(name, doc, scale):
    """Audit, colours and line weights, the unit and the extents."""
    auditor = doc.audit()
    if auditor.has_errors or auditor.has_fixes:
        fail(f"{name}: ezdxf's audit: " +
             "; ".join(e.message for e in auditor.errors + auditor.fixes))
    layer = doc.layers.get("0")
    if layer.dxf.color != 7 or layer.dxf.lineweight != -3:
        fail(f"{name}: layer 0 has colour {layer.dxf.color}, weight {layer.dxf.lineweight}")
    for block in doc.blocks:
        for entity in block:
            if (entity.dxf.layer, entity.dxf.color, entity.dxf.lineweight) != ("0", 256, -1):
                fail(f"{name}: {entity.dxftype()} in {block.name} is not of layer 0's colour "
                     "and weight")
    units = doc.header.get("$INSUNITS")
    if units != (0 if scale == 1 else 4):
        fail(f"{name}: $INSUNITS {units}")
    shapes = [e for e in doc.modelspace() if e.dxftype() != "TEXT"]
    box = bbox.extents(shapes)
    # A text reaches from its cell's top down its cell, a capital's height a letter across.
    for text in doc.modelspace().query("TEXT"):
        x, y = tuple(text.dxf.insert)[:2]
        box.extend([(x, y + 4 * scale), (x + len(shown_text(text.dxf.text)) * text.dxf.height,
                                         y - 1 * scale)])
    low, high = doc.header.get("$EXTMIN"), doc.header.get("$EXTMAX")
    if not box.has_data:
        if low[0] < high[0]:
            fail(f"{name}: extents {low} {high} of nothing")
    elif not (close(low, box.extmin, 0.02) and close(high, box.extmax, 0.02)):
        fail(f"{name}: extents {low} {high}, the entities reach {box.extmin} {box.extmax}")


def first_point(entity):
    """In world coordinates: a mirrored polyline or text keeps its points in its own plane's."""
    kind = entity.dxftype()
    if kind == "LWPOLYLINE":
        return tuple(next(iter(entity.vertices_in_wcs())))[:2]
    if kind == "ELLIPSE":
        return tuple(entity.dxf.center)[:2]
    if kind == "SPLINE":
        return tuple(entity.control_points[0])[:2]
    if kind == "TEXT":
        return tuple(entity.ocs().to_wcs(entity.dxf.insert))[:2]
    return None


def expected_first_point(code, n, text_baseline=4.0):
    """The first point of a figure's entity, with y up, from its drawing-unit numbers."""
    if flat(code, n):
        return max(n[0], n[2]), -(n[1] + n[3]) / 2
    if code in ("EV", "EP") and not (n[0] == n[2] or n[1] == n[3]):
        return (n[0] + n[2]) / 2, -(n[1] + n[3]) / 2
    if code == "SA":
        return n[0], -n[1]
    if code in ("TE", "TY"):
        return n[0], -n[1] - text_baseline
    return n[0], -n[1]


def check(tool, library, drawing, work, units_per_mm=None):
    name = os.path.basename(drawing) + (f" in mm at {units_per_mm}" if units_per_mm else "")
    scale = 1 / units_per_mm if units_per_mm else 1
    out = os.path.join(work, os.path.basename(drawing) + ".dxf")
    run = subprocess.run([tool, drawing, "--library", library, "-o", out] +
                         (["--units-per-mm", str(units_per_mm)] if units_per_mm else []),
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        fail(f"{name}: the tool failed: {run.stderr}")
        return
    doc = ezdxf.readfile(out)
    check_file(name, doc, scale)
    bodies = read_library(library)
    primitives, calls = [], []
    with open(drawing, encoding="latin-1") as lines:
        for raw in lines:
            line = raw.strip()
            if line.startswith("MC"):
                x, y, orientation, mirror, number = (int(f) for f in line[2:].split()[:5])
                calls.append((number, (x, y, orientation, mirror)))
            elif not line.startswith("["):
                parsed = figure(line)
                if parsed:
                    primitives.append(parsed)

    def scaled(point):
        return point[0] * scale, point[1] * scale

    entities = list(doc.modelspace())
    wanted = [k for p in primitives for k in kinds_of(*p)]
    placed = [(n, c) for n, c in calls if n in bodies]
    for number, _ in placed:
        wanted += ["INSERT"] + [k for b in bodies[number] if b[0] in ("TE", "TY")
                                for k in kinds_of(*b)]
    found = [e.dxftype() for e in entities]
    if found != wanted:
        fail(f"{name}: entities {found} instead of {wanted}")
        return
    shown = [e for e in entities if e.dxftype() not in ("HATCH", "INSERT")]
    drawn = [p for p in primitives if kinds_of(*p)]
    for (code, numbers, _), entity in zip(drawn, shown):
        if not close(first_point(entity), scaled(expected_first_point(code, numbers))):
            fail(f"{name}: {code} {numbers} is at {first_point(entity)}")
    check_texts(name, [e for e in entities if e.dxftype() == "TEXT"],
                trace_texts(tool, library, drawing), scale)

    blocks = {b.name for b in doc.blocks if not b.name.startswith("*")}
    used = {n for n, _ in placed}
    if len(blocks) != len(used) or not all(any(b.startswith(f"M{n}_") or b == f"M{n}"
                                               for b in blocks) for n in used):
        fail(f"{name}: blocks {sorted(blocks)} for macros {sorted(used)}")
    inserts = [e for e in entities if e.dxftype() == "INSERT"]
    for (number, call), insert in zip(placed, inserts):
        body = [b for b in bodies[number] if kinds_of(*b) and b[0] not in ("TE", "TY")]
        parts = [e for e in insert.virtual_entities() if e.dxftype() != "HATCH"]
        if len(parts) != len(body):
            fail(f"{name}: macro {number} at {call} has {len(parts)} parts, not {len(body)}")
            continue
        for (code, n, _), part in zip(body, parts):
            x, y = expected_first_point(code, n)
            want = place(x, -y, call)
            got = first_point(part)
            if not close(got, scaled((want[0], -want[1]))):
                fail(f"{name}: macro {number} at {call}: {code} {n} lands at {got}, "
                     f"not {scaled((want[0], -want[1]))}")
    print(f"ok: {name}: {len(entities)} entities, {len(blocks)} blocks, {len(inserts)} inserts")


def main():
    tool, library, drawings = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as work:
        for drawing in drawings:
            check(tool, library, drawing, work)
            check(tool, library, drawing, work, units_per_mm=2)
    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
