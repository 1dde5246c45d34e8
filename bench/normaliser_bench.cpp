// Normalisations per second of cnorm over a mix of number shapes, called
// through the loaded library with records prepared as the programs prepare them.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstring>
#include <vector>

#include "normaliser/TrimlibRecords.h"

namespace {

// The lookup runs once, on the first call, and its result is kept, a failed one as null. The
// library handle is never closed, so the pointer stays valid for the whole process. RTLD_NOW
// resolves the library's symbols here instead of during a timed call.
tCnormProc LoadCnorm() {
  static tCnormProc proc = [] {
    void* lib = dlopen(TRIMLIB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<tCnormProc>(dlsym(lib, "cnorm")) : nullptr;
  }();
  return proc;
}

struct tPrepared {
  tTrimlibRec1 rec1;
  tTrimlibRec2 rec2;
};

// Blank-fills the field, then ends the text with a zero: "AA" in a field of 8 gives "AA", a zero,
// four blanks and the last zero. Longer text is cut to size - 1 characters; size must be at least
// 1, or size - 1 wraps around.
void SetField(char* field, size_t size, const char* text) {
  std::memset(field, ' ', size - 1);
  field[size - 1] = '\0';
  const size_t n = std::min(std::strlen(text), size - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

tPrepared Prepare(const char* number, const char* options) {
  tPrepared p;
  std::memset(&p, 0, sizeof p);
  SetField(p.rec1.sEingabe, sizeof p.rec1.sEingabe, number);
  SetField(p.rec1.sSteubyte, sizeof p.rec1.sSteubyte, "AA");
  // Without options rec2 stays all zero, with neither the 'B' nor a blank-filled sT1.
  if (options != nullptr) {
    p.rec2.sA1[0] = 'B';
    SetField(p.rec2.sT1, sizeof p.rec2.sT1, options);
  }
  return p;
}

// Every kind the programs meet, a few that fail and one with option codes.
const std::vector<tPrepared>& Mix() {
  static const std::vector<tPrepared> mix = [] {
    const char* const numbers[] = {
        "C36274-A4086-B501",
        "C3627-A486-B5",
        "3AB1234-5CD67-8EF1",
        "3AB1234-5CD67-8EF9-Z",
        "ABC:12:34-5",
        "C:123456",
        "N-12345-6",
        "K4T12345678-1",
        "K4T1234567890A1",
        "2018743059627",
        "218374605923",
        "12345.67.8.90",
        "12B345-67:AB1",
        "AAB123T",
        "AAB1234",
        "12345678",
        "1234-56-789-0123",
        "M12345A1234B5",
        "U70000-J-1234",
        "ab12",
        "-12",
        "W19274-Z4086",
        "PN-12345678",
        "S:A:B:C",
    };
    std::vector<tPrepared> v;
    for (const char* n : numbers) v.push_back(Prepare(n, nullptr));
    // Repeats a number from the list, so the two records differ only in rec2.
    v.push_back(Prepare("3AB1234-5CD67-8EF9-Z", "R1A+A12"));
    return v;
  }();
  return mix;
}

void BM_CnormMix(benchmark::State& state) {
  const tCnormProc cnorm = LoadCnorm();
  if (cnorm == nullptr) {
    state.SkipWithError("libTrimlib.so could not be loaded");
    return;
  }
  const std::vector<tPrepared>& mix = Mix();
  tPrepared work;
  size_t i = 0;
  for (auto _ : state) {
    // cnorm gets pointers to writable records, so each call works on a fresh copy and the mix
    // stays as prepared. The copy is part of the measured time.
    std::memcpy(&work, &mix[i], sizeof work);
    if (++i == mix.size()) i = 0;
    benchmark::DoNotOptimize(cnorm(&work.rec1, &work.rec2));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("items_per_second = normalisations per second");
}
BENCHMARK(BM_CnormMix);

}  // namespace
