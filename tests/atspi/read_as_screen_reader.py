#!/usr/bin/env python3
"""Reads the running appgen through the accessibility bus, as a screen reader does: the
pictured terminal's twenty keys and its LCD, a key pressed by its action changing the LCD
with a text-changed event, and the editor sheet's controls with their names."""
import sys
import time

import pyatspi
from gi.repository import GLib

KEYS = ["1 SP", "2 ABC", "3 DEF", "4 GHI", "5 JKL", "6 MNO", "7 PQRS", "8 TUV", "9 WXYZ",
        "FN / ALPHA", "0 / *", "Power", "- +$", "Up", "Down", "%# \u2022", "ESC", "BS",
        "Enter", "Enter"]
EDITOR_NAMES = ["Line 1 Data type", "Line 3 Prompt", "Line 3 Max length", "Line 8 Properties",
                "Font size", "Esc"]
WAIT = 30  # seconds for the program to show up and to answer; only a fault makes it run out

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def pump(seconds, done):
    """Runs the event loop until done() holds or the time is out; returns done()."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not done() and time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)
    return done()


def find_app(name):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                found.append(app)
                return True
        return False

    pump(WAIT, look)
    return found[0] if found else None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def main():
    app = find_app("appgen")
    if app is None:
        fail("no application named appgen on the accessibility bus")
        return
    nodes = list(walk(app))

    terminals = [n for n in nodes if n.name == "K451 terminal"]
    if len(terminals) != 1:
        fail("the terminal: %d nodes named 'K451 terminal'" % len(terminals))
        return
    terminal = terminals[0]
    if not terminal.description:
        fail("the terminal has no description")
    parts = [terminal.getChildAtIndex(i) for i in range(terminal.childCount)]
    keys = [p for p in parts if p.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if [k.name for k in keys] != KEYS:
        fail("the keys: %r" % [k.name for k in keys])
    lcds = [p for p in parts if p.name == "LCD"]
    if len(lcds) != 1:
        fail("no LCD among the terminal's parts")
        return
    lcd = lcds[0]
    if "1.Take data" not in text_of(lcd):
        fail("the LCD reads %r" % text_of(lcd))

    changes = []
    pyatspi.Registry.registerEventListener(
        lambda event: changes.append(event) if event.source == lcd else None,
        "object:text-changed")
    two = next((k for k in keys if k.name == "2 ABC"), None)
    if two is None:
        return
    action = two.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if "press" not in names:
        fail("the key 2 ABC has the actions %r" % names)
        return
    action.doAction(names.index("press"))
    if not pump(WAIT, lambda: "1.Reader Test" in text_of(lcd)):
        fail("pressing 2 ABC left the LCD at %r" % text_of(lcd))
    if not pump(WAIT, lambda: changes):
        fail("no text-changed event came from the LCD")

    sheets = [n for n in nodes if n.getRole() == pyatspi.ROLE_DIALOG
              and n.name.startswith("Application Generator - [")]
    if len(sheets) != 1:
        fail("the editor sheet: %d dialogs" % len(sheets))
        return
    unnamed = []
    named = set()
    for node in walk(sheets[0]):
        states = node.getState()
        if not (states.contains(pyatspi.STATE_FOCUSABLE)
                and states.contains(pyatspi.STATE_SHOWING)):
            continue
        if node.name.strip():
            named.add(node.name)
        elif states.contains(pyatspi.STATE_ENABLED):
            unnamed.append(node.getRoleName())
    if unnamed:
        fail("controls without a name in the editor: %r" % unnamed)
    for name in EDITOR_NAMES:
        if name not in named:
            fail("no control named %r in the editor" % name)
    print("read %d keys, the LCD and %d named controls of the editor" % (len(keys), len(named)))


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
