#include "shell/app/CatalogDialogs.h"

#include "exchange/ui/ConvertController.h"

namespace {
constexpr int kArticledataExport = 99;
}

void TLMRProgramCatalogDialogs::RunDialog(int pAction) {
  if (pAction == kArticledataExport)
    ArticleDataExport();
  else
    vAbsent.RunDialog(pAction);
}

void TLMRProgramCatalogDialogs::ArticleDataExport() {
  TConvertController lController(vOwner ? vOwner() : nullptr);
  if (lController.Init(&vRoot)) lController.ShowDialog();
}
