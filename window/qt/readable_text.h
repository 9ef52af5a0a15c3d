// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>

namespace velkari::qt {

// The least contrast between text and its background that the window draws
// (WCAG's level for normal text).
inline constexpr double kLeastContrast = 4.5;

// The contrast ratio of two colours as WCAG defines it, from 1 (the same
// luminance) to 21 (black and white).
double ContrastRatio(const QColor& first, const QColor& second);

// `palette` with its disabled text colour replaced, where it is too faint, by
// one with at least kLeastContrast against the disabled base: the enabled
// text colour when that is enough, else black or white. The nets and scores
// are shown in disabled fields, and most styles draw disabled text grey on
// grey.
QPalette WithReadableDisabledText(QPalette palette);

}  // namespace velkari::qt
