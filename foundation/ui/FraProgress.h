#pragma once
// A small busy indicator for long work: a ring of segments that advance by
// themselves while the automatic mode runs, and the percentage reached.
// Any window may place it; it centres itself in its parent when started.
#include <QTimer>
#include <QWidget>

class QLabel;

// The ring: its segments advance one step at a time.
class TLMRCircularProgress : public QWidget {
  Q_OBJECT

 public:
  explicit TLMRCircularProgress(QWidget* pParent = nullptr);
  void SetRange(int pMin, int pMax);
  void SetPosition(int pValue) { vPosition = pValue; }
  void SetStep(int pValue) { vStep = pValue; }
  int Position() const { return vPosition; }
  // Moves on by one step, from the maximum back to the minimum.
  void StepIt();

 protected:
  void paintEvent(QPaintEvent* pEvent) override;

 private:
  int vMin = 0;
  int vMax = 100;
  int vPosition = 0;
  int vStep = 1;
};

class TfraProgress : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTimerInterval = 100;

  explicit TfraProgress(QWidget* pParent = nullptr);

  // Resets the counters and shows the frame in front, centred in its parent.
  void StartProgress();
  // Automatic mode off, frame hidden.
  void StopProgress();
  // Shows the percentage; the same value again leaves the label alone.
  void ProgressPercent(int pPercent);
  void ProgressStep();
  void SetAutomatic(bool pOnOff);
  void TimerTimer();

  int LastPercent() const { return vLastPercent; }
  int Counter() const { return vCounter; }

  TLMRCircularProgress* acpProgress;
  QLabel* elLaPercent;
  QTimer* Timer;

 private:
  // Lets the window paint; input waits, so nothing starts a second time.
  static void PumpMessages();

  int vCounter = 0;
  int vLastPercent = -1;
};
