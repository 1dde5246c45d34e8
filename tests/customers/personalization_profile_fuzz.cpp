// libFuzzer entry for the received profile: the validity check and the
// reader. Whatever the bytes, both end; a text the check accepts begins
// with the declaration and reads; the records hold only what was there.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "customers/PersonalizationProfile.h"

namespace {

void Require(bool pCondition) {
  if (!pCondition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  QByteArray lText(reinterpret_cast<const char*>(pData), qsizetype(pSize));
  QString lReason;
  const bool lValid = CheckPersonalizationProfile(lText, lReason, 64 * 1024);
  Require(lValid == lReason.isEmpty());
  Require(lText.size() <= qsizetype(pSize));
  TPersonalizationProfile lProfile;
  QString lReadReason;
  const bool lRead = ReadPersonalizationProfile(lText, lProfile, lReadReason);
  if (lValid) {
    Require(std::memcmp(lText.constData(), kProfileDeclaration, sizeof(kProfileDeclaration) - 1) == 0);
    Require(lRead);
  }
  if (!lRead) Require(lProfile.Conditions.empty() && lProfile.CompanyID.isEmpty() && !lReadReason.isEmpty());
  for (const TProfileConditionItem& lItem : lProfile.Conditions) {
    if (!lItem.IsNetPrice) Require(lItem.Scales.empty());
    for (size_t i = 0; i < lItem.Discount.size(); ++i)
      if (lItem.Discount[i]) Require(!lItem.DiscountText[i].isEmpty());
  }
  return 0;
}
