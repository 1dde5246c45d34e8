#pragma once
// The start screen shown while the program starts: a borderless window with a
// background, the logo, a circular busy indicator, an info line and an
// optional progress bar. Free routines drive one process-wide instance.
#include <QWidget>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

// A circular busy indicator that turns while it is visible.
class TCircularProgress : public QWidget {
  Q_OBJECT

 public:
  explicit TCircularProgress(QWidget* pParent = nullptr);

  void SetRange(int pMin, int pMax);
  void SetPosition(int pPosition);
  int Position() const { return vPosition; }
  QSize sizeHint() const override { return {60, 60}; }

 protected:
  void paintEvent(QPaintEvent* pEvent) override;
  void showEvent(QShowEvent* pEvent) override;
  void hideEvent(QHideEvent* pEvent) override;

 private:
  QTimer* vTimer;
  int vMin = 1;
  int vMax = 100;
  int vPosition = 1;
};

class TFoStartScreen : public QWidget {
  Q_OBJECT

 public:
  explicit TFoStartScreen(QWidget* pParent = nullptr);

  // Starts the busy indicator, shows the window and paints it at once.
  virtual void GO();
  void ShowPBar();
  void HidePBar();
  void PBarPercent(int pPercent);

  QString InfoText() const;
  void SetInfoText(const QString& pText);

  QLabel* imgBackground;
  QLabel* imgLogo;
  QLabel* LaInfo;
  TCircularProgress* acProgress;
  QProgressBar* pBar;
};

// Creates the start screen to show; the default makes a TFoStartScreen.
using TStartScreenClass = std::function<TFoStartScreen*()>;

void ShowSplashScreen(const TStartScreenClass& pFormClass = {});
void HideSplashScreen();
void SetSplashText(const QString& pText);
void ShowSplashProgress();
void HideSplashProgress();
void SetSplashProgress(int pPercent);
// The current start screen or none; the owner of message boxes during start-up.
TFoStartScreen* GetSplashScreen();
