/*
 * Draws the start screen and its turning indicator, and keeps one instance for the whole process
 * behind free routines. ShowSplashScreen and HideSplashScreen count nested use: the first call
 * creates the window and the last matching hide deletes it. The text and progress routines act on
 * the current window and do nothing when there is none. Start-up code may keep the event loop
 * waiting, so several steps paint at once or process events themselves.
 */
#include "foundation/ui/FoStartScreen.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "foundation/log/LogInfo.h"
#include "foundation/ui/FormTools.h"

namespace {

constexpr int cWidth = 732;
constexpr int cHeight = 186;
const QColor cBrandColor(0x1f, 0x4e, 0x79);

// Becomes null by itself when the window is deleted, which is why the routines below test it
// before each use.
QPointer<TFoStartScreen> gStartScreen;
// Calls of ShowSplashScreen not yet matched by HideSplashScreen.
int gStartScreenCount = 0;

// White over the first 60 percent of the diagonal, then fading to pale blue, with a six-pixel band
// along the bottom edge. Needs a running GUI application, as pixmaps do.
QPixmap backgroundPicture() {
  QPixmap pm(cWidth, cHeight);
  QPainter p(&pm);
  QLinearGradient g(0, 0, cWidth, cHeight);
  g.setColorAt(0.0, Qt::white);
  g.setColorAt(0.6, Qt::white);
  g.setColorAt(1.0, QColor(0xdd, 0xe7, 0xf0));
  p.fillRect(pm.rect(), g);
  p.fillRect(QRect(0, cHeight - 6, cWidth, 6), cBrandColor);
  return pm;
}

}  // namespace

// --- TCircularProgress

TCircularProgress::TCircularProgress(QWidget* pParent) : QWidget(pParent), vTimer(new QTimer(this)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(sizeHint());
  vTimer->setInterval(100);
  // Goes round within the range: with 1 to 100, the tick after 100 sets 1.
  connect(vTimer, &QTimer::timeout, this, [this] { SetPosition(vPosition >= vMax ? vMin : vPosition + 1); });
}

void TCircularProgress::SetRange(int pMin, int pMax) {
  vMin = pMin;
  // Keeps the maximum from falling below the minimum, which qBound in SetPosition relies on. The
  // call after it pulls the old position into the new range.
  vMax = qMax(pMin, pMax);
  SetPosition(vPosition);
}

void TCircularProgress::SetPosition(int pPosition) {
  vPosition = qBound(vMin, pPosition, vMax);
  update();
}

void TCircularProgress::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int dots = 12;
  const QPointF centre(width() / 2.0, height() / 2.0);
  // The margin of 6 leaves room for the dots' own radius of 3.5; at 60x60 the ring's radius is 24.
  const double radius = qMin(width(), height()) / 2.0 - 6;
  // Position 14 with minimum 1 gives lead 1: dot 1 is opaque, dot 0 behind it has age 1 and alpha
  // 11/12, and dot 2 ahead has age 11 and alpha 1/12.
  const int lead = (vPosition - vMin) % dots;
  for (int i = 0; i < dots; ++i) {
    // The quarter turn taken off puts dot 0 at the top; as y grows downwards, the dots run
    // clockwise.
    const double angle = 2 * M_PI * i / dots - M_PI / 2;
    const int age = (lead - i + dots) % dots;
    QColor c = cBrandColor;
    c.setAlphaF(1.0 - age / double(dots));
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 3.5, 3.5);
  }
}

void TCircularProgress::showEvent(QShowEvent* pEvent) {
  QWidget::showEvent(pEvent);
  // The timer runs only between show and hide, so a hidden indicator costs no repaints.
  vTimer->start();
}

void TCircularProgress::hideEvent(QHideEvent* pEvent) {
  vTimer->stop();
  QWidget::hideEvent(pEvent);
}

// --- TFoStartScreen

TFoStartScreen::TFoStartScreen(QWidget* pParent)
    : QWidget(pParent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FoStartScreen"));
  setFixedSize(cWidth, cHeight);
  SetWhiteBackground(this);

  imgBackground = new QLabel(this);
  imgBackground->setObjectName(QStringLiteral("imgBackground"));
  imgBackground->setGeometry(rect());
  imgBackground->setScaledContents(true);
  imgBackground->setPixmap(backgroundPicture());

  imgLogo = new QLabel(this);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  QFont logoFont(QStringLiteral("DejaVu Sans"), 30, QFont::Bold);
  imgLogo->setFont(logoFont);
  imgLogo->setText(QStringLiteral("Lumora"));
  QPalette logoPal = imgLogo->palette();
  logoPal.setColor(QPalette::WindowText, cBrandColor);
  imgLogo->setPalette(logoPal);
  imgLogo->move(24, 20);
  imgLogo->adjustSize();

  acProgress = new TCircularProgress(this);
  acProgress->setObjectName(QStringLiteral("acProgress"));
  acProgress->hide();

  LaInfo = new QLabel(this);
  LaInfo->setObjectName(QStringLiteral("LaInfo"));
  LaInfo->setGeometry(24, cHeight - 58, cWidth - 48, LaInfo->fontMetrics().height() + 4);

  pBar = new QProgressBar(this);
  pBar->setObjectName(QStringLiteral("pBar"));
  pBar->setRange(0, 100);
  pBar->setTextVisible(false);
  pBar->setGeometry(24, cHeight - 32, cWidth - 48, 12);
  pBar->hide();
}

void TFoStartScreen::GO() {
  acProgress->SetRange(1, 100);
  acProgress->SetPosition(1);
  acProgress->move((width() - acProgress->width()) / 2, (height() - acProgress->height()) / 2);
  acProgress->show();
  if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
  show();
  // Paints without waiting for the event loop, which may not be running yet.
  repaint();
}

void TFoStartScreen::ShowPBar() {
  pBar->setValue(pBar->minimum());
  pBar->show();
}

void TFoStartScreen::HidePBar() { pBar->hide(); }

void TFoStartScreen::PBarPercent(int pPercent) {
  pBar->setValue(pPercent);
  // Makes the new value visible during work that returns to no event loop.
  pBar->repaint();
}

QString TFoStartScreen::InfoText() const { return LaInfo->text(); }

void TFoStartScreen::SetInfoText(const QString& pText) { LaInfo->setText(pText); }

// --- process-wide start screen

void ShowSplashScreen(const TStartScreenClass& pFormClass) {
  // While a start screen exists, a further call only raises the count and pFormClass is not used.
  // Two shows therefore need two hides.
  if (!gStartScreen) {
    gStartScreen = pFormClass ? pFormClass() : new TFoStartScreen();
    gStartScreen->GO();
  }
  ++gStartScreenCount;
}

void HideSplashScreen() {
  if (gStartScreenCount == 0 || !gStartScreen) return;
  if (--gStartScreenCount == 0) {
    gStartScreen->close();
    // Deleting also clears gStartScreen, so the next ShowSplashScreen builds a new window.
    delete gStartScreen.data();
  }
}

void SetSplashText(const QString& pText) {
  if (!gStartScreen) return;
  gStartScreen->SetInfoText(pText);
  TLogInfo::AddLog(QStringLiteral("SPLASH: ") + pText);
  // Lets the new text paint, but also handles other waiting events, user input included, so other
  // code may run inside this call.
  QCoreApplication::processEvents();
}

void ShowSplashProgress() {
  if (gStartScreen) gStartScreen->ShowPBar();
}

void HideSplashProgress() {
  if (gStartScreen) gStartScreen->HidePBar();
}

void SetSplashProgress(int pPercent) {
  if (gStartScreen) gStartScreen->PBarPercent(pPercent);
}

TFoStartScreen* GetSplashScreen() { return gStartScreen.data(); }
