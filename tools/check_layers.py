#!/usr/bin/env python3
"""The layer rule: which folder of src/ may include which. This table is the rule; the include
roots of src/CMakeLists.txt only make most breaches fail to build as well.

Usage: tools/check_layers.py [SRC]   (SRC defaults to the src/ beside this script's folder)
Prints one line per refused include (file, include, the rule broken) and exits 1 if any.
"""

import pathlib
import re
import sys

# A layer folder and the folders its files may include besides their own, lowest first.
MAY_INCLUDE = {
    "base": [],
    "template": ["base"],
    "simulator": ["template", "base"],
    "download": ["template", "base"],
    # POSIX on the download layer: the termios link implements its SerialLink, the virtual
    # terminals' records its VirtualTerminals.
    "download/posix": ["download", "template", "base"],
    "editor": ["template", "base"],
    "shell": ["simulator", "download", "editor", "template", "base"],
    "cli": ["shell", "simulator", "download", "download/posix", "editor", "template", "base"],
}
# A file in LAYER/ui/ may include what LAYER may, LAYER itself, and the ui/ folder of each:
# only ui/ folders use Qt, and only they include ui/ headers.

# Includes beyond the table, each with its reason: (folder of the including file, include).
ALSO_ALLOWED = {
    ("cli", "download/ui/serial_port_link.h"):
        "appgen-cli on Windows sends over the Qt serial link, which has no widgets",
    ("download/ui", "download/posix/termios_link.h"):
        "on POSIX the programs' serial link is the termios link",
    ("download/ui", "download/posix/system_ports.h"):
        "on POSIX the programs' port list comes from sysfs",
    ("download/ui", "download/posix/terminal_records.h"):
        "on POSIX a download asks the records beside the virtual terminals' links",
    ("download/ui", "download/posix/device_access.h"):
        "the Qt link on POSIX tells a busy device from a refused one as the termios link does",
}

# Files that are no source folder's: the generated version and the built-in string table.
PLAIN_INCLUDES = {
    "version.h": ["shell/ui", "cli"],
    "string_table.inc": ["base"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path):
    """The folder of src/ a file or include is in: 'editor', 'editor/ui', 'download/posix'."""
    return str(pathlib.PurePosixPath(path).parent)


def is_ui(folder):
    return folder.endswith("/ui")


def layer_of(folder):
    return folder[: -len("/ui")] if is_ui(folder) else folder


def allowed_folders(folder):
    layer = layer_of(folder)
    folders = [layer] + MAY_INCLUDE[layer]
    if is_ui(folder):
        folders += [f + "/ui" for f in folders]
    return folders


def refusal(folder, name, quoted):
    """The rule an include breaks, or None."""
    if not quoted:
        if name.startswith("Q") and not is_ui(folder):
            return "Qt only in a ui/ folder"
        return None
    if name.startswith("./") or "../" in name:
        return "an include names its file from src/, never with ./ or ../"
    if "/" not in name:
        if folder in PLAIN_INCLUDES.get(name, []):
            return None
        return "an include names the folder of its file (layer/file.h)"
    if (folder, name) in ALSO_ALLOWED:
        return None
    target = folder_of(name)
    if layer_of(target) not in MAY_INCLUDE:
        return f"{target}/ is no folder of the layer table"
    if is_ui(target) and not is_ui(folder):
        return f"only a file in a ui/ folder includes a ui/ header ({folder}/ is none)"
    folders = allowed_folders(folder)
    if target not in folders:
        return f"{folder}/ may include only " + ", ".join(f + "/" for f in folders)
    return None


def main():
    here = pathlib.Path(__file__).resolve().parent
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "src"
    refused = 0
    files = sorted(p for p in src.rglob("*") if p.suffix in (".h", ".cpp"))
    for path in files:
        relative = path.relative_to(src).as_posix()
        folder = folder_of(relative)
        if layer_of(folder) not in MAY_INCLUDE:
            print(f"src/{relative}: {folder}/ is no folder of the layer table "
                  "(tools/check_layers.py)")
            refused += 1
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            rule = refusal(folder, name, quoted)
            if rule:
                shown = f'"{name}"' if quoted else f"<{name}>"
                print(f"src/{relative}:{number}: #include {shown}: {rule}")
                refused += 1
    if refused:
        print(f"layer rule: {refused} include(s) refused; the table is tools/check_layers.py")
        return 1
    print(f"layer rule: {len(files)} files follow tools/check_layers.py")
    return 0


if __name__ == "__main__":
    sys.exit(main())
