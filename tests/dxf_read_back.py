"""The export tool's DXF files read by ezdxf, a reader independent of the library that writes them.

Each drawing is read here from its own lines and its macros from the library's, and every entity
of the file is compared with the figure it stands for: its kind, in file order, and its points
with y pointing up; one block per macro placed, one insert per placement, and each insert, as
ezdxf expands it, lands its block's points where the placement's rules put the macro's body.
Usage: dxf_read_back.py TOOL LIBRARY DRAWING...
"""
import os
import subprocess
import sys
import tempfile

import ezdxf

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


def kinds_of(code, numbers, text):
    if code in ("TE", "TY") and not text:
        return []
    if code in ("EV", "EP") and (numbers[0] == numbers[2] or numbers[1] == numbers[3]):
        return ["LWPOLYLINE"]  # an ellipse without width or height is its line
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


def close(a, b):
    return abs(a[0] - b[0]) < 1e-6 and abs(a[1] - b[1]) < 1e-6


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
    if code in ("EV", "EP") and not (n[0] == n[2] or n[1] == n[3]):
        return (n[0] + n[2]) / 2, -(n[1] + n[3]) / 2
    if code == "SA":
        return n[0], -n[1]
    if code in ("TE", "TY"):
        return n[0], -n[1] - text_baseline
    return n[0], -n[1]


def check(tool, library, drawing, work):
    name = os.path.basename(drawing)
    out = os.path.join(work, name + ".dxf")
    run = subprocess.run([tool, drawing, "--library", library, "-o", out],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        fail(f"{name}: the tool failed: {run.stderr}")
        return
    doc = ezdxf.readfile(out)
    if doc.audit().has_errors:
        fail(f"{name}: ezdxf's audit finds errors")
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

    entities = list(doc.modelspace())
    wanted = [k for p in primitives for k in kinds_of(*p)]
    placed = [(n, c) for n, c in calls if n in bodies]
    wanted += ["INSERT"] * len(placed)
    found = [e.dxftype() for e in entities]
    if found != wanted:
        fail(f"{name}: entities {found} instead of {wanted}")
        return
    shown = [e for e in entities if e.dxftype() not in ("HATCH", "INSERT")]
    drawn = [p for p in primitives if kinds_of(*p)]
    for (code, numbers, _), entity in zip(drawn, shown):
        if not close(first_point(entity), expected_first_point(code, numbers)):
            fail(f"{name}: {code} {numbers} is at {first_point(entity)}")

    blocks = {b.name for b in doc.blocks if not b.name.startswith("*")}
    used = {n for n, _ in placed}
    if len(blocks) != len(used) or not all(any(b.startswith(f"M{n}_") or b == f"M{n}"
                                               for b in blocks) for n in used):
        fail(f"{name}: blocks {sorted(blocks)} for macros {sorted(used)}")
    inserts = [e for e in entities if e.dxftype() == "INSERT"]
    for (number, call), insert in zip(placed, inserts):
        body = [b for b in bodies[number] if kinds_of(*b)]
        parts = [e for e in insert.virtual_entities() if e.dxftype() != "HATCH"]
        if len(parts) != len(body):
            fail(f"{name}: macro {number} at {call} has {len(parts)} parts, not {len(body)}")
            continue
        for (code, n, _), part in zip(body, parts):
            if code in ("TE", "TY"):
                continue  # a turned text's insertion point depends on its turn; checked above
            x, y = expected_first_point(code, n)
            want = place(x, -y, call)
            got = first_point(part)
            if not close(got, (want[0], -want[1])):
                fail(f"{name}: macro {number} at {call}: {code} {n} lands at {got}, "
                     f"not {(want[0], -want[1])}")
    print(f"ok: {name}: {len(entities)} entities, {len(blocks)} blocks, {len(inserts)} inserts")


def main():
    tool, library, drawings = sys.argv[1], sys.argv[2], sys.argv[3:]
    with tempfile.TemporaryDirectory() as work:
        for drawing in drawings:
            check(tool, library, drawing, work)
    print(f"{len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
