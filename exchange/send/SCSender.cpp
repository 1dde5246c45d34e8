/*
 * Keeps the borrowed base data and cart for the later send, and looks up the shop's upload
 * address, which is empty when base data or URL controller is missing.
 */
#include "exchange/send/SCSender.h"

#include "foundation/db/URLController.h"
#include "foundation/root/LMRBaseDataController.h"

bool TSCSender::Init(TLMRBaseDataController* pBasedataController, TSCOrder* pData) {
  vBasedataController = pBasedataController;
  vData = pData;
  return true;
}

QString TSCSender::BazaarUploadURL() const {
  if (!vBasedataController || !vBasedataController->URLController()) return QString();
  return vBasedataController->URLController()->GetURL(QStringLiteral("BAZAARXMLUPLOADURL"));
}
