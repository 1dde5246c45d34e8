#pragma once
// The self-closing notice over a window: a frameless panel that stays on
// top, centred on its owner, closes itself after three one-second ticks
// (five for a warning, shown red with white text) and frees itself. The
// timer ticks arrive as events, so the owner is never blocked.
#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;

class TFoShowAsyncTimedInfo : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 1000;
  static constexpr int kInfoTicks = 3;
  static constexpr int kWarningTicks = 5;

  // Shows the notice at once over pParent (none: centred on the screen).
  // The ticks, not pTimer, decide how long it stays: callers ask for 2000
  // or 3000 ms, which the fixed counts cover.
  static TFoShowAsyncTimedInfo* CreateEX(QWidget* pParent, int pTimer, const QString& pInfotext,
                                         bool pIsWarning);

  explicit TFoShowAsyncTimedInfo(QWidget* pParent);
  void GO(int pTimer, const QString& pInfotext, bool pIsWarning);

  int MaxTicks() const { return vMaxTicks; }
  int Ticks() const { return vTicks; }
  bool IsWarning() const { return vMaxTicks == kWarningTicks; }
  QLabel* InfoLabel() const { return LaInfo; }
  QTimer* Timer() { return &vTimer; }
  // One timer tick: counts up and closes the notice at the maximum.
  void Tick();

 private:
  void CentreOnOwner();

  QFrame* paBorder;
  QLabel* LaInfo;
  QTimer vTimer;
  int vTicks = 0;
  int vMaxTicks = kInfoTicks;
};
