"""Files and file dialogs of the host."""


class HyperFile(object):
    """The host's structured file; the stand-in keeps values in memory."""

    def __init__(self):
        self._values = []

    def WriteString(self, value):
        self._values.append(str(value))
        return True


def LoadDialog(type=0, title="", flags=0, force_suffix="", def_path="", def_file=""):
    """Asks for a file to open; the stand-in answers cancelled."""
    return None


def SaveDialog(type=0, title="", force_suffix="", def_path="", def_file=""):
    """Asks for a file to save; the stand-in answers cancelled."""
    return None
