#!/usr/bin/env python3
"""Start-up benchmark of the program (not a test): from the process start to the first
paint of a map given on the command line, and the resident memory then, for maps of 1,000
and 10,000 workflows. Run under an X server, e.g.
    xvfb-run -a -s "-screen 0 1024x768x24" bench/frame_start_bench.py build/frame/tessaly build/bench/make_map
"""
import os
import subprocess
import sys
import tempfile
import time

program, make_map = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
with tempfile.TemporaryDirectory() as work:
    for workflows in (1000, 10000):
        path = os.path.join(work, f"map{workflows}.qza")
        subprocess.run([make_map, path, str(workflows)], check=True)
        times, memory = [], []
        for _ in range(runs):
            report = os.path.join(work, "report")
            env = dict(os.environ, TESSALY=work + "/", TESSALY_STARTUP_REPORT=report,
                       QT_QPA_PLATFORM=os.environ.get("QT_QPA_PLATFORM", "xcb"))
            start = time.monotonic_ns()
            subprocess.run([program, path], env=env, check=True, timeout=300)
            with open(report) as f:
                painted, rss = (int(v) for v in f.read().split())
            times.append((painted - start) / 1e9)
            memory.append(rss / 1024)
        times.sort()
        print(f"{workflows} workflows: first paint after {times[len(times) // 2]:.3f} s "
              f"(median of {runs}, best {times[0]:.3f} s), resident {max(memory):.1f} MB")
