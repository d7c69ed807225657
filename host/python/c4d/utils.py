"""Numeric helpers of the host."""

import math


def Rad(degrees):
    """Degrees to radians."""
    return degrees * math.pi / 180.0


def Deg(radians):
    """Radians to degrees."""
    return radians * 180.0 / math.pi


def ClampValue(value, lower, upper):
    """`value` limited to [lower, upper]."""
    return max(lower, min(upper, value))


def RangeMap(value, mininput, maxinput, minoutput, maxoutput, clampval=False):
    """`value` moved from one range into another."""
    span = maxinput - mininput
    mapped = minoutput if span == 0 else minoutput + (value - mininput) * (maxoutput - minoutput) / span
    if clampval:
        mapped = ClampValue(mapped, min(minoutput, maxoutput), max(minoutput, maxoutput))
    return mapped
