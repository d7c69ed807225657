"""Threads of the host."""


class C4DThread(object):
    """A host thread; the stand-in runs Main on the caller's thread."""

    def Start(self):
        self.Main()
        return True

    def Main(self):
        pass


def GeIsMainThread():
    """Whether the caller is the host's main thread."""
    return True


def GeGetCurrentThreadCount():
    return 1
