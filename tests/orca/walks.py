#!/usr/bin/env python3
"""Keyboard walks through appgen with Orca listening. Each walk starts a program, then goes
step by step: a key (or none), and the words that Orca must have spoken within a bounded wait
after it, and words it must not have spoken. The first walk is on a window as small as a
window gets: unless its speech is heard, no silence later is trusted."""
import os
import shutil
import subprocess
import sys
import time

import pyatspi
import web_walks
import gi
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib

HERE = os.path.dirname(os.path.abspath(__file__))
T = os.environ["APPGEN_TEST_DIR"]
SPEECH = os.path.join(T, "speech.log")
WAIT = float(os.environ.get("APPGEN_ORCA_WAIT", "6"))  # seconds for the words to come
SETTLE = 0.4  # seconds more, before words that must not come are looked for

# Keycodes of the modifiers in the X server's default keymap.
MODIFIERS = {"ctrl": 37, "shift": 50, "alt": 64}

failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, flush=True)


class Speech:
    """What Orca spoke, read from its speech log."""

    def __init__(self, path):
        self.path = path
        self.lines = []
        self._offset = 0

    def poll(self):
        try:
            with open(self.path, encoding="utf-8") as f:
                f.seek(self._offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        end = chunk.rfind("\n") + 1
        self._offset += len(chunk[:end].encode("utf-8"))
        for line in chunk[:end].splitlines():
            stamp, _, text = line.partition("\t")
            self.lines.append((float(stamp), text))

    def mark(self):
        self.poll()
        return len(self.lines)

    def since(self, mark):
        self.poll()
        return [text for _, text in self.lines[mark:]]


speech = Speech(SPEECH)


def pump(seconds):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def heard(said, words):
    text = " ".join(said).lower()
    return all(w.lower() in text for w in words)


def wait_for(mark, words, seconds=WAIT):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if heard(speech.since(mark), words):
            return True
        time.sleep(0.05)
    return heard(speech.since(mark), words)


def press(key):
    """Presses a key such as "Tab", "shift+Tab", "ctrl+e", "F2" or "a" through the
    accessibility registry, which hands it to the X server as a keyboard would."""
    *mods, name = key.split("+") if key != "+" else ["+"]
    for m in mods:
        pyatspi.Registry.generateKeyboardEvent(MODIFIERS[m], None, pyatspi.KEY_PRESS)
    keysym = {"+": 0x2b, " ": 0x20}.get(name)
    if keysym is None:

        keysym = Gdk.keyval_from_name(name)
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    for m in reversed(mods):
        pyatspi.Registry.generateKeyboardEvent(MODIFIERS[m], None, pyatspi.KEY_RELEASE)


def walk(title, steps):
    """Runs the steps; a step is (key or None, words heard, words not heard, seconds to wait
    when not WAIT); a key "Tab*N" is pressed up to N times until the words come. Stops the walk
    at the first step that fails, as what follows it would be heard from elsewhere."""
    for i, step in enumerate(steps):
        key, want = step[0], step[1]
        unwanted = step[2] if len(step) > 2 else []
        mark = speech.mark()
        seconds = step[3] if len(step) > 3 else WAIT
        if key and "*" in key:
            # "Tab*20": the key again and again, up to 20 times, until the words come. Each press
            # waits its whole second for them: a shorter wait took a late answer to one press
            # for the next one's, and the walk then stood one control too far.
            name, _, times = key.partition("*")
            ok = False
            for _ in range(int(times)):
                each = speech.mark()
                press(name)
                if wait_for(each, want, 1.0):
                    ok = True
                    break
        else:
            if key:
                press(key)
            ok = wait_for(mark, want, seconds)
        if unwanted:
            time.sleep(SETTLE)
        said = speech.since(mark)
        spoken = " | ".join(said)
        bad = [w for w in unwanted if w.lower() in " ".join(said).lower()]
        if os.environ.get("APPGEN_ORCA_VERBOSE"):
            print("  %-12s -> %s" % (key or "(start)", spoken), flush=True)
        if not ok or bad:
            fail("%s, step %d (%s): wanted %r%s; Orca said: %r"
                 % (title, i + 1, key or "start", want,
                    ", not %r" % bad if bad else "", spoken))
            return False
    return True


class Program:
    def __init__(self, argv, name):
        self.name = name
        self.out = open(os.path.join(T, name + ".out"), "w")
        self.proc = subprocess.Popen(argv, stdout=self.out, stderr=subprocess.STDOUT)

    def stop(self):
        self.proc.terminate()
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.out.close()


def start_orca():
    name = "orca-t%d" % (os.getpid() % 100000)
    prefs = os.path.join(T, "orca")
    env = dict(os.environ, APPGEN_SPEECH_LOG=SPEECH)
    args = [sys.executable, os.path.join(HERE, "start_orca.py"), name, prefs,
            os.path.join(T, "orca-debug.out") if os.environ.get("APPGEN_ORCA_DEBUG") else "-"]
    log = open(os.path.join(T, "orca.out"), "w")
    proc = subprocess.Popen(args, env=env, stdout=log, stderr=subprocess.STDOUT)
    return proc, log


SPEECH_CHECK = [
    (None, ["Speech check", "Alpha", "push button"]),
    ("Tab", ["Bravo"], ["Alpha"]),
    ("shift+Tab", ["Alpha"]),
]

# The pictured terminal without an application: each highlighted row as it moves, a new menu
# with its first row, a message; no selection chatter, no clock.
TERMINAL = [
    (None, ["K451 terminal", "IP:127.0.0.1 1.Take data"], [], 20),
    ("Down", ["2.Utilities"], ["unselected", "JAN"]),
    ("Return", ["1.Reader Test"], ["selected"]),
    ("Down", ["2.TCPIP Settings"]),
    ("Escape", ["IP:127.0.0.1 2.Utilities"]),
    ("Up", ["1.Take data"]),
    # Where Am I says the LCD's rows.
    ("KP_Enter", ["IP:127.0.0.1 1.Take data", "LCD"]),
    ("Return", ["Please define your program!"]),
]

# A sample's form filled in: the prompt of each line entered, each character typed, the
# pending multi-tap letter, the message of data too short.
FORM = [
    (None, ["dialog"], [], 30),
    ("Escape", ["IP:127.0.0.1 1.Take data"], [], 15),
    ("Return", ["INVENTORY 1.Count"]),
    # Entering the form says its heading first.
    ("Return", ["Count at LOC:"]),
    ("7", ["7"]),
    ("BackSpace", ["7"]),
    # FN / ALPHA says which the keys type now.
    ("F2", ["Letters"]),
    ("2", ["A"]),
    ("Return", ["Data too short!! Press any key..."], ["***"]),
    ("Return", ["LOC:"]),
    ("1", ["1"]),
    # A save that asks nothing says so.
    ("ctrl+s", ["Saved inventory_count.ATF"]),
]

# The editor sheet: spoken as soon as it opens; Tab from the tab list into the page, whose name
# is said without "layered pane"; combo boxes with their values; radio buttons.
EDITOR = [
    (None, ["dialog", "Form panel", "Name", "combo box", "form1"], ["layered pane"], 30),
    # The open list keeps the keys that page the sheet: neither the page nor the item changes.
    ("alt+Down", ["List with", "items"]),
    ("ctrl+Tab", [], ["Menu", "form", "nil"]),
    ("ctrl+Page_Down", [], ["Menu", "form", "nil"]),
    ("Return", ["Name", "combo box", "form1"], ["form2", "form5"]),
    ("Tab", ["Font size", "combo box", "small"]),
    ("Tab", ["Esc", "combo box", "user menu"]),
    ("Up", ["form5"]),
    ("shift+Tab", ["Font size"]),
    ("shift+Tab", ["Name"]),
    ("shift+Tab", ["page tab list"]),
    ("Right", ["Menu page tab"]),
    ("Tab", ["Menu panel", "combo box"], ["layered pane", "OK push button"]),
    ("shift+Tab", ["page tab list"]),
    ("Right", ["Lookup page tab"]),
    ("Tab", ["Lookup panel", "Name", "1st lookup file"], ["layered pane"]),
    ("Tab", ["Number of fields", "3"]),
    ("Tab", ["Date stamp"]),
    ("Tab", ["Time stamp"]),
    # Tab stops at the chosen button of a radio group; the arrows choose within it.
    ("Tab", ["Delimiter", "radio button"], ["Fixed length", "check box"]),
    ("Up", ["Fixed length"], ["not selected"]),
    ("Down", ["Delimiter"], ["not selected"]),
]

# The sheet's own keys: paging from a combo box, Escape asking before changes are lost.
SHEET_KEYS = [
    (None, ["dialog", "Name", "form1"], [], 30),
    ("ctrl+Tab", ["Menu panel"], ["List with"]),
    ("ctrl+shift+Tab", ["Form panel", "Name"]),
    ("Tab", ["Font size", "small"]),
    ("Down", ["large"]),
    ("Escape", ["Throw away the changes made in the editor?"]),
    ("Return", ["Font size"], ["1.Take data"]),
    # A closed combo box keeps its value when the page changes.
    ("ctrl+Page_Up", ["Startup panel"], ["small"]),
    ("ctrl+Page_Down", ["Form panel"]),
    # Return on a page's push button presses it, rather than OK.
    ("Tab*10", ["Reset", "push button"]),
    ("Return", ["Are you sure to reset all Forms' settings?"]),
    ("Escape", ["Reset"], ["1.Take data"]),
    # Each step of a number is said.
    ("ctrl+Page_Up", ["Startup panel", "Program start from"]),
    # A text field's value is said whole (its description holds it).
    ("Tab*3", ["Communication Time-out", "10"]),
    # Values are said without the window's title.
    ("Down", ["9"], ["Application Generator"]),
    ("Down", ["8"], ["Application Generator"]),
    # A choice that relabels the page is said all the same.
    ("Tab*3", ["Redefine menus and messages", "Main menu"]),
    ("Down", ["Utility"], ["Application Generator"]),
    ("Down", ["TCPIP Settings"], ["Application Generator"]),
]

# A field enabled by the number of fields is said when Tab reaches it.
LOOKUP_FIELDS = [
    (None, ["dialog", "Name", "form1"], [], 30),
    ("shift+Tab", ["page tab list"]),
    ("Right", ["Menu page tab"]),
    ("Right", ["Lookup page tab"]),
    ("Tab", ["Lookup panel"]),
    ("Tab", ["Number of fields", "3"]),
    ("Down", ["4"]),
    ("Tab*20", ["Field 4 Data type", "combo box"]),
    ("Tab", ["Field 4 Name", "text"]),
]

# The Line Properties dialog says which form and line it is for.
LINE_PROPERTIES = [
    (None, ["dialog", "Name", "form1"], [], 30),
    ("Tab*30", ["Line 2 Properties"]),
    ("space", ["Properties - Form 1, line 2", "dialog"]),
    ("Escape", ["Line 2 Properties"]),
]

# Preferences: the device a COM number names, and the row of the port list (COM 1 names a
# pseudo-terminal here).
PREFERENCES = [
    (None, ["1.Take data"], [], 20),
    # The menu says its first command as it opens.
    ("shift+F10", ["New", "Ctrl+N"]),
    ("Down*10", ["Preferences..."]),
    ("Return", ["Preferences dialog", "Download via", "combo box"]),
    ("Tab", ["COM port", "COM 1, /dev/pts/"]),
    ("Tab", ["Refresh"]),
    ("Tab", ["COM1, /dev/pts/", "Serial ports"], ["Preferences dialog"]),
    ("Escape", ["1.Take data"]),
]

# A download through the cradle, which does not answer: the phase, then why it failed.
DOWNLOAD = [
    (None, ["dialog"], [], 30),
    ("Escape", ["1.Take data"], [], 15),
    ("shift+F10", ["New", "Ctrl+N"]),
    ("Down*10", ["Download Application"]),
    ("Return", ["Configuring the cradle at", "Failed to configure IR device!"], [], 60),
    # The closed message gives the keys back to the terminal, which says its LCD, and not
    # again the window's introduction.
    ("Return", ["1.Take data"], ["Designs applications"]),
    ("Down", ["2.Utilities"]),
]

# Combo boxes of Qt's own file dialog: their value on focus, and their names kept. Without a
# file it starts in the folder of the most recent file: the one the form's walk saved, in the
# test's folder.
OPEN_DIALOG = [
    (None, ["1.Take data"], [], 20),
    ("ctrl+o", ["Open", "File name"]),
    ("Tab", ["Files of type combo box", "(*.ATF)"]),
    ("Tab", ["Cancel"]),
    ("Tab", ["Look in combo box", os.path.basename(T)]),
]

# The character grid of a WEP key: the field says how to open it, each arrow says the cell
# (its character and code), Space the resulting text.
CHARACTER_GRID = [
    (None, ["dialog", "Name", "form1"], [], 30),
    ("shift+Tab", ["page tab list"]),
    ("Right*6", ["Settings page tab"]),
    ("Tab*20", ["WEP check box"]),
    ("space", ["checked"]),
    ("Tab*8", ["Key 1", "Press Space to open the character grid"]),
    ("space", ["The Grid Control", "Code chart", "00, code 00"]),
    ("Tab", ["Clear"]),
    ("space", ["Resulting text: empty"]),
    ("shift+Tab", ["Code chart"]),
    ("Right*4", ["@, code 40"]),
    ("Down", ["A, code 41"], ["Grid Control"]),
    ("space", ["Resulting text: A"]),
    ("Escape", ["Key 1"]),
]


def silent_port():
    """COM 1 names a pseudo-terminal that nobody answers on: a download through it fails.
    A download writes only to a pseudo-terminal that a running appgen-cli holds, so an idle
    virtual terminal of its own holds this one's master too, and the record beside COM 1
    names that process as a virtual terminal's record does."""
    master, slave = os.openpty()
    holder = subprocess.Popen([os.environ["APPGEN_CLI"], "terminal", "--link",
                               os.path.join(T, "idle"), "--save", os.path.join(T, "idle.bin")],
                              pass_fds=[master], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    with open("/proc/%d/stat" % holder.pid) as f:
        stat = f.read()
    started = stat[stat.rindex(")") + 1:].split()[19]  # field 22: the start time
    pty = os.ttyname(slave)
    config = os.path.join(os.environ["XDG_CONFIG_HOME"], "appgen")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, ".COM1.terminal"), "w") as record:
        record.write("appgen-cli terminal\npid=%d\nstarted=%s\npty=%s\nprevious=\n"
                     % (holder.pid, started, pty))
    os.symlink(pty, os.path.join(config, "COM1"))
    return master, slave, holder


def main():
    port = silent_port()
    orca, orca_log = start_orca()
    try:
        mark = speech.mark()
        if not wait_for(mark, ["Screen reader on"], 30):
            fail("Orca did not start: %s" % open(os.path.join(T, "orca.out")).read())
            return
        window = Program([os.environ["APPGEN_SPEECH_CHECK"]], "speech-check")
        ok = walk("the speech check", SPEECH_CHECK)
        window.stop()
        if not ok:
            return
        sample = os.environ["APPGEN_SAMPLE"]
        # The form's walk saves its file: a copy of the sample.
        copy = os.path.join(T, os.path.basename(sample))
        shutil.copyfile(sample, copy)
        for title, args, steps in [("the terminal", [], TERMINAL),
                                   ("a form", [copy], FORM),
                                   ("the editor", [sample], EDITOR),
                                   ("the sheet's keys", [sample], SHEET_KEYS),
                                   ("the Line Properties", [sample], LINE_PROPERTIES),
                                   ("the Lookup fields", [sample], LOOKUP_FIELDS),
                                   ("the character grid", [sample], CHARACTER_GRID),
                                   ("the Open dialog", [], OPEN_DIALOG),
                                   ("Preferences", [], PREFERENCES),
                                   ("a download", [sample], DOWNLOAD)]:
            if os.environ.get("APPGEN_ORCA_EXPLORE") or os.environ.get("APPGEN_ORCA_WEB"):
                break  # APPGEN_ORCA_WEB: the web page's walks only
            only = os.environ.get("APPGEN_ORCA_ONLY")
            if only and not any(w.lower() in title.lower() for w in only.split(",")):
                continue
            app = Program([os.environ["APPGEN_BIN"]] + args, "appgen")
            walk(title, steps)
            app.stop()
        if not os.environ.get("APPGEN_ORCA_EXPLORE"):
            web_walks.run(walk, Program, sample, T)
        explore = os.environ.get("APPGEN_ORCA_EXPLORE")
        if explore:
            if os.environ.get("APPGEN_ORCA_WEB"):
                app = Program(web_walks.chromium(web_walks.make_page(sample, T), T), "chromium")
            else:
                app = Program([os.environ["APPGEN_BIN"]]
                              + os.environ.get("APPGEN_ORCA_ARGS", "").split(), "appgen")
            for key in [None] + explore.split(","):
                mark = speech.mark()
                if key and key != "wait":
                    press(key)
                sent = time.monotonic()
                wait_for(mark, ["\x00"], float(os.environ.get("APPGEN_ORCA_STEP", "1.5")))
                print("  %-12s -> %s" % (key, " | ".join(
                    "%s (%.2fs)" % (text, stamp - sent) for stamp, text in speech.lines[mark:])),
                      flush=True)
            app.stop()
            return
    finally:
        port[2].terminate()
        port[2].wait()
        orca.terminate()
        try:
            orca.wait(5)
        except subprocess.TimeoutExpired:
            orca.kill()
        orca_log.close()


if __name__ == "__main__":
    main()
    sys.exit(1 if failures else 0)
