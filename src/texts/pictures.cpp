#include "texts/pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace qz::pictures {

namespace {

QPixmap Blank(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// The 16 colours of the classic palette, so the small pictures keep their old look.
const QColor kPalette[] = {Qt::red,   Qt::yellow, Qt::green,      Qt::cyan,        Qt::blue,
                           Qt::magenta, Qt::darkRed, Qt::darkYellow, Qt::darkGreen, Qt::darkCyan,
                           Qt::darkBlue, Qt::darkMagenta, Qt::white};

}  // namespace

QPixmap Kaleidoscope(int frame) {
    QPixmap pix = Blank(32, 32);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, 32, 32, Qt::black);
    // The pattern: eight mirrored petals, turned and recoloured for each frame.
    const QPointF centre(16, 16);
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(centre);
        p.rotate(i * 45.0 + frame * 15.0);
        QPainterPath petal;
        petal.moveTo(0, 0);
        petal.cubicTo(3, -3, 4, -8, 0, -10);
        petal.cubicTo(-4, -8, -3, -3, 0, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(kPalette[(i + frame * 3) % 12]);
        p.drawPath(petal);
        p.setBrush(kPalette[(i + frame * 5 + 6) % 12]);
        p.drawEllipse(QPointF(0, -6), 1.5, 1.5);
        p.restore();
    }
    // Red capitals above and below the pattern.
    QFont font("Liberation Sans");
    font.setPixelSize(6);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::red);
    p.drawText(QRect(0, 0, 32, 6), Qt::AlignCenter, "QUIZORA");
    p.drawText(QRect(0, 26, 32, 6), Qt::AlignCenter, "ESPAÑOL");
    return pix;
}

QPixmap Disc() {
    QPixmap pix = Blank(32, 32);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QConicalGradient shine(16, 16, 30);
    shine.setColorAt(0.0, QColor(220, 220, 255));
    shine.setColorAt(0.25, QColor(255, 220, 240));
    shine.setColorAt(0.5, QColor(200, 255, 220));
    shine.setColorAt(0.75, QColor(255, 255, 200));
    shine.setColorAt(1.0, QColor(220, 220, 255));
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(shine);
    p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(11, 11, 10, 10));
    p.setBrush(Qt::lightGray);
    p.drawEllipse(QRectF(14, 14, 4, 4));
    return pix;
}

QPixmap FlagOf(Flag flag) {
    QPixmap pix = Blank(32, 32);
    QPainter p(&pix);
    const QRect r(0, 6, 32, 20);
    auto stripes = [&](bool vertical, std::initializer_list<QColor> colours) {
        const int n = static_cast<int>(colours.size());
        int i = 0;
        for (const QColor& c : colours) {
            if (vertical)
                p.fillRect(r.x() + i * r.width() / n, r.y(), r.width() / n + 1, r.height(), c);
            else
                p.fillRect(r.x(), r.y() + i * r.height() / n, r.width(), r.height() / n + 1, c);
            ++i;
        }
    };
    switch (flag) {
        case Flag::English: {
            p.fillRect(r, QColor(1, 33, 105));
            p.setPen(QPen(Qt::white, 4));
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.topRight());
            p.setPen(QPen(QColor(200, 16, 46), 1.5));
            p.drawLine(r.topLeft(), r.bottomRight());
            p.drawLine(r.bottomLeft(), r.topRight());
            p.fillRect(r.x(), r.y() + 7, r.width(), 6, Qt::white);
            p.fillRect(r.x() + 13, r.y(), 6, r.height(), Qt::white);
            p.fillRect(r.x(), r.y() + 8, r.width(), 4, QColor(200, 16, 46));
            p.fillRect(r.x() + 14, r.y(), 4, r.height(), QColor(200, 16, 46));
            break;
        }
        case Flag::French: stripes(true, {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)}); break;
        case Flag::German: stripes(false, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)}); break;
        case Flag::Italian: stripes(true, {QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)}); break;
        case Flag::Spanish:
            p.fillRect(r, QColor(170, 21, 27));
            p.fillRect(r.x(), r.y() + 5, r.width(), 10, QColor(241, 191, 0));
            break;
        case Flag::Hungarian: stripes(false, {QColor(206, 41, 57), Qt::white, QColor(71, 112, 80)}); break;
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return pix;
}

QPixmap Decoration(int which) {
    QPixmap pix = Blank(64, 64);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == 0) {
        // An open book.
        p.setPen(QPen(QColor(60, 30, 10), 2));
        p.setBrush(QColor(250, 240, 210));
        QPolygonF left({QPointF(4, 16), QPointF(32, 22), QPointF(32, 56), QPointF(4, 50)});
        QPolygonF right({QPointF(60, 16), QPointF(32, 22), QPointF(32, 56), QPointF(60, 50)});
        p.drawPolygon(left);
        p.drawPolygon(right);
        p.setPen(QPen(QColor(150, 120, 90), 1));
        for (int y = 28; y <= 46; y += 6) {
            p.drawLine(QPointF(9, y - 2), QPointF(28, y + 2));
            p.drawLine(QPointF(36, y + 2), QPointF(55, y - 2));
        }
    } else {
        // A speech bubble with the Spanish ñ.
        p.setPen(QPen(QColor(170, 21, 27), 2));
        p.setBrush(QColor(255, 230, 120));
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(4, 6, 56, 40), 12, 12);
        QPolygonF tail({QPointF(18, 44), QPointF(12, 60), QPointF(30, 45)});
        bubble.addPolygon(tail);
        p.drawPath(bubble.simplified());
        QFont font("Liberation Serif");
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(170, 21, 27));
        p.drawText(QRectF(4, 4, 56, 40), Qt::AlignCenter, QString::fromUtf8("ñ"));
    }
    return pix;
}

}  // namespace qz::pictures
