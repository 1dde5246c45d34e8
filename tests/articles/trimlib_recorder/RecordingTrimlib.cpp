// A stand-in for libTrimlib.so that keeps a copy of the records of the last
// call and counts the calls. Numbers beginning with "FAIL" are refused with
// error number 0000042; any other number comes back as "R:" and "S:" plus
// the number in the print and sort forms with norm byte "F3". Built without
// TRIMLIB_BUILDING it exports no cnorm at all.
#include <cstring>

#include "normaliser/TrimlibRecords.h"

namespace {
tTrimlibRec1 gRec1;
tTrimlibRec2 gRec2;
int gCalls = 0;
}  // namespace

extern "C" {

#if defined(TRIMLIB_BUILDING)
static void put(char* field, const char* text) { std::strcpy(field, text); }

std::uint16_t cnorm(tTrimlibRec1* rec1, tTrimlibRec2* rec2) {
  ++gCalls;
  gRec1 = *rec1;
  gRec2 = *rec2;
  if (std::strncmp(rec1->sEingabe, "FAIL", 4) == 0) {
    put(rec1->sNormbyte, "X ");
    put(rec2->sFehlnrA, "0000042");
    return 1;
  }
  put(rec1->sDruck, "R:");
  std::strncat(rec1->sDruck, rec1->sEingabe, 23);
  put(rec1->sSort, "S:");
  std::strncat(rec1->sSort, rec1->sEingabe, 23);
  put(rec1->sNormbyte, "F3");
  put(rec2->sFehlnrA, "0000000");
  return 0;
}
#endif

__attribute__((visibility("default"))) int recorder_calls() { return gCalls; }
__attribute__((visibility("default"))) const tTrimlibRec1* recorder_rec1() { return &gRec1; }
__attribute__((visibility("default"))) const tTrimlibRec2* recorder_rec2() { return &gRec2; }
}
