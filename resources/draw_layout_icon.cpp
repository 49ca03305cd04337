// Draws the layouts pull-down's title icon (a page with a picture frame and
// two text columns) into the PNG file named on the command line. Run by the
// build, so the icon is our own drawing and never a copied file.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Twice the 20-point size the pull-down shows it at, for sharp 2× screens.
constexpr int kSide = 40;

QImage drawIcon() {
    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const QColor ink(88, 96, 108);
    const QColor accent(38, 120, 220);
    // The page, with a folded corner.
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(27, 3);
    page.lineTo(34, 10);
    page.lineTo(34, 37);
    page.lineTo(7, 37);
    page.closeSubpath();
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(250, 250, 252));
    painter.drawPath(page);
    painter.drawPolyline(QPolygonF({QPointF(27, 3), QPointF(27, 10), QPointF(34, 10)}));

    // A picture frame: a hill and a sun.
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent.lighter(170));
    painter.drawRect(QRectF(11, 13, 19, 11));
    painter.setBrush(accent);
    painter.drawPolygon(
        QPolygonF({QPointF(11, 24), QPointF(18, 17), QPointF(23, 21), QPointF(26, 19), QPointF(30, 24)}));
    painter.drawEllipse(QPointF(26, 16), 1.8, 1.8);

    // Two columns of text lines.
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int y = 28; y <= 33; y += 5) {
        painter.drawLine(QPointF(11, y), QPointF(19, y));
        painter.drawLine(QPointF(22, y), QPointF(30, y));
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_layout_icon OUTPUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!drawIcon().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "draw_layout_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
