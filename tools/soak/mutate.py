"""Damaged level files for the soak's mutation probe, made from shipped levels and a seed.

Every mutation takes the text of a shipped level and a random.Random and returns a Mutant: the
bytes to write (or a path to play as it is, for the endless inputs) and a short note of what
was done. The same seed and sources give the same mutants, so a finding can be made again.
"""
import json
import random
from dataclasses import dataclass


@dataclass
class Mutant:
    kind: str
    note: str
    data: bytes = b""
    # Played as given instead of a written file: /dev/zero, a FIFO nobody writes to.
    path: str = ""
    fifo: bool = False


NUMBER_KEYS = ["mode", "move_count", "target_count"]
TEXT_KEYS = ["map", "overlap", "cannon_bubbles", "random_bubbles"]
LIST_KEYS = ["star_scores", "star_rewards"]
ALL_KEYS = NUMBER_KEYS + TEXT_KEYS + LIST_KEYS


def dump(obj):
    return json.dumps(obj, indent=1).encode()


def cells(level):
    return [c for c in level.get("map", "").split("/") if c]


def byte_flip(rng, text, level):
    data = bytearray(text.encode())
    flips = rng.randint(1, 8)
    at = []
    for _ in range(flips):
        i = rng.randrange(len(data))
        data[i] ^= 1 << rng.randrange(8)
        at.append(i)
    return Mutant("byte-flip", f"{flips} bit(s) flipped at {sorted(at)}", bytes(data))


def truncate(rng, text, level):
    data = text.encode()
    cut = rng.randrange(len(data))
    return Mutant("truncate", f"cut after {cut} of {len(data)} bytes", data[:cut])


def duplicate_cell(rng, text, level):
    mutated = dict(level)
    field = cells(level)
    if not field:
        field = ["5_0_11"]
    cell = rng.choice(field)
    x, y = cell.split("_")[:2]
    copies = rng.randint(1, 6)
    # The same position with other bubbles: plain colours, a bird, a bomb, a boss code.
    codes = [rng.choice([11, 12, 13, 14, 15, 30, 40, 50, 100, 160, 190, 230]) for _ in range(copies)]
    extra = [f"{x}_{y}_{code}" for code in codes]
    where = rng.choice(["map", "overlap", "both"])
    if where in ("map", "both"):
        mutated["map"] = "/".join(field + extra) + "/"
    if where in ("overlap", "both"):
        overlays = [f"{x}_{y}_{rng.choice([200, 210, 220])}" for _ in range(copies + 1)]
        mutated["overlap"] = level.get("overlap", "") + "/".join(overlays) + "/"
    return Mutant("duplicate-cell", f"{copies + 1} cells at {x}_{y} in {where}", dump(mutated))


def deep_nesting(rng, text, level):
    depth = rng.choice([9, 64, 1000, 100000, 1000000])
    key = rng.choice(ALL_KEYS + ["whole"])
    closed = rng.random() < 0.5
    inner = "[" * depth + ("]" * depth if closed else "")
    if key == "whole":
        data = inner.encode()
    else:
        mutated = dict(level)
        mutated[key] = "@@"
        data = dump(mutated).replace(b'"@@"', inner.encode())
    return Mutant("deep-nesting", f"{depth} '[' under {key}{' (closed)' if closed else ''}", data)


HUGE = ["2147483647", "2147483648", "-2147483648", "-2147483649", "9223372036854775807",
        "99999999999999999999999", "-1", "-999999", "1e308", "-1e308", "1e999", "4294967296"]


def huge_number(rng, text, level):
    key = rng.choice(NUMBER_KEYS + LIST_KEYS + ["cell"])
    value = rng.choice(HUGE)
    mutated = dict(level)
    if key == "cell":
        field = cells(level) or ["5_0_11"]
        i = rng.randrange(len(field))
        parts = field[i].split("_")
        j = rng.randrange(3)
        parts[j] = value
        field[i] = "_".join(parts)
        mutated["map"] = "/".join(field) + "/"
        return Mutant("huge-number", f"map cell {i} part {j} = {value}", dump(mutated))
    mutated[key] = "@@"
    if key in LIST_KEYS:
        items = list(level.get(key, [1, 2, 3]))
        items[rng.randrange(len(items))] = "@@@"
        replacement = json.dumps(items).replace('"@@@"', value)
    else:
        replacement = value
    return Mutant("huge-number", f"{key} = {replacement}", dump(mutated).replace(b'"@@"', replacement.encode()))


FLOATS = ["12.0", "3.5", "0.5", "-0.0", "1e2", "2147483648.0", "3000000000", "-3000000000.5", "1.7976931348623157e308",
          "5e-324", "NaN", "Infinity", "-Infinity"]


def float_number(rng, text, level):
    key = rng.choice(NUMBER_KEYS + LIST_KEYS)
    value = rng.choice(FLOATS)
    mutated = dict(level)
    mutated[key] = "@@"
    if key in LIST_KEYS:
        items = list(level.get(key, [1, 2, 3]))
        items[rng.randrange(len(items))] = "@@@"
        replacement = json.dumps(items).replace('"@@@"', value)
    else:
        replacement = value
    return Mutant("float-number", f"{key} = {replacement}", dump(mutated).replace(b'"@@"', replacement.encode()))


WRONG = ['"12"', '""', "null", "true", "false", "{}", "[]", '{"a": 1}', "[1, 2, 3]", '["x", "y", "z"]', "0"]


def wrong_type(rng, text, level):
    key = rng.choice(ALL_KEYS + ["root"])
    value = rng.choice(WRONG)
    if key == "root":
        return Mutant("wrong-type", f"the whole file is {value}", value.encode())
    mutated = dict(level)
    mutated[key] = "@@"
    return Mutant("wrong-type", f"{key} = {value}", dump(mutated).replace(b'"@@"', value.encode()))


def nul_in_string(rng, text, level):
    key = rng.choice(TEXT_KEYS + ["key"])
    raw = rng.random() < 0.3
    nul = b"\x00" if raw else b"\\u0000"
    data = bytearray(dump(level))
    if key == "key":
        data = data.replace(b'"map"', b'"map' + nul + b'"', 1)
        return Mutant("nul-in-string", f"{'raw NUL' if raw else 'escaped NUL'} inside the key \"map\"", bytes(data))
    value = level.get(key, "")
    at = rng.randint(0, len(value))
    marker = json.dumps(value).encode()
    mutated = json.dumps(value[:at]).encode()[:-1] + nul + json.dumps(value[at:]).encode()[1:]
    data = bytes(data).replace(b'"' + key.encode() + b'": ' + marker, b'"' + key.encode() + b'": ' + mutated, 1)
    return Mutant("nul-in-string", f"{'raw NUL' if raw else 'escaped NUL'} in {key} at {at}", data)


def long_list(rng, text, level):
    key = rng.choice(["map", "overlap", "cannon_bubbles", "random_bubbles", "star_scores", "many-keys"])
    count = rng.choice([2049, 5000, 30000, 100000, 300000])
    mutated = dict(level)
    if key == "map":
        mutated["map"] = "/".join(f"{i % 11}_{(i // 11) % 256}_1{1 + i % 5}" for i in range(count)) + "/"
    elif key == "overlap":
        mutated["overlap"] = "/".join(f"{i % 11}_{i % 12}_200" for i in range(count)) + "/"
    elif key in ("cannon_bubbles", "random_bubbles"):
        mutated[key] = "/".join(f"{1 + i % 5}_1" for i in range(count))
    elif key == "star_scores":
        mutated[key] = list(range(1, count + 1))
    else:
        for i in range(count // 10):
            mutated[f"extra{i}"] = i
    return Mutant("long-list", f"{count} entries in {key}", dump(mutated))


def empty_file(rng, text, level):
    body = rng.choice([b"", b" ", b"\n\n", b"{}", b"[]", b"\xef\xbb\xbf", b"\xef\xbb\xbf{}", b"{", b"}"])
    return Mutant("empty", f"file holds {body!r}", body)


def endless(rng, text, level):
    choice = rng.choice(["zero", "urandom", "fifo", "big-spaces", "big-map"])
    if choice == "zero":
        return Mutant("endless", "/dev/zero", path="/dev/zero")
    if choice == "urandom":
        return Mutant("endless", "/dev/urandom", path="/dev/urandom")
    if choice == "fifo":
        return Mutant("endless", "a FIFO that nobody writes to", fifo=True)
    if choice == "big-spaces":
        return Mutant("endless", "2 MiB of spaces, then the level", b" " * (2 << 20) + text.encode())
    mutated = dict(level)
    mutated["map"] = "5_0_11/" * ((1 << 20) // 7 + 10)
    return Mutant("endless", "a map text longer than 1 MiB", dump(mutated))


def edge_values(rng, text, level):
    """Values the loader takes but no designer would write: bounds, a goal without its targets."""
    mutated = dict(level)
    changes = []
    for _ in range(rng.randint(1, 3)):
        key, value = rng.choice([
            ("mode", rng.randint(0, 4)), ("move_count", 0), ("move_count", 1), ("move_count", 999),
            ("target_count", 0), ("target_count", 999), ("star_scores", [0, 0, 0]),
            ("star_scores", [100000000] * 3), ("star_rewards", [10000] * 3), ("cannon_bubbles", ""),
            ("random_bubbles", ""), ("map", ""), ("overlap", ""), ("cannon_bubbles", "6_100/0_100"),
        ])
        mutated[key] = value
        changes.append(f"{key} = {value!r}")
    return Mutant("edge-values", ", ".join(changes), dump(mutated))


# Type codes a map cell may carry (type * 10 + colour), specials and bosses among them.
CELL_CODES = [11, 12, 13, 14, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180,
              190, 230, 240, 250, 260]


def scrambled_cells(rng, text, level):
    """Cells moved to odd places (the last column of an odd line, line 255, negative numbers)
    or given other types: the board, not the loader, has to cope."""
    mutated = dict(level)
    field = cells(level) or ["5_0_11"]
    changed = rng.randint(1, max(1, len(field) // 4))
    for _ in range(changed):
        i = rng.randrange(len(field))
        x, y, code = (field[i].split("_") + ["11", "11"])[:3]
        what = rng.random()
        if what < 0.4:
            code = str(rng.choice(CELL_CODES))
        elif what < 0.7:
            x, y = str(rng.choice([10, 11, 12, 255, -1, 0])), str(rng.choice([1, 3, 40, 127, 255, -1]))
        else:
            y = str(int(y) + rng.randint(1, 30)) if y.lstrip("-").isdigit() else y
        field[i] = f"{x}_{y}_{code}"
    mutated["map"] = "/".join(field) + "/"
    return Mutant("scrambled-cells", f"{changed} cells moved or retyped", dump(mutated))


MUTATIONS = [byte_flip, truncate, duplicate_cell, deep_nesting, huge_number, float_number, wrong_type,
             nul_in_string, long_list, empty_file, endless, edge_values, scrambled_cells]
KINDS = ["byte-flip", "truncate", "duplicate-cell", "deep-nesting", "huge-number", "float-number", "wrong-type",
         "nul-in-string", "long-list", "empty", "endless", "edge-values", "scrambled-cells"]


def make_mutants(sources, count, seed):
    """`count` mutants from `sources` (pairs of level number and text), every kind in turn."""
    rng = random.Random(seed)
    out = []
    for i in range(count):
        number, text = rng.choice(sources)
        level = json.loads(text)
        mutate = MUTATIONS[i % len(MUTATIONS)]
        mutant = mutate(rng, text, level)
        mutant.note = f"level {number}: {mutant.note}"
        out.append(mutant)
    return out
