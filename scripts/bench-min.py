#!/usr/bin/env python3
"""Runs a Google Benchmark program several times and prints each benchmark's least CPU time.

A shared or busy machine only ever slows a run down, so the least of several short runs is the
steadiest figure to compare before and after a change. For the 2D operations (gfx_bench) each
operation is also given as a ratio to the memcpy of the same bytes that the program measures
beside it.

    scripts/bench-min.py build/bin/gfx_bench [--runs 7] [--filter REGEX]
"""
import argparse
import json
import subprocess
import sys


def least_times(program, runs, flt):
    best = {}
    for _ in range(runs):
        out = subprocess.run([program, '--benchmark_format=json', '--benchmark_filter=' + flt,
                              '--benchmark_min_time=0.05'], capture_output=True, text=True, check=True).stdout
        for b in json.loads(out)['benchmarks']:
            if b.get('error_occurred'):
                continue
            best[b['name']] = min(best.get(b['name'], float('inf')), b['cpu_time'])
    return best


# The memcpy each operation of gfx_bench is measured against: BM_<op>_Memcpy, except where
# several operations share one.
SHARED_MEMCPY = {'StretchLevel': 'Stretch', 'StretchCall': 'Stretch', 'StretchLevelCall': 'Stretch',
                 'ZoomCall': 'Zoom'}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('program')
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--filter', default='.')
    args = parser.parse_args()
    best = least_times(args.program, args.runs, args.filter)
    for name, t in best.items():
        if name.endswith('_Memcpy'):
            continue
        op = name[3:].split('/')[0]
        memcpy = best.get('BM_%s_Memcpy' % SHARED_MEMCPY.get(op, op))
        ratio = '  %.2fx memcpy' % (t / memcpy) if memcpy else ''
        print('%-32s %12.0f ns%s' % (name, t, ratio))


if __name__ == '__main__':
    sys.exit(main())
