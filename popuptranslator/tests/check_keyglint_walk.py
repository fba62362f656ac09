#!/usr/bin/env python3
"""keyglint on a person's road, on a desktop of its own with openbox and the accessibility bus
(scripts/desktop-display --atspi runs it), with the real engine: the hot key over another program's
text field opens the unpinned window under the field's caret (read through the bus); the typed
sentence is translated; a right click, Shift+F10, the menu button and the engine button each open their menu
without the window hiding, and the commands chosen in them (by mouse and by keyboard) open what
they name: About, Keyglint Options with each of its pages (by the keyboard and by their tabs),
the engine's Translation Options;
Remain at Fixed Location pins the window (it then stays when the field is activated) and unpins it;
the context menu's Commit types the Japanese into the field. The engine's process is then killed:
the next translation says in words that the engine stopped, once, and a new engine translates.
Every wait is for what the person would see: a window mapped, a menu's items on the bus, a
dialog's title, the field's text. Screenshots go to $KEYGLINT_SHOTS when set; figures are printed.

The interface language (English, Japanese or Spanish) may be given last; English without it.

Usage: check_keyglint_walk.py KEYGLINT VERBATRIX ZREG ZRTRANSLATE TARGET [LANGUAGE]   (a Python with gi and Atspi)
"""
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "platform", "ui", "tests"))
from atspi_tree import Atspi, accessible_nodes, application_of  # noqa: E402
from check_keyglint import (PREFS, Target, active_window, engine_processes, finish, geometry,  # noqa: E402
                            private_session, run, shot, visible_windows, wait_for)

SENTENCE = "The cat sat on the mat."
AFTER_LOSS = "The dog ran to the park."
WINDOW = "Zorvander Keyglint"
COMMON = "HKCU\\Software\\Zorvander\\CommonPreferences"
# What the person reads, in each interface language (access keys left out).
TEXTS = {
    "English": {
        "commit": "Commit", "translate": "Translate", "new": "New Translation", "options": "Keyglint Options...",
        "about": "About Zorvander Keyglint", "about title": "About Zorvander Keyglint", "hide": "Hide",
        "translation options": "Translation Options...", "fixed": "Remain at Fixed Location",
        "sheet": "Settings for Zorvander Keyglint", "shared": "Zorvander Shared Translation Options",
        "ok": "OK", "cancel": "Cancel", "stopped": "The translation engine has stopped.",
        "error": "Zorvander Keyglint Error", "options keys": ["o"]},
    "Japanese": {
        "commit": "確定", "translate": "翻訳", "new": "新規に翻訳", "options": "Zorvander Keyglintの環境設定...",
        "about": "Zorvander Keyglintについて", "about title": "Zorvander Keyglint について", "hide": "非表示",
        "translation options": "翻訳設定...", "fixed": "固定位置に表示", "sheet": "Zorvander Keyglint の環境設定",
        "shared": "Zorvander 共通翻訳設定", "ok": "OK", "cancel": "キャンセル",
        "stopped": "翻訳エンジンが停止しました。", "error": "エラー：Zorvander Keyglint",
        "options keys": ["o"]},
    "Spanish": {
        "commit": "Insertar", "translate": "Traducir", "new": "Nueva traducción", "options": "Opciones de Keyglint...",
        "about": "Acerca de Zorvander Keyglint", "about title": "Acerca de Zorvander Keyglint", "hide": "Ocultar",
        "translation options": "Opciones de traducción...", "fixed": "Permanecer en lugar fijo",
        "sheet": "Preferencias para Zorvander Keyglint", "shared": "Opciones compartidas de traducción de Zorvander",
        "ok": "Aceptar", "cancel": "Cancelar", "stopped": "La máquina de traducción se ha detenido.",
        "error": "Zorvander Keyglint Error",
        "options keys": ["o"]},
}
T = TEXTS["English"]


def plain(name):
    """A label as read: without its access key ("(O)" after Japanese texts, the marks before a
    letter) and the key named after a tab."""
    name = (name or "").split("\t")[0]
    return re.sub(r"\([A-Z]\)", "", name).replace("_", "").replace("&", "").strip()
# The icon bar's buttons from the left: pushpin, engine, menu (each 24 pixels).
ENGINE_BUTTON = (38, 8)
MENU_BUTTON = (62, 8)
# The pane's corner in the window: right of the icon bar and the window's line.
PANE_OFFSET = (75, 1)


def click_middle(node):
    """A click in the middle of an accessible, where the bus says it is on the screen."""
    box = node.get_extents(Atspi.CoordType.SCREEN)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2), "click", "1"])


class Walk:
    def __init__(self, keyglint, env):
        self.keyglint = keyglint
        self.env = env
        self.failures = []
        self.figures = []
        self.process = None

    def fail(self, text):
        print("step failed:", text, flush=True)
        self.failures.append(text)
        shot(f"failed-{len(self.failures)}")

    # What the person sees, through the bus and the window manager.
    def app(self):
        return application_of(self.process.pid)

    def showing(self, role):
        """The names of the program's accessibles of `role` that are on the screen."""
        app = self.app()
        names = []
        for node in accessible_nodes(app):
            try:
                if node.get_role() == role and node.get_state_set().contains(Atspi.StateType.SHOWING):
                    names.append(node.get_name())
            except Exception:  # an accessible that went while it was read
                pass
        return names

    def menu_items(self):
        return [plain(name) for name in self.showing(Atspi.Role.MENU_ITEM)
                + self.showing(Atspi.Role.CHECK_MENU_ITEM) if name]

    def find_showing(self, role, name):
        for node in accessible_nodes(self.app()):
            try:
                if (node.get_role() == role and plain(node.get_name()) == name
                        and node.get_state_set().contains(Atspi.StateType.SHOWING)):
                    return node
            except Exception:
                pass
        return None

    def click_item(self, name):
        """Clicks the shown menu item `name` where the bus says it is."""
        node = None
        for role in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.MENU):
            node = node or self.find_showing(role, name)
        if node is None:
            self.fail(f"no menu item {name!r} shown; shown: {self.menu_items()!r}")
            return False
        click_middle(node)
        return True

    def click_node(self, role, name):
        """Clicks the shown accessible of `role` named `name`."""
        node = self.find_showing(role, name)
        if node is None:
            self.fail(f"nothing named {name!r} shown to click")
            return False
        click_middle(node)
        return True

    def popup(self):
        windows = visible_windows(WINDOW)
        return windows[0] if windows else None

    def dialog_titles(self):
        return [plain(name) for name in self.showing(Atspi.Role.DIALOG) + self.showing(Atspi.Role.FRAME)
                + self.showing(Atspi.Role.ALERT) if name and name != WINDOW]

    def selected_tabs(self):
        tabs = []
        for node in accessible_nodes(self.app()):
            try:
                if node.get_role() == Atspi.Role.PAGE_TAB and node.get_state_set().contains(Atspi.StateType.SELECTED):
                    tabs.append(node.get_name())
            except Exception:
                pass
        return tabs

    def texts_shown(self):
        texts = []
        for node in accessible_nodes(self.app()):
            try:
                if node.get_role() == Atspi.Role.LABEL and node.get_name():
                    texts.append(node.get_name())
            except Exception:  # a program busy past the bus's time-out answers nothing this turn
                pass
        return texts

    # Steps.
    def open_menu(self, name, open_it, expected):
        """Opens a menu with `open_it`; True once the items in `expected` show and the window is
        still mapped beside it."""
        open_it()
        items = wait_for(lambda: self.menu_items() if all(e in self.menu_items() for e in expected) else None, 20)
        if not items:
            self.fail(f"{name}: no menu with {expected!r}; shown: {self.menu_items()!r}")
            return False
        if not self.popup():
            self.fail(f"{name}: the window hid while its own menu was open")
        shot("menu-" + re.sub(r"\W+", "-", name))
        return True

    def click_at(self, offset, button=1):
        popup = self.popup()
        if not popup:
            self.fail("no window to click on")
            return
        x, y, _, _ = geometry(popup)
        subprocess.run(["xdotool", "mousemove", str(x + offset[0]), str(y + offset[1]), "click", str(button)])

    def right_click_pane(self):
        self.click_at((PANE_OFFSET[0] + 12, PANE_OFFSET[1] + 8), 3)

    def expect_dialog(self, title, seconds=30):
        if not wait_for(lambda: title in self.dialog_titles(), seconds):
            self.fail(f"no dialog {title!r}; shown: {self.dialog_titles()!r}")
            return False
        if not self.popup():
            self.fail(f"the window hid while {title!r} was open")
        shot("dialog-" + re.sub(r"\W+", "-", title))
        return True

    def close_dialog(self, title, button):
        """Closes the dialog `title` with a click on its `button`."""
        node = wait_for(lambda: self.find_showing(Atspi.Role.PUSH_BUTTON, button), 10)
        if node is None:
            return self.fail(f"{title!r} shows no button {button!r}")
        click_middle(node)
        if not wait_for(lambda: title not in self.dialog_titles(), 15):
            self.fail(f"{button} left {title!r} open")

    def wait_translated(self, seconds):
        """Opens the context menu until it offers Commit: the translation is shown."""
        def offered():
            if not self.open_menu_quietly():
                return False
            items = self.menu_items()
            subprocess.run(["xdotool", "key", "Escape"])
            wait_for(lambda: not self.menu_items(), 5)
            return T["commit"] in items
        return wait_for(offered, seconds)

    def open_menu_quietly(self):
        self.right_click_pane()
        return wait_for(lambda: T["commit"] in self.menu_items() or T["translate"] in self.menu_items(), 10)


def main(keyglint, verbatrix, zreg, zrtranslate, target_path, language="English"):
    global T
    T = TEXTS[language]
    # Each language's screenshots in a folder of their own.
    if os.environ.get("KEYGLINT_SHOTS"):
        os.environ["KEYGLINT_SHOTS"] = os.path.join(os.environ["KEYGLINT_SHOTS"], language)
    with private_session() as session:
        env = session.env
        walk = Walk(keyglint, env)
        session.register(verbatrix, keyglint)
        expected = run([zrtranslate, SENTENCE], env).stdout.strip()
        expected_after = run([zrtranslate, AFTER_LOSS], env).stdout.strip()
        if not re.search(r"[\u3040-\u30ff\u4e00-\u9fff]", expected):
            return [f"the engine gave no Japanese for {SENTENCE!r}: {expected!r}"], []
        run([zreg, "add", PREFS, "/v", "WindowPinned", "/t", "REG_DWORD", "/d", "0", "/f"], env)
        run([zreg, "add", COMMON, "/v", "UseOSUserDefaultUILanguage", "/t", "REG_DWORD", "/d", "0", "/f"], env)
        run([zreg, "add", COMMON, "/v", "CurrentUILanguage", "/t", "REG_SZ", "/d", language, "/f"], env)
        target = Target(target_path, env)
        try:
            walk_road(walk, env, zreg, verbatrix, target, expected, expected_after)
        finally:
            for process in (walk.process, target.process):
                if process and process.poll() is None:
                    process.kill()
                    process.wait()
    return walk.failures, walk.figures


def hot_key(walk):
    """Presses the hot key until the window maps (a program just started may not hold it yet)."""
    for _ in range(10):
        start = time.time()
        subprocess.run(["xdotool", "key", "ctrl+alt+t"])
        if wait_for(walk.popup, 3):
            walk.figures.append(f"hot key to window mapped: {(time.time() - start) * 1000:.0f} ms")
            return True
    walk.fail("the hot key mapped no window")
    return False


def walk_road(walk, env, zreg, verbatrix, target, expected, expected_after):
    field = wait_for(lambda: visible_windows("Keyglint target"), 30)
    if not field:
        return walk.fail("the target window did not appear")
    # Away from the screen's edge, where the window would be held inside the screen.
    subprocess.run(["xdotool", "windowmove", "--sync", field[0], "300", "200"])
    subprocess.run(["xdotool", "windowactivate", "--sync", field[0]])
    # The pointer far from the field: the window must stand under the caret, not the pointer.
    subprocess.run(["xdotool", "mousemove", "760", "560"])
    walk.process = subprocess.Popen([walk.keyglint, "/Startup"], env=env)
    autostart = os.path.join(env["XDG_CONFIG_HOME"], "autostart", "keyglint.desktop")
    if not wait_for(lambda: os.path.exists(autostart), 60):
        return walk.fail("keyglint did not come up")

    # The hot key over the field: the window under the field's caret (its first character, top left).
    if not hot_key(walk):
        return
    fx, fy, fw, fh = geometry(field[0])
    x, y, _, _ = geometry(walk.popup())
    pane = (x + PANE_OFFSET[0], y + PANE_OFFSET[1])
    if not (fx <= pane[0] <= fx + 40 and fy + 10 <= pane[1] <= fy + 60):
        walk.fail(f"pane at {pane}, expected just under the caret of the field at {(fx, fy, fw, fh)}")
    subprocess.run(["xdotool", "type", "--delay", "20", SENTENCE])
    subprocess.run(["xdotool", "key", "Return"])
    # The first translation starts the engine.
    if not walk.wait_translated(90):
        return walk.fail("no translation was shown")
    shot("translated")

    # The context menu (a real right click): the window stays; About opens by mouse.
    if walk.open_menu("context menu", walk.right_click_pane, [T["commit"], T["new"], T["options"]]):
        if walk.click_item(T["about"]):
            if walk.expect_dialog(T["about title"]):
                walk.close_dialog(T["about title"], T["ok"])
    # The context menu by the keyboard (Shift+F10); Escape closes it and the window stays.
    def shift_f10():
        subprocess.run(["xdotool", "windowactivate", "--sync", walk.popup()])
        subprocess.run(["xdotool", "key", "shift+F10"])
    if walk.open_menu("context menu by keyboard", shift_f10, [T["commit"], T["new"]]):
        subprocess.run(["xdotool", "key", "Escape"])
        if not wait_for(lambda: not walk.menu_items(), 10):
            walk.fail("Escape left the context menu open")
        if not walk.popup():
            walk.fail("the window hid as its menu closed")
    # The menu button's menu: Keyglint Options by keyboard (its access key), each page by Ctrl+Tab.
    if walk.open_menu("menu button", lambda: walk.click_at(MENU_BUTTON), [T["options"], T["hide"]]):
        subprocess.run(["xdotool", "key", "--delay", "100"] + T["options keys"])
        if walk.expect_dialog(T["sheet"]):
            # Each page in turn by Ctrl+Page Down: the selected tab changes and its page shows.
            seen = []
            for _ in range(4):
                tab = wait_for(lambda: [t for t in walk.selected_tabs() if t not in seen], 10)
                if not tab:
                    break
                seen.append(tab[0])
                shot("options-page-%d" % len(seen))
                subprocess.run(["xdotool", "key", "ctrl+Next"])
            if len(seen) < 3:
                walk.fail(f"the options sheet's pages shown in turn: {seen!r}")
            # And each page by a click on its tab.
            for tab in seen:
                if walk.click_node(Atspi.Role.PAGE_TAB, tab) and not wait_for(lambda: tab in walk.selected_tabs(), 10):
                    walk.fail(f"a click on the tab {tab!r} did not show its page")
            walk.close_dialog(T["sheet"], T["cancel"])
    # The engine button's menu: the engine's Translation Options, by mouse.
    if walk.open_menu("engine button", lambda: walk.click_at(ENGINE_BUTTON), [T["translation options"]]):
        if walk.click_item(T["translation options"]):
            if walk.expect_dialog(T["shared"]):
                walk.close_dialog(T["shared"], T["cancel"])

    # Pinned from the context menu, the window stays when the field is activated; then unpinned.
    if walk.open_menu("context menu to pin", walk.right_click_pane, [T["fixed"]]):
        walk.click_item(T["fixed"])
        pinned = lambda: re.search(r"0x0*1\b", run([zreg, "query", PREFS, "/v", "WindowPinned"], env).stdout)
        if not wait_for(pinned, 10):
            walk.fail("Remain at Fixed Location did not pin the window")
        subprocess.run(["xdotool", "windowactivate", "--sync", field[0]])
        active = lambda: subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()
        if not wait_for(lambda: active() == field[0], 10):
            walk.fail("the field's window did not become active")
        if not walk.popup():
            walk.fail("the pinned window hid when the field was activated")
        shot("pinned")
        if walk.popup():
            subprocess.run(["xdotool", "windowactivate", "--sync", walk.popup()])
        if walk.open_menu("context menu to unpin", walk.right_click_pane, [T["fixed"]]):
            walk.click_item(T["fixed"])
            if not wait_for(lambda: not pinned(), 10):
                walk.fail("Remain at Fixed Location did not unpin the window")

    # The context menu's Commit types the translation into the field.
    if walk.open_menu("context menu to commit", walk.right_click_pane, [T["commit"]]):
        walk.click_item(T["commit"])
        if not wait_for(lambda: target.text() == expected, 30):
            walk.fail(f"the field holds {target.text()!r}, the engine's translation is {expected!r}")
        if not wait_for(lambda: not walk.popup(), 5):
            walk.fail("the window stayed after the commit")

    # The engine is killed; the next translation says so once and a new engine translates.
    engines = engine_processes(verbatrix, env["ZR_REGISTRY_DIR"])
    if not engines:
        return walk.fail("no engine process to kill")
    for pid in engines:
        os.kill(pid, signal.SIGKILL)
    subprocess.run(["xdotool", "windowactivate", "--sync", field[0]])
    subprocess.run(["xdotool", "key", "ctrl+End", "Return"])
    if not hot_key(walk):
        return
    # The loss is found as the shown window looks for its engine, or at the latest when the
    # translation starts: either way the person is told once, in words, and goes on.
    stopped = lambda: [t for t in walk.texts_shown() if T["stopped"] in t]

    def close_alert():
        shot("engine-stopped")
        walk.close_dialog(T["error"], T["ok"])
        if not walk.popup():
            return walk.fail("the window hid with the alert")
        # The window the alert stood on has the keys back: what the person types next goes there.
        if not wait_for(lambda: active_window() == walk.popup(), 10):
            return walk.fail(f"after the alert the active window is {active_window()}, not keyglint's")
        return True
    told_at_show = wait_for(stopped, 5)
    if told_at_show and not close_alert():
        return
    subprocess.run(["xdotool", "type", "--delay", "20", AFTER_LOSS])
    subprocess.run(["xdotool", "key", "Return"])
    if not told_at_show:
        if not wait_for(stopped, 60):
            return walk.fail(f"the engine's end was not told; texts shown: {walk.texts_shown()!r}")
        if not close_alert():
            return
        # The typed text stayed: Return translates it with a new engine.
        subprocess.run(["xdotool", "key", "Return"])
    # Return again commits once the translation is there.
    subprocess.run(["xdotool", "key", "Return"])
    if not wait_for(lambda: target.text().endswith(expected_after), 90):
        walk.fail(f"after the engine's end the field holds {target.text()!r}, expected {expected_after!r} at its end")
    if [t for t in walk.texts_shown() if T["stopped"] in t]:
        walk.fail("the engine's end was told twice")


if __name__ == "__main__":
    finish(*main(*sys.argv[1:7]))
