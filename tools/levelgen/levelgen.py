#!/usr/bin/env python3
"""Writes the generated levels (33..1080 by default) in the shipped level format.

    tools/levelgen/levelgen.py [--schedule tools/levelgen/schedule.json]
                               [--budgets tools/levelgen/budgets.csv]
                               [--out assets/levels] [--first N] [--last N] [--seed N]

Everything a level holds follows from the schedule (what the level number asks for: goal,
colours, lines, which elements and how densely), the seed and the budgets file, so the same
inputs always write the same files. The budgets file holds what the sweep measured: the move
budget and the star thresholds of each level, and a variant number that the sweep raises when a
level had to be laid out again easier, and lowers when it was won too quickly (harder). A level without a measured budget gets a generous one,
for the sweep to measure.

A schedule that cannot be built (a goal with no room for its targets, a move budget below 1)
is refused with one line naming the level, and nothing is written.
"""
import argparse
import csv
import hashlib
import json
import math
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Type-colour codes of the level file: type * 10 + colour.
SIMPLE, CHAMELEON, CHICK, BOSS_S, BOSS_M, BOSS_L, FOX, CHOMPER = 1, 2, 3, 4, 5, 6, 7, 8
ROCK, RAINBOW, FROG, WHEEL, MISSILE, BOMB, MUD, BONUS, BOMBSNAIL, MYSTERY, TORNADO = range(9, 20)
STRAW, SNAIL, SLIME = 20, 21, 22

ELEMENT_TYPES = {
    "rock": ROCK, "chameleon": CHAMELEON, "bomb": BOMB, "missile": MISSILE, "rainbow": RAINBOW,
    "frog": FROG, "mud": MUD, "bonus": BONUS, "mystery": MYSTERY, "waterwheel": WHEEL,
    "tornado": TORNADO, "bombsnail": BOMBSNAIL, "straw": STRAW, "snail": SNAIL, "slime": SLIME,
    "boss_small": BOSS_S, "boss_medium": BOSS_M, "boss_large": BOSS_L,
}
OVERLAYS = {STRAW, SNAIL, SLIME}
BOSSES = {BOSS_S, BOSS_M, BOSS_L}
# Specials that carry a colour in the file (the others are written with colour 0).
COLOURED = {CHAMELEON, MISSILE, BOMB, BOMBSNAIL, FOX}
SYMMETRIC_SHAPES = {"slab", "pyramid", "diamond", "pillars", "bridge", "heart", "ring", "hourglass", "wave",
                    "chandelier"}
MODE_NAMES = {1: "birds", 2: "top birds", 3: "chomper", 4: "weasel"}
CLOSED_SHAPES = {"slab", "pyramid", "diamond", "heart", "wave", "hourglass", "slope", "staircase", "crescent"}


class ScheduleError(Exception):
    pass


def width(y):
    return 11 if y % 2 == 0 else 10


def on_grid(x, y):
    return y >= 0 and 0 <= x < width(y)


def neighbours(x, y):
    if y % 2 == 0:
        cells = [(x - 1, y - 1), (x, y - 1), (x - 1, y), (x + 1, y), (x - 1, y + 1), (x, y + 1)]
    else:
        cells = [(x, y - 1), (x + 1, y - 1), (x - 1, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)]
    return [c for c in cells if on_grid(*c)]


def mirror(x, y):
    return (width(y) - 1 - x, y)


def boss_children(kind, x, y):
    even = y % 2 == 0
    if kind == BOSS_S:
        offsets = [(-1, 1), (0, 1)] if even else [(0, 1), (1, 1)]
    elif kind == BOSS_M:
        offsets = [(-1, 1), (0, 1), (0, 2)] if even else [(0, 1), (1, 1), (0, 2)]
    else:
        offsets = [(-1, -1), (0, -1), (-1, 0), (1, 0), (-1, 1), (0, 1)] if even else \
                  [(0, -1), (1, -1), (-1, 0), (1, 0), (0, 1), (1, 1)]
    return [(x + dx, y + dy) for dx, dy in offsets]


def curve_at(points, level):
    if level <= points[0][0]:
        return float(points[0][1])
    for (l0, v0), (l1, v1) in zip(points, points[1:]):
        if level <= l1:
            return v0 + (v1 - v0) * (level - l0) / float(l1 - l0)
    return float(points[-1][1])


def block_position(level, block):
    """0 on a block's first level, 1 on its last (blocks are levels 1..10, 11..20, ...)."""
    return ((level - 1) % block) / float(block - 1)


def scheduled(entry, level, block):
    value = curve_at(entry["curve"], level) + entry.get("ramp", 0.0) * block_position(level, block)
    if "min" in entry:
        value = max(entry["min"], value)
    if "max" in entry:
        value = min(entry["max"], value)
    return value


def target_win_rate(curve, level, block):
    """The noisy bot's win rate the design aims at: falling from `start` to `floor` over the game,
    and within each block from `swing` above the trend on its first level to `swing` below on
    its last."""
    trend = curve["floor"] + (curve["start"] - curve["floor"]) * math.exp(-(level - 1) / curve["scale"])
    return trend + curve["swing"] * (1.0 - 2.0 * block_position(level, block))


class Shape:
    """A figure on the grid: which cells of `lines` lines it covers."""

    def __init__(self, name, lines, rng):
        self.name = name
        self.lines = lines
        self.symmetric = name in SYMMETRIC_SHAPES
        self.flip = rng.random() < 0.5
        self.phase = rng.random() * math.pi
        self.count = rng.choice([2, 3])
        self.teeth = [rng.uniform(0.35, 1.0) for _ in range(12)]
        self.hole = rng.uniform(0.25, 0.4)

    def covers(self, x, y):
        h = max(1, self.lines - 1)
        u = (x + 0.5 * (y % 2) - 5.0) / 5.5
        if self.flip and not self.symmetric:
            u = -u
        v = y / float(h)
        n = self.name
        if n == "slab":
            return True
        if n == "pyramid":
            return abs(u) <= 1.05 - 0.75 * v
        if n == "diamond":
            return y < 1 or abs(u) <= 1.05 - 0.9 * abs(2 * v - 1.1)
        if n == "hourglass":
            return abs(u) <= 0.3 + 0.8 * abs(2 * v - 1)
        if n == "pillars":
            if y < 2:
                return True
            band = int((u + 1.0) * (2 * self.count + 1) / 2.0 + 1e-9)
            return band % 2 == 0
        if n == "bridge":
            if y < 2:
                return True
            deck = int(h * 0.55)
            if deck <= y <= deck + 1:
                return True
            if y < deck:
                return abs(u) > 0.62
            return abs(u) < 0.38
        if n == "heart":
            lobe = min((abs(u) - 0.45) ** 2 + ((v - 0.25) * 1.3) ** 2, 9)
            return y < 1 or lobe <= 0.3 or abs(u) <= 0.95 * (1.0 - v) + 0.05
        if n == "ring":
            d = u * u + ((v - 0.5) * 2.0) ** 2
            return y < 1 or (d <= 1.15 and d >= self.hole)
        if n == "wave":
            depth = 0.55 + 0.45 * math.sin(self.phase + abs(u) * math.pi * 1.5)
            return v <= depth + 0.05
        if n == "chandelier":
            if y < 1:
                return True
            if y <= 2:
                return abs(u) <= 0.25
            if v <= 0.8:
                return abs(u) <= 0.95
            return int((u + 1.0) * 3.5) % 2 == 1
        if n == "slope":
            return v <= 0.35 + 0.65 * (u + 1.0) / 2.0
        if n == "staircase":
            step = min(3, int((u + 1.0) * 2.0))
            return v <= 0.3 + 0.7 * step / 3.0
        if n == "hook":
            if y < 2:
                return True
            if u > 0.45:
                return True
            return v >= 0.75 and u > -0.55
        if n == "comb":
            if y < 2:
                return True
            tooth = min(6, int((u + 1.0) * 3.3))
            return tooth % 2 == 0 and v <= self.teeth[tooth]
        if n == "crescent":
            outer = u * u + (v * 1.1) ** 2 <= 1.25
            inner = (u - 0.45) ** 2 + ((v - 0.15) * 1.2) ** 2 <= 0.35
            return y < 1 or (outer and not inner)
        if n == "split":
            if y < 2:
                return True
            if abs(u + 0.1) < 0.14:
                return False
            return v <= (1.0 if u < 0 else 0.6)
        raise ScheduleError(f"unknown shape '{n}'")


class Level:
    """One level being laid out: cells (x, y) -> [type, colour], overlays (x, y) -> type."""

    def __init__(self, number, plan, rng):
        self.number = number
        self.plan = plan
        self.rng = rng
        self.cells = {}
        self.overlays = {}
        self.children = set()
        self.anchor = None

    def fail(self, text):
        raise ScheduleError(f"level {self.number}: {text}")

    def free(self, c):
        return c in self.cells and self.cells[c][0] == SIMPLE and c not in self.overlays

    def cells_where(self, test):
        return [c for c in sorted(self.cells) if test(c)]

    def connected(self, starts):
        seen = set(starts)
        queue = list(starts)
        occupied = set(self.cells) | self.children
        while queue:
            c = queue.pop()
            for n in neighbours(*c):
                if n in occupied and n not in seen:
                    seen.add(n)
                    queue.append(n)
        return seen

    def prune(self):
        """Drops what would fall at once: every cell must hang from the level's anchors."""
        mode = self.plan["mode"]
        if mode in (3, 4):
            starts = [c for c, (t, _) in self.cells.items() if t in (FOX, CHOMPER)]
        else:
            starts = [c for c in self.cells if c[1] == 0]
        held = self.connected(starts)
        for c in list(self.cells):
            if c not in held:
                del self.cells[c]
                self.overlays.pop(c, None)

    def place(self, c, kind, colour=0, both=False):
        self.cells[c] = [kind, colour]
        if both:
            m = mirror(*c)
            self.cells[m] = [kind, colour]

    # --- the figure -------------------------------------------------------------------------
    def lay_figure(self, shape):
        for y in range(shape.lines):
            for x in range(width(y)):
                if shape.covers(x, y):
                    self.cells[(x, y)] = [SIMPLE, 0]
        mode = self.plan["mode"]
        if mode == 2 or len([c for c in self.cells if c[1] == 0]) < 3:
            for x in range(width(0)):
                self.cells[(x, 0)] = [SIMPLE, 0]
        if mode == 3:
            for y in range(min(3, shape.lines)):
                for x in range(width(y)):
                    self.cells[(x, y)] = [SIMPLE, 0]

    def rock_wall(self, symmetric):
        """A line of rocks across the figure with gaps to shoot through."""
        rows = [y for y in range(2, self.plan["lines"] - 1)
                if len([c for c in self.cells if c[1] == y]) >= 6]
        if not rows:
            return
        y = self.rng.choice(rows)
        line = sorted(c for c in self.cells if c[1] == y)
        gaps = set()
        for _ in range(self.rng.choice([1, 2])):
            g = self.rng.choice(line)
            gaps.add(g)
            if symmetric:
                gaps.add(mirror(*g))
        for c in line:
            if c not in gaps and self.cells[c][0] == SIMPLE:
                self.cells[c] = [ROCK, 0]

    def carve_pocket(self, c):
        """A cavity around a target: it hangs from above with open cells beside and below it."""
        x, y = c
        for n in neighbours(x, y):
            if n[1] >= y and n in self.cells and self.cells[n][0] == SIMPLE and n not in self.children:
                del self.cells[n]
                self.overlays.pop(n, None)

    # --- goal pieces ------------------------------------------------------------------------
    def place_anchor(self, symmetric):
        mode = self.plan["mode"]
        if mode == 3:
            x = 5 if symmetric else self.rng.choice([3, 4, 5, 6, 7])
            self.cells[(x, 0)] = [CHOMPER, 0]
            self.anchor = (x, 0)
        elif mode == 4:
            foxes = self.plan["targets"]
            rows = [y for y in range(2, self.plan["lines"] - 1, 2)]
            if len(rows) == 0:
                self.fail("the weasel needs at least 4 lines, the schedule gives " + str(self.plan["lines"]))
            spots = []
            if foxes == 1:
                y = min(rows, key=lambda r: abs(r - self.plan["lines"] * 0.45))
                spots.append((5 if symmetric else self.rng.choice([3, 4, 5, 6, 7]), y))
            elif foxes == 2:
                y = min(rows, key=lambda r: abs(r - self.plan["lines"] * 0.45))
                spots += [(2, y), (8, y)]
            else:
                self.fail(f"the weasel goal asks for {foxes} weasels, a board has room for 2")
            for s in spots:
                self.cells[s] = [FOX, self.rng.choice(self.plan["colours"])]
                for ch in boss_children(FOX, *s):
                    self.cells.pop(ch, None)
                    self.children.add(ch)
                # The weasel holds the field: keep a ring of bubbles around it.
                for ch in boss_children(FOX, *s):
                    for n in neighbours(*ch):
                        if n not in self.children and n != s and n not in self.cells and n[1] < self.plan["lines"]:
                            self.cells[n] = [SIMPLE, 0]
            self.anchor = spots[0]

    def place_boss(self, kind):
        def fits(c):
            if c[1] < (1 if kind == BOSS_L else 0) or self.cells.get(c, [0])[0] != SIMPLE or c in self.overlays:
                return False
            for ch in boss_children(kind, *c):
                if not on_grid(*ch) or ch in self.children or (ch in self.cells and self.cells[ch][0] != SIMPLE):
                    return False
                if ch not in self.cells and ch[1] > self.plan["lines"]:
                    return False
            return True

        spots = self.cells_where(lambda c: c[1] >= 1 and fits(c))
        if not spots:
            return False
        # Where it matters: low in the figure (it hangs over the baskets) and near the middle.
        spots.sort(key=lambda c: (-c[1] + abs(c[0] + 0.5 * (c[1] % 2) - 5.0) * 0.6 + self.rng.random() * 1.5))
        c = spots[0]
        self.cells[c] = [kind, 0]
        for ch in boss_children(kind, *c):
            self.cells.pop(ch, None)
            self.children.add(ch)
        return True

    def place_birds(self, count, symmetric):
        placed = 0
        deep = max(1, int(self.plan["lines"] * 0.35))
        tries = 0
        while placed < count and tries < 200:
            tries += 1
            spots = self.cells_where(lambda c: c[1] >= deep and self.free(c) and
                                     all(self.cells.get(n, [0])[0] != CHICK for n in neighbours(*c)))
            if not spots:
                deep = max(1, deep - 1)
                spots = self.cells_where(lambda c: c[1] >= 1 and self.free(c))
                if not spots:
                    break
            # A bird is worth digging for: cells with bubbles below them come first.
            covered = [c for c in spots if sum(1 for n in neighbours(*c) if n[1] > c[1] and n in self.cells) == 2]
            c = self.rng.choice(covered or spots)
            pair = symmetric and count - placed >= 2 and mirror(*c) != c and self.free(mirror(*c))
            self.cells[c] = [CHICK, 0]
            placed += 1
            if pair:
                self.cells[mirror(*c)] = [CHICK, 0]
                placed += 1
            if self.rng.random() < 0.2:
                self.carve_pocket(c)
                if pair:
                    self.carve_pocket(mirror(*c))
        return placed

    # --- specials ---------------------------------------------------------------------------
    def allowed_spot(self, c, kind):
        x, y = c
        mode = self.plan["mode"]
        if not self.free(c) or y < 1:
            return False
        if mode == 3 and self.anchor and abs(x - self.anchor[0]) + abs(y - self.anchor[1]) <= 2:
            return False
        if kind == WHEEL:
            ring = neighbours(x, y)
            return len(ring) == 6 and all(self.cells.get(n, [0])[0] == SIMPLE for n in ring)
        if kind in (MUD, FROG, WHEEL):
            return all(self.cells.get(n, [0])[0] not in (MUD, FROG, WHEEL) for n in neighbours(x, y))
        return True

    def place_special(self, kind, count, symmetric):
        for _ in range(count):
            spots = self.cells_where(lambda c: self.allowed_spot(c, kind))
            if not spots:
                return
            c = self.rng.choice(spots)
            colour = self.rng.choice(self.plan["colours"]) if kind in COLOURED else 0
            self.cells[c] = [kind, colour]
            m = mirror(*c)
            if symmetric and m != c and self.allowed_spot(m, kind):
                self.cells[m] = [kind, colour]

    def place_overlay(self, kind, count, symmetric):
        for _ in range(count):
            spots = self.cells_where(lambda c: self.free(c) and c[1] >= 1)
            if kind == STRAW:
                # Cages guard the birds first.
                near = [c for c in spots if any(self.cells.get(n, [0])[0] in {CHICK} | BOSSES for n in neighbours(*c))]
                spots = near or spots
            if not spots:
                return
            c = self.rng.choice(spots)
            self.overlays[c] = kind
            m = mirror(*c)
            if symmetric and m != c and self.free(m):
                self.overlays[m] = kind

    # --- colours ----------------------------------------------------------------------------
    def paint(self, run_length, symmetric):
        colours = self.plan["colours"]
        todo = [c for c in sorted(self.cells) if self.cells[c][1] == 0 and
                (self.cells[c][0] == SIMPLE or self.cells[c][0] in COLOURED)]
        if symmetric:
            todo = [c for c in todo if c[0] <= mirror(*c)[0]]
        self.rng.shuffle(todo)
        for start in todo:
            if self.cells[start][1] != 0:
                continue
            near = {self.cells[n][1] for n in neighbours(*start) if n in self.cells}
            choices = [k for k in colours if k not in near] or colours
            colour = self.rng.choice(choices)
            size = max(1, int(round(self.rng.gauss(run_length, run_length * 0.35))))
            group = [start]
            self.cells[start][1] = colour
            i = 0
            while len(group) < size and i < len(group):
                for n in neighbours(*group[i]):
                    if n in self.cells and self.cells[n][1] == 0 and n in todo and len(group) < size:
                        if self.cells[n][0] == SIMPLE:
                            self.cells[n][1] = colour
                            group.append(n)
                i += 1
        if symmetric:
            for c in list(self.cells):
                m = mirror(*c)
                if m[0] < c[0] and m in self.cells and self.cells[c][1] == 0 and self.cells[c][0] in {SIMPLE} | COLOURED:
                    self.cells[c][1] = self.cells[m][1]
        for c in self.cells:
            if self.cells[c][1] == 0 and (self.cells[c][0] == SIMPLE or self.cells[c][0] in COLOURED):
                self.cells[c][1] = self.rng.choice(colours)
        # Every colour the cannon deals is on the board.
        plain = [c for c in sorted(self.cells) if self.cells[c][0] == SIMPLE]
        for colour in colours:
            if not any(self.cells[c][1] == colour for c in plain) and plain:
                c = self.rng.choice(plain)
                self.cells[c][1] = colour
                if symmetric and mirror(*c) in self.cells and self.cells[mirror(*c)][0] == SIMPLE:
                    self.cells[mirror(*c)][1] = colour

    def guard_chomper(self):
        """The bubbles touching the chomper get different colours: no single burst frees it."""
        if not self.anchor or self.plan["mode"] != 3:
            return
        ring = [n for n in neighbours(*self.anchor) if n in self.cells and self.cells[n][0] == SIMPLE]
        colours = list(self.plan["colours"])
        self.rng.shuffle(colours)
        for i, c in enumerate(ring):
            self.cells[c][1] = colours[i % len(colours)]

    # --- output -----------------------------------------------------------------------------
    def map_text(self):
        order = sorted(self.cells, key=lambda c: (c[1], c[0]))
        return "".join(f"{x}_{y}_{t * 10 + k}/" for (x, y) in order for t, k in [self.cells[(x, y)]])

    def overlap_text(self):
        order = sorted((c for c in self.overlays if c in self.cells), key=lambda c: (c[1], c[0]))
        return "".join(f"{x}_{y}_{self.overlays[(x, y)] * 10}/" for (x, y) in order)

    def count_targets(self):
        mode = self.plan["mode"]
        if mode == 1:
            return sum(1 for t, _ in self.cells.values() if t == CHICK or t in BOSSES)
        if mode == 2:
            return sum(1 for (x, y), (t, _) in self.cells.items() if y == 0 and t == SIMPLE)
        if mode == 3:
            return sum(1 for t, _ in self.cells.values() if t == CHOMPER)
        return sum(1 for t, _ in self.cells.values() if t == FOX)


class Generator:
    def __init__(self, schedule, budgets, seed):
        self.schedule = schedule
        self.budgets = budgets
        self.seed = seed
        self.block = schedule["block"]
        self.elements = schedule["elements"]
        self.shapes = schedule["shapes"]
        for name in self.elements:
            if name not in ELEMENT_TYPES:
                raise ScheduleError(f"schedule: unknown element '{name}'")
        self.pending_bosses = []
        self.element_queue = []
        self.shape_queue = []
        self.cycle = 0
        self.rng = random.Random(f"levelgen:{seed}")

    def next_elements(self, count):
        """The next `count` elements of a cycle that shows every element once before any repeats,
        so none is shown once and forgotten."""
        picked = []
        while len(picked) < count:
            if not self.element_queue:
                self.element_queue = list(self.elements)
                self.rng.shuffle(self.element_queue)
            name = self.element_queue.pop()
            if name not in picked:
                picked.append(name)
        return picked

    def next_shape(self, mode):
        if not self.shape_queue:
            self.shape_queue = list(self.shapes)
            self.rng.shuffle(self.shape_queue)
        if mode == 3:
            # The chomper hangs the whole field from itself: a figure with open channels up to
            # it would fall with the first shot, so its levels take the closed figures.
            for i in range(len(self.shape_queue) - 1, -1, -1):
                if self.shape_queue[i] in CLOSED_SHAPES:
                    return self.shape_queue.pop(i)
            return self.rng.choice(sorted(CLOSED_SHAPES))
        return self.shape_queue.pop()

    def plan(self, number):
        s = self.schedule
        b = self.block
        block_index = (number - 1) // b
        modes = s["modes"][block_index % len(s["modes"])]
        mode = modes[(number - 1) % b]
        if mode not in MODE_NAMES:
            raise ScheduleError(f"level {number}: mode {mode} is not a goal (1..4)")
        variant = self.budgets.get(number, {}).get("variant", 0)
        ncolours = int(round(scheduled(s["colours"], number, b)))
        start = (number * 2) % 5
        colours = sorted(((start + i) % 5) + 1 for i in range(ncolours))
        lines = int(round(scheduled(s["lines"], number, b) - 0.7 * variant))
        kinds = max(0, int(round(scheduled(s["kinds"], number, b))))
        ease = 0.75 ** variant
        targets = int(round(scheduled(s["targets"][str(mode)], number, b)))
        if variant != 0 and mode in (1, 2):
            # A level laid out again moves its targets by half a target per variant step, never
            # beyond what the schedule's own number already had room for.
            moved = int(round(targets - 0.5 * variant))
            targets = min(moved, max(targets, width(0) if mode == 2 else targets + 1))
        if s["targets"][str(mode)].get("min", 1) > 0:
            targets = max(1, targets)
        return {
            "mode": mode, "colours": colours, "lines": min(13, max(3, lines)), "kinds": kinds,
            "elements": self.next_elements(kinds),
            "special_density": scheduled(s["special_density"], number, b) * ease,
            "overlay_density": scheduled(s["overlay_density"], number, b) * ease,
            "run_length": max(1.5, scheduled(s["run_length"], number, b)),
            "targets": targets, "variant": variant, "shape": self.next_shape(mode),
        }

    def check_room(self, number, plan):
        mode = plan["mode"]
        if plan["targets"] < 1:
            raise ScheduleError(f"level {number}: the goal needs at least 1 target, the schedule gives {plan['targets']}")
        if mode == 2 and plan["targets"] > width(0):
            raise ScheduleError(f"level {number}: the top-birds goal asks for {plan['targets']} birds, "
                                f"the top line has room for {width(0)}")
        if mode == 3 and plan["targets"] != 1:
            raise ScheduleError(f"level {number}: the chomper goal asks for {plan['targets']} chompers, "
                                f"a board has room for 1")
        if mode == 1:
            room = sum(width(y) for y in range(1, plan["lines"])) // 3
            if plan["targets"] > room:
                raise ScheduleError(f"level {number}: the birds goal asks for {plan['targets']} birds, "
                                    f"{plan['lines']} lines have room for {room}")

    def lay_out(self, number, plan, attempt):
        rng = random.Random(f"{self.seed}:{number}:{plan['variant']}:{attempt}")
        shape = Shape(plan["shape"], plan["lines"], rng)
        level = Level(number, plan, rng)
        level.lay_figure(shape)
        symmetric = shape.symmetric
        elements = [ELEMENT_TYPES[e] for e in plan["elements"]]
        level.place_anchor(symmetric)
        if ROCK in elements:
            level.rock_wall(symmetric)
        level.prune()
        if plan["mode"] == 1:
            bosses = [k for k in elements if k in BOSSES] + self.pending_bosses
            birds_left = plan["targets"]
            placed_bosses = []
            for kind in bosses[:max(0, plan["targets"] - 1) or 1]:
                if birds_left > 0 and level.place_boss(kind):
                    placed_bosses.append(kind)
                    birds_left -= 1
            level.place_birds(birds_left, symmetric)
        cells = len(level.cells)
        specials = [k for k in elements if k not in BOSSES and k not in OVERLAYS]
        overlays = [k for k in elements if k in OVERLAYS]
        for kind in specials:
            n = max(1, int(round(cells * plan["special_density"] / max(1, len(specials)))))
            if kind == ROCK:
                n = max(1, n // 2)
            if kind in (MUD, FROG, WHEEL, TORNADO):
                n = min(n, 2)
            level.place_special(kind, n, symmetric)
        for kind in overlays:
            n = max(1, int(round(cells * plan["overlay_density"] / max(1, len(overlays)))))
            level.place_overlay(kind, n, symmetric)
        level.prune()
        level.paint(plan["run_length"], symmetric)
        level.guard_chomper()
        return level, shape

    def build(self, number):
        plan = self.plan(number)
        self.check_room(number, plan)
        for attempt in range(40):
            level, shape = self.lay_out(number, plan, attempt)
            have = level.count_targets()
            need = plan["targets"]
            mode = plan["mode"]
            enough = have == need if mode == 1 else have >= need
            if enough and len(level.cells) >= 20:
                break
        else:
            raise ScheduleError(f"level {number}: no room for its {need} targets "
                                f"({MODE_NAMES[mode]}, {plan['lines']} lines, shape {plan['shape']})")
        if mode == 1:
            placed = {t for t, _ in level.cells.values() if t in BOSSES}
            wanted = [ELEMENT_TYPES[e] for e in plan["elements"] if ELEMENT_TYPES[e] in BOSSES]
            self.pending_bosses = [k for k in self.pending_bosses + wanted if k not in placed]
        else:
            self.pending_bosses += [ELEMENT_TYPES[e] for e in plan["elements"] if ELEMENT_TYPES[e] in BOSSES]
            self.pending_bosses = list(dict.fromkeys(self.pending_bosses))
        return level, shape

    def budget(self, number, level, generous=False):
        known = self.budgets.get(number) or {}
        if generous or known.get("move_count") is None:
            # Not measured yet: enough moves that the bots' own pace, not the budget, ends a
            # run, so the sweep can tell which budget gives the rhythm's win rate.
            cells = len(level.cells)
            moves = int(cells * 0.7) + 20
        else:
            moves = known["move_count"]
        stars = known.get("stars") or [1000, 2000, 3000]
        if moves < 1:
            raise ScheduleError(f"level {number}: move budget {moves} is below 1")
        if not (0 < stars[0] < stars[1] < stars[2]):
            raise ScheduleError(f"level {number}: star thresholds {stars} do not rise")
        return moves, stars


def weights(colours):
    share = 100 // len(colours)
    parts = [share] * len(colours)
    parts[-1] += 100 - share * len(colours)
    return "/".join(f"{c}_{w}" for c, w in zip(colours, parts))


def level_json(level, moves, stars):
    colours = level.plan["colours"]
    data = {
        "mode": level.plan["mode"],
        "move_count": moves,
        "target_count": level.plan["targets"],
        "map": level.map_text(),
        "overlap": level.overlap_text(),
        "cannon_bubbles": weights(colours),
        "random_bubbles": weights(colours),
        "star_scores": stars,
        "star_rewards": [10, 20, 30],
    }
    return json.dumps(data, indent=1) + "\n"


def read_budgets(path):
    budgets = {}
    if not path or not path.exists():
        return budgets
    with path.open() as f:
        for row in csv.DictReader(f):
            budgets[int(row["level"])] = {
                "move_count": int(row["move_count"]) if row.get("move_count") else None,
                "stars": [int(row["star1"]), int(row["star2"]), int(row["star3"])] if row.get("star1") else None,
                "variant": int(row.get("variant") or 0),
            }
    return budgets


def existing_maps(out, first):
    maps = {}
    for number in range(1, first):
        path = out / f"level{number}.txt"
        if path.exists():
            maps[hashlib.sha1(json.loads(path.read_text())["map"].encode()).hexdigest()] = number
    return maps


def generate(args):
    schedule = json.loads(pathlib.Path(args.schedule).read_text())
    seed = schedule["seed"] if args.seed is None else args.seed
    first = args.first or schedule["first"]
    last = args.last or schedule["last"]
    if first < schedule["first"]:
        raise ScheduleError(f"level {first}: levels before {schedule['first']} are laid out by hand")
    budgets = read_budgets(pathlib.Path(args.budgets) if args.budgets else None)
    generator = Generator(schedule, budgets, seed)
    out = pathlib.Path(args.out)
    maps = existing_maps(out, schedule["first"])
    texts = {}
    summary = []
    # Levels before `first` are laid out too (not written): the element and shape cycles run
    # from the schedule's first level, so a range writes the same files as a full run.
    for number in range(schedule["first"], last + 1):
        level, shape = generator.build(number)
        digest = hashlib.sha1(level.map_text().encode()).hexdigest()
        bump = 0
        while digest in maps:
            bump += 1
            level, shape = generator.lay_out(number, level.plan, 100 + bump)
            digest = hashlib.sha1(level.map_text().encode()).hexdigest()
            if bump > 20:
                raise ScheduleError(f"level {number}: its map repeats level {maps[digest]}")
        maps[digest] = number
        moves, stars = generator.budget(number, level, args.generous)
        if number >= first:
            texts[number] = level_json(level, moves, stars)
            summary.append((number, level.plan, shape.name, len(level.cells), moves))
    out.mkdir(parents=True, exist_ok=True)
    for number, text in texts.items():
        (out / f"level{number}.txt").write_text(text)
    if args.plan:
        with open(args.plan, "w", newline="") as f:
            w = csv.writer(f)
            w.writerow(["level", "mode", "colours", "lines", "shape", "elements", "targets", "cells", "moves", "target_win_rate"])
            for number, plan, shape_name, cells, moves in summary:
                w.writerow([number, plan["mode"], len(plan["colours"]), plan["lines"], shape_name, " ".join(plan["elements"]),
                            plan["targets"], cells, moves,
                            "%.2f" % target_win_rate(schedule["curve"], number, schedule["block"])])
    print(f"levelgen: wrote levels {first}..{last} into {out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--schedule", default=str(ROOT / "tools" / "levelgen" / "schedule.json"))
    parser.add_argument("--budgets", default=str(ROOT / "tools" / "levelgen" / "budgets.csv"))
    parser.add_argument("--out", default=str(ROOT / "assets" / "levels"))
    parser.add_argument("--first", type=int)
    parser.add_argument("--last", type=int)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--plan", help="also write what each level was laid out from (CSV)")
    parser.add_argument("--generous", action="store_true",
                        help="write generous move budgets, for the sweep that measures the budgets")
    args = parser.parse_args()
    try:
        generate(args)
    except ScheduleError as error:
        print(f"levelgen: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
