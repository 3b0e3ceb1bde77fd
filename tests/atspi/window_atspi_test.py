"""Quendra driven by a screen reader's means alone: the AT-SPI bus.

Usage (under a private session bus):
    dbus-run-session -- python3 window_atspi_test.py QUENDRA TEST [OUTPUT_DIR]
TEST is one of the functions in TESTS below; each starts its own display, bus
launcher and Quendra. OUTPUT_DIR receives the tree as text (test "tree").
"""

import os
import sys
import tempfile

import pyatspi

from atspi_session import (Session, TestFailure, actions, do_action, dump_tree, find, find_all,
                           press, relation_targets, set_text, states, text_of, value_of,
                           wait_for)

LEFT = "DateTime to Unix timestamp"
RIGHT = "Unix timestamp to DateTime"


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def the(window, role, name=None, description=None):
    node = find(window, role, name, description)
    check(node is not None, f"no [{role}] {name!r} ({description}) in the tree")
    return node


def test_tree(executable, output_dir):
    """What a screen reader sees, saved as text and checked node by node."""
    with Session(executable) as session:
        window = session.window()
        tree = "\n".join(dump_tree(session.application())) + "\n"
        with open(os.path.join(output_dir, "atspi-tree.txt"), "w", encoding="utf-8") as out:
            out.write(tree)
        print(tree)

        for name, target in (("Product homepage", "http://"), ("Email to author", "mailto:")):
            link = the(window, "link", name)
            check(link.description.startswith(target), f"{name}: {link.description!r}")
            check("Press" in actions(link), f"{name}: actions {actions(link)}")
            check("focusable" not in states(link), f"{name} is a tab stop")

        for panel in (LEFT, RIGHT):
            spinner = the(window, "spin button", "Timezone", panel)
            check(value_of(spinner) == (0, -24, 24), f"{panel} spinner: {value_of(spinner)}")
            for arrow in ("Timezone up", "Timezone down"):
                button = the(spinner, "push button", arrow, panel)
                check("focusable" not in states(button), f"{arrow} ({panel}) takes the focus")
            for caption in ("Unix timestamp", "Timezone"):
                field = the(window, "text", caption, panel)
                labels = [node.name for node in
                          relation_targets(field, pyatspi.RELATION_LABELLED_BY)]
                check(caption in labels, f"{caption} ({panel}) labelled by {labels}")

        picker = the(window, "text", "Date", LEFT)
        check(value_of(picker) is None, f"the picker shows a number value {value_of(picker)}")
        check(text_of(picker).count(".") == 2, f"the picker shows {text_of(picker)!r}")


def test_converts_both_ways_and_quits(executable, output_dir, display="x11"):
    """A whole session through AT-SPI: both conversions, then Quit with 0."""
    with Session(executable, display, runtime_dir=os.path.join(output_dir, "runtime")) as session:
        window = session.window()
        quit_button = the(window, "push button", "Quit")

        set_text(the(window, "text", "Unix timestamp", RIGHT), "1105122190")
        spinner = the(window, "spin button", "Timezone", RIGHT)
        up = the(spinner, "push button", "Timezone up")
        press(up)
        wait_for(lambda: text_of(the(window, "text", "Timezone", RIGHT)) == "1",
                 "the up arrow to write 1")
        check("focused" not in states(up), "the up arrow took the focus")
        check(value_of(spinner)[0] == 1, f"spinner value {value_of(spinner)}")
        press(the(window, "push button", "Unix to DateTime"))
        result = the(window, "text", "Date and time", RIGHT)
        wait_for(lambda: text_of(result) == "07.01.2005 19:23:10", "Unix to DateTime's result")

        if display == "x11":
            set_text(the(window, "text", "Date", LEFT), "07.01.2005")
            for caption, value in (("Hour", "19"), ("Min", "23"), ("Sec", "10")):
                set_text(the(window, "text", caption, LEFT), value)
            the(window, "spin button", "Timezone", LEFT).queryValue().currentValue = 1
            press(the(window, "push button", "DateTime to Unix"))
            timestamp = the(window, "text", "Unix timestamp", LEFT)
            wait_for(lambda: text_of(timestamp) == "1105122190", "DateTime to Unix's result")
            check(text_of(the(window, "text", "Year", LEFT)) == "2005", "the year shown")

        press(quit_button)
        code = session.wait_for_exit()
        check(code == 0, f"Quendra ended with {code}")


def test_wayland(executable, output_dir):
    """Natively on a Wayland compositor: one conversion, then Quit with 0."""
    test_converts_both_ways_and_quits(executable, output_dir, display="wayland")


def test_link_opens(executable, output_dir):
    """Press on a link runs the desktop's opener with its address."""
    opener_dir = tempfile.mkdtemp(prefix="opener-", dir=output_dir)
    calls = os.path.join(opener_dir, "calls")
    script = os.path.join(opener_dir, "xdg-open")
    with open(script, "w") as out:
        out.write(f"#!/bin/sh\nprintf '%s\\n' \"$*\" >> '{calls}'\n")
    os.chmod(script, 0o755)
    path = opener_dir + os.pathsep + os.environ.get("PATH", "")
    with Session(executable, environment={"PATH": path}) as session:
        window = session.window()
        do_action(the(window, "link", "Product homepage"), "Press")

        def called():
            with open(calls) as lines:
                return lines.read()
        opened = wait_for(lambda: os.path.exists(calls) and called(), "the opener's call")
        check(opened.startswith("http://"), f"the opener got {opened!r}")
        check(not find_all(session.application(), "dialog"), "an error box opened")


TESTS = {
    "tree": test_tree,
    "convertsBothWaysAndQuits": test_converts_both_ways_and_quits,
    "linkOpens": test_link_opens,
    "wayland": test_wayland,
}


def main():
    executable, name = sys.argv[1], sys.argv[2]
    output_dir = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="quendra-atspi-")
    os.makedirs(output_dir, exist_ok=True)
    try:
        TESTS[name](executable, output_dir)
    except TestFailure as failure:
        print(f"FAIL {name}: {failure}", file=sys.stderr)
        return 1
    print(f"PASS {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
