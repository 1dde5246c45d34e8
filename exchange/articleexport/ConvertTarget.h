#pragma once
// The export wizard's targets: an own-format file, or a folder that gets a
// Datanorm set. An old file or set is only removed when the export starts,
// so leaving the wizard after choosing keeps it.
#include <QString>

class TConvertTarget {
 public:
  // "DATANORM.RAB", "DATANORM.WRG", the folder "D5BILD" or "DATANORM.001" to
  // "DATANORM.999", names without regard to case.
  static bool HoldsDatanormData(const QString& pFolder);
  // The name the export takes for a Datanorm set in pFolder.
  static QString DatanormTargetName(const QString& pFolder);
  // Removes DATANORM.001 to .999, then .RAB, .WRG and D5BILD with its
  // content, stopping at the first failure (false). A D5BILD that is a
  // symbolic link loses only the link.
  static bool RemoveDatanormSet(const QString& pFolder);
  // pName with "." + pDefaultExtension appended when it has no extension.
  static QString WithDefaultExtension(const QString& pName, const QString& pDefaultExtension);
  // The extension a save-dialog mask names: "*.xlsx" -> "xlsx"; the first
  // of several ("*.txt; *.csv") counts.
  static QString MaskExtension(const QString& pMask);
  // True when pFile is absent afterwards (a symbolic link: the link goes).
  static bool RemoveFile(const QString& pFile);
};
