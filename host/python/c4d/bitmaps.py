"""Bitmaps of the host."""


class BaseBitmap(object):
    """An image of width x height pixels."""

    def __init__(self):
        self._size = (0, 0)

    def Init(self, x, y, depth=24):
        self._size = (int(x), int(y))
        return 0

    def GetBw(self):
        return self._size[0]

    def GetBh(self):
        return self._size[1]


def ShowBitmap(bitmap):
    """Shows a bitmap in the host's picture viewer; the stand-in has none."""
    return False
