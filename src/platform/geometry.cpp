#include "platform/geometry.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <cmath>

namespace qz {

namespace {

double Dpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

}  // namespace

QColor VbColor(std::uint32_t bgr) {
    if (bgr & 0x80000000u) {
        const QPalette pal = QGuiApplication::palette();
        switch (bgr & 0xFF) {
            case 0x05: return pal.color(QPalette::Base);        // window background
            case 0x08: return pal.color(QPalette::Text);        // window text
            case 0x0F: return pal.color(QPalette::Button);      // button face
            case 0x12: return pal.color(QPalette::ButtonText);  // button text
            default: return pal.color(QPalette::Window);
        }
    }
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int Twips(int twips) { return static_cast<int>(std::lround(twips * Dpi() / 1440.0)); }

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

int PixelsToTwips(int pixels) { return static_cast<int>(std::lround(pixels * 1440.0 / Dpi())); }

QSize ScreenSizeTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize px = screen ? screen->geometry().size() : QSize(1024, 768);
    return QSize(PixelsToTwips(px.width()), PixelsToTwips(px.height()));
}

QFont VbFont(const QString& family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void InstallFontSubstitutes() {
    // Without these, fontconfig picks DejaVu Sans, which is wider and clips in the
    // twip-sized controls.
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
}

}  // namespace qz
