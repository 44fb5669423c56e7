#pragma once
// Mapping of the design units onto Qt: twips (1/1440 inch) to pixels by the screen's logical
// DPI, colours written &H00BBGGRR& to QColor, and the design fonts to installed ones.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

namespace qz {

// System colours (&H80000005& = window background, ...) carry the top bit.
QColor VbColor(std::uint32_t bgr);

// Pixels for a length in twips, at the primary screen's logical DPI.
int Twips(int twips);
QRect TwipsRect(int left, int top, int width, int height);
// The other way, for the screen size and window positions.
int PixelsToTwips(int pixels);
QSize ScreenSizeTwips();

// "MS Sans Serif", "Arial", "Times New Roman" with a size in points.
QFont VbFont(const QString& family, double points, bool bold = false);

// Metric-compatible stand-ins for the design fonts; call once after QApplication exists.
void InstallFontSubstitutes();

}  // namespace qz
