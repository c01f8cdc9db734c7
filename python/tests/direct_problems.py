"""The nine standard DIRECT test problems in Python, in the arithmetic
order of optim/direct_problems.cpp, with their boxes and known minima and
the evaluation counts and iterations docs/direct.md lists for the default
search (epsilon 1e-4, stop within 1e-4 of the minimum)."""
import math

import numpy as np

PI = 3.14159265358979323846


def _v(x):
    return np.asarray(x, dtype=float).ravel()


def branin(x):
    x = _v(x)
    b, c, t = 5.1 / (4.0 * PI * PI), 5.0 / PI, 1.0 / (8.0 * PI)
    u = x[1] - b * x[0] * x[0] + c * x[0] - 6.0
    return float(u * u + 10.0 * (1.0 - t) * math.cos(x[0]) + 10.0)


def goldstein_price(x):
    x1, x2 = (float(v) for v in _v(x))
    s, d = x1 + x2 + 1.0, 2.0 * x1 - 3.0 * x2
    a = 1.0 + s * s * (19.0 - 14.0 * x1 + 3.0 * x1 * x1 - 14.0 * x2 + 6.0 * x1 * x2 + 3.0 * x2 * x2)
    b = 30.0 + d * d * (18.0 - 32.0 * x1 + 12.0 * x1 * x1 + 48.0 * x2 - 36.0 * x1 * x2 + 27.0 * x2 * x2)
    return a * b


def camel6(x):
    x1, x2 = (float(v) for v in _v(x))
    s1, s2 = x1 * x1, x2 * x2
    return (4.0 - 2.1 * s1 + s1 * s1 / 3.0) * s1 + x1 * x2 + (-4.0 + 4.0 * s2) * s2


def shubert(x):
    x = [float(v) for v in _v(x)]
    s1 = s2 = 0.0
    for i in range(1, 6):
        s1 += i * math.cos((i + 1) * x[0] + i)
        s2 += i * math.cos((i + 1) * x[1] + i)
    return s1 * s2


ALPHA = (1.0, 1.2, 3.0, 3.2)
H3A = ((3.0, 10.0, 30.0), (0.1, 10.0, 35.0), (3.0, 10.0, 30.0), (0.1, 10.0, 35.0))
H3P = ((0.3689, 0.1170, 0.2673), (0.4699, 0.4387, 0.7470), (0.1091, 0.8732, 0.5547), (0.03815, 0.5743, 0.8828))
H6A = ((10.0, 3.0, 17.0, 3.5, 1.7, 8.0), (0.05, 10.0, 17.0, 0.1, 8.0, 14.0), (3.0, 3.5, 1.7, 10.0, 17.0, 8.0),
       (17.0, 8.0, 0.05, 10.0, 0.1, 14.0))
H6P = ((0.1312, 0.1696, 0.5569, 0.0124, 0.8283, 0.5886), (0.2329, 0.4135, 0.8307, 0.3736, 0.1004, 0.9991),
       (0.2348, 0.1451, 0.3522, 0.2883, 0.3047, 0.6650), (0.4047, 0.8828, 0.8732, 0.5743, 0.1091, 0.0381))


def _hartman(x, A, P):
    x = [float(v) for v in _v(x)]
    total = 0.0
    for i in range(4):
        e = 0.0
        for j in range(len(x)):
            d = x[j] - P[i][j]
            e += A[i][j] * d * d
        total += ALPHA[i] * math.exp(-e)
    return -total


def hartman3(x):
    return _hartman(x, H3A, H3P)


def hartman6(x):
    return _hartman(x, H6A, H6P)


SHEKEL_A = ((4, 4, 4, 4), (1, 1, 1, 1), (8, 8, 8, 8), (6, 6, 6, 6), (3, 7, 3, 7), (2, 9, 2, 9), (5, 5, 3, 3),
            (8, 1, 8, 1), (6, 2, 6, 2), (7, 3.6, 7, 3.6))
SHEKEL_C = (0.1, 0.2, 0.2, 0.4, 0.4, 0.6, 0.3, 0.7, 0.5, 0.5)


def _shekel(m):
    def f(x):
        x = [float(v) for v in _v(x)]
        total = 0.0
        for i in range(m):
            e = SHEKEL_C[i]
            for j in range(4):
                d = x[j] - SHEKEL_A[i][j]
                e += d * d
            total += 1.0 / e
        return -total
    f.__name__ = "shekel%d" % m
    return f


# name: (function, lower, upper, known minimum, evaluations, iterations)
PROBLEMS = {
    "branin": (branin, [-5.0, 0.0], [10.0, 15.0], 0.39788735772973834, 195, 15),
    "goldstein-price": (goldstein_price, [-2.0, -2.0], [2.0, 2.0], 3.0, 191, 14),
    "camel6": (camel6, [-3.0, -2.0], [3.0, 2.0], -1.0316284534898774, 285, 13),
    "shubert": (shubert, [-10.0, -10.0], [10.0, 10.0], -186.73090883102383, 2967, 135),
    "hartman3": (hartman3, [0.0] * 3, [1.0] * 3, -3.8627821478207554, 199, 14),
    "hartman6": (hartman6, [0.0] * 6, [1.0] * 6, -3.3223680114155148, 571, 21),
    "shekel5": (_shekel(5), [0.0] * 4, [10.0] * 4, -10.153199679058227, 155, 15),
    "shekel7": (_shekel(7), [0.0] * 4, [10.0] * 4, -10.402940566818661, 145, 15),
    "shekel10": (_shekel(10), [0.0] * 4, [10.0] * 4, -10.536409816692043, 145, 15),
}


def bounds(name):
    _, lower, upper, *_ = PROBLEMS[name]
    return list(zip(lower, upper))
