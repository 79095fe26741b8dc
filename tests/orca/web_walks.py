"""The try-it page in Debian's Chromium (a real window on the test's X server, its
accessibility forced on) with Orca listening: the walks as tables, as walks.py has them for
the desktop."""
import os
import shutil
import subprocess


def chromium_program():
    return os.environ.get("APPGEN_CHROMIUM", "/usr/bin/chromium")


def make_page(sample, folder):
    """The page of a sample as `appgen-cli page` makes it; None when the build has no runtime
    for it (no Emscripten)."""
    page = os.path.join(folder, "page.html")
    made = subprocess.run([os.environ["APPGEN_CLI"], "page", sample, "-o", page],
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return page if made.returncode == 0 else None


def chromium(page, folder):
    """Chromium's command line for the page, with a profile of its own in the test's folder."""
    profile = os.path.join(folder, "chromium-profile")
    argv = [chromium_program(),
            "--force-renderer-accessibility", "--user-data-dir=" + profile,
            "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-gpu",
            "--password-store=basic", "--lang=en-US", "--window-position=0,0",
            "--window-size=1200,1000"]
    if os.getuid() == 0:
        argv.append("--no-sandbox")
    return argv + ["file://" + page]


# A sample's page from its loading on: the terminal is an application that takes the keys
# (digits reach it, not Orca's browse mode) and tells how to leave it; each change of the
# display is told once, the same words again too; a message is read without its frame; the
# Scan input says its title and where the scan goes, has no empty list, and gives the keys
# back to the terminal, whose next line is told (and no earlier words again).
TERMINAL = [
    (None, ["Finished loading", "INVENTORY"], [], 30),
    ("Tab", ["Terminal embedded", "IP:127.0.0.1", "Tab moves on", "Focus mode"]),
    ("1", ["INVENTORY 1.Count"], ["heading"]),
    ("1", ["LOC:"], ["heading"]),
    ("Return", ["Data too short!! Press any key..."], ["***"]),
    ("F3", ["Scan dialog"]),
    ("Escape", ["Terminal embedded", "Data too short!!, Press any key..."],
     ["***", "Terminal display Data too short"]),
    ("2", ["LOC:"], ["heading"]),
    ("7", ["Terminal display 7"]),
    ("7", ["Terminal display 7"]),
    ("F3", ["Scan dialog", 'Goes to form 1, line 2: "LOC:"', "Barcode data"]),
    ("Tab", ["OK", "push button"], ["Last scans"]),
    ("shift+Tab", ["Barcode data"]),
    ("A", []),
    # The next form: its heading, then its first line.
    ("Return", ["Terminal display Location ID:"], ["Terminal display 7"]),
    ("1", ["Terminal display 1"], ["heading"]),
]

# The report, reached from the page's start by headings and tables and read by lines.
REPORT = [
    (None, ["Finished loading", "INVENTORY"], [], 30),
    ("h*8", ["Application inventory_count.ATF", "heading level 1"]),
    ("t", ["table with 3 rows 3 columns"]),
    ("Down", ["1 dot Count", "form1"]),
    ("h", ["Form 1", "heading level 2"]),
    ("Down", ["List with 6 items", "Font size: small"]),
]

# (title, steps) of each walk on the page of the sample.
WALKS = [("the web page's terminal", TERMINAL), ("the web page's report", REPORT)]


def run(walk, Program, sample, folder):
    """Each walk on the sample's page in a Chromium of its own; said and skipped where the
    build made no page runtime or Chromium is not installed."""
    page = make_page(sample, folder)
    if not page or not shutil.which(chromium_program()):
        print("SKIP: the web page's walks: %s" % ("no Chromium" if page else "no page runtime"),
              flush=True)
        return
    for title, steps in WALKS:
        browser = Program(chromium(page, folder), "chromium")
        walk(title, steps)
        browser.stop()
