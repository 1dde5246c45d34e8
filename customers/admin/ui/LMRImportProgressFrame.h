#pragma once
// A condition or customer-article import's progress shown on the calling
// window's progress frame. The window takes no input while the import
// pumps events, so no second import or edit can start under it.
#include "customers/admin/LMRConditionsImportController.h"

class QWidget;
class TfraProgress;

class TLMRImportProgressFrame : public ILMRImportProgress {
 public:
  // Neither is owned; pWindow is the frame's window.
  TLMRImportProgressFrame(QWidget* pWindow, TfraProgress* pFrame) : vWindow(pWindow), vFrame(pFrame) {}

  void Start() override;
  void Step() override;
  void Repaint() override;
  void Stop() override;

 private:
  QWidget* vWindow;
  TfraProgress* vFrame;
};
