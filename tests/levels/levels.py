#!/usr/bin/env python3
"""Level checks: every shipped level is played by the bot (quiver --autoplay) headless.

    levels.py list CONTENT                 the levels to check, one "name<TAB>start options" a line
    levels.py check QUIVER CONTENT WORK NAME   the bot wins it on three seeds, the idle bot loses it
                                           when it has enemies, each run's recorded input replays
                                           to the same trace
    levels.py pin QUIVER CONTENT WORK NAME PINS        the seed-1 trace's digest is the pinned one
    levels.py update-pins QUIVER CONTENT WORK PINS     writes the pins of every level

The levels are those of the level container (started through saved progress, as a player's next
level is) and the range (started on its own). A level added to the container is checked as it is.
"""

import hashlib
import json
import os
import re
import subprocess
import sys

CONTAINER = "levels/LevelContainer.json"
SCENES_ON_THEIR_OWN = ["levels/Range.json"]
SEEDS = [1, 2, 3]
PIN_SEED = 1


def strip_comments(text):
    """JSON with // and /* */ comments (the content format) to plain JSON."""
    out = []
    i = 0
    in_string = False
    while i < len(text):
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = len(text) if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def read_content_json(content, path):
    full = os.path.join(content, path)
    try:
        with open(full, encoding="utf-8") as file:
            return json.loads(strip_comments(file.read()))
    except (OSError, ValueError) as error:
        raise SystemExit(f"{full}: {error}")


def levels(content):
    """[(name, scene path, start options, container index or None)] in check order."""
    container = read_content_json(content, CONTAINER)
    entries = container.get("levelDatas") if isinstance(container, dict) else None
    if not isinstance(entries, list) or not entries:
        raise SystemExit(f"{os.path.join(content, CONTAINER)}: levelDatas: expected a list of levels")
    found = []
    names = set()

    def add(scene, options, index):
        name = os.path.splitext(os.path.basename(scene))[0]
        if name in names:
            name = f"{name}.{index}"
        names.add(name)
        found.append((name, scene, options, index))

    for index, entry in enumerate(entries):
        scene = entry.get("scene", {}).get("scenePath") if isinstance(entry, dict) else None
        if not isinstance(scene, str) or not scene:
            raise SystemExit(f"{os.path.join(content, CONTAINER)}: levelDatas[{index}].scene.scenePath: expected a scene path")
        add(scene, ["--level", str(index)], index)
    for scene in SCENES_ON_THEIR_OWN:
        add(scene, ["--scene", scene], None)
    return found, len(entries)


def find_level(content, name):
    found, count = levels(content)
    for level in found:
        if level[0] == name:
            return level, count
    raise SystemExit(f"no level named {name} (levels.py list {content})")


def has_enemies(content, scene, seen=None):
    """Whether the scene, its base or a template it places has enemy body parts (a bullet's
    template under templates/enemies/ is no enemy)."""
    seen = set() if seen is None else seen
    if scene in seen:
        return False
    seen.add(scene)
    try:
        with open(os.path.join(content, scene), encoding="utf-8") as file:
            text = strip_comments(file.read())
    except OSError:
        return False
    if '"EnemyPart"' in text:
        return True
    for referenced in re.findall(r'"(?:template|base)"\s*:\s*"([^"]+)"', text):
        if has_enemies(content, referenced, seen):
            return True
    return False


def read_trace(path):
    try:
        with open(path, encoding="utf-8") as file:
            return [json.loads(line) for line in file if line.strip()]
    except (OSError, ValueError) as error:
        raise SystemExit(f"{path}: {error}")


def comparable(trace):
    """The trace as text, without `real` (the wall clock's share of a run) and without whether a
    navigation mesh came from its cache (the first run after a level's change builds and caches
    it, the next reads it: the same mesh, as its hash says)."""
    lines = []
    for event in trace:
        event = dict(event)
        event.pop("real", None)
        if event.get("source") == "Navigation" and event.get("event") == "MeshReady":
            event.pop("cached", None)
        lines.append(json.dumps(event, separators=(",", ":")))
    return lines


def digest(trace):
    return hashlib.sha256("\n".join(comparable(trace)).encode("utf-8")).hexdigest()


def run(quiver, work, tag, options):
    """One headless run on a fresh store; returns (exit code, trace, stderr)."""
    os.makedirs(work, exist_ok=True)
    store = os.path.join(work, f"{tag}.db")
    trace = os.path.join(work, f"{tag}.jsonl")
    for stale in (store, trace):
        if os.path.exists(stale):
            os.remove(stale)
    command = [quiver, "--headless", "--store", store, "--trace", trace] + options
    done = subprocess.run(command, capture_output=True, text=True)
    events = read_trace(trace) if os.path.exists(trace) else []
    return done.returncode, events, done.stderr, " ".join(command)


def events_of(trace, source, event):
    return [line for line in trace if line.get("source") == source and line.get("event") == event]


def next_level_id(index, count):
    return index + 1 if index + 1 < count else (1 if count > 1 else 0)


def check_win(trace, level, count):
    """The problems with a run the bot should have won."""
    name, scene, _, index = level
    problems = []
    wins = events_of(trace, "GameLoop", "OnWinGame")
    if not wins:
        lost = events_of(trace, "GameLoop", "OnLoseGame")
        problems.append("the level was lost" if lost else "the level was not won")
        return problems, None
    cleared = {line.get("index") for line in events_of(trace, "Wave", "OnWaveClear")}
    activated = {line.get("index") for line in events_of(trace, "Wave", "OnActiveWave")}
    expected = set(range(max(cleared | activated) + 1)) if cleared | activated else set()
    if not cleared or cleared != expected:
        problems.append(f"waves cleared {sorted(cleared)}, expected every one of {sorted(expected)}")
    if index is not None:
        win_frame = wins[0]["frame"]
        wanted = next_level_id(index, count)
        moved = [line for line in trace if line.get("source") == "Store" and line.get("key") == "levelIdKey"
                 and line.get("frame", 0) >= win_frame]
        if not moved or moved[0].get("value") != wanted:
            got = moved[0].get("value") if moved else "nothing"
            problems.append(f"the stored level index after the win is {got}, expected {wanted}")
    return problems, wins[0]["time"]


def check(quiver, content, work, name):
    level, count = find_level(content, name)
    _, scene, options, _ = level
    failures = []
    times = []
    for seed in SEEDS:
        tag = f"bot-seed{seed}"
        record = os.path.join(work, f"{tag}.input.json")
        code, trace, stderr, command = run(quiver, work, tag,
                                           options + ["--autoplay", "--until-end", "--seed", str(seed), "--record", record])
        problems, win_time = check_win(trace, level, count)
        if code != 0:
            problems.insert(0, f"exit code {code}: {stderr.strip()[-400:]}")
        if problems:
            failures.append(f"{scene}, seed {seed}: " + "; ".join(problems) + f"\n    ({command})")
            continue
        times.append(win_time)
        print(f"{scene}: seed {seed}: won in {win_time:.2f} s of game time")
        code, replay, stderr, command = run(quiver, work, f"replay-seed{seed}", options + ["--input", record])
        if code != 0:
            failures.append(f"{scene}, seed {seed}: the replay of {record} failed (exit {code}): {stderr.strip()[-400:]}")
        elif comparable(replay) != comparable(trace):
            first = next((i for i, (a, b) in enumerate(zip(comparable(trace), comparable(replay))) if a != b),
                         min(len(trace), len(replay)))
            failures.append(f"{scene}, seed {seed}: the replay of {record} differs from the run at trace line {first + 1}"
                            f"\n    run:    {comparable(trace)[first] if first < len(trace) else '(ended)'}"
                            f"\n    replay: {comparable(replay)[first] if first < len(replay) else '(ended)'}")
        else:
            print(f"{scene}: seed {seed}: the recorded input replays to the same trace")

    if has_enemies(content, scene):
        code, trace, stderr, command = run(quiver, work, "idle", options + ["--autoplay", "idle", "--until-end", "--seed", "1"])
        if not events_of(trace, "GameLoop", "OnLoseGame"):
            failures.append(f"{scene}: the idle bot did not lose a level with enemies (exit {code})\n    ({command})")
        else:
            print(f"{scene}: the idle bot lost it")
    else:
        print(f"{scene}: no enemies: the idle check is skipped")

    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1
    print(f"{scene}: won on seeds {SEEDS} in " + ", ".join(f"{t:.2f}" for t in times) + " s of game time")
    return 0


def pin_run(quiver, content, work, level):
    _, scene, options, _ = level
    code, trace, stderr, command = run(quiver, work, "pin", options + ["--autoplay", "--until-end", "--seed", str(PIN_SEED)])
    if code != 0 or not events_of(trace, "GameLoop", "OnWinGame"):
        raise SystemExit(f"{scene}: the bot run for the pin did not win (exit {code}): {stderr.strip()[-400:]}\n    ({command})")
    return scene, digest(trace)


def read_pins(path):
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as file:
        return json.loads(strip_comments(file.read())).get("pins", {})


def pin(quiver, content, work, name, pins_path):
    level, _ = find_level(content, name)
    scene, value = pin_run(quiver, content, work, level)
    pinned = read_pins(pins_path).get(scene)
    if pinned is None:
        print(f"{pins_path}: no pin for {scene} (its bot run's trace digest is {value}); "
              f"run tools/update-level-pins to pin it", file=sys.stderr)
        return 1
    if pinned != value:
        print(f"{pins_path}: {scene}: the bot run's trace (seed {PIN_SEED}) changed: digest {value}, pinned {pinned}. "
              f"If the change is meant, run tools/update-level-pins and commit the pins with it.", file=sys.stderr)
        return 1
    print(f"{scene}: the trace digest is the pinned {value}")
    return 0


def update_pins(quiver, content, work, pins_path):
    found, _ = levels(content)
    pins = {}
    for level in found:
        scene, value = pin_run(quiver, content, os.path.join(work, level[0]), level)
        pins[scene] = value
        print(f"{scene}: {value}")
    with open(pins_path, "w", encoding="utf-8") as file:
        file.write("// The digest of each shipped level's bot trace (seed 1, `real` left out), checked by the\n"
                   "// levels.*.pin tests. Written by tools/update-level-pins: run it when a change to a\n"
                   "// level's play is meant, and commit the pins with the change.\n")
        json.dump({"pins": dict(sorted(pins.items()))}, file, indent=2)
        file.write("\n")
    return 0


def main(argv):
    if len(argv) >= 2 and argv[0] == "list":
        for name, _, options, _ in levels(argv[1])[0]:
            print(name)
        return 0
    if len(argv) == 5 and argv[0] == "check":
        return check(*argv[1:])
    if len(argv) == 6 and argv[0] == "pin":
        return pin(*argv[1:])
    if len(argv) == 5 and argv[0] == "update-pins":
        return update_pins(*argv[1:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
