#!/usr/bin/env python3
"""Checks the kit's manual pages.

  man_pages.py lint PAGE...
      every page lints clean with mandoc (its cross references resolved
      among the pages given) and renders with man -l without a warning.
  man_pages.py options BIN_DIR README COMPLETION PROGRAMS PAGE...
      every program (comma-separated PROGRAMS) has a section 1 page, and the
      options of each page's synopsis and option list are those of the
      program's usage text, of its synopsis in the README and of its bash
      completion.
  man_pages.py library HEADER PAGE
      every function the header exports is named, and declared in the
      synopsis, of the library's page, and the page names no other.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def lint(pages):
    with tempfile.TemporaryDirectory() as manpath:
        for page in pages:
            section = page[-1]
            os.makedirs(os.path.join(manpath, "man" + section), exist_ok=True)
            shutil.copy(page, os.path.join(manpath, "man" + section))
        subprocess.run(["makewhatis", manpath], check=True)
        env = dict(os.environ, MANPATH=manpath)
        for page in pages:
            run = subprocess.run(["mandoc", "-Tlint", "-Wstyle", page], env=env, capture_output=True, text=True)
            if run.stdout or run.stderr or run.returncode != 0:
                fail(f"mandoc -Tlint {page}:\n{run.stdout}{run.stderr}")
            run = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page],
                                 capture_output=True, text=True)
            if run.stderr or run.returncode != 0 or not run.stdout:
                fail(f"man -l {page}: status {run.returncode}\n{run.stderr}")


def letters(word):
    """The option letters of one option word: all letters of a group such as
    -dqxgalopswzf, else the letter after the dash (-ff is f, -f22050 is f)."""
    return set(word) if len(set(word)) > 1 else {word[0]}


def page_options(page):
    """Options of a page: those of its SYNOPSIS and those of its option list."""
    synopsis, listed, section = set(), set(), None
    for line in open(page, encoding="utf-8"):
        if line.startswith(".Sh "):
            section = line[4:].strip()
        if section == "SYNOPSIS":
            for word in re.findall(r"\bFl ([a-z]+)", line):
                synopsis |= letters(word)
        match = re.match(r"\.It Fl ([a-z]+)", line)
        if match:
            listed |= letters(match.group(1))
    return synopsis, listed


def usage_options(text):
    """Options of a usage text: the first option word of each line."""
    found = set()
    for line in text.splitlines():
        match = re.search(r"(?:^|[\s\[])-([a-z]+)", line)
        if match:
            found |= letters(match.group(1))
    return found


def readme_synopsis(readme, program):
    for line in open(readme, encoding="utf-8"):
        if line.startswith("    " + program + " "):
            found = set()
            for word in re.findall(r"(?:^|[\s\[])-([a-z]+)", line):
                found |= letters(word)
            return found
    return None


def completion_options(completion, program):
    script = f'source "{completion}"; COMP_WORDS=({program} -); COMP_CWORD=1; _kit_programs {program}; ' \
             'printf "%s\\n" "${COMPREPLY[@]}"'
    words = subprocess.run(["bash", "-c", script], capture_output=True, text=True, check=True).stdout.split()
    found = set()
    for word in words:
        found |= letters(word[1:])
    return found


# Options that a program's usage text leaves out on purpose: diskpull prints
# the usage text it has always printed, and -r is documented in its page.
NOT_IN_USAGE_TEXT = {"diskpull": {"r"}}


def options(bin_dir, readme, completion, programs, pages):
    by_name = {os.path.basename(p)[:-2]: p for p in pages if p.endswith(".1")}
    for program in programs:
        page = by_name.get(program)
        if page is None:
            fail(f"{program} has no section 1 page")
            continue
        synopsis, listed = page_options(page)
        if synopsis != listed:
            fail(f"{page}: synopsis options {sorted(synopsis)}, option list {sorted(listed)}")
        with tempfile.TemporaryDirectory() as scratch:
            run = subprocess.run([os.path.join(bin_dir, program)], cwd=scratch, capture_output=True,
                                 stdin=subprocess.DEVNULL, timeout=60)
        text = (run.stdout + run.stderr).decode("latin-1")
        sources = {"completion": completion_options(completion, program)}
        if text:
            sources["usage text"] = usage_options(text) | NOT_IN_USAGE_TEXT.get(program, set())
        readme_options = readme_synopsis(readme, program)
        if readme_options is not None:
            sources["README synopsis"] = readme_options
        if "usage text" not in sources and "README synopsis" not in sources:
            fail(f"{program} prints no usage text and has no synopsis in the README")
        for source, found in sources.items():
            if found != listed:
                fail(f"{page}: options {sorted(listed)}, {source} of {program}: {sorted(found)}")


def library(header, page):
    exported = set(re.findall(r"TUNEBOX_API[^(]*?\b(\w+)\(", open(header, encoding="utf-8").read()))
    named, declared, section = set(), set(), None
    for line in open(page, encoding="utf-8"):
        if line.startswith(".Sh "):
            section = line[4:].strip()
        if section == "NAME" and line.startswith(".Nm "):
            named.add(line.split()[1])
        if section == "SYNOPSIS" and line.startswith(".Fn "):
            declared.add(line.split()[1])
    if not exported:
        fail(f"{header}: no exported function found")
    for what, found in (("NAME", named), ("SYNOPSIS", declared)):
        if found != exported:
            fail(f"{page}: {what} has {sorted(found)}, {header} exports {sorted(exported)}")


def main():
    mode, args = sys.argv[1], sys.argv[2:]
    if mode == "lint":
        lint(args)
    elif mode == "library":
        library(*args)
    else:
        bin_dir, readme, completion, programs = args[:4]
        options(bin_dir, readme, completion, programs.split(","), args[4:])
    if failures:
        sys.exit(1)
    print("all checks pass")


main()
