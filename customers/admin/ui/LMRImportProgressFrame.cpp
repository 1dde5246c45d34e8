#include "customers/admin/ui/LMRImportProgressFrame.h"

#include <QWidget>

#include "foundation/ui/FraProgress.h"

void TLMRImportProgressFrame::Start() {
  // The import counts no total, so the ring moves by the rows it reads.
  vFrame->SetAutomatic(false);
  vFrame->StartProgress();
  vWindow->setEnabled(false);
}

void TLMRImportProgressFrame::Step() { vFrame->ProgressStep(); }

void TLMRImportProgressFrame::Repaint() {
  if (QWidget* lParent = vFrame->parentWidget()) lParent->repaint();
}

void TLMRImportProgressFrame::Stop() {
  vFrame->StopProgress();
  vWindow->setEnabled(true);
}
