"""The stand-in's small c4d package: a few names of the host's Python module and its
sub-modules, enough for scripts that print, compute and list what the module offers."""

NOTOK = -1
EVENT_0 = 0
DA_NIL = 0
DA_LONG = 15
DA_REAL = 19
DA_LLONG = 26
DA_STRING = 130


def GePrint(text):
    """Prints one line on the host console."""
    print(text)


def GetC4DVersion():
    """The host's version number."""
    return 16000


def EventAdd(flags=EVENT_0):
    """Asks the host to update its interface; the stand-in has nothing to update."""
    return None


class Vector(object):
    """A three-component vector."""

    def __init__(self, x=0.0, y=None, z=None):
        self.x = float(x)
        self.y = float(x if y is None else y)
        self.z = float(x if z is None else z)

    def __add__(self, other):
        return Vector(self.x + other.x, self.y + other.y, self.z + other.z)

    def __sub__(self, other):
        return Vector(self.x - other.x, self.y - other.y, self.z - other.z)

    def __mul__(self, factor):
        if isinstance(factor, Vector):
            return self.x * factor.x + self.y * factor.y + self.z * factor.z
        return Vector(self.x * factor, self.y * factor, self.z * factor)

    def __eq__(self, other):
        return isinstance(other, Vector) and (self.x, self.y, self.z) == (other.x, other.y, other.z)

    def __repr__(self):
        return "Vector(%g, %g, %g)" % (self.x, self.y, self.z)

    def GetLength(self):
        return (self.x * self.x + self.y * self.y + self.z * self.z) ** 0.5


class BaseList2D(object):
    """A named element of the host's scene."""

    def __init__(self, name=""):
        self._name = name

    def GetName(self):
        return self._name

    def SetName(self, name):
        self._name = name


class BaseObject(BaseList2D):
    """An object of the host's scene."""


from . import bitmaps, documents, gui, modules, plugins, storage, threading, utils  # noqa: E402
