"""Documents of the host."""

import c4d


class BaseDocument(c4d.BaseList2D):
    """One scene."""

    def __init__(self, name="Untitled 1"):
        super(BaseDocument, self).__init__(name)
        self._objects = []

    def InsertObject(self, op):
        self._objects.insert(0, op)

    def GetFirstObject(self):
        return self._objects[0] if self._objects else None


_active = BaseDocument()


def GetActiveDocument():
    """The document the host shows."""
    return _active


def GetFirstDocument():
    return _active
