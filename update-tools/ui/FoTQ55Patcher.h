#pragma once
// Menderby's only window: the running list of what the patcher does, a bar
// for the current package and one for the current step, and, once the
// installation has ended, a button that starts the main program and one
// that ends the patcher. While the installation runs both buttons are
// disabled and the window cannot be closed. When it has ended, the window
// asks for attention each second until the user brings it to the front.
#include <QWidget>
#include <functional>

#include "update-tools/TQ55PatcherView.h"

class QEventLoop;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

class TFoTQ55Patcher : public QWidget, public TTQ55PatcherView {
  Q_OBJECT

 public:
  explicit TFoTQ55Patcher(QWidget* AOwner = nullptr);
  ~TFoTQ55Patcher() override;

  void SetOnGetLString(TLangStringHookFunc pHook) override { FOnGetLString = std::move(pHook); }
  void SetOnStartTQ55(std::function<void()> pHandler) override { FOnStartTQ55 = std::move(pHandler); }
  void SetLangStrings() override;
  QString Caption() const override { return windowTitle(); }

  void AddWorkflowInfo(const QString& pText) override;
  void SetFullProgress(const QString& pText, int pPercent) override;
  void SetPartProgress(const QString& pText, int pPercent) override;
  bool MessageAbortRetry(const QString& pText) override;
  void ModalInfo(const QString& pText) override;
  bool MessageYesCancel(const QString& pText, const QString& pYes, const QString& pCancel) override;
  void StartMessage(const QString& pText) override;
  void ShowPatcher() override;
  void InstallationEnded() override;
  void FlashUntilActive() override;
  void RunUntilClosed() override;
  void ClosePatcher() override;

  // True while the window asks for attention.
  bool Flashing() const;

  QListWidget* LiWorkflow;
  QWidget* paDownloadArea;
  QLabel* LaProgressComplete;
  QProgressBar* pbComplete;
  QLabel* LaProgressPart;
  QProgressBar* pbPart;
  QWidget* paFooter;
  QPushButton* btStart;
  QPushButton* btEnd;

 protected:
  void closeEvent(QCloseEvent* pEvent) override;

 private:
  void btStartClick();
  void btEndClick();
  bool FormCloseQuery() const;
  QString GetLString(const QString& pKey, const QString& pDefault) const;
  void FlashStep();

  TLangStringHookFunc FOnGetLString;
  std::function<void()> FOnStartTQ55;
  QTimer* vFlashTimer;
  QEventLoop* vCloseLoop = nullptr;
  bool vClosing = false;
};
