#!/usr/bin/python3
"""Starts Orca as /usr/bin/orca does, but under a process name of its own, so that it neither
refuses to start beside another test's Orca nor is taken for one: its check for other Orcas
looks for that name. Speech goes to appgen_speech_log; the settings live in the folder given.

    start_orca.py PROCESS-NAME PREFS-DIR DEBUG-FILE"""
import os
import subprocess
import sys

name, prefs, debug_file = sys.argv[1:4]
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.argv = ["orca", "--user-prefs", prefs] + ([] if debug_file == "-" else ["--debug-file", debug_file])

orca_main = {"__name__": "orca_launcher"}
with open("/usr/bin/orca", encoding="utf-8") as f:
    exec(compile(f.read(), "/usr/bin/orca", "exec"), orca_main)


def other_orcas():
    out = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", name],
                         capture_output=True, text=True).stdout
    return [int(p) for p in out.split() if int(p) != os.getpid()]


# The debug file, when there is one, line-buffered: a test ends Orca by a signal.
orca_main["open"] = lambda path, mode="r", *a, **k: open(path, mode, *a, buffering=1, **k) \
    if mode == "w" else open(path, mode, *a, **k)
orca_main["setProcessName"](name)
orca_main["setProcessName"] = lambda _: True
orca_main["otherOrcas"] = other_orcas

from orca import settings  # noqa: E402  (Orca's own modules come from the launcher's path)

settings.speechServerFactory = "appgen_speech_log"
settings.speechFactoryModules = ["appgen_speech_log"]
# A page that loads is not read out whole, so the walks start on it at once (unless
# APPGEN_ORCA_SAY_ALL is set, to hear what a user with Orca's defaults hears).
settings.sayAllOnLoad = bool(os.environ.get("APPGEN_ORCA_SAY_ALL"))
sys.exit(orca_main["main"]())
