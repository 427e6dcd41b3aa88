#!/usr/bin/env python3
"""Writes the battle screen's sprite sources under assets/: one portrait sheet per fighter (the
hero and every enemy kind), posed from that fighter's map figure, plus the auras, the condition
overlays and the turn marker. Run it again after a map figure changes, then `make assets`.

    scripts/make_battle_art.py            # from the worktree's top folder

A portrait sheet has the five animations the battle portrait plays: "Idle" (the map idle frames),
"Attack" (wind-up, lunge with a slash, recover), "Hurt" (knocked back in a flash), "Block" (a
raised shield) and "Dead" (sinks and topples). The hero faces right, the enemies face left.
"""
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
BATTLE = os.path.join(ASSETS, "Characters", "Battle")
SCREEN = os.path.join(ASSETS, "UI", "BattleScene")

FIGURE = 17           # the map figures' frame size
WIDTH, HEIGHT = 27, 21  # portrait frame: room to lunge, fall back and lie down
BASE_X, BASE_Y = 5, 4   # where the upright figure stands
SCALE = 8

FIGHTERS = [
    # (map source, sheet name, faces right)
    ("Hero/hero.sprite", "hero_battle", True),
    ("Enemies/goblin.sprite", "goblin_battle", False),
    ("Enemies/skeleton.sprite", "skeleton_battle", False),
    ("Enemies/blitzclaw.sprite", "blitzclaw_battle", False),
    ("Enemies/mirror_knight.sprite", "mirror_knight_battle", False),
    ("Enemies/shadow.sprite", "shadow_battle", False),
    ("Enemies/mimic.sprite", "mimic_battle", False),
    ("Enemies/gorgon.sprite", "gorgon_battle", False),
    ("Enemies/goblin-shadow.sprite", "goblin-shadow_battle", False),
    ("Enemies/skeleton-shadow.sprite", "skeleton-shadow_battle", False),
    ("Enemies/blitzclaw-shadow.sprite", "blitzclaw-shadow_battle", False),
    ("Enemies/gorgon-shadow.sprite", "gorgon-shadow_battle", False),
    ("Enemies/mage.sprite", "mage_battle", False),
    ("Enemies/knight_commander.sprite", "knight_commander_battle", False),
    ("Enemies/last_queen.sprite", "last_queen_battle", False),
]


def read_idle_frames(path):
    """The grids of the figure's "idle" tag (every frame when it has none)."""
    frames, grid, tags = [], None, {}
    with open(path) as f:
        for raw in f:
            line = raw.rstrip("\n")
            if line.startswith("tag "):
                parts = line.split()
                tags[parts[1]] = (int(parts[2]), int(parts[3]))
            elif line.startswith("frame "):
                grid = []
                frames.append(grid)
            elif grid is not None and len(line) == FIGURE and set(line) <= set(".123"):
                grid.append(line)
    first, last = tags.get("idle", (0, len(frames) - 1))
    return frames[first:last + 1]


def blank():
    return [["."] * WIDTH for _ in range(HEIGHT)]


def stamp(canvas, grid, dx=0, dy=0, tone=None):
    for y, row in enumerate(grid):
        for x, c in enumerate(row):
            if c == ".":
                continue
            cx, cy = BASE_X + dx + x, BASE_Y + dy + y
            if 0 <= cx < WIDTH and 0 <= cy < HEIGHT:
                canvas[cy][cx] = tone.get(c, c) if tone else c
    return canvas


def mirror(grid):
    return ["".join(reversed(row)) for row in grid]


def lying(grid, faces_right):
    """The figure turned on its back: rotated a quarter away from its foe."""
    rows = [r for r in grid if r.strip(".")]
    cols = [x for x in range(FIGURE) if any(r[x] != "." for r in rows)]
    crop = [r[cols[0]:cols[-1] + 1] for r in rows]
    h, w = len(crop), len(crop[0])
    if faces_right:  # counter-clockwise: the head goes left, away from the foe
        return ["".join(crop[x][w - 1 - y] for x in range(h)) for y in range(w)]
    # clockwise: the head goes right
    return ["".join(crop[h - 1 - x][y] for x in range(h)) for y in range(w)]


def stamp_free(canvas, grid, x0, y0, tone=None):
    for y, row in enumerate(grid):
        for x, c in enumerate(row):
            if c != "." and 0 <= x0 + x < WIDTH and 0 <= y0 + y < HEIGHT:
                canvas[y0 + y][x0 + x] = tone.get(c, c) if tone else c
    return canvas


def slash(canvas, faces_right, strength):
    """A light arc in front of the figure."""
    front = BASE_X + FIGURE + 2 if faces_right else BASE_X - 3
    arc = [(0, 3), (1, 4), (2, 6), (2, 8), (2, 10), (1, 12), (0, 13)]
    for i, (ox, y) in enumerate(arc):
        if strength == 1 and i % 2:
            continue
        x = front + ox if faces_right else front - ox
        if 0 <= x < WIDTH:
            canvas[y][x] = "3"
            edge = x - 1 if faces_right else x + 1
            if 0 <= edge < WIDTH and canvas[y][edge] == ".":
                canvas[y][edge] = "2"
    return canvas


def shield(canvas, faces_right, tone):
    """A round shield raised on the foe's side."""
    shape = [".111.", "12321", "13331", "13331", "12321", ".121.", "..1.."]
    x0 = BASE_X + FIGURE - 4 if faces_right else BASE_X - 1
    for y, row in enumerate(shape):
        for x, c in enumerate(row):
            if c != ".":
                canvas[6 + y][x0 + x] = tone.get(c, c)
    return canvas


FLASH = {"1": "2", "2": "3", "3": "3"}
DIM = {"3": "2", "2": "1", "1": "1"}
FADED = {"3": "2", "2": "2"}


def portrait_frames(idle, faces_right):
    d = 1 if faces_right else -1
    fig = idle[0] if faces_right else mirror(idle[0])
    idle = [g if faces_right else mirror(g) for g in idle]
    frames = []  # (name, canvas, ms)

    for g in idle:
        frames.append(("Idle", stamp(blank(), g), 300))
    attack = [(-1 * d, 0, 110), (2 * d, 0, 90), (4 * d, 0, 160), (1 * d, 0, 140)]
    for i, (dx, dy, ms) in enumerate(attack):
        c = stamp(blank(), fig, dx, dy)
        if i == 2:
            slash(c, faces_right, 2)
        elif i == 3:
            slash(c, faces_right, 1)
        frames.append(("Attack", c, ms))
    frames.append(("Hurt", stamp(blank(), fig, -2 * d, 0, FLASH), 110))
    frames.append(("Hurt", stamp(blank(), fig, -1 * d, 0), 110))
    frames.append(("Hurt", stamp(blank(), fig, 0, 0), 140))
    frames.append(("Block", shield(stamp(blank(), fig, -1 * d, 0), faces_right, {}), 120))
    frames.append(("Block", shield(stamp(blank(), fig, -1 * d, 0), faces_right, {}), 160))
    frames.append(("Block", shield(stamp(blank(), fig, 0, 0), faces_right, FADED), 140))
    down = lying(fig, faces_right)
    lx = (WIDTH - len(down[0])) // 2 - 2 * d
    ly = HEIGHT - len(down)
    frames.append(("Dead", stamp(blank(), fig, -1 * d, 1, FLASH), 120))
    frames.append(("Dead", stamp(blank(), fig, -1 * d, 3), 140))
    frames.append(("Dead", stamp_free(blank(), down, lx, ly), 180))
    frames.append(("Dead", stamp_free(blank(), down, lx, ly, DIM), 200))
    return frames


def write_sheet(path, comment, width, height, scale, frames, tags):
    lines = [f"# {comment}", f"size {width}x{height}", f"frames {len(frames)}", f"scale {scale}"]
    for name, first, last in tags:
        lines.append(f"tag {name} {first} {last}")
    for i, (canvas, ms) in enumerate(frames):
        lines.append("")
        lines.append(f"frame {i} {ms}")
        lines.extend("".join(row) for row in canvas)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def tags_of(named):
    tags, start = [], 0
    for i in range(1, len(named) + 1):
        if i == len(named) or named[i][0] != named[start][0]:
            tags.append((named[start][0], start, i - 1))
            start = i
    return tags


def write_portraits():
    for source, sheet, faces_right in FIGHTERS:
        idle = read_idle_frames(os.path.join(ASSETS, "Characters", source))
        named = portrait_frames(idle, faces_right)
        write_sheet(os.path.join(BATTLE, sheet + ".sprite"),
                    f"Battle portrait posed from {source} by scripts/make_battle_art.py (Idle, Attack, Hurt, Block, Dead).",
                    WIDTH, HEIGHT, SCALE, [(c, ms) for _, c, ms in named], tags_of(named))


# ---- auras: sparks rising ("up") or falling ("down") around the figure, front and back halves

def aura_frames(front, rising):
    frames = []
    columns = [3, 7, 11, 15, 19, 23] if front else [5, 9, 13, 17, 21]
    for step in range(5):
        c = blank()
        for i, x in enumerate(columns):
            phase = (step * 4 + i * 3) % 18
            y = HEIGHT - 2 - phase if rising else 1 + phase
            tail = 1 if rising else -1
            if step == 4 and i % 2 == 0:
                continue  # thinning out before it ends
            if 0 <= y < HEIGHT:
                c[y][x] = "3" if rising else "1"
            for t in (1, 2):
                ty = y + t * tail
                if 0 <= ty < HEIGHT:
                    c[ty][x] = "2" if t == 1 else ("1" if rising else "2")
        if not front:  # a glow at the feet behind the figure
            for x in range(7, 20):
                c[HEIGHT - 1][x] = "2" if rising else "1"
        frames.append((c, 80))
    frames.append((blank(), 40))
    return frames


def write_auras():
    for front in (True, False):
        up, down = aura_frames(front, True), aura_frames(front, False)
        side = "front" if front else "back"
        write_sheet(os.path.join(SCREEN, f"aura_{side}.sprite"),
                    f"The portrait's {side} aura by scripts/make_battle_art.py: sparks rising (up) or falling (down).",
                    WIDTH, HEIGHT, SCALE, up + down, [("up", 0, len(up) - 1), ("down", len(up), len(up) + len(down) - 1)])


# ---- condition overlays, two looping frames each, front and back

def bleed(front, step):
    c = blank()
    if front:
        for x, y in [(10, 9), (15, 11), (12, 14)]:
            y += step
            c[y][x] = "1"
            c[y + 1][x] = "2"
    else:
        for x in range(8 - step, 19 + step):
            c[HEIGHT - 1][x] = "1"
    return c


def ward(front, step):
    c = blank()
    cx, cy, rx, ry = 13, 11, 10 + step, 9
    for a in range(0, 360, 6):
        x = round(cx + rx * math.cos(math.radians(a)))
        y = round(cy + ry * math.sin(math.radians(a)))
        lower = y >= cy
        if front == lower and 0 <= x < WIDTH and 0 <= y < HEIGHT:
            c[y][x] = "3" if front else "2"
    return c


def thorns(front, step):
    c = blank()
    xs = range(4, 24, 4) if front else range(6, 24, 4)
    for x in xs:
        x += step
        base = HEIGHT - 1
        c[base][x] = "1"
        c[base - 1][x] = "1"
        c[base - 2][x] = "3" if front else "2"
    return c


def weakened(front, step):
    c = blank()
    if front:
        for i, x in enumerate((9, 17)):
            y = 1 + step + i
            c[y][x - 1] = c[y][x + 1] = "2"
            c[y + 1][x] = "2"
    else:
        for x in range(5, 22, 3):
            c[3 + (x + step) % 4][x] = "1"
    return c


CONDITIONS = {"bleed": bleed, "ward": ward, "thorns": thorns, "weakened": weakened}


def write_conditions():
    for name, draw in CONDITIONS.items():
        for front in (True, False):
            side = "front" if front else "back"
            frames = [(draw(front, 0), 400), (draw(front, 1), 400)]
            write_sheet(os.path.join(SCREEN, f"condition_{name}_{side}.sprite"),
                        f"The {name} overlay, {side} half, by scripts/make_battle_art.py.",
                        WIDTH, HEIGHT, SCALE, frames, [("idle", 0, 1)])


def main():
    if not os.path.isdir(ASSETS):
        sys.exit("run from a worktree: assets/ not found")
    write_portraits()
    write_auras()
    write_conditions()


if __name__ == "__main__":
    main()
