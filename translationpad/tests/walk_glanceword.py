#!/usr/bin/env python3
"""glanceword walked as a person uses it, on a desktop of its own with openbox, a tray host and the
accessibility bus (scripts/desktop-display --tray --atspi runs it), with the real engine, the real
selection-capture server and the real workbench in a private registry. Input is real: xdotool moves
and clicks the pointer and presses keys. What the program shows is read as a person reads it:
windows mapped and their titles, menus and their items and the alerts' texts through the
accessibility bus, the panes' text through a copy to the clipboard.

The road: the window comes up; typed English comes back in Japanese; a right click in each pane
opens the context menu, and its commands are chosen by the mouse (Select All, Copy, the word's
alternatives, Find, Dictionary Lookup, Add Word to UD, the options, About, Help); the menu bar's
menus open by the mouse and by their keys; the options sheet's pages open by the mouse and by
Ctrl+Page Down; the hot key over another program's text field captures its selection and brings
the pad to that field's caret (found through the accessibility bus); the translation goes into that
field and is read back there; the engine is killed by its process id, the pad says so once and
translates the next text with a new engine. The context menu, the menus and the options sheet once
more in Japanese and in Spanish. Screenshots go to $GLANCEWORD_SHOTS when it is set.

Usage: walk_glanceword.py GLANCEWORD VERBATRIX GRABWATCH LEXISCOPE ZREG ZRBROWSE ZRTRANSLATE TEXT_FIELD
       (run with a Python that has gi and Atspi)
"""
import os
import re
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from atspi_tree import Atspi, accessible_nodes, application_of  # noqa: E402
from check_glanceword import shot, wait_for  # noqa: E402
from xlib import xlib  # noqa: E402
from private_session import PrivateSession  # noqa: E402

PREFS = "HKCU\\Software\\Zorvander\\Glanceword\\Glanceword Preferences"
COMMON = "HKCU\\Software\\Zorvander\\CommonPreferences"

# What the person reads, in English, Japanese and Spanish: titles, and menu items as the accessibility
# bus names them (the access key's letter in brackets where a Japanese label carries one).
TEXTS = {
    "English": {
        "options": "Settings for Glanceword",
        "translation options": "Zorvander Shared Translation Options",
        "about": "About Glanceword",
        "error": "Glanceword Error",
        "find": "Find",
        "select all": "Select All",
        "copy": "Copy",
        "find item": "Find...",
        "lookup": "Dictionary Lookup",
        "add word": "Add Word to UD",
        "alternatives": "Alternate Words",
        "options item": "Glanceword Options...",
        "translation options item": "Translation Options...",
        "about item": "About Glanceword",
        "help item": "Help",
        "menus": ["File", "Edit", "Options", "Help"],
        "menu keys": ["alt+f", "alt+e", "alt+o", "alt+h"],
        "pages": ["Miscellaneous", "Source", "Hot Key", "Translation Engine"],
    },
    "Japanese": {
        "options": "Glanceword の環境設定",
        "translation options": "Zorvander 共通翻訳設定",
        "about": "Glanceword について",
        "error": "エラー：Glanceword",
        "find": "検索",
        "select all": "すべて選択(A)",
        "copy": "コピー(C)",
        "find item": "検索(F)...",
        "lookup": "辞書引き(L)",
        "add word": "ユーザ辞書に登録",
        "alternatives": "別訳語",
        "options item": "Glanceword の環境設定(Q)...",
        "translation options item": "翻訳設定(T)...",
        "about item": "Glanceword について(B)",
        "help item": "ヘルプ(H)",
        "menus": ["ﾌｧｲﾙ(F)", "編集(E)", "ｵﾌﾟｼｮﾝ(O)", "ﾍﾙﾌﾟ(H)"],
        "menu keys": ["alt+f", "alt+e", "alt+o", "alt+h"],
        "pages": ["全般", "入力", "ホットキー", "翻訳エンジン"],
    },
    "Spanish": {
        "options": "Preferencias para Glanceword",
        "translation options": "Opciones compartidas de traducción de Zorvander",
        "about": "Acerca de Glanceword",
        "error": "Glanceword Error",
        "find": "Buscar",
        "select all": "Seleccionar Todo",
        "copy": "Copiar",
        "find item": "Buscar...",
        "lookup": "Buscar en el Diccionario",
        "add word": "Agregar Palabra al DU",
        "alternatives": "Palabras alternas",
        "options item": "Opciones de Glanceword...",
        "translation options item": "Opciones de Traducción...",
        "about item": "Acerca de Zorvander Glanceword",
        "help item": "Ayuda",
        "menus": ["Archivo", "Edición", "Opciones", "Ayuda"],
        "menu keys": ["alt+a", "alt+e", "alt+o", "alt+y"],
        "pages": ["Varios", "Texto de origen", "Tecla de acceso rápido", "Máquina de traducción"],
    },
}
ENGINE_STOPPED = "The translation engine has stopped. A new one will be started when it is next needed."


class Walk:
    """The checks of one walk: each prints ok or FAIL, and the failures are kept. A failure keeps what
    the screen showed then (a screenshot "failed-N") and prints where the focus was."""

    def __init__(self):
        self.failures = []

    def check(self, condition, what):
        print(("ok   " if condition else "FAIL ") + what, flush=True)
        if not condition:
            self.failures.append(what)
            shot(f"failed-{len(self.failures)}")
            print("     " + focus_state(), flush=True)
        return condition


def xdotool(*args):
    return subprocess.run(["xdotool", *[str(a) for a in args]], capture_output=True, text=True).stdout


def key(*chords):
    xdotool("key", "--clearmodifiers", *chords)


def pointer():
    """Where the pointer is on the screen."""
    found = dict(line.split("=", 1) for line in xdotool("getmouselocation", "--shell").split())
    return int(found["X"]), int(found["Y"])


def click(x, y, button=1):
    # xdotool's --sync waits for the pointer to move, so on the spot where the pointer already is
    # (the right click after the click that put the caret there) it would wait out its own time of
    # some fifteen seconds: the pointer moves only when it is elsewhere.
    if pointer() != (x, y):
        xdotool("mousemove", "--sync", x, y)
    xdotool("click", button)


def windows_of(pid):
    """The program's windows that the window manager shows (mapped and managed), by id; not the tray's
    panel, which may answer to any process id."""
    shown = []
    for window in xdotool("search", "--onlyvisible", "--pid", pid, "--name", ".").split():
        state = subprocess.run(["xprop", "-id", window, "WM_STATE", "WM_CLASS"], capture_output=True,
                               text=True).stdout
        if "Normal" in state and "trayer" not in state.lower() and title(window) != "panel":
            shown.append(window)
    return shown


def title(window):
    return xdotool("getwindowname", window).strip()


def window_titled(pid, text):
    return next((window for window in windows_of(pid) if title(window) == text), None)


def active_window():
    return xdotool("getactivewindow").strip()


class KeyboardProbe:
    """Asks the display whether a window holds the keyboard, as an open menu does: a grab of it by
    this client fails then, and one that succeeds is let go at once."""

    def __init__(self):
        self.x = xlib()
        self.display = self.x.XOpenDisplay(None)
        self.root = self.x.XDefaultRootWindow(self.display)

    def free(self):
        grab_success, grab_mode_async = 0, 1
        grabbed = self.x.XGrabKeyboard(self.display, self.root, 0, grab_mode_async, grab_mode_async, 0)
        if grabbed == grab_success:
            self.x.XUngrabKeyboard(self.display, 0)
        self.x.XSync(self.display, 0)
        return grabbed == grab_success


_keyboard = None


def keyboard_free():
    """Whether no window holds the keyboard."""
    global _keyboard
    _keyboard = _keyboard or KeyboardProbe()
    return _keyboard.free()


def focus_state():
    """Where the focus is: the window manager's active window and the X input focus, with their titles,
    and the accessible the accessibility bus says has the focus."""
    active, focused = active_window(), xdotool("getwindowfocus").strip()
    focused_nodes = []
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        for node in accessible_nodes(desktop.get_child_at_index(i)):
            if node.get_state_set().contains(Atspi.StateType.FOCUSED):
                focused_nodes.append(f"{node.get_role_name()} {node.get_name()!r}")
    name = lambda window: repr(title(window)) if window else "none"
    return (f"active window {active or 'none'} {name(active)}; input focus {focused or 'none'} {name(focused)}; "
            f"keyboard {'free' if keyboard_free() else 'held'}; focused accessibles {focused_nodes}")


def client_rect(window):
    """The window's client rectangle on the screen: x, y, width, height."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
    return value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")


def outer_top_left(window):
    """The top-left corner of the window's frame, the window manager's decorations included."""
    x, y, _, _ = client_rect(window)
    extents = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], capture_output=True, text=True).stdout
    left, _, top, _ = ([int(v) for v in re.findall(r"\d+", extents.split("=")[-1])] + [0, 0, 0, 0])[:4]
    return x - left, y - top


def work_area():
    found = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], capture_output=True, text=True).stdout
    numbers = [int(v) for v in re.findall(r"\d+", found.split("=")[-1])]
    return tuple(numbers[:4])


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout


def set_clipboard(text):
    subprocess.run(["xclip", "-selection", "clipboard"], input=text, text=True)


def showing(node):
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def nodes_of(pid):
    app = application_of(pid)
    return list(accessible_nodes(app)) if app is not None else []


def menu_items_showing(pid):
    """The names of the items of the program's menus that are open now."""
    names = []
    for node in nodes_of(pid):
        if node.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.MENU) and showing(node):
            parent = node.get_parent()
            if parent is not None and parent.get_role() != Atspi.Role.MENU_BAR:
                names.append(node.get_name())
    return names


def find_showing(pid, roles, name, in_menu_bar=True):
    """The program's shown node of one of the roles with the name; with in_menu_bar False, not one of
    the menu bar's own menus (the context menu's Help is not the menu bar's)."""
    return next((node for node in nodes_of(pid) if node.get_role() in roles and node.get_name() == name
                 and showing(node) and (in_menu_bar or node.get_parent().get_role() != Atspi.Role.MENU_BAR)),
                None)


def open_submenu(menu):
    """Opens a sub-menu as a person does: the pointer rests on its entry (a click there would close
    it again once it has opened). The entries it shows."""
    x, y = centre(menu)
    xdotool("mousemove", "--sync", x - 10, y)
    xdotool("mousemove", "--sync", x, y)
    # The entries are read while the sub-menu is still being filled: one counted may be gone (None)
    # by the time it is asked for, and the wait goes on until the entries are there and shown.
    def entries():
        children = [menu.get_child_at_index(i) for i in range(menu.get_child_count())]
        return [child for child in children if child is not None and showing(child)]
    return wait_for(entries, 5) or []


def enabled(node):
    return node.get_state_set().contains(Atspi.StateType.ENABLED)


def centre(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def labels(pid):
    """The texts of the labels the program shows, their line breaks made spaces."""
    return [" ".join(node.get_name().split()) for node in nodes_of(pid)
            if node.get_role() == Atspi.Role.LABEL and showing(node)]


class TextField:
    """Another program's text field; its lines "FIELD <text>" are collected as they come."""

    def __init__(self, path, env, text):
        self.process = subprocess.Popen([path, text], env=env, stdout=subprocess.PIPE, text=True)
        self.lines = []
        self.ready = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            if line.startswith("READY"):
                self.ready.set()
            elif line.startswith("FIELD "):
                self.lines.append(line[6:].rstrip("\n"))

    def text(self):
        return self.lines[-1] if self.lines else ""

    def caret(self):
        """The screen rectangle of the character at the field's caret, as the accessibility bus tells."""
        for node in nodes_of(self.process.pid):
            if node.get_role() == Atspi.Role.TEXT:
                offset = Atspi.Text.get_caret_offset(node)
                box = Atspi.Text.get_character_extents(node, offset, Atspi.CoordType.SCREEN)
                return box.x, box.y, box.width, box.height
        return None

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Pad:
    """The running glanceword and what a person does with it."""

    def __init__(self, path, env):
        self.process = subprocess.Popen([path], env=env)
        self.window = wait_for(lambda: window_titled(self.process.pid, "Glanceword"), 60)

    @property
    def pid(self):
        return self.process.pid

    def pane(self, which, across=60):
        """A point on the first line of the source pane (0) or the translation pane (1), `across`
        pixels from its left: the panes share the client area between the menu bar and the status
        bar."""
        x, y, width, height = client_rect(self.window)
        top, bottom = y + 30, y + height - 26
        return x + across, top + (bottom - top) * which // 2 + 10

    def front(self):
        xdotool("windowactivate", "--sync", self.window)
        return wait_for(lambda: active_window() == self.window, 10)

    def menu_closed(self):
        """What a person sees before the next key: no menu of the pad open, none holding the
        keyboard any more, and the keys back with the pad."""
        return (not menu_items_showing(self.pid) and keyboard_free() and active_window() == self.window
                and xdotool("getwindowfocus").strip() == self.window)

    def pane_text(self, which):
        """The pane's text as a person takes it: a click in it, Ctrl+A, Ctrl+C, then the clipboard."""
        self.front()
        set_clipboard("")
        click(*self.pane(which))
        key("ctrl+a", "ctrl+c")
        return wait_for(clipboard, 5) or ""

    def translated(self, marker, seconds=120):
        """Whether the translation pane comes to hold `marker`."""
        return bool(wait_for(lambda: marker in self.pane_text(1), seconds))

    def others(self):
        """The program's shown windows other than its main window (dialogs, alerts)."""
        return [window for window in windows_of(self.pid) if window != self.window]

    def context_menu(self, which, walk, language, across=60, caret=True):
        """Opens the pane's context menu as a person does: a click that puts the caret on a word (unless
        the selection is to stay), then a right click there; the items it shows."""
        self.front()
        if caret:
            click(*self.pane(which, across))
        click(*self.pane(which, across), button=3)
        items = wait_for(lambda: menu_items_showing(self.pid), 10) or []
        walk.check(bool(items), f"{language}: a right click in the {('source', 'translation')[which]} pane opens "
                   "the context menu")
        return items

    def choose(self, which, names, walk, language, across=60, caret=True):
        """Opens the context menu and clicks its item, through the sub-menus named before it."""
        self.context_menu(which, walk, language, across, caret)
        for name in names:
            item = wait_for(lambda: find_showing(self.pid, (Atspi.Role.MENU_ITEM, Atspi.Role.MENU), name, False), 10)
            if not walk.check(item is not None and enabled(item), f"{language}: the context menu offers {name!r}"):
                key("Escape", "Escape", "Escape")
                return False
            if item.get_role() == Atspi.Role.MENU:
                open_submenu(item)
            else:
                click(*centre(item))
        return True

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
        try:
            self.process.wait(20)
        except subprocess.TimeoutExpired:
            self.process.kill()


def close_with_escape(pid, window, name, walk):
    xdotool("windowactivate", "--sync", window)
    key("Escape")
    return walk.check(wait_for(lambda: window not in windows_of(pid), 10), f"Escape closes {name!r}")


def walk_context_menu(pad, texts, language, walk, env, full):
    """Each pane's context menu, and its commands chosen by the mouse."""
    for which in (0, 1):
        items = pad.context_menu(which, walk, language)
        for name in (texts["select all"], texts["copy"], texts["lookup"], texts["add word"],
                     texts["options item"], texts["translation options item"]):
            walk.check(name in items, f"{language}: the context menu lists {name!r}")
        shot(f"context-menu-{('source', 'translation')[which]}-{language.lower()}")
        key("Escape")
        wait_for(pad.menu_closed, 10)

    # Select All, then Copy, both from the menu.
    set_clipboard("")
    if pad.choose(1, [texts["select all"]], walk, language) and pad.choose(1, [texts["copy"]], walk, language,
                                                                           caret=False):
        walk.check(wait_for(lambda: "男" in clipboard(), 5), f"{language}: Select All and Copy take the translation")

    # Dialogs the menu opens, each closed with Escape.
    for item, dialog in ((texts["find item"], texts["find"]), (texts["options item"], texts["options"]),
                         (texts["translation options item"], texts["translation options"]),
                         (texts["about item"], texts["about"])):
        if pad.choose(0, [item], walk, language):
            window = wait_for(lambda: window_titled(pad.pid, dialog), 15)
            if walk.check(window, f"{language}: {item!r} opens {dialog!r}"):
                shot(f"dialog-{dialog.lower().replace(' ', '-')}-{language.lower()}")
                close_with_escape(pad.pid, window, dialog, walk)
    if not full:
        return

    # The word's other translations, from the translation pane: the person tries the words of the
    # translation's line until one offers others, and takes one; the sentence changes.
    before = pad.pane_text(1)
    chosen = None
    for across in range(8, 160, 12):
        pad.context_menu(1, Walk(), language, across)
        submenu = find_showing(pad.pid, (Atspi.Role.MENU,), texts["alternatives"])
        if submenu is not None and enabled(submenu):
            others = [entry for entry in open_submenu(submenu) if enabled(entry) and entry.get_name() not in before]
            if others:
                chosen = others[0].get_name()
                shot(f"alternatives-{language.lower()}")
                click(*centre(others[0]))
                break
        key("Escape", "Escape")
        wait_for(pad.menu_closed, 10)
    if walk.check(chosen is not None, f"{language}: a word of the translation offers other translations"):
        walk.check(wait_for(lambda: pad.pane_text(1) != before, 10),
                   f"{language}: choosing {chosen!r} rewrites the sentence ({pad.pane_text(1)!r})")

    # Help asks the desktop's opener for the help page.
    if pad.choose(0, [texts["help item"]], walk, language):
        walk.check(wait_for(lambda: os.path.exists(env["ZR_OPENED_LOG"]) and "index.htm" in open(
            env["ZR_OPENED_LOG"]).read(), 10), f"{language}: Help opens the help page")

    # Dictionary Lookup and Add Word to UD on the word "man" reach the workbench.
    workbench = lambda: xdotool("search", "--onlyvisible", "--name", "Lexiscope").split()
    if pad.choose(0, [texts["lookup"]], walk, language, across=66):
        walk.check(wait_for(workbench, 60), f"{language}: Dictionary Lookup shows the word in the workbench")
        shot(f"lookup-{language.lower()}")
    if pad.choose(0, [texts["add word"]], walk, language, across=66):
        dictionaries = wait_for(lambda: [node for node in nodes_of(pad.pid) if node.get_role() == Atspi.Role.MENU_ITEM
                                         and showing(node) and os.path.basename(node.get_name()) == "mine.zruej"], 10)
        if walk.check(bool(dictionaries) and enabled(dictionaries[0]),
                      f"{language}: Add Word to UD lists the user dictionary"):
            shot(f"add-word-{language.lower()}")
            click(*centre(dictionaries[0]))
            # The workbench has done what it was asked once its entry editor shows the new entry (a
            # noun), in front; before that it may come to the front again as it gets there.
            def editing(part_of_speech):
                front = active_window()
                owner = xdotool("getwindowpid", front).strip() if front in workbench() else ""
                return owner.isdigit() and find_showing(int(owner), (Atspi.Role.COMBO_BOX,), part_of_speech)
            walk.check(wait_for(lambda: editing("Noun"), 60),
                       f"{language}: Add Word to UD opens the new entry in the workbench's editor")
            shot(f"add-word-in-workbench-{language.lower()}")
        else:
            key("Escape", "Escape")


def walk_menus(pad, texts, language, walk):
    """The menu bar's menus, by the mouse and by their keys."""
    for index, name in enumerate(texts["menus"]):
        pad.front()
        title_item = wait_for(lambda: find_showing(pad.pid, (Atspi.Role.MENU,), name), 10)
        if not walk.check(title_item is not None, f"{language}: the menu bar shows {name!r}"):
            continue
        click(*centre(title_item))
        walk.check(wait_for(lambda: menu_items_showing(pad.pid), 10), f"{language}: a click opens {name!r}")
        shot(f"menu-{index}-{language.lower()}")
        key("Escape")
        walk.check(wait_for(pad.menu_closed, 10), f"{language}: Escape closes {name!r} and gives the keys back")
        pad.front()
        key(texts["menu keys"][index])
        walk.check(wait_for(lambda: menu_items_showing(pad.pid), 10),
                   f"{language}: {texts['menu keys'][index]} opens {name!r}")
        key("Escape")
        walk.check(wait_for(pad.menu_closed, 10), f"{language}: Escape closes {name!r} again")


def walk_options_sheet(pad, texts, language, walk):
    """The options sheet from the Options menu: each page by a click on its tab, then the next page by
    Ctrl+Page Down."""
    pad.front()
    key(texts["menu keys"][2])
    item = wait_for(lambda: find_showing(pad.pid, (Atspi.Role.MENU_ITEM,), texts["options item"]), 10)
    if not walk.check(item is not None, f"{language}: the Options menu offers the options sheet"):
        key("Escape")
        return
    click(*centre(item))
    sheet = wait_for(lambda: window_titled(pad.pid, texts["options"]), 15)
    if not walk.check(sheet, f"{language}: the options sheet opens from the Options menu"):
        return
    for index, page in enumerate(texts["pages"]):
        tab = wait_for(lambda: find_showing(pad.pid, (Atspi.Role.PAGE_TAB,), page), 10)
        if walk.check(tab is not None, f"{language}: the sheet has the page {page!r}"):
            click(*centre(tab))
            walk.check(wait_for(lambda: tab.get_state_set().contains(Atspi.StateType.SELECTED), 5),
                       f"{language}: a click shows the page {page!r}")
            shot(f"options-page-{index}-{language.lower()}")
    tabs = [find_showing(pad.pid, (Atspi.Role.PAGE_TAB,), page) for page in texts["pages"][:2]]
    if all(tabs):
        click(*centre(tabs[0]))
        key("ctrl+Page_Down")
        walk.check(wait_for(lambda: tabs[1].get_state_set().contains(Atspi.StateType.SELECTED), 5),
                   f"{language}: Ctrl+Page Down shows the next page")
    close_with_escape(pad.pid, sheet, texts["options"], walk)


def walk_hot_key_and_commit(pad, field_path, env, walk):
    """The hot key over another program's text field: its selection comes into the pad, which stands
    by the field's caret; the translation goes into the field and is read back there."""
    field = TextField(field_path, env, "The dog ran after the cat.")
    try:
        if not walk.check(field.ready.wait(30), "the other program's text field comes up"):
            return
        window = wait_for(lambda: window_titled(field.process.pid, "Text field"), 20)
        xdotool("windowactivate", "--sync", window)
        key("ctrl+a")
        caret = wait_for(field.caret, 20)
        walk.check(caret is not None, f"the accessibility bus tells the field's caret ({caret})")
        key("ctrl+alt+q")
        walk.check(wait_for(lambda: active_window() == pad.window, 20), "Ctrl+Alt+Q brings the pad to the front")
        if caret:
            x, y = outer_top_left(pad.window)
            left, top, width, height = work_area()
            _, _, pad_width, pad_height = client_rect(pad.window)
            wanted = (min(caret[0], left + width - pad_width), min(caret[1] + 38, top + height - pad_height))
            walk.check(abs(x - wanted[0]) <= 2 and abs(y - wanted[1]) <= 2,
                       f"the pad stands by the field's caret {caret[:2]}: at ({x}, {y}), wanted {wanted}")
        shot("hot-key-over-the-field")
        walk.check(pad.translated("犬"), "the field's selection comes into the pad in Japanese")
        translation = pad.pane_text(1).strip()
        xdotool("windowactivate", "--sync", window)
        wait_for(lambda: active_window() == window, 10)
        key("ctrl+a", "ctrl+v")
        walk.check(wait_for(lambda: "犬" in field.text(), 10),
                   f"the translation put into the field reads back there ({field.text()!r})")
        walk.check(field.text().strip() == translation, "the field holds the pad's translation whole")
        shot("translation-in-the-field")
    finally:
        field.stop()


def engine_pids(env):
    """The engine's processes, by their endpoints in the private runtime folder."""
    folder = os.path.join(env["XDG_RUNTIME_DIR"], "zorvander")
    pids = []
    for name in os.listdir(folder) if os.path.isdir(folder) else []:
        match = re.fullmatch(r"p(\d+)\.sock", name)
        if not match:
            continue
        try:
            with open(f"/proc/{match.group(1)}/comm") as comm:
                if comm.read().strip() == "verbatrix":
                    pids.append(int(match.group(1)))
        except OSError:
            pass
    return pids


def walk_engine_killed(pad, env, texts, walk):
    """The engine killed by its process id: the pad says so once, then translates the next text."""
    pids = engine_pids(env)
    if not walk.check(bool(pids), "the engine's process is found by its endpoint"):
        return
    for pid in pids:
        os.kill(pid, 9)
    alerts = lambda: [window for window in pad.others() if title(window) == texts["error"]]
    alert = wait_for(alerts, 30)
    walk.check(bool(alert), f"an alert comes ({[title(w) for w in pad.others()]})")
    if alert:
        walk.check(ENGINE_STOPPED in labels(pad.pid), f"it says that the engine stopped ({labels(pad.pid)})")
        shot("engine-stopped")
        xdotool("windowactivate", "--sync", alert[0])
        key("Return")
        walk.check(wait_for(lambda: not alerts(), 10), "Return closes the alert")
        walk.check(wait_for(lambda: active_window() == pad.window, 10),
                   f"the pad has the keys back after the alert (active: {active_window()})")
    pad.front()
    click(*pad.pane(0))
    key("ctrl+a")
    xdotool("type", "--delay", 20, "I saw a man.")
    walk.check(pad.translated("男"), "the next text comes back in Japanese")
    walk.check(not alerts(), "no second alert")
    walk.check(bool(engine_pids(env)) and engine_pids(env) != pids, "a new engine translated it")


def walk_language(paths, language, walk, full):
    glanceword, verbatrix, grabwatch, lexiscope, zreg, zrbrowse, zrtranslate, field_path = paths
    texts = TEXTS[language]
    with PrivateSession(home=True, GDK_BACKEND="x11", ASAN_OPTIONS="detect_leaks=0") as session:
        private, env = session.folder, session.env
        run = lambda *args: subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=180)
        for server in (verbatrix, grabwatch, lexiscope, glanceword):
            walk.check(run(server, "-RegServer").returncode == 0, f"{os.path.basename(server)} -RegServer")
        # A user dictionary of the person's own, after the system dictionary.
        mine = os.path.join(private, "mine.zruej")
        walk.check("created" in run(zrbrowse, "create", mine).stdout, "a user dictionary is made")
        run(zrtranslate, "--set", f"Dictionary_1={mine}", "--set", "Dictionary_2=")
        run(zreg, "add", COMMON, "/v", "UseOSUserDefaultUILanguage", "/t", "REG_DWORD", "/d", "0", "/f")
        run(zreg, "add", COMMON, "/v", "CurrentUILanguage", "/t", "REG_SZ", "/d", language, "/f")
        run(zreg, "add", PREFS, "/v", "UseHotKey", "/t", "REG_DWORD", "/d", "1", "/f")
        run(zreg, "add", PREFS, "/v", "WindowPinned", "/t", "REG_DWORD", "/d", "0", "/f")

        pad = Pad(glanceword, env)
        try:
            if not walk.check(pad.window is not None, f"{language}: glanceword shows its window titled Glanceword"):
                return
            wait_for(lambda: application_of(pad.pid), 30)
            pad.front()
            click(*pad.pane(0))
            xdotool("type", "--delay", 20, "I saw a man in the park.")
            walk.check(pad.translated("男"), f"{language}: the typed English comes back in Japanese")
            shot(f"translated-{language.lower()}")
            walk_context_menu(pad, texts, language, walk, env, full)
            walk_menus(pad, texts, language, walk)
            walk_options_sheet(pad, texts, language, walk)
            if full:
                walk_hot_key_and_commit(pad, field_path, env, walk)
                walk_engine_killed(pad, env, texts, walk)
        finally:
            pad.stop()


def main(*paths):
    walk = Walk()
    walk_language(paths, "English", walk, True)
    walk_language(paths, "Japanese", walk, False)
    walk_language(paths, "Spanish", walk, False)
    if walk.failures:
        print("%d check(s) failed" % len(walk.failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:9]))
