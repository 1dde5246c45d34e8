#pragma once
// The cipher's test key (the 45 bytes 00 01 02 ... 2C, a test key only)
// and a default vector of the tests' own, Latin-1 text with three letters
// and signs beyond ASCII; and the installation's settings that hand them
// to every TCryptEngineLMR made afterwards.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <optional>

#include "TestSupport.h"
#include "articles/CryptEngineLMR.h"
#include "foundation/settings/DeploymentSettings.h"

namespace ciphertest {

inline const QByteArray& TestKey() {
  static const QByteArray kKey = [] {
    QByteArray lKey;
    for (char i = 0; i < 45; ++i) lKey.append(i);
    return lKey;
  }();
  return kKey;
}

inline const QByteArray& TestVector() {
  static const QByteArray kVector(
      "Pr\xFC"
      "fvektor \xA7"
      "7: nur f\xFC"
      "r Tests, \xB1"
      "0,5 \xB5m");
  return kVector;
}

// Installs a deployment file with the given [PriceCipher] lines (none when
// not given; no file at all without any) and loads it.
inline void Configure(std::optional<QByteArray> pKeyLine, std::optional<QByteArray> pVectorLine) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  if (pKeyLine || pVectorLine) {
    QByteArray lText = "[Database]\r\nPassword=x\r\n[PriceCipher]\r\n";
    if (pKeyLine) lText += "Key=" + *pKeyLine + "\r\n";
    if (pVectorLine) lText += "DefaultVector=" + *pVectorLine + "\r\n";
    ASSERT_TRUE(testsupport::writeFile(lDir.path() + "/Settings/Deployment.ini", lText));
  }
  TCryptEngineLMR::LoadSettings(TDeploymentSettings(lDir.path()));
}

inline void ConfigureTestValues() { Configure(TestKey().toHex().toUpper(), TestVector().toHex()); }

}  // namespace ciphertest
