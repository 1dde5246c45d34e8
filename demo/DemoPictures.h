#pragma once
// Simple drawn JPEG pictures for the demo: a device in the family's colour,
// node pictures and the "no picture" placeholder. Drawn without text, so
// that no font (and no GUI application object) is needed.
#include <QByteArray>

enum class TDemoPictureKind { Device, Node, NoPicture };

// JPEG bytes; empty when encoding failed. pVariant varies the drawing.
QByteArray DemoPicture(TDemoPictureKind pKind, unsigned int pRgb, int pWidth, int pHeight, int pVariant = 0);

// The logo the order print-out shows (PNG); empty when encoding failed.
QByteArray DemoPrinterLogo();
