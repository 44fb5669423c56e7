#pragma once
// The program's pictures, drawn in code: the three kaleidoscope frames of the About window's
// animation, its disc, and the flags and decoration of the language window.
#include <QPixmap>

namespace qz::pictures {

QPixmap Kaleidoscope(int frame);  // frame 0, 1 or 2; 32 x 32
QPixmap Disc();                   // 32 x 32
enum class Flag { English, French, German, Italian, Spanish, Hungarian };
QPixmap FlagOf(Flag flag);  // 32 x 32
QPixmap Decoration(int which);  // 0: a book, 1: a speech bubble with ñ

}  // namespace qz::pictures
