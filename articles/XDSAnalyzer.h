#pragma once
// Finds the base number of a configurable order number. A schema covers the
// numbers whose first four characters are its key and gives their shape: a
// template holding "X" where the base number keeps the number's character
// and another character (as a rule ".") at an open position. A schema has
// one fixed shape, or (sequence schema) a list of masks over the number,
// "+" for any one character, each with its shape; the first mask that fits
// wins.
//
// The schema heads are read by Init; a sequence list is read on the first
// lookup of its key and kept. A list without rows counts as not loaded, so
// the next lookup reads it again. Without a schema a number is its own base
// number (at most 20 characters).
//
// One analyser serves the whole program (the composition root owns it);
// option controllers initialise it again with their loader's table names.
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "articles/PartNoRec.h"
#include "foundation/db/DBStatementCache.h"

class tDBBackend;
class tDBDataset;

struct tXDSAnalyzerSchemaEntry {
  qint32 SequenzNo = 0;
  QString MatchingKey;
  QString PartNoShape;
};

class tXDSAnalyzerSchema {
 public:
  // A fixed-shape schema counts as loaded from the start.
  tXDSAnalyzerSchema(const QString& pPNKey, bool pSequenz, const QString& pPartNoShape);

  // The fixed shape; for a sequence schema the shape of the first entry
  // whose mask fits the number, empty when none fits or the list is not loaded.
  QString GetPartNoShape(const QString& pPartNo) const;
  // One entry per row ("SequenzNo", "MatchingKey", "PartNoShape"), in
  // SequenzNo order; false, still unloaded, for a data set without rows.
  bool LoadSequenzList(tDBDataset* pDS);

  const QString& PNKey() const { return vPNKey; }
  bool Sequenz() const { return vSequenz; }
  bool SequenzListLoaded() const { return vSequenzListLoaded; }
  const std::vector<tXDSAnalyzerSchemaEntry>& SequenzList() const { return vSequenzList; }

 private:
  QString vPNKey;
  QString vPartNoShape;
  bool vSequenz;
  std::vector<tXDSAnalyzerSchemaEntry> vSequenzList;
  bool vSequenzListLoaded;
};

class tXDSAnalyzer {
 public:
  // A schema whose "Sequenz" holds this has a sequence list.
  static inline const QString kSequenceMark = QStringLiteral("Z0");
  // The base number of a number without schema is at most this long.
  static constexpr int kMaxShapeLength = 20;

  // pDBBackend is not owned.
  explicit tXDSAnalyzer(tDBBackend* pDBBackend);
  ~tXDSAnalyzer();
  tXDSAnalyzer(const tXDSAnalyzer&) = delete;
  tXDSAnalyzer& operator=(const tXDSAnalyzer&) = delete;

  // Keeps both logical table names and reads the schema heads ("PNKey",
  // "Sequenz", "PartNoShape") of the first physical table of the KTAB
  // table afresh. False, nothing loaded, without a handle or data set.
  bool Init(const QString& pETabTableName, const QString& pKTabTableName);
  // The shape of the number without its Z tag; without one, "X" as long
  // as that number, at most 20.
  QString FindBasePartNoShape(const tPartNoRec& pPartNo) const;
  // The number without Z tag overlaid with its shape, norm byte "F"; the
  // empty number for a number whose norm byte is not of kind "F".
  tPartNoRec FindBasePartNo(const tPartNoRec& pPartNo) const;
  // The schema of the number's first four characters, its sequence list
  // read when it is not yet; none when no schema has that key.
  tXDSAnalyzerSchema* FindSchema(const QString& pPartNo) const;

  bool Initialized() const { return vInitialized; }
  const QString& ETabTableName() const { return vETabTableName; }
  const QString& KTabTableName() const { return vKTabTableName; }
  int SchemaCount() const { return int(vSchemaList.size()); }

 private:
  void LoadSequenzList(tXDSAnalyzerSchema& pSchema) const;

  QString vETabTableName;
  QString vKTabTableName;
  tDBBackend* vDBBackend;
  std::vector<std::unique_ptr<tXDSAnalyzerSchema>> vSchemaList;
  // Case-folded key -> first schema of that key.
  QHash<QString, tXDSAnalyzerSchema*> vSchemaListIndex;
  bool vInitialized = false;
  // The sequence query, prepared once.
  mutable tDBStatementCache vStatements;
};
