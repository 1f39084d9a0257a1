/*
 * Paints one design at three sizes into a single icon, measuring everything in sixteenths of the
 * side.
 */
#include "window/qt/icon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace Wrenview {

QIcon MakeWindowIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(32, 48, 64));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    // One sixteenth of the side: 1 pixel at 16, 2 at 32, 3 at 48, where the peak at 3 * u lies 9
    // pixels down.
    const double u = size / 16.0;
    const QPolygonF beat({{1 * u, 9 * u},
                          {5 * u, 9 * u},
                          {7 * u, 3 * u},
                          {9 * u, 13 * u},
                          {11 * u, 9 * u},
                          {15 * u, 9 * u}});
    painter.setPen(QPen(QColor(96, 224, 128), 1.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(beat);
    // Painting has to finish before the icon takes the pixmap.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace Wrenview
