// Hidden prices deciphered per second as the article loader deciphers them
// (the vector from the part number, then the 8-byte price), beside a floor:
// libgcrypt deciphering the same 8 bytes in CFB-8 on a handle whose key is
// set once; the ratio to it is printed. Key and vector are random.
#include <benchmark/benchmark.h>
#include <gcrypt.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <vector>

#include "articles/CryptEngineLMR.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/values/RandomBytes.h"

namespace {

constexpr int kNumbers = 1000;

struct TFixture {
  QByteArray vKey;
  std::vector<QString> vPartNos;
  std::vector<QByteArray> vPrices;
  bool vReady = false;
};

const TFixture& Fixture() {
  static const TFixture kFixture = [] {
    TFixture f;
    const auto lKey = GetRandomByteString(45);
    const auto lVector = GetRandomByteString(46);
    QTemporaryDir lDir;
    if (!lKey || !lVector || !lDir.isValid()) return f;
    QFile lFile(lDir.path() + "/Settings/Deployment.ini");
    if (!QDir().mkpath(lDir.path() + "/Settings") || !lFile.open(QIODevice::WriteOnly)) return f;
    lFile.write("[PriceCipher]\r\nKey=" + lKey->toHex() + "\r\nDefaultVector=" + lVector->toHex() + "\r\n");
    lFile.close();
    TCryptEngineLMR::LoadSettings(TDeploymentSettings(lDir.path()));
    f.vKey = *lKey;
    const TCryptEngineLMR lEngine;
    for (int i = 0; i < kNumbers; ++i) {
      f.vPartNos.push_back(QStringLiteral("7QX2 %1-1KG40-0XB0").arg(i, 3, 10, QLatin1Char('0')));
      QByteArray lData;
      if (!lEngine.EncryptPartNoPrice(f.vPartNos.back(), Currency::FromScaled(10000 + i), lData)) return f;
      f.vPrices.push_back(lData);
    }
    f.vReady = true;
    return f;
  }();
  return kFixture;
}

// Nanoseconds of the floor per value: only the 8-byte CFB-8 step, on a
// handle whose key is set once.
double FloorNanoseconds(const TFixture& f, int pRounds) {
  gcry_cipher_hd_t lHandle = nullptr;
  if (gcry_cipher_open(&lHandle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CFB8, 0) != 0) return 0;
  gcry_cipher_setkey(lHandle, f.vKey.constData(), 32);
  const QByteArray lIV(16, '\x5A');
  char lOut[8];
  const auto lStart = std::chrono::steady_clock::now();
  for (int r = 0; r < pRounds; ++r) {
    const QByteArray& lPrice = f.vPrices[size_t(r) % f.vPrices.size()];
    gcry_cipher_setiv(lHandle, lIV.constData(), 16);
    gcry_cipher_decrypt(lHandle, lOut, 8, lPrice.constData(), 8);
    benchmark::DoNotOptimize(lOut);
  }
  const std::chrono::duration<double, std::nano> lTime = std::chrono::steady_clock::now() - lStart;
  gcry_cipher_close(lHandle);
  return lTime.count() / pRounds;
}

void BM_DecryptPartNoPrice(benchmark::State& state) {
  const TFixture& f = Fixture();
  if (!f.vReady) {
    state.SkipWithError("no cipher set-up");
    return;
  }
  const TCryptEngineLMR lEngine;
  size_t i = 0;
  const auto lStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    benchmark::DoNotOptimize(lEngine.DecryptPartNoPrice(f.vPartNos[i], f.vPrices[i]));
    if (++i == f.vPartNos.size()) i = 0;
  }
  const std::chrono::duration<double, std::nano> lTime = std::chrono::steady_clock::now() - lStart;
  state.SetItemsProcessed(state.iterations());
  const double lFloor = FloorNanoseconds(f, 100000);
  state.counters["floor_ns"] = lFloor;
  state.counters["ratio_to_floor"] = lFloor > 0 ? lTime.count() / double(state.iterations()) / lFloor : 0;
}
BENCHMARK(BM_DecryptPartNoPrice);

}  // namespace
