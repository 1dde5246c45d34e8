#pragma once
// The two records that cross the Trimlib boundary, byte for byte, and the
// signature of its only export. Callers include this header and load
// libTrimlib.so at run time; every field is 8-bit text ending in a NUL.
#include <cstddef>
#include <cstdint>

#if defined(TRIMLIB_BUILDING)
#define TRIMLIB_EXPORT __attribute__((visibility("default")))
#else
#define TRIMLIB_EXPORT
#endif

extern "C" {

struct tTrimlibRec1 {
  char sEingabe[32];   // the number as typed, at most 31 characters
  char sSteubyte[3];   // mode, "AA" from every caller of the system
  char sMasch[26];     // machine form
  char sMaschAlt[26];  // alternative machine form
  char sDruck[26];     // print form: the readable number
  char sSort[26];      // sort form: the normalised number
  char sSortAlt[26];   // alternative sort form
  char sBarcode[26];   // barcode form
  char sNormbyte[3];   // norm code
};

struct tTrimlibRec2 {
  char sA1[2];
  char sT1[32];
  char sA2[2];
  char sT2[32];
  char sA3[2];
  char sT3[32];
  char sA4[2];
  char sT4[31];      // its closing NUL is the first byte of sFxx
  char sFxx[1259];   // option entries 5 to 41
  char sFehlnrA[8];  // error number: seven digits
};

// Status 0: normalised; 1: not normalised. Only the low 16 bits count.
TRIMLIB_EXPORT std::uint16_t cnorm(tTrimlibRec1* rec1, tTrimlibRec2* rec2);

typedef std::uint16_t (*tCnormProc)(tTrimlibRec1* rec1, tTrimlibRec2* rec2);

}  // extern "C"

// Option entries of tTrimlibRec2: letter at entry offset 0, text from 2.
constexpr int kTrimlibOptionEntries = 41;
constexpr int kTrimlibOptionEntrySize = 34;
constexpr int kTrimlibOptionTextSize = 32;
constexpr int kTrimlibFormSize = 26;

static_assert(sizeof(tTrimlibRec1) == 194, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sEingabe) == 0, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sSteubyte) == 32, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sMasch) == 35, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sMaschAlt) == 61, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sDruck) == 87, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sSort) == 113, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sSortAlt) == 139, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sBarcode) == 165, "tTrimlibRec1 layout");
static_assert(offsetof(tTrimlibRec1, sNormbyte) == 191, "tTrimlibRec1 layout");

static_assert(sizeof(tTrimlibRec2) == 1402, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sA1) == 0, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sT1) == 2, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sA2) == 34, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sT2) == 36, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sA3) == 68, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sT3) == 70, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sA4) == 102, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sT4) == 104, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sFxx) == 135, "tTrimlibRec2 layout");
static_assert(offsetof(tTrimlibRec2, sFehlnrA) == 1394, "tTrimlibRec2 layout");
static_assert(kTrimlibOptionEntries * kTrimlibOptionEntrySize == offsetof(tTrimlibRec2, sFehlnrA),
              "option entries end where the error number begins");
