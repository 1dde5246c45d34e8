// libFuzzer entry for cnorm. Input layout: two mode bytes, the number up to
// the first '\n' (32 bytes or more fill sEingabe without a NUL), then one
// option entry per line: its letter, then its text (32 bytes or more fill the
// text field without a NUL). Each record is allocated on its own so that the
// address sanitizer sees any access outside it; bytes the caller did not set
// are garbage, not blanks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "normaliser/TrimlibRecords.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Copies bytes up to '\n' into field (at most size bytes, NUL added when shorter).
size_t TakeLine(const uint8_t* data, size_t size, char* field, size_t fieldSize) {
  size_t n = 0;
  while (n < size && data[n] != '\n') ++n;
  const size_t copied = n < fieldSize ? n : fieldSize;
  std::memcpy(field, data, copied);
  if (copied < fieldSize) field[copied] = '\0';
  return n < size ? n + 1 : n;
}

void CheckRecords(const tTrimlibRec1& r, const tTrimlibRec2& r2, uint16_t status) {
  Require(status == 0 || status == 1);
  Require(r.sEingabe[31] == '\0' && r.sSteubyte[2] == '\0' && r.sNormbyte[2] == '\0');
  for (const char* form : {r.sMasch, r.sMaschAlt, r.sDruck, r.sSort, r.sSortAlt, r.sBarcode}) {
    Require(form[25] == '\0');
    for (int i = 0; i < 25; ++i) Require(form[i] != '\0');
  }
  Require(r2.sFehlnrA[7] == '\0');
  for (int i = 0; i < 7; ++i) Require(r2.sFehlnrA[i] >= '0' && r2.sFehlnrA[i] <= '9');
  const char* entries = reinterpret_cast<const char*>(&r2);
  for (int n = 0; n < kTrimlibOptionEntries; ++n) {
    Require(entries[n * kTrimlibOptionEntrySize + 1] == '\0');
    Require(entries[n * kTrimlibOptionEntrySize + kTrimlibOptionEntrySize - 1] == '\0');
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  auto rec1 = std::make_unique<tTrimlibRec1>();
  auto rec2 = std::make_unique<tTrimlibRec2>();
  std::memset(rec1.get(), 0xFF, sizeof(tTrimlibRec1));
  std::memset(rec2.get(), 0, sizeof(tTrimlibRec2));
  std::memset(rec2->sFehlnrA, 0xFF, sizeof rec2->sFehlnrA);
  rec1->sSteubyte[0] = static_cast<char>(data[0]);
  rec1->sSteubyte[1] = static_cast<char>(data[1]);
  data += 2;
  size -= 2;
  const size_t used = TakeLine(data, size, rec1->sEingabe, sizeof rec1->sEingabe);
  data += used;
  size -= used;
  char* entries = reinterpret_cast<char*>(rec2.get());
  for (int n = 0; n < kTrimlibOptionEntries && size > 0; ++n) {
    char* entry = entries + n * kTrimlibOptionEntrySize;
    entry[0] = static_cast<char>(data[0]);
    const size_t taken = TakeLine(data + 1, size - 1, entry + 2, kTrimlibOptionTextSize);
    data += 1 + taken;
    size -= 1 + taken;
  }

  // A second call on copies must give the same bytes: no state survives a call.
  auto copy1 = std::make_unique<tTrimlibRec1>(*rec1);
  auto copy2 = std::make_unique<tTrimlibRec2>(*rec2);
  const uint16_t status = cnorm(rec1.get(), rec2.get());
  CheckRecords(*rec1, *rec2, status);
  const uint16_t again = cnorm(copy1.get(), copy2.get());
  Require(again == status);
  Require(std::memcmp(copy1.get(), rec1.get(), sizeof(tTrimlibRec1)) == 0);
  Require(std::memcmp(copy2.get(), rec2.get(), sizeof(tTrimlibRec2)) == 0);
  return 0;
}
