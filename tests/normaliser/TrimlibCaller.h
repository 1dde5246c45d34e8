#pragma once
// Calls cnorm the way the programs do: libTrimlib.so loaded at run time, the
// export found by name, both records owned by the caller. Each record sits
// between guard bytes that must be untouched after every call.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "normaliser/TrimlibRecords.h"

namespace trimlibtest {

constexpr unsigned char kGuard = 0xA5;
constexpr int kGuardSize = 64;

template <typename T>
struct tGuarded {
  unsigned char pre[kGuardSize];
  T rec;
  unsigned char post[kGuardSize];

  tGuarded() {
    std::memset(pre, kGuard, sizeof pre);
    std::memset(post, kGuard, sizeof post);
  }
  bool Intact() const {
    for (int i = 0; i < kGuardSize; ++i)
      if (pre[i] != kGuard || post[i] != kGuard) return false;
    return true;
  }
};
static_assert(sizeof(tGuarded<tTrimlibRec1>) == 2 * kGuardSize + sizeof(tTrimlibRec1));
static_assert(sizeof(tGuarded<tTrimlibRec2>) == 2 * kGuardSize + sizeof(tTrimlibRec2));

inline tCnormProc Cnorm() {
  static tCnormProc proc = [] {
    void* lib = dlopen(TRIMLIB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return static_cast<tCnormProc>(nullptr);
    return reinterpret_cast<tCnormProc>(dlsym(lib, "cnorm"));
  }();
  return proc;
}

// Option entry n (0-based) of record 2: letter and text.
inline char* EntryLetter(tTrimlibRec2& rec2, int n) {
  return reinterpret_cast<char*>(&rec2) + n * kTrimlibOptionEntrySize;
}
inline char* EntryText(tTrimlibRec2& rec2, int n) { return EntryLetter(rec2, n) + 2; }

// Fills a text field with blanks and a closing NUL, then copies text in.
inline void SetField(char* field, int size, const std::string& text) {
  std::memset(field, ' ', size - 1);
  field[size - 1] = '\0';
  const size_t n = std::min<size_t>(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

struct tOption {
  char letter;
  std::string text;
};

struct tOutcome {
  std::uint16_t status = 0xFFFF;
  std::array<std::string, 6> forms;  // masch, maschAlt, druck, sort, sortAlt, barcode
  std::string normbyte, fehlnr, steubyte;
};

inline const char* const kFormNames[6] = {"sMasch", "sMaschAlt", "sDruck", "sSort", "sSortAlt", "sBarcode"};

// Properties that hold after every call, whatever the input.
inline void ExpectWellFormed(const tGuarded<tTrimlibRec1>& g1, const tGuarded<tTrimlibRec2>& g2,
                             std::uint16_t status) {
  const tTrimlibRec1& r = g1.rec;
  EXPECT_TRUE(g1.Intact()) << "bytes around record 1 changed";
  EXPECT_TRUE(g2.Intact()) << "bytes around record 2 changed";
  EXPECT_TRUE(status == 0 || status == 1) << status;
  EXPECT_EQ(r.sEingabe[31], '\0');
  EXPECT_EQ(r.sSteubyte[2], '\0');
  EXPECT_EQ(r.sNormbyte[2], '\0');
  for (const char* form : {r.sMasch, r.sMaschAlt, r.sDruck, r.sSort, r.sSortAlt, r.sBarcode})
    EXPECT_EQ(std::strlen(form), 25u);
  EXPECT_EQ(g2.rec.sFehlnrA[7], '\0');
  EXPECT_EQ(std::strlen(g2.rec.sFehlnrA), 7u);
}

inline tOutcome Collect(const tTrimlibRec1& r, const tTrimlibRec2& r2, std::uint16_t status) {
  tOutcome out;
  out.status = status;
  const char* forms[6] = {r.sMasch, r.sMaschAlt, r.sDruck, r.sSort, r.sSortAlt, r.sBarcode};
  for (int i = 0; i < 6; ++i) out.forms[i] = forms[i];
  out.normbyte = r.sNormbyte;
  out.fehlnr = r2.sFehlnrA;
  out.steubyte = r.sSteubyte;
  return out;
}

// Prepares both records as the order-number binding does (blank-filled text
// fields, options as entries) and calls cnorm.
inline tOutcome Normalise(const std::string& input, const std::string& mode = "AA",
                          const std::vector<tOption>& options = {}) {
  auto g1 = std::make_unique<tGuarded<tTrimlibRec1>>();
  auto g2 = std::make_unique<tGuarded<tTrimlibRec2>>();
  tTrimlibRec1& r = g1->rec;
  tTrimlibRec2& r2 = g2->rec;
  SetField(r.sEingabe, sizeof r.sEingabe, input);
  SetField(r.sSteubyte, sizeof r.sSteubyte, mode);
  for (char* form : {r.sMasch, r.sMaschAlt, r.sDruck, r.sSort, r.sSortAlt, r.sBarcode})
    SetField(form, kTrimlibFormSize, "");
  SetField(r.sNormbyte, sizeof r.sNormbyte, "");
  std::memset(&r2, 0, sizeof r2);
  for (int n = 0; n < 4; ++n) {
    SetField(EntryLetter(r2, n), 2, "");
    SetField(EntryText(r2, n), n == 3 ? 31 : 32, "");
  }
  SetField(r2.sFehlnrA, sizeof r2.sFehlnrA, "");
  for (size_t n = 0; n < options.size(); ++n) {
    EntryLetter(r2, n)[0] = options[n].letter;
    SetField(EntryText(r2, n), kTrimlibOptionTextSize, options[n].text);
  }
  const std::uint16_t status = Cnorm()(&r, &r2);
  ExpectWellFormed(*g1, *g2, status);
  return Collect(r, r2, status);
}

inline std::string Pad25(const std::string& s) {
  std::string p = s.substr(0, 25);
  p.resize(25, ' ');
  return p;
}

// One row of an example table: what cnorm must give for one input.
struct tExpect {
  std::string input;
  std::uint16_t status;
  std::string normbyte;
  std::array<std::string, 6> forms;  // unpadded
  std::string mode = "AA";
  std::string fehlnr = "0000000";
};

// Normalised and written unchanged into all six forms.
inline tExpect Same(const std::string& input, const std::string& code, const std::string& text) {
  return {input, 0, code, {text, text, text, text, text, text}};
}
inline tExpect Same(const std::string& input, const std::string& code) { return Same(input, code, input); }
// Not normalised: status 1, "X " and the input as typed in every form.
inline tExpect NotNormalised(const std::string& input, const std::string& mode = "AA") {
  return {input, 1, "X ", {input, input, input, input, input, input}, mode};
}
// Normalised with machine (and its alternative), print, sort (and its alternative) and barcode forms.
inline tExpect Forms(const std::string& input, const std::string& code, const std::string& masch,
                     const std::string& maschAlt, const std::string& druck, const std::string& sort,
                     const std::string& sortAlt, const std::string& barcode) {
  return {input, 0, code, {masch, maschAlt, druck, sort, sortAlt, barcode}};
}
// Machine and sort forms t, their alternatives t2; print and barcode forms apart.
inline tExpect Laid(const std::string& input, const std::string& code, const std::string& t,
                    const std::string& t2, const std::string& druck, const std::string& barcode) {
  return Forms(input, code, t, t2, druck, t, t2, barcode);
}
inline tExpect Laid(const std::string& input, const std::string& code, const std::string& t,
                    const std::string& druck) {
  return Laid(input, code, t, t, druck, druck);
}
// Item-number columns: the machine forms are the sort forms behind four blanks.
inline tExpect Columns(const std::string& input, const std::string& code, const std::string& sort,
                       const std::string& sortAlt, const std::string& druck, const std::string& barcode) {
  return Forms(input, code, "    " + sort, "    " + sortAlt, druck, sort, sortAlt, barcode);
}
inline tExpect Columns(const std::string& input, const std::string& code, const std::string& sort,
                       const std::string& druck) {
  return Columns(input, code, sort, sort, druck, druck);
}
inline tExpect InMode(tExpect e, const std::string& mode) {
  e.mode = mode;
  return e;
}

inline tExpect WithError(tExpect e, const std::string& fehlnr) {
  e.fehlnr = fehlnr;
  return e;
}

inline void ExpectCase(const tExpect& e) {
  SCOPED_TRACE("input \"" + e.input + "\" mode \"" + e.mode + "\"");
  ASSERT_NE(Cnorm(), nullptr) << "cannot load " << TRIMLIB_LIBRARY << ": " << dlerror();
  const tOutcome out = Normalise(e.input, e.mode);
  EXPECT_EQ(out.status, e.status);
  EXPECT_EQ(out.normbyte, e.normbyte);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(out.forms[i], Pad25(e.forms[i])) << kFormNames[i];
  EXPECT_EQ(out.fehlnr, e.fehlnr);
}

}  // namespace trimlibtest
