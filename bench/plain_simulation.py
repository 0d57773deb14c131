#!/usr/bin/env python3
"""The calculation run in plain interpreted Python: the recursive path walk that clears
the whole table at every call, the failure-item list and the trials, with the same
random source and arithmetic as the program. Times one run and prints its results
with 17 significant digits, so that they can be set beside the program's.

    python3 bench/plain_simulation.py --extended --repair --ntests 20000 --seed 4
"""
import argparse
import math
import time

NODES = 10
ROWS = 145

BASE_LINKS = [(0, 1), (1, 2), (2, 3), (2, 6), (2, 8), (3, 4), (4, 5), (6, 7), (8, 9)]
EXTRA_LINKS = [(0, 7), (1, 6), (1, 8), (4, 7), (5, 9)]
NODE_RATES = [6.77718e-05, 6.64203e-05, 7.14221e-05, 7.27992e-05, 8.6483e-05,
              6.0123e-05, 8.45783e-05, 5.78592e-05, 6.51966e-05, 3.72877e-05]
LINK_RATE = 2e-07


class RandomSource:
    def __init__(self, seed):
        self.state = seed
        self.next()

    def next(self):
        self.state = (self.state * 22695477 + 1) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


class Run:
    def __init__(self, matrix, seed, exp_repair, repair_speed):
        self.connectivity = matrix
        self.random = RandomSource(seed)
        self.exp_repair = exp_repair
        self.repair_speed = repair_speed
        self.paths = [[-1] * NODES for _ in range(ROWS)]
        self.path_row = 0
        self.path_len = 0
        self.on_path = [0] * NODES

    def next_neighbour(self, node, start, matrix):
        for c in range(start, NODES):
            if matrix[node][c] == 1:
                return c
        return -1

    def find_paths(self, node, end, matrix, first):
        if first == 1:
            self.path_len = 0
            self.path_row = 0
            for row in self.paths:
                for slot in range(NODES):
                    row[slot] = -1
            self.on_path = [0] * NODES
        self.paths[self.path_row][self.path_len] = node
        self.path_len += 1
        self.on_path[node] = 1
        col = 0
        while True:
            nb = self.next_neighbour(node, col, matrix)
            if nb == -1:
                self.on_path[node] = 0
                self.path_len -= 1
                self.paths[self.path_row][self.path_len] = -1
                return node + 1
            if self.on_path[nb] == 1:
                col += 1
            elif nb == end:
                if self.path_row == ROWS - 1:
                    raise RuntimeError("more than 144 paths")
                self.paths[self.path_row][self.path_len] = end
                self.path_row += 1
                for slot in range(self.path_len):
                    self.paths[self.path_row][slot] = self.paths[self.path_row - 1][slot]
                self.on_path[end] = 0
                col = end + 1
            else:
                col = self.find_paths(nb, end, matrix, 0)

    def list_failure_items(self, node_listed):
        items = []
        for row in self.paths:
            if row[0] == -1:
                break
            for n in row:
                if n == -1:
                    break
                if node_listed[n] == 0:
                    items.append([1, n, 0, NODE_RATES[n]])
                    node_listed[n] = 1
        link_count = 0
        for j in range(1, NODES):
            for k in range(j):
                if self.connectivity[j][k] == 1 and node_listed[j] == 1 and node_listed[k] == 1:
                    items.append([2, j, k, LINK_RATE])
                    link_count += 1
        return items, link_count

    def fail_random_item(self, matrix, items, intensity_sum):
        i = 0
        while True:
            u = (1.0 / 32767) * intensity_sum * self.random.next()
            if u <= items[i][3]:
                break
            i = (i + 1) % len(items)
        kind, a, b, rate = items[i]
        if kind == 1:
            for c in range(NODES):
                matrix[a][c] = 0
                matrix[c][a] = 0
        else:
            matrix[a][b] = 0
            matrix[b][a] = 0
        items[i][3] = 0
        return intensity_sum - rate

    def simulate(self, jstart, jend, ntests):
        self.find_paths(jstart, jend, self.connectivity, 1)
        saved_paths = [row[:] for row in self.paths]
        node_listed = [0] * NODES
        tc, tmax, tmin = 0.0, 0.0, 268435455.0
        items, link_count = self.list_failure_items(node_listed)
        lambda_sum = link_count * LINK_RATE
        for n in range(NODES):
            if node_listed[n] == 1:
                lambda_sum = NODE_RATES[n] + lambda_sum
        times, repairs, steps = [], [], 0
        for _ in range(ntests):
            work = [row[:] for row in self.connectivity]
            trial_items = [item[:] for item in items]
            lambda_cur = lambda_sum
            t, r = 0.0, 0.0
            while self.paths[0][0] != -1:
                while True:
                    x = (self.random.next() + 0.00001) * (1.0 / 32767)
                    tf = math.log(x) * (-1 / lambda_cur)
                    if tf < 1e10:
                        break
                x = (self.random.next() + 0.00001) * (1.0 / 32767)
                tr = math.log(x) * (-1 / self.repair_speed)
                if not self.exp_repair or tr >= tf:
                    lambda_cur = self.fail_random_item(work, trial_items, lambda_cur)
                self.find_paths(jstart, jend, work, 1)
                t = tf + t
                if r < tr:
                    r = tr
                steps += 1
            tmax = max(tmax, t)
            tmin = min(tmin, t)
            times.append(t)
            repairs.append(r)
            tc = t + tc
            self.paths = [row[:] for row in saved_paths]
        s, sr, trep = 0.0, 0.0, 0.0
        for t, r in zip(times, repairs):
            s = t + s
            sr = (t + r) + sr
            trep = r + trep
        return tc / ntests, tmin, tmax, trep / ntests, s / sr, steps


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--extended", action="store_true", help="with the additional links")
    parser.add_argument("--repair", action="store_true", help="restoration on")
    parser.add_argument("--ntests", type=int, default=6000)
    parser.add_argument("--seed", type=int, default=4)
    args = parser.parse_args()
    matrix = [[0] * NODES for _ in range(NODES)]
    for a, b in BASE_LINKS + (EXTRA_LINKS if args.extended else []):
        matrix[a][b] = matrix[b][a] = 1
    run = Run(matrix, args.seed, args.repair, 0.001)
    began = time.perf_counter()
    tc, tmin, tmax, trep, kr, steps = run.simulate(0, 8, args.ntests)
    seconds = time.perf_counter() - began
    print(f"Tc {tc:.17g} Tmin {tmin:.17g} Tmax {tmax:.17g} Trep {trep:.17g} Kr {kr:.17g}")
    print(f"{steps} steps in {seconds:.2f} s: {seconds / steps * 1e6:.2f} us per step")


if __name__ == "__main__":
    main()
