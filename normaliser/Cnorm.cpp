// The one export of Trimlib: repairs and checks the caller's records, builds
// the work buffer, classifies the number and hands it to its normaliser.
#include <cstring>

#include "normaliser/AMSeries.h"
#include "normaliser/Classifier.h"
#include "normaliser/FixedShapes.h"
#include "normaliser/Forms.h"
#include "normaliser/ItemNumber.h"
#include "normaliser/LetterDigit.h"
#include "normaliser/PrefixedType.h"
#include "normaliser/TrimlibRecords.h"
#include "normaliser/TypeOrderNumber.h"
#include "normaliser/VSeries.h"

namespace trimlib {

namespace {

// Must run before anything reads the records: it terminates the input and the mode, and it sets
// blank forms and "X " so that an early return leaves defined output.
void PrepareRecords(tTrimlibRec1* rec1, tTrimlibRec2* rec2) {
  std::memcpy(rec2->sFehlnrA, "0000000", 8);
  char* mode = rec1->sSteubyte;
  if (mode[0] == 'a') mode[0] = 'A';
  // Mode "A1" is treated as "AA" from here on, which is why AcceptMode knows only "AA" and "A2".
  if (mode[0] == 'A' && mode[1] == '1') mode[1] = 'A';
  if (mode[1] == 'a') mode[1] = 'A';
  rec1->sEingabe[31] = '\0';
  mode[2] = '\0';
  // The record is addressed as raw bytes, so this depends on the option entries standing at its
  // very start, one after another without gaps.
  char* entries = reinterpret_cast<char*>(rec2);
  for (int n = 0; n < kTrimlibOptionEntries; ++n) {
    entries[n * kTrimlibOptionEntrySize + 1] = '\0';
    entries[n * kTrimlibOptionEntrySize + kTrimlibOptionEntrySize - 1] = '\0';
  }
  WriteAllForms(rec1, "", 0);
  SetNormbyte(rec1, "X ");
}

// A leading blank is accepted with any second character; a leading A needs A or 2 after it.
bool AcceptMode(char* mode) {
  mode[0] = ToUpper(mode[0]);
  mode[1] = ToUpper(mode[1]);
  return mode[0] == ' ' || (mode[0] == 'A' && (mode[1] == 'A' || mode[1] == '2'));
}

// Blanks are left out unless the fourth character is a full stop.
void BuildWork(tNormContext& ctx) {
  const char* in = ctx.Input();
  // "A 12 3" becomes "A123", while "ABC.1 2" keeps its blank. The work buffer starts zero-filled
  // and takes at most kTextMax characters, so it stays terminated.
  const bool keepBlanks = TextLen(in) > 3 && in[3] == '.';
  int n = 0;
  for (int i = 0; i < kTextMax && in[i]; ++i)
    if (keepBlanks || in[i] != ' ') ctx.work[n++] = ToUpper(in[i]);
}

// Kinds 2, 11 and 12 try the V-series normaliser when their own one failed.
int WithVSeriesFallback(tNormContext& ctx, int status) {
  // The test is on the code, not on status. The first normaliser has already run as an argument of
  // this call, so its "X " is in place by now.
  if (ctx.rec1->sNormbyte[0] == 'X') return NormaliseVSeries(ctx);
  return status;
}

int Dispatch(tNormContext& ctx, tPartNoKind kind) {
  switch (kind) {
    case pkItemNumber:
      return WithVSeriesFallback(ctx, NormaliseItemNumber(ctx));
    case pkColonType:
      return NormaliseColonType(ctx);
    case pkTypeOrder:
      return NormaliseTypeOrderNumber(ctx);
    case pkOneLetterPrefix:
    case pkTwoLetterPrefix:
      return NormalisePrefixed(ctx);
    case pkLetterDigitLetter:
      return NormaliseLetterDigitLetter(ctx, ctx.WorkLen() > 14);
    case pkEan13:
    case pkDotted13:
    case pkDashed16:
    case pkUSeries:
    case pkUpcA:
      return NormaliseFixedShape(ctx, kind);
    case pkEightDigit:
      return WithVSeriesFallback(ctx, NormaliseFixedShape(ctx, kind));
    case pkDigitDigitLetter:
      return NormaliseDigitDigitLetter(ctx);
    case pkASeries:
      return WithVSeriesFallback(ctx, NormaliseASeries(ctx));
    case pkMSeries:
      return NormaliseMSeries(ctx);
    case pkVSeries:
      return NormaliseVSeries(ctx);
    case pkUnrecognised:
      break;
  }
  // An unrecognised number keeps the "X " that PrepareRecords wrote.
  return 1;
}

void CopyInputToForms(tTrimlibRec1* rec1) { WriteAllForms(rec1, rec1->sEingabe, TextLen(rec1->sEingabe)); }

}  // namespace

}  // namespace trimlib

// Returns 0 for a normalised number and 1 for everything else. The order is fixed: prepare the
// records, check the mode, build the work buffer, classify, dispatch.
extern "C" TRIMLIB_EXPORT std::uint16_t cnorm(tTrimlibRec1* rec1, tTrimlibRec2* rec2) {
  using namespace trimlib;
  if (rec1 == nullptr || rec2 == nullptr) return 1;
  PrepareRecords(rec1, rec2);
  if (!AcceptMode(rec1->sSteubyte)) {
    // The caller's mode is overwritten with "P " to mark a refused mode, and the forms stay blank.
    std::memcpy(rec1->sSteubyte, "P ", 3);
    return 1;
  }
  tNormContext ctx;
  ctx.rec1 = rec1;
  ctx.rec2 = rec2;
  // Only "A2" enables V-series numbers; a mode beginning with a blank never does.
  ctx.mode2 = rec1->sSteubyte[0] == 'A' ? rec1->sSteubyte[1] : ' ';
  BuildWork(ctx);
  // A number that opens with punctuation is turned away before classification, with the input
  // copied to the forms.
  if (IsPunct(ctx.work[0])) {
    SetNormbyte(rec1, "X ");
    CopyInputToForms(rec1);
    return 1;
  }
  const int status = Dispatch(ctx, Classify(ctx.work, ctx.mode2));
  if (status != 0) {
    // On failure the forms carry the input as given, cut to 25 characters, in place of anything
    // written before.
    CopyInputToForms(rec1);
    // An input that is empty or only blanks has no work text and is told apart by "XX".
    if (ctx.work[0] == '\0') SetNormbyte(rec1, "XX");
  }
  rec1->sNormbyte[2] = '\0';
  return status == 0 ? 0 : 1;
}
