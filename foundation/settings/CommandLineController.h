#pragma once
// The program's command line as key and value pairs, read once when the
// controller is made. Keys are upper-cased and trimmed; a key without a
// value has the value "1"; a repeated key is found by its first pair.
//   Lumora, Crossfold:    KEY=value   (separator "=", no prefix)
//   Tidewell, Menderby:   /KEY:value  (separator ":", prefix "/")
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class TCommandLineController {
 public:
  // Reads QCoreApplication::arguments() without the program's own name.
  TCommandLineController();
  TCommandLineController(const QString& pSeparator, const QString& pPrefix);
  // Reads the given arguments (program name not included).
  explicit TCommandLineController(const QStringList& pArguments,
                                  const QString& pSeparator = QStringLiteral("="),
                                  const QString& pPrefix = QString());

  int GetCount() const;
  // Key of the pair at the index; empty when out of range.
  QString GetKey(int pIndex) const;
  // Value of the first pair with that key (letter case ignored); empty when none.
  QString GetValue(const QString& pKey) const;
  bool KeyExists(const QString& pKey) const;

 private:
  void ReadArguments(const QStringList& pArguments);
  qsizetype IndexOfKey(const QString& pKey) const;

  QList<std::pair<QString, QString>> vList;  // key, value in argument order
  QString vPrefix;
  QString vSeparator;
};
