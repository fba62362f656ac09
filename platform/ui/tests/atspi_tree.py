"""The accessibility bus's tree of a program's windows, for the desktop checks that read what a
program shows as a screen reader would (the system's Python with gi and Atspi 2.0 runs them)."""
import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402,F401  (the checks take Atspi from here)


def application_of(pid):
    """The accessible of the program with process id `pid`; None while it has not joined the bus."""
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def accessible_nodes(node, depth=0):
    """Every accessible below `node`, depth first."""
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from accessible_nodes(node.get_child_at_index(i), depth + 1)
