#!/usr/bin/python3
"""Runs one Google Benchmark program for a few iterations of each benchmark, as a check that
every benchmark still runs: fails when the program fails, runs no benchmark, or any benchmark
reports an error (SkipWithError). Usage: bench_smoke.py PROGRAM [extra benchmark flags...]"""
import json
import os
import subprocess
import sys
import tempfile


def main(argv):
    if len(argv) < 2:
        print("usage: bench_smoke.py PROGRAM [flags...]", file=sys.stderr)
        return 2
    program = argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "result.json")
        run = subprocess.run(
            [program, "--benchmark_min_time=0.005", "--benchmark_out_format=json",
             "--benchmark_out=" + out] + argv[2:],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        print(run.stdout)
        if run.returncode != 0:
            print(f"{program}: exit code {run.returncode}", file=sys.stderr)
            return 1
        try:
            with open(out, encoding="utf-8") as f:
                results = json.load(f)
        except (OSError, ValueError) as e:
            print(f"{program}: no results: {e}", file=sys.stderr)
            return 1
    benchmarks = results.get("benchmarks", [])
    if not benchmarks:
        print(f"{program}: ran no benchmark", file=sys.stderr)
        return 1
    failed = [b for b in benchmarks if b.get("error_occurred")]
    for b in failed:
        print(f"{program}: {b['name']}: {b.get('error_message', 'error')}", file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
