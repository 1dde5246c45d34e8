// Random texts in every field the interchange escapes: each output must
// read back with its counts and element lengths intact.
#include <cstdio>
#include <cstdlib>

#include "EDIFACTFixture.h"
#include "EDIReader.h"

// Called by libFuzzer once per input. NUL bytes separate the fields, so the input A, NUL, B sets
// Name to A, ProjectID to B and everything else to empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const QList<QByteArray> lParts =
      QByteArray(reinterpret_cast<const char*>(pData), qsizetype(pSize)).split('\0');
  int lNext = 0;
  // Missing parts become empty texts, so short inputs are valid too. Braced lists evaluate left to
  // right, which keeps the mapping from part to field stable.
  auto lField = [&]() { return lNext < lParts.size() ? QString::fromUtf8(lParts[lNext++]) : QString(); };
  TEDIOrder lOrder = FixtureOrder();
  lOrder.Name = lField();
  lOrder.ProjectID = lField();
  lOrder.ProjectInfo = lField();
  lOrder.Contact = {lField(), lField(), lField(), lField()};
  lOrder.DeliveryAddress = {lField(), lField(), lField(), lField(), lField(), lField(), lField(), lField()};
  for (TEDIPosition& lPos : lOrder.Positions) {
    lPos.PartNo = lField();
    lPos.Options = lField();
    lPos.CustPartNo = lField();
    lPos.FreeText = lField();
    lPos.CustomerText = lField();
    lPos.QtyUnitEDI = lField();
  }
  const QString lText = BuildInterchange(lOrder, FixtureBase(), FixtureTimes());
  const QStringList lErrors = CheckInterchange(lText);
  if (!lErrors.isEmpty()) {
    fprintf(stderr, "%s\n%s\n", qPrintable(lErrors.join('\n')), qPrintable(lText));
    // The abort makes the fuzzer record this input as a crash.
    abort();
  }
  return 0;
}
