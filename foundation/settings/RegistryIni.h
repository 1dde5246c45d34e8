#pragma once
// The registry of the Windows system as a small INI file of the user's: each
// key is a section named by its full path (HKLM, SOFTWARE, Korvane, ... joined
// by backslashes), its string values are the section's keys. Key paths compare
// without regard to case; a key's sub-keys come in file order. Read only.
#include <QString>
#include <QStringList>

#include "foundation/text/IniFile.h"

class TRegistryIni {
 public:
  // The file in the user's configuration folder.
  TRegistryIni();
  explicit TRegistryIni(const QString& pFileName);
  // Bytes as the file's content.
  static TRegistryIni FromBytes(const QByteArray& pBytes);

  // "Korvane/Registry.ini" in the user's configuration folder.
  static QString DefaultFileName();

  // A key exists when it has a section or a section below it.
  bool KeyExists(const QString& pKey) const;
  // The names of the keys directly below pKey, in file order, each once.
  QStringList GetKeyNames(const QString& pKey) const;
  // The string value of pName in pKey; false when there is none.
  bool ReadString(const QString& pKey, const QString& pName, QString& pValue) const;

 private:
  explicit TRegistryIni(TIniFile pFile) : vFile(std::move(pFile)) {}
  // Elements joined by one backslash each, one at the end; "/" counts as one.
  static QString Normalised(const QString& pKey);

  TIniFile vFile;
};
