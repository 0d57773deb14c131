#!/usr/bin/env python3
"""Makes calc/inverse_rule_table.inc: for R = 2^k, k = 1 .. K, the shortest exponential sum
Σ_j ω_j e^(-x σ_j) with positive ω_j, σ_j whose relative error |1 - x Σ_j ω_j e^(-x σ_j)| on
[1, R] stays within the target (8e-16), by the best (equioscillating) sums.

Run (not part of the build; needs python3-mpmath and python3-numpy, e.g. apt-get install
python3-mpmath python3-numpy):
    python3 scripts/gen_inverse_rule.py [--levels 11] [--jobs 6] [--cache DIR] > calc/inverse_rule_table.inc
Up to 20 terms the counts run in parallel (minutes); beyond, each count starts from the one
before, one after the other (a minute or two each: about half an hour to 2^10). --cache DIR
keeps each count's sums (per_N.json) and reuses them.

The math. On u = ln x and y_j = ln σ_j, c_j = ω_j / σ_j, the error is
e(u) = 1 - Σ_j c_j z_j e^(-z_j), z_j = e^(u + y_j). The best sum with n terms makes e
equioscillate at 2n + 1 points 0 = u_0 < ... < u_2n = ln R with e(u_i) = (-1)^i E. Remez:
solve these 2n + 1 equations for (y, ln c, E) by Newton, move every u_i to the extremum of e
near it, repeat. For each n the sums are followed in R from a small R (started from the
Gauss-Laguerre rule about √R, whose error is ~ (x - √R)^2n) up in steps of 2^(1/4), the
reference points stretched with ln R, a step halved where Remez fails, until E exceeds the
target. Beyond 20 terms the Gauss-Laguerre start fails (its far nodes leave the
Jacobian singular): n terms start from the n - 1 terms' sum at their last level, the
nodes and the reference spread over one more. Level k takes the least n whose sum for
2^k meets the target; every sum is checked again after rounding to doubles.
"""
import argparse
import json
import os
import sys
from multiprocessing import Pool

import mpmath as mp
import numpy as np

TARGET = mp.mpf("8e-16")  # leaves 2e-16 of the 1e-15 for the doubles
STEPS = 4  # continuation steps per doubling of R


def err(u, y, lc):
    s = mp.mpf(0)
    for yj, cj in zip(y, lc):
        z = mp.exp(u + yj)
        s += mp.exp(cj - z) * z
    return 1 - s


def err_and_derivatives(u, y, lc):
    s0 = s1 = s2 = mp.mpf(0)
    for yj, cj in zip(y, lc):
        z = mp.exp(u + yj)
        t = mp.exp(cj - z) * z
        s0 += t
        s1 += t * (1 - z)
        s2 += t * (1 - 3 * z + z * z)
    return 1 - s0, -s1, -s2


def interpolate(y, lc, u, E, iters=30):
    """Newton for e(u_i) = (-1)^i E, i = 0 .. 2n, in (y, ln c, E)."""
    n = len(y)
    N = 2 * n + 1
    y, lc, E = list(y), list(lc), mp.mpf(E)
    for _ in range(iters):
        J = mp.matrix(N, N)
        F = mp.matrix(N, 1)
        for i in range(N):
            sign = 1 if i % 2 == 0 else -1
            s = mp.mpf(0)
            for j in range(n):
                z = mp.exp(u[i] + y[j])
                t = mp.exp(lc[j] - z) * z
                s += t
                J[i, j] = -t * (1 - z)
                J[i, n + j] = -t
            J[i, 2 * n] = -sign
            F[i] = -(1 - s - sign * E)
        d = mp.lu_solve(J, F)
        biggest = max(abs(d[k]) for k in range(2 * n))
        step = 1 if biggest <= 0.5 else 0.5 / biggest
        for j in range(n):
            y[j] += step * d[j]
            lc[j] += step * d[n + j]
        E += step * d[2 * n]
        if step == 1 and biggest < mp.mpf(10) ** -25:
            break
    return y, lc, E


def extrema(y, lc, L, u):
    """Each inner reference point moved to the extremum of e between its neighbours."""
    new = [u[0]]
    for i in range(1, len(u) - 1):
        a, b, g = u[i - 1], u[i + 1], u[i]
        for _ in range(30):
            _, d1, d2 = err_and_derivatives(g, y, lc)
            if d2 == 0:
                break
            g2 = g - d1 / d2
            if not a < g2 < b:
                g2 = (g + (a if g2 <= a else b)) / 2
            done = abs(g2 - g) < mp.mpf(10) ** -30
            g = g2
            if done:
                break
        new.append(g)
    new.append(L)
    return new


def no_larger_between(y, lc, E, u):
    for a, b in zip(u, u[1:]):
        for f in (0.25, 0.5, 0.75):
            if abs(err(a + (b - a) * f, y, lc)) > abs(E) * (1 + mp.mpf(10) ** -6):
                return False
    return True


def remez(y, lc, L, u, E=0, rounds=40):
    L = mp.mpf(L)
    u = [mp.mpf(x) for x in u]
    for _ in range(rounds):
        y, lc, E = interpolate(y, lc, u, E)
        u2 = extrema(y, lc, L, u)
        values = [err(g, y, lc) for g in u2]
        ordered = all(u2[i] < u2[i + 1] for i in range(len(u2) - 1))
        alternating = all(v * (1 if i % 2 == 0 else -1) * E > 0 for i, v in enumerate(values))
        if not (ordered and alternating):
            return y, lc, E, u, False
        shift = max(abs(a - b) for a, b in zip(u, u2))
        u = u2
        if max(abs(v) for v in values) <= abs(E) * (1 + mp.mpf(10) ** -8) or shift < mp.mpf(10) ** -20:
            return y, lc, E, u, no_larger_between(y, lc, E, u)
    return y, lc, E, u, False


def laguerre(n, x):
    """L_n(x), L_(n-1)(x) by the three-term recurrence."""
    p0, p1 = mp.mpf(1), 1 - x
    for k in range(1, n):
        p0, p1 = p1, ((2 * k + 1 - x) * p1 - k * p0) / (k + 1)
    return p1, p0


def gauss_laguerre(n):
    """Nodes and weights to the working precision: numpy's, then Newton."""
    xs, ws = [], []
    for x0 in np.polynomial.laguerre.laggauss(n)[0]:
        x = mp.mpf(x0)
        for _ in range(100):
            pn, pm = laguerre(n, x)
            dx = pn / (n * (pn - pm) / x)
            x -= dx
            if abs(dx) < abs(x) * mp.mpf(10) ** (5 - mp.mp.dps):
                break
        pn, pm = laguerre(n, x)
        next_ = ((2 * n + 1 - x) * pn - n * pm) / (n + 1)
        xs.append(x)
        ws.append(x / ((n + 1) ** 2 * next_ ** 2))
    return xs, ws


def gauss_laguerre_start(n, R):
    """1/x = (1/m) ∫ e^(-v) e^(-(x/m - 1) v) dv by Gauss-Laguerre about m = √R."""
    xg, wg = gauss_laguerre(n)
    L = mp.log(R)
    m = mp.sqrt(R)
    y = [mp.log(x / m) for x in xg]
    lc = [mp.log(w) + x - mp.log(x) for x, w in zip(xg, wg)]
    N = 2 * n + 1
    u = [L * (1 - mp.cos(mp.pi * i / (N - 1))) / 2 for i in range(N)]
    return y, lc, u


def resample(v, m):
    """m values along the piecewise linear interpolant of v over its index."""
    out = []
    for k in range(m):
        t = mp.mpf(k) * (len(v) - 1) / (m - 1)
        i = min(int(t), len(v) - 2)
        out.append(v[i] * (1 - (t - i)) + v[i + 1] * (t - i))
    return out


def grown(entry, n):
    """A start for n terms from the best n - 1 terms: the nodes spread over one more."""
    y = [mp.mpf(v) for v in entry["y"]]
    lc = [mp.mpf(v) for v in entry["lc"]]
    order = sorted(range(len(y)), key=lambda j: y[j])
    y = resample([y[j] for j in order], n)
    lc = [v + mp.log(mp.mpf(n - 2) / (n - 1)) for v in resample([lc[j] for j in order], n)]
    u = resample([mp.mpf(v) for v in entry["u"]], 2 * n + 1)
    return y, lc, u, mp.mpf(entry["E"]) / 30


def follow(Ra, Rb, y, lc, E, u, depth=0):
    """The best sum for [1, Rb] from the one for [1, Ra], halving the step where needed."""
    ub = [v * mp.log(Rb) / mp.log(Ra) for v in u]
    r = remez(y, lc, mp.log(Rb), ub, E * (Rb / Ra))
    if r[4] or depth > 8:
        return r
    Rm = mp.sqrt(Ra * Rb)
    ym, lcm, Em, um, ok = follow(Ra, Rm, y, lc, E, u, depth + 1)
    if not ok:
        return ym, lcm, Em, um, ok
    return follow(Rm, Rb, ym, lcm, Em, um, depth + 1)


def store(y, lc, E, u, n):
    return {"n": n, "E": mp.nstr(E, 30), "y": [mp.nstr(v, 40) for v in y],
            "lc": [mp.nstr(v, 40) for v in lc], "u": [mp.nstr(v, 40) for v in u]}


def climb(n, R, y, lc, E, u, levels):
    """{k: sum} along R = 2^(j/STEPS) from R while the error stays within the target."""
    out = {}
    j = int(mp.nint(mp.log(R, 2) * STEPS))
    while True:
        if j % STEPS == 0 and abs(E) <= TARGET:
            out[str(j // STEPS)] = store(y, lc, E, u, n)
        if abs(E) > TARGET or j >= levels * STEPS:
            return out
        j += 1
        R2 = mp.mpf(2) ** (mp.mpf(j) / STEPS)
        y, lc, E, u, ok = follow(R, R2, y, lc, E, u)
        R = R2
        if not ok:
            return out


def from_gauss_laguerre(n, levels):
    """Up to 20 terms: from the Gauss-Laguerre rule at a small R."""
    mp.mp.dps = 60
    for R0 in (2, 4, 3, 5, 6, 8):
        R = mp.mpf(R0)
        y, lc, u = gauss_laguerre_start(n, R)
        y, lc, E, u, ok = remez(y, lc, mp.log(R), u)
        if ok:
            return climb(n, R, y, lc, E, u, levels)
    return {}


def from_fewer(n, fewer, levels):
    """Beyond: from the n - 1 terms' sum at their largest level."""
    mp.mp.dps = 60
    k = max(int(x) for x in fewer)
    R = mp.mpf(2) ** k
    y, lc, u, E = grown(fewer[str(k)], n)
    y, lc, E, u, ok = remez(y, lc, mp.log(R), u, E)
    return climb(n, R, y, lc, E, u, levels) if ok else {}


def cached(cache, n, make):
    path = os.path.join(cache, "per_%d.json" % n) if cache else None
    if path and os.path.exists(path):
        with open(path) as f:
            return json.load(f)
    out = make()
    if path:
        with open(path, "w") as f:
            json.dump(out, f)
    return out


def gauss_laguerre_sums(args):
    n, levels, cache = args
    return n, cached(cache, n, lambda: from_gauss_laguerre(n, levels))


def checked(entry, R):
    """σ, ω rounded to doubles, and their largest error on [1, R] (dense grid and reference)."""
    mp.mp.dps = 40
    sigma = [float(mp.exp(mp.mpf(v))) for v in entry["y"]]
    omega = [float(mp.exp(mp.mpf(c) + mp.mpf(v))) for v, c in zip(entry["y"], entry["lc"])]
    L = mp.log(R)
    grid = [L * i / (60 * len(sigma)) for i in range(60 * len(sigma) + 1)]
    grid += [mp.mpf(v) for v in entry["u"]]
    worst = 0
    for u in grid:
        x = mp.exp(u)
        s = mp.fsum(mp.mpf(w) * mp.exp(-x * mp.mpf(s_)) for s_, w in zip(sigma, omega))
        worst = max(worst, abs(1 - x * s))
    return sigma, omega, worst


def sinc_size(R):
    """Points of the trapezoid rule that serves beyond the table, for low = 1."""
    import math
    first, last = math.log(0.05 / R), math.log(37)
    return 8 + int(math.floor((last - first) / 0.25)) + 1


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--levels", type=int, default=11)
    p.add_argument("--first", type=int, default=8, help="least term count tried")
    p.add_argument("--jobs", type=int, default=6)
    p.add_argument("--cache", default=None)
    a = p.parse_args()
    found = {}
    with Pool(a.jobs) as pool:
        first = [(n, a.levels, a.cache) for n in range(a.first, 21)]
        found.update(pool.map(gauss_laguerre_sums, first))
    n = 21
    while str(a.levels) not in found[n - 1]:
        found[n] = cached(a.cache, n, lambda: from_fewer(n, found[n - 1], a.levels))
        if not found[n]:
            sys.exit("no sum of %d terms" % n)
        n += 1
    counts = sorted(found)
    rules = []
    for k in range(1, a.levels + 1):
        best = [found[n][str(k)] for n in counts if str(k) in found[n]]
        if not best:
            sys.exit("no sum found for 2^%d" % k)
        entry = min(best, key=lambda e: e["n"])
        sigma, omega, worst = checked(entry, mp.mpf(2) ** k)
        if worst > mp.mpf("9e-16"):
            sys.exit("2^%d: error %s after rounding" % (k, mp.nstr(worst, 5)))
        print("2^%d: %d terms (trapezoid %d), E %s, rounded %s" % (
            k, entry["n"], sinc_size(2 ** k), mp.nstr(mp.mpf(entry["E"]), 3), mp.nstr(worst, 3)),
            file=sys.stderr)
        rules.append((k, sigma, omega, entry))
    print("// Made by scripts/gen_inverse_rule.py: do not edit. For x in [1, 2^k] the pairs")
    print("// {σ, ω} of rule k give |1 - x Σ ω e^(-xσ)| <= 8e-16 (after rounding: 9e-16).")
    print("constexpr int kInverseRuleLevels = %d;" % a.levels)
    first = [0]
    for _, sigma, _, _ in rules:
        first.append(first[-1] + len(sigma))
    print("// Rule k: pairs kInverseRuleFirst[k - 1] .. kInverseRuleFirst[k] - 1.")
    print("constexpr int kInverseRuleFirst[kInverseRuleLevels + 1] = {%s};" % ", ".join(map(str, first)))
    print("constexpr double kInverseRulePairs[][2] = {")
    for k, sigma, omega, entry in rules:
        print("    // 2^%d: %d terms, error %s" % (k, len(sigma), mp.nstr(abs(mp.mpf(entry["E"])), 3)))
        for s, w in sorted(zip(sigma, omega)):
            print("    {%.17g, %.17g}," % (s, w))
    print("};")


if __name__ == "__main__":
    main()
