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
import sys

from orca import orca


def main():
    manager = orca.getSettingsManager()
    if not manager:
        print("Orca's settings manager did not start", flush=True)
        return 1
    manager.activate(sys.argv[1], {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
