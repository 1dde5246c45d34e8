#pragma once
// Row sources of the condition import: one import file read row by row, the
// current row's values handed out by field name or position. The text source
// splits delimited lines; the data-set source reads an opened workbook sheet.
// They know nothing of conditions; values are converted on request.
#include <QFile>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/db/DBDataset.h"
#include "foundation/text/Codepage.h"
#include "foundation/values/ValueConversion.h"

class tDBHandler;

struct TCommonImportField {
  QString Fieldname;
  QVariant Value = VarNull();

  static TCommonImportField Create(const QString& pFieldname);
  // Trimmed of blanks and control characters; empty for Null.
  QString AsString() const;
  // 0 for Null, empty or text that is no whole number.
  qint32 AsInteger() const;
  // Numbers unchanged; text without thousands separators in the format
  // settings; 0 when that fails.
  double AsFloat() const;
  // Amounts unchanged; anything else as text, read exactly (never through a
  // double); 0 when that fails.
  Currency AsCurrency() const;
};

class TCommonImportFileHandle {
 public:
  virtual ~TCommonImportFileHandle() = default;

  bool IgnoreHeaderLine() const { return vIgnoreHeaderline; }
  void SetIgnoreHeaderLine(bool pValue) { vIgnoreHeaderline = pValue; }
  bool WithHeader() const { return vWithHeader; }
  void SetWithHeader(bool pValue) { vWithHeader = pValue; }

  // Names compared with the letters a to z folded; -1 when none.
  virtual int GetFieldIndex(const QString& pName) const;
  virtual int SourceColCount() const = 0;
  virtual bool Open() { return false; }
  virtual bool Active() const { return false; }
  virtual void Close() = 0;
  virtual bool Eof() { return true; }
  virtual bool MoveNext() = 0;
  virtual int FieldCount() const { return int(vFieldDefs.size()); }
  virtual TCommonImportField ValueByName(const QString& pFieldName) const {
    return ValueByIndex(GetFieldIndex(pFieldName));
  }
  // A field with no name and Null outside the field list.
  virtual TCommonImportField ValueByIndex(int pIndex) const;
  bool FieldNameExists(const QString& pFieldName) const { return GetFieldIndex(pFieldName) >= 0; }
  virtual bool IsEmptyLine() const;

  // pCount > 0 sizes the list; every entry is reset.
  void SetFieldCount(int pCount);
  bool AddFieldname(int pIndex, const QString& pFieldName);
  // Names separated by CR LF, kept exactly; nothing with IgnoreHeaderLine.
  void SetFieldNames(const QString& pText);

  // The read stopped on bad input (a line over the cap, a read error); the
  // rows before were handed out.
  bool ReadFailed() const { return !vReadError.isEmpty(); }
  const QString& ReadError() const { return vReadError; }

 protected:
  bool vIgnoreHeaderline = false;
  bool vWithHeader = false;
  std::vector<TCommonImportField> vFieldDefs;
  // The names folded once, as every value is looked up by name.
  std::vector<QString> vUpperNames;
  QString vReadError;
};

// A delimited text file. Windows-1252 unless it is UTF-8 (a byte-order mark,
// or valid UTF-8 with non-ASCII bytes). Each row is read one step ahead.
class TCommonImportFileHandleCSV : public TCommonImportFileHandle {
 public:
  // A longer line ends the read with an error.
  static constexpr qint64 kMaxLineBytes = qint64(1) << 20;

  TCommonImportFileHandleCSV();
  ~TCommonImportFileHandleCSV() override;

  const QString& TextDelimiter() const { return vTextDelimiter; }
  void SetTextDelimiter(const QString& pValue) { vTextDelimiter = pValue; }
  const QString& FieldDivider() const { return vFieldDivider; }
  void SetFieldDivider(const QString& pValue) { vFieldDivider = pValue; }
  const QString& LastLine() const { return vLastLine; }
  // True when the file exists.
  bool SetImportFilename(const QString& pFName);

  int SourceColCount() const override { return vSourceColCount; }
  bool Open() override;
  bool Active() const override { return vFOpened; }
  void Close() override;
  bool Eof() override;
  bool MoveNext() override;

  bool ParseLine(const QString& pLine);

 private:
  // The next line without its end; false at a line over the cap or a read error.
  bool ReadLine(QString& pLine);

  int vSourceColCount = 0;
  QString vTextDelimiter;
  QString vFieldDivider = QStringLiteral("\t");
  QFile vFileHandle;
  bool vFOpened = false;
  QString vLastLine;
  QString vFileName;
  bool vEOF = false;
  Codepage::TTextEncoding vEncoding = Codepage::TTextEncoding::Windows1252;
  QByteArray vLineBuffer;
};

// An opened data set (a workbook sheet), owned with the handle it came from.
// Names, count and values come from the data set; numbers stay numbers.
class TCommonImportFileHandleJET : public TCommonImportFileHandle {
 public:
  TCommonImportFileHandleJET();
  ~TCommonImportFileHandleJET() override;

  // Takes both over; pDB (may be none) must be the handle of pDS.
  bool SetImportDataset(std::unique_ptr<tDBDataset> pDS, std::unique_ptr<tDBHandler> pDB = nullptr);

  int GetFieldIndex(const QString& pName) const override;
  int SourceColCount() const override { return FieldCount(); }
  bool Open() override;
  bool Active() const override;
  void Close() override;
  bool Eof() override;
  bool MoveNext() override;
  int FieldCount() const override;
  TCommonImportField ValueByIndex(int pIndex) const override;
  bool IsEmptyLine() const override;

 private:
  std::unique_ptr<tDBHandler> vDB;
  std::unique_ptr<tDBDataset> vDS;
  bool vEOF = false;
};
