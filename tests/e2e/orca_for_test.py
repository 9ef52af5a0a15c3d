#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca, started as its own launcher starts it, for one test run: the
preferences from the directory given, and none of the launcher's search
for other Orca processes of the user (it refuses to start beside one, or
with --replace kills every one, whichever session it belongs to). This
process does not take Orca's process name either, so no other Orca's
launcher finds it.

Usage: orca_for_test.py PREFERENCES-DIRECTORY
"""
import importlib
import importlib.util
import sys

import gi

# Orca is written for GTK 3; where GTK 4's introspection data is installed as
# well, whichever is asked for first would be loaded, and Orca's own request
# for 3.0 would then fail.
gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")


def settings_manager():
    """Orca's settings manager and its preferences directory's getter:
    Orca 48 (Debian 13) has a module of its own for it, Orca 43 (Debian 12)
    hands it out from orca.orca."""
    if importlib.util.find_spec("orca.script_manager") is not None:
        # In the order Orca 48's launcher imports them: another order ends in
        # a circular import.
        for name in ("debug", "messages", "settings", "script_manager", "settings_manager"):
            module = importlib.import_module("orca." + name)
        if hasattr(module, "get_manager"):
            manager = module.get_manager()
            return manager, manager.get_prefs_dir if manager else None
    from orca import orca
    manager = orca.getSettingsManager()
    return manager, manager.getPrefsDir if manager else None


def main():
    manager, prefs_dir = settings_manager()
    if not manager:
        print("Orca's settings manager did not start", flush=True)
        return 1
    manager.activate(sys.argv[1], {})
    sys.path.insert(0, prefs_dir())
    # Imported once the settings are in place, as Orca's launcher does.
    from orca import orca
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
