// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace velkari::qt {

// Tells the desktop that the start with the startup-notification id `id`
// is complete (X11 startup notification, "remove"), so the launcher stops
// its busy cursor or spinning entry. For a later start that handed over to
// the running copy: no window of its own maps to end the feedback. Does
// nothing off X11, or for an empty id or one that is not plain printable
// ASCII of a sensible length (it comes from another process).
void EndStartupFeedback(const QByteArray& id);

}  // namespace velkari::qt
