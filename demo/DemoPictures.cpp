/*
 * Paints the demo's pictures in memory and returns them as encoded image bytes. DemoPicture draws
 * a device, three devices on a rail or a crossed-out frame on an opaque ground and encodes it as
 * JPEG; DemoPrinterLogo needs transparency and so uses PNG. Both finish painting in an inner block
 * before they encode, and both return an empty array when encoding fails, which callers must
 * check.
 */
#include "demo/DemoPictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>

namespace {

// Positions and main sizes are fractions of pBox, so the same drawing works for one large device
// and for the small ones in a row.
void drawDevice(QPainter& pP, const QRectF& pBox, const QColor& pColour, int pVariant) {
  // Housing with a darker front plate, terminals on top and bottom.
  pP.setPen(QPen(pColour.darker(170), 1.5));
  QLinearGradient tBody(pBox.topLeft(), pBox.topRight());
  tBody.setColorAt(0, pColour.lighter(130));
  tBody.setColorAt(1, pColour.darker(115));
  pP.setBrush(tBody);
  pP.drawRoundedRect(pBox, pBox.width() * 0.06, pBox.width() * 0.06);

  // Variants from 0 up give 2 to 4 terminals. Dividing by one more than their number leaves equal
  // gaps: 3 terminals in a width of 100 sit at 25, 50 and 75.
  const int tTerminals = 2 + pVariant % 3;
  const qreal tStep = pBox.width() / (tTerminals + 1);
  pP.setBrush(QColor(0xd8, 0xd8, 0xd8));
  pP.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
  for (int i = 1; i <= tTerminals; ++i) {
    const qreal tX = pBox.left() + i * tStep;
    // Taking the smaller measure keeps the circles apart in narrow boxes and small in flat ones.
    const qreal tR = std::min(tStep, pBox.height()) * 0.18;
    pP.drawEllipse(QPointF(tX, pBox.top() + pBox.height() * 0.12), tR, tR);
    pP.drawEllipse(QPointF(tX, pBox.bottom() - pBox.height() * 0.12), tR, tR);
  }
  const QRectF tPlate(pBox.left() + pBox.width() * 0.18, pBox.top() + pBox.height() * 0.3,
                      pBox.width() * 0.64, pBox.height() * 0.4);
  pP.setBrush(pColour.darker(140));
  pP.setPen(Qt::NoPen);
  pP.drawRoundedRect(tPlate, 3, 3);
  // An indicator or a switch lever, depending on the variant.
  pP.setBrush(pVariant % 2 ? QColor(0x3c, 0xc8, 0x3c) : QColor(0xf0, 0xf0, 0xf0));
  pP.drawRect(QRectF(tPlate.center().x() - tPlate.width() * 0.12, tPlate.top() + tPlate.height() * 0.2,
                     tPlate.width() * 0.24, tPlate.height() * 0.6));
}

}  // namespace

QByteArray DemoPicture(TDemoPictureKind pKind, unsigned int pRgb, int pWidth, int pHeight, int pVariant) {
  QImage tImage(pWidth, pHeight, QImage::Format_RGB32);
  tImage.fill(QColor(0xfa, 0xfa, 0xfa));
  {
    // The painter must end before the image is encoded; the closing brace of this block destroys
    // it.
    QPainter tP(&tImage);
    tP.setRenderHint(QPainter::Antialiasing);
    const QColor tColour = QColor::fromRgb(pRgb);
    const QRectF tArea(0, 0, pWidth, pHeight);
    switch (pKind) {
      case TDemoPictureKind::Device:
        // The insets leave 44% of the width and 84% of the height: 88 by 168 in a 200 by 200
        // picture.
        drawDevice(tP, tArea.adjusted(pWidth * 0.28, pHeight * 0.08, -pWidth * 0.28, -pHeight * 0.08),
                   tColour, pVariant);
        break;
      case TDemoPictureKind::Node: {
        // A small row of devices on a rail.
        tP.setBrush(QColor(0xb0, 0xb0, 0xb0));
        tP.setPen(Qt::NoPen);
        tP.drawRect(QRectF(pWidth * 0.05, pHeight * 0.47, pWidth * 0.9, pHeight * 0.06));
        const int tCount = 3;
        for (int i = 0; i < tCount; ++i) {
          // Each device fills the middle 80% of its slot. At a width of 200 the slots are 60 wide
          // and the devices 48, starting at 16, 76 and 136.
          const qreal tW = pWidth * 0.9 / tCount;
          drawDevice(tP, QRectF(pWidth * 0.05 + i * tW + tW * 0.1, pHeight * 0.12, tW * 0.8, pHeight * 0.76),
                     tColour.lighter(100 + 12 * i), pVariant + i);
        }
        break;
      }
      case TDemoPictureKind::NoPicture:
        // The integer division would give a pen of 1 at a width of 60; the minimum keeps it at 2.
        tP.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), std::max(2, pWidth / 40)));
        tP.drawRect(tArea.adjusted(pWidth * 0.1, pHeight * 0.1, -pWidth * 0.1, -pHeight * 0.1));
        tP.drawLine(QPointF(pWidth * 0.1, pHeight * 0.1), QPointF(pWidth * 0.9, pHeight * 0.9));
        tP.drawLine(QPointF(pWidth * 0.9, pHeight * 0.1), QPointF(pWidth * 0.1, pHeight * 0.9));
        break;
    }
  }
  QByteArray tBytes;
  QBuffer tBuffer(&tBytes);
  tBuffer.open(QIODevice::WriteOnly);
  QImageWriter tWriter(&tBuffer, "jpg");
  tWriter.setQuality(85);
  if (!tWriter.write(tImage)) return QByteArray();
  return tBytes;
}

QByteArray DemoPrinterLogo() {
  // Three stepped bars in the maker's blue on a transparent ground.
  QImage tImage(480, 160, QImage::Format_ARGB32);
  tImage.fill(Qt::transparent);
  {
    QPainter tP(&tImage);
    tP.setRenderHint(QPainter::Antialiasing);
    tP.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
      tP.setBrush(QColor(0, 90 + 40 * i, 130 + 30 * i));
      // Top and height change together, so the bars grow by 40 each and all end at y = 140.
      tP.drawRoundedRect(QRectF(20 + i * 150, 100 - i * 40, 130, 40 + i * 40), 8, 8);
    }
  }
  QByteArray tBytes;
  QBuffer tBuffer(&tBytes);
  if (!tBuffer.open(QIODevice::WriteOnly) || !tImage.save(&tBuffer, "PNG")) return QByteArray();
  return tBytes;
}
