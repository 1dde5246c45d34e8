#include "exchange/ui/SCCartExportsUi.h"

#include <QWidget>

#include "carts/SCTemplate.h"
#include "exchange/cart/SCExport.h"
#include "exchange/cart/SCExportComplete.h"
#include "exchange/cart/SCExportCustom.h"
#include "exchange/ui/FoCommonExportUi.h"
#include "exchange/ui/FoSCExportCustom.h"
#include "exchange/ui/FoSCExportWordUi.h"
#include "exchange/word/SCExportWord.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/text/SWVarsController.h"
#include "foundation/values/FileNameResolver.h"

namespace {
TSCExportCartHead CartHead(const TSCTemplate& pCart) {
  TSCExportCartHead lHead;
  lHead.CreationDate = pCart.Header()->CreatedAt;
  lHead.CustomerNumber = pCart.Header()->CustomerNumber.vValue;
  lHead.CartName = pCart.Name.vValue;
  if (pCart.OrderType() == kSCTypeOrder) {
    lHead.IsOrder = true;
    lHead.RequestedDeliveryDate = static_cast<const TSCOrder&>(pCart).OrderHeader()->ReqDeliveryDate;
  }
  return lHead;
}
}  // namespace

TSCCartExportUi::TSCCartExportUi(TSCExportKind pKind, TLMRBaseDataController* pBasedataController)
    : vKind(pKind), vBasedataController(pBasedataController) {}

bool TSCCartExportUi::Go(QObject* pOwner, TSCTemplate* pCart, const QString& pDataLanguageISO,
                         QString& pTargetFilename) {
  if (!pCart || !vBasedataController) return false;
  QWidget* lOwner = qobject_cast<QWidget*>(pOwner);
  std::unique_ptr<TSCExport> lExport;
  std::unique_ptr<TFoSCExportWordUi> lWordUi;
  const QString lDataPath = vBasedataController->PathController()->DataPath();
  switch (vKind) {
    case sekListfile:
      lExport = std::make_unique<TSCExportListFile>();
      break;
    case sekPosList:
      lExport = std::make_unique<TSCExportPosList>();
      break;
    case sekVSR:
      lExport = std::make_unique<TSCExportVSR>();
      break;
    case sekComplete:
    case sekCustom: {
      // The custom export is the complete one with the user's field choice.
      std::unique_ptr<TSCExportComplete> lComplete =
          vKind == sekCustom ? std::make_unique<TSCExportCustom>(std::make_unique<TFoSCExportCustom>(lOwner))
                             : std::make_unique<TSCExportComplete>();
      lComplete->SetDocument(pCart);
      if (!lComplete->Init(WithTrailingSlash(lDataPath) + QStringLiteral("Settings/"))) {
        TLogInfo::AddLog(QStringLiteral("carts: the complete export has no field catalogues"));
        return false;
      }
      lExport = std::move(lComplete);
      break;
    }
    case sekWord: {
      auto lWord = std::make_unique<TSCExportWord>();
      lWordUi = std::make_unique<TFoSCExportWordUi>(lOwner);
      lWord->SetDocument(pCart);
      lWord->SetUi(lWordUi.get());
      lWord->SetTemplateFolder(ResolveFileNoCase(lDataPath, QStringLiteral("Common/Templates/CartExport/")));
      if (!lWord->Init(vBasedataController)) return false;
      lExport = std::move(lWord);
      break;
    }
    default:
      return false;
  }
  if (vKind != sekComplete && vKind != sekCustom && vKind != sekWord)
    lExport->SetCart(pCart->Positions(), CartHead(*pCart));
  lExport->OnGetLString = vBasedataController->LStringHook();
  lExport->OnGetSettings = GetSettingsHookOf(vBasedataController->SettingsController());
  lExport->OnSetSettings = SaveSettingsHookOf(vBasedataController->SettingsController());
  TSWVarController* lParser = vBasedataController->Parser();
  lExport->OnParse = [lParser](const QString& pText, TSWVarEncodeType pEncode) {
    return lParser ? lParser->Parse(pText, pEncode) : pText;
  };
  lExport->SetDataLanguageISO(pDataLanguageISO);
  lExport->SetTargetFilename(pTargetFilename);
  TFoCommonExportUi lUi(lOwner);
  const bool lResult = lExport->GO(lUi);
  pTargetFilename = lExport->TargetFilename();
  return lResult;
}

std::unique_ptr<ISCCartExport> CreateSCCartExport(TSCExportKind pKind,
                                                  TLMRBaseDataController* pBasedataController) {
  return std::make_unique<TSCCartExportUi>(pKind, pBasedataController);
}

void RegisterSCCartExports() { SetSCExportFactory(&CreateSCCartExport); }
