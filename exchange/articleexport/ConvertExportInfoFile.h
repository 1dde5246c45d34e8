#pragma once
// The short text file an article export writes beside its target on
// request: when, from which catalogue release, in which format, currency
// and selection the export was made and which columns it holds. Windows-1252
// with CR LF; a second export into the same folder gets ".info1.txt" and so
// on, so no info file is overwritten.
#include <QString>

#include "exchange/articleexport/ConvertData.h"

struct TConvertExportEnvironment;

class TConvertExportInfoFile {
 public:
  explicit TConvertExportInfoFile(const TConvertExportEnvironment& pEnvironment) : m_Env(pEnvironment) {}

  bool Init(const TConvertData& pConvertData) {
    m_ConvertData = &pConvertData;
    return true;
  }
  // The file's name for the target: "DATANORM.001" gives "DATANORM.info.txt",
  // then "DATANORM.info1.txt" … while one exists.
  static QString InfoFileName(const QString& pTargetFile);
  bool WriteInfoFile();
  // The text as written (without the line ends' encoding).
  QStringList InfoLines() const;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  QStringList Selection() const;

  const TConvertExportEnvironment& m_Env;
  const TConvertData* m_ConvertData = nullptr;
};
