#pragma once
// The update window's progress on its task bar button. The desktops this
// runs on offer no task bar progress to a plain window, so it keeps the
// state alone: whether a progress runs and its last value.
class QWidget;

class tTaskbarProgress {
 public:
  explicit tTaskbarProgress(QWidget* pForm) : vForm(pForm) {}

  bool StartProgress() {
    vProgressRunning = true;
    vPercent = 0;
    return true;
  }
  // Only while running; kept within 0 and 100.
  void Progress(int pPercent) {
    if (vProgressRunning) vPercent = pPercent < 0 ? 0 : pPercent > 100 ? 100 : pPercent;
  }
  void EndProgress() { vProgressRunning = false; }
  bool ProgressActive() const { return vProgressRunning; }
  int Percent() const { return vPercent; }
  QWidget* Form() const { return vForm; }

 private:
  QWidget* vForm;  // not owned
  bool vProgressRunning = false;
  int vPercent = 0;
};
