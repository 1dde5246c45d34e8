#pragma once
// The modal progress dialog of exports: a description, a bar, a progress
// text and optional cancel and help buttons. Shown with exec, it raises
// OnShowModal 100 ms after it became visible, so the synchronous work runs
// inside its modal loop once it is painted; the setters let the dialog
// repaint, at most every 50 ms. While the work runs, Escape and closing the
// window do nothing.
#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QWidget;

class TFoProgressDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFoProgressDialog(QWidget* pParent = nullptr);

  QString DescriptionText() const;
  void SetDescriptionText(const QString& pValue);
  QString ProgressText() const;
  void SetProgressText(const QString& pValue);
  bool CancelButtonVisible() const { return vCancelVisible; }
  void SetCancelButtonVisible(bool pValue);
  QString CancelButtonCaption() const;
  void SetCancelButtonCaption(const QString& pValue);
  bool HelpButtonVisible() const { return vHelpVisible; }
  void SetHelpButtonVisible(bool pValue);
  double ProgressMax() const { return vMax; }
  void SetProgressMax(double pValue);
  double ProgressPosition() const { return vPosition; }
  void SetProgressPosition(double pValue);
  bool ProgressIndeterminate() const { return vIndeterminate; }
  void SetProgressIndeterminate(bool pValue);
  void StepProgress() { SetProgressPosition(vPosition + 1); }
  // The window the dialog centres on.
  void SetPopupParent(QWidget* pValue) { vPopupParent = pValue; }
  // Whether OnShowModal is running.
  bool Working() const { return vWorking; }

  std::function<void()> OnShowModal;
  std::function<void()> OnCancelButtonClick;
  std::function<void()> OnHelpButtonClick;

  QLabel* lblDescriptionText;
  QProgressBar* pbProgress;
  QLabel* lblProgressText;
  QWidget* pnlButtons;
  QPushButton* btnCancel;
  QPushButton* btnHelp;
  QTimer* tmrStartDelay;

 protected:
  void showEvent(QShowEvent* pEvent) override;
  void closeEvent(QCloseEvent* pEvent) override;
  void reject() override;

 private:
  void ApplyVisibility();
  void UpdateBar();
  // Lets the dialog repaint, unless it did so within the last 50 ms.
  void Repaint();
  void StartDelayTick();

  QWidget* vPopupParent = nullptr;
  double vMax = 100;
  double vPosition = 0;
  bool vIndeterminate = false;
  bool vCancelVisible = false;
  bool vHelpVisible = false;
  bool vWorking = false;
  QElapsedTimer vLastRepaint;
};
