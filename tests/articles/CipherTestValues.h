#pragma once
// The cipher's test key (the 45 bytes 00 01 02 ... 2C, a test key only)
// and a default vector of the tests' own, Latin-1 text with three letters
// and signs beyond ASCII.
#include <QByteArray>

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

}  // namespace ciphertest
