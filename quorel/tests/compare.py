#!/usr/bin/env python3
"""Runs two builds of quorel on the same generated runs (gensource.py) and
reports every run in which they differ: standard output, standard error,
exit status, or any file left in the run's folder (listing, object, symbol
file, the sources themselves).

    quorel/tests/compare.py [--failed-runs-write-nothing] OLD NEW [COUNT [FIRST]]

With --failed-runs-write-nothing, a run that fails (status 1 or 3) in both
builds passes when the new one leaves the folder as it was, whatever files
the old one left: for comparing with a build from before failed runs
stopped leaving empty or partial outputs.

Runs seeds FIRST .. FIRST+COUNT-1 (default 2000 runs from 0), eight at a
time; prints each differing seed with the first difference, and a summary.
Exit status 0 when no run differs.
"""
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def snapshot(folder):
    files = {}
    for top, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(top, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def run(binary, folder, args):
    p = subprocess.run([binary] + args, cwd=folder, capture_output=True, timeout=60)
    return p.returncode, p.stdout, p.stderr, snapshot(folder)


def one(job):
    old, new, seed, nothing = job
    work = tempfile.mkdtemp(prefix="quorel-compare-")
    try:
        a = os.path.join(work, "a")
        b = os.path.join(work, "b")
        os.mkdir(a)
        args = subprocess.run([sys.executable, os.path.join(HERE, "gensource.py"), str(seed), a],
                              capture_output=True, check=True, text=True).stdout.split("\n")
        args = [x for x in args if x]
        shutil.copytree(a, b)
        before = snapshot(b)
        ra = run(old, a, args)
        rb = run(new, b, args)
        for what, x, y in zip(("status", "stdout", "stderr"), ra, rb):
            if x != y:
                return seed, "%s differs: %r / %r" % (what, x, y) if what == "status" else (seed, "%s differs" % what)
        if nothing and ra[0] in (1, 3):
            return seed, None if rb[3] == before else "the failed run changed the folder"
        if ra[3].keys() != rb[3].keys():
            return seed, "files differ: %s / %s" % (sorted(ra[3]), sorted(rb[3]))
        for name in ra[3]:
            if ra[3][name] != rb[3][name]:
                return seed, "file %s differs" % name
        return seed, None
    finally:
        shutil.rmtree(work)


def main():
    argv = sys.argv[1:]
    nothing = argv[:1] == ["--failed-runs-write-nothing"]
    if nothing:
        argv = argv[1:]
    old, new = os.path.abspath(argv[0]), os.path.abspath(argv[1])
    count = int(argv[2]) if len(argv) > 2 else 2000
    first = int(argv[3]) if len(argv) > 3 else 0
    jobs = [(old, new, s, nothing) for s in range(first, first + count)]
    bad = 0
    with multiprocessing.Pool(8) as pool:
        for seed, diff in pool.imap_unordered(one, jobs, chunksize=8):
            if diff:
                bad += 1
                print("seed %d: %s" % (seed, diff))
    print("%d runs, %d differ" % (count, bad))
    sys.exit(1 if bad else 0)


main()
