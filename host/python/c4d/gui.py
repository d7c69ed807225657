"""Dialogs and user areas of the host."""

import c4d


class GeDialog(object):
    """A host dialog."""

    def CreateLayout(self):
        return True


class GeUserArea(object):
    """A drawing area inside a dialog."""


def MessageDialog(text, type=0):
    """Shows a message; the stand-in prints it on the console."""
    c4d.GePrint(text)
    return True


def QuestionDialog(text):
    """Asks a yes/no question; the stand-in answers no."""
    return False
