"""Plugin registration of the host."""

_registered = {}


class BaseData(object):
    """Base of every plugin data class."""


class CommandData(BaseData):
    """A command the user can call."""

    def Execute(self, doc):
        return True


def RegisterCommandPlugin(id, str, info, icon, help, dat):
    """Registers a command; answers whether the id was free."""
    if id in _registered:
        return False
    _registered[id] = dat
    return True


def FindPlugin(id, type=0):
    return _registered.get(id)
