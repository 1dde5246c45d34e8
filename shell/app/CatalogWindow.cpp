#include "shell/app/CatalogWindow.h"

#include <QCloseEvent>
#include <QMainWindow>
#include <QTimer>

#include "catalog/ui/FoLMRCatalog.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/ui/MenuController.h"
#include "shell/ui/FoWebSurvey.h"

std::unique_ptr<QMainWindow> CreateCatalogForm(TLMRBaseDataController& pRoot) {
  auto lForm = std::make_unique<TFoLMRCatalog>();
  auto* lMenus = new TLMRMenuController(pRoot.MenuData(), lForm.get());
  if (!lForm->Init(lMenus, pRoot.LStringHook(), SaveSettingsHookOf(pRoot.SettingsController())))
    return nullptr;
  lForm->SetCatalogTitle(pRoot.CatalogTitle());
  return lForm;
}

TLMRProgramCatalogWindow::TLMRProgramCatalogWindow(TLMRBaseDataController& pRoot) : vRoot(pRoot) {}

TLMRProgramCatalogWindow::~TLMRProgramCatalogWindow() { DeInit(); }

bool TLMRProgramCatalogWindow::Init(bool) {
  vForm = CreateCatalogForm(vRoot);
  if (!vForm) return false;
  vForm->installEventFilter(this);
  return true;
}

bool TLMRProgramCatalogWindow::Start() {
  if (!vForm) return false;
  vForm->show();
  return vForm->isVisible();
}

bool TLMRProgramCatalogWindow::DeInit() {
  if (!vForm) return true;
  vEnding = true;
  vForm->removeEventFilter(this);
  vForm->close();
  vForm.reset();
  return true;
}

QWidget* TLMRProgramCatalogWindow::Form() const { return vForm.get(); }

void TLMRProgramCatalogWindow::SetEnabled(bool pValue) {
  if (vForm) vForm->setEnabled(pValue);
}

void TLMRProgramCatalogWindow::ShowSurvey(bool pAutoStart) {
  if (vForm) ::ShowSurvey(vForm.get(), vRoot, pAutoStart);
}

bool TLMRProgramCatalogWindow::eventFilter(QObject* pObject, QEvent* pEvent) {
  if (pObject != vForm.get() || pEvent->type() != QEvent::Close || vEnding) return false;
  bool lCanClose = true;
  if (OnCloseQueryForm) OnCloseQueryForm(vForm.get(), lCanClose);
  if (!lCanClose) {
    pEvent->ignore();
    return true;
  }
  // Reported once the close event is done with the form, since the
  // handler frees this handle.
  QPointer<TLMRProgramCatalogWindow> lSelf(this);
  QTimer::singleShot(0, this, [lSelf] {
    if (lSelf && lSelf->OnClose) lSelf->OnClose(lSelf.data());
  });
  return false;
}
