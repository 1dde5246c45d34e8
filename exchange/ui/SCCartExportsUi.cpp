/*
 * Runs one export of a cart, from the choice of the exporter to the file name it ends with. Go
 * builds the exporter for the stored kind, binds its hooks, hands it the cart and lets GO run it
 * with the common export dialog. The table kinds get the positions and a small head; the complete,
 * custom and Word kinds get the whole document and must pass Init first. The carts reach all this
 * through the factory function registered at the end.
 */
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
// Copies what the table exports print about the cart itself. The downcast relies on OrderType:
// kSCTypeOrder must mean that the object is a TSCOrder. Other types keep the defaults of IsOrder
// and RequestedDeliveryDate.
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

// Bound before an export's Init, which reads the catalogues' captions and
// the Word export's texts.
void BindHooks(TSCExport& pExport, TLMRBaseDataController& pBaseData) {
  pExport.OnGetLString = pBaseData.LStringHook();
  pExport.OnGetSettings = GetSettingsHookOf(pBaseData.SettingsController());
  pExport.OnSetSettings = SaveSettingsHookOf(pBaseData.SettingsController());
  // The lambda keeps this raw pointer, so the parser must live as long as the export may call
  // OnParse. Without a parser the text comes back unchanged.
  TSWVarController* lParser = pBaseData.Parser();
  pExport.OnParse = [lParser](const QString& pText, TSWVarEncodeType pEncode) {
    return lParser ? lParser->Parse(pText, pEncode) : pText;
  };
}

// The default stands for sekVSR, as Go calls this for the three table kinds alone. A new table
// kind needs its case here as well as in Go, or it would come out as a VSR sheet.
std::unique_ptr<TSCExport> TableExport(TSCExportKind pKind) {
  switch (pKind) {
    case sekListfile:
      return std::make_unique<TSCExportListFile>();
    case sekPosList:
      return std::make_unique<TSCExportPosList>();
    default:
      return std::make_unique<TSCExportVSR>();
  }
}
}  // namespace

TSCCartExportUi::TSCCartExportUi(TSCExportKind pKind, TLMRBaseDataController* pBasedataController)
    : vKind(pKind), vBasedataController(pBasedataController) {}

// pTargetFilename goes in as the wanted name and comes back as the one the export ended with. The
// early returns (no cart, no controller, a failed Init, an unknown kind) leave it untouched.
bool TSCCartExportUi::Go(QObject* pOwner, TSCTemplate* pCart, const QString& pDataLanguageISO,
                         QString& pTargetFilename) {
  if (!pCart || !vBasedataController) return false;
  QWidget* lOwner = qobject_cast<QWidget*>(pOwner);
  std::unique_ptr<TSCExport> lExport;
  // Declared outside the switch because the Word export gets a bare pointer to it and uses it
  // after its case has ended, when GO runs.
  std::unique_ptr<TFoSCExportWordUi> lWordUi;
  const QString lDataPath = vBasedataController->PathController()->DataPath();
  switch (vKind) {
    case sekListfile:
    case sekPosList:
    case sekVSR:
      lExport = TableExport(vKind);
      BindHooks(*lExport, *vBasedataController);
      lExport->SetCart(pCart->Positions(), CartHead(*pCart));
      break;
    case sekComplete:
    case sekCustom: {
      // The custom export is the complete one with the user's field choice.
      std::unique_ptr<TSCExportComplete> lComplete =
          vKind == sekCustom ? std::make_unique<TSCExportCustom>(std::make_unique<TFoSCExportCustom>(lOwner))
                             : std::make_unique<TSCExportComplete>();
      BindHooks(*lComplete, *vBasedataController);
      lComplete->SetDocument(pCart);
      if (!lComplete->Init(WithTrailingSlash(lDataPath) + QStringLiteral("Settings/"))) {
        TLogInfo::AddLog(vKind == sekCustom
                             ? QStringLiteral("carts: the custom export has no field catalogue")
                             : QStringLiteral("carts: the complete export has no field catalogues"));
        return false;
      }
      // From here the kinds share one path through the base class: language, file name, GO.
      lExport = std::move(lComplete);
      break;
    }
    case sekWord: {
      auto lWord = std::make_unique<TSCExportWord>();
      lWordUi = std::make_unique<TFoSCExportWordUi>(lOwner);
      BindHooks(*lWord, *vBasedataController);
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
  lExport->SetDataLanguageISO(pDataLanguageISO);
  lExport->SetTargetFilename(pTargetFilename);
  TFoCommonExportUi lUi(lOwner);
  const bool lResult = lExport->GO(lUi);
  // Read back whatever GO returned, so the caller sees the name after a failed run too.
  pTargetFilename = lExport->TargetFilename();
  return lResult;
}

// The kind is not checked here: one that Go does not know still gives an object, whose Go returns
// false.
std::unique_ptr<ISCCartExport> CreateSCCartExport(TSCExportKind pKind,
                                                  TLMRBaseDataController* pBasedataController) {
  return std::make_unique<TSCCartExportUi>(pKind, pBasedataController);
}

void RegisterSCCartExports() { SetSCExportFactory(&CreateSCCartExport); }
