#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by makensis on the uninstaller it has just made (!uninstfinalize):
# writes its size in KiB, rounded up, as an NSIS define, so that the space the
# installer's folder page names includes the uninstaller, which the install
# writes itself rather than unpacks.
#   uninstaller_size.sh UNINSTALLER OUTPUT.nsh
set -eu
bytes=$(wc -c <"$1")
echo "!define VELKARI_UNINSTALLER_KIB $(((bytes + 1023) / 1024))" >"$2"
