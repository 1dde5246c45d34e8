#pragma once
// The sheets of a VSR condition workbook (or the same columns as a text
// file): customer material numbers, net prices and rebates. A sheet is told
// by its exact column count; a text file's columns go by position.
#include <QStringList>

#include "customers/LMRConditionsImport.h"

class TLMRConditionImportVSR : public TLMRConditionImport {
 protected:
  // Positional names for a text file, its header line skipped; opened and
  // checked for exactly that many columns. False (source closed) otherwise.
  bool OpenSource(const QStringList& pColumns);
  QString Text(const QString& pColumn) const;
  bool IsVSRRow(const QStringList& pKinds) const;
  // "GPartNr" of a "KDNR" row without the leading zeros beyond seven characters.
  QString CustomerNumber() const;
  // Customer number or customer price group by the row's kind.
  void SetCustomerKey(TLMRConditionData& pData) const;
  // Every row: counted, stepped, read on.
  template <typename TRow>
  void ReadRows(TRow pRow);
};

class TLMRConditionImportVSRKDMAT : public TLMRConditionImportVSR {
 public:
  static const QStringList& Columns();
  QString GetSheetName() const override { return QStringLiteral("[ZIVVKONDITION_MAT$]"); }
  bool Import() override;
};

class TLMRConditionImportVSRKDNET : public TLMRConditionImportVSR {
 public:
  static constexpr int kScales = 6;
  static const QStringList& Columns();
  QString GetSheetName() const override { return QStringLiteral("[ZIVVKONDITION_NET$]"); }
  bool Import() override;

 private:
  bool ImportRow();
};

class TLMRConditionImportVSRKDRAB : public TLMRConditionImportVSR {
 public:
  static constexpr int kScales = 6;
  static const QStringList& Columns();
  QString GetSheetName() const override { return QStringLiteral("[ZIVVKONDITION_RAB$]"); }
  bool Import() override;

 private:
  bool ImportRow();
};
