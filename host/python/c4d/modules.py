"""Modules of the host's optional parts."""

MODULE_MOGRAPH = "mograph"
MODULE_THINKINGPARTICLES = "thinkingparticles"


def IsLoaded(name):
    """Whether the optional module is installed; the stand-in has none."""
    return False
