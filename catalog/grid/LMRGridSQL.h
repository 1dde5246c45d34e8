#pragma once
// The queries of the article and document grids: a node page's articles over
// the logical tables of the backend (article table, the tree's reference
// table, texts, pictures, customer part numbers, successors, the tech-data
// filter table), their count, or the documents of the document index.
//
// The catalogue's condition texts (a tree's ReferenceKeyToTree and
// ReferenceJoinToFilter, a page's data link) are Jet SQL; they are rewritten
// for SQLite and their placeholders ([TreeType], [NodeID] ...) become bound
// values, a placeholder standing quoted as a whole literal with its quotes.
// Table names are resolved and quoted; no value is pasted into the text.
#include <QHash>
#include <QString>
#include <QVariant>

#include "catalog/grid/SQLCondition.h"

class TLMRTreeType;
class tDBBackend;
class tDBHandler;
class tLMRNodeDataPageItem;

enum TLMRTableForSQLAllowed {
  tsaArticleTexts,
  tsaArticleImages,
  tsaArticleCustomerNumber,
  tsaArticleSuccessor
};
// srtKeys: the article number of every row the count counts, unordered.
enum TLMRSQLResultType { srtGRID, srtCount, srtSearch, srtKeys };
enum TLMRSQLRetrieveCursorType { rctAutomatic, rctUseServer, rctUseClient };
// Which filter frame narrows the grid.
enum TLMRGridFilterKind { gfkNone, gfkText, gfkTecData };

class TLMRTablesForSQL {
 public:
  TLMRTablesForSQL() = default;
  TLMRTablesForSQL(std::initializer_list<TLMRTableForSQLAllowed> pTables) {
    for (TLMRTableForSQLAllowed lTable : pTables) Include(lTable);
  }
  static TLMRTablesForSQL All() {
    return {tsaArticleTexts, tsaArticleImages, tsaArticleCustomerNumber, tsaArticleSuccessor};
  }
  void Include(TLMRTableForSQLAllowed pTable) { vBits |= 1u << pTable; }
  bool Contains(TLMRTableForSQLAllowed pTable) const { return (vBits & (1u << pTable)) != 0; }
  TLMRTablesForSQL operator&(const TLMRTablesForSQL& pOther) const {
    TLMRTablesForSQL lResult;
    lResult.vBits = vBits & pOther.vBits;
    return lResult;
  }

 private:
  unsigned vBits = 0;
};

// The node a row without master node goes to (MNUPOP_DGS_GotoMasternode).
inline const QString kLMRDefaultMasterNode = QStringLiteral("0010007509");

// The Jet condition text rewritten for SQLite (SQLTools::JetConditionToSQLite),
// then its placeholders filled: a name of pNames (compared without regard to
// case, brackets included) becomes that already quoted table reference; one
// of pValues a bound "?", also where it stands alone in a literal
// ('[NodeID]'); inside a longer literal the literal is split and joined with
// ||. Other bracketed names stay.
TSQLCondition FillConditionTemplate(const QString& pJetText, const QHash<QString, QVariant>& pValues,
                                    const QHash<QString, QString>& pNames = {});

// What an article query is built from.
struct TLMRGridQueryInput {
  TLMRTreeType* Tree = nullptr;                // none: the "Data_" tables
  const tLMRNodeDataPageItem* Node = nullptr;  // none: no node condition
  TSQLCondition Filter;                        // the active filter's condition
  TSQLCondition Additional;
  TLMRSQLResultType ResultType = srtGRID;
  TLMRTablesForSQL Tables = TLMRTablesForSQL::All();
  TLMRGridFilterKind FilterKind = gfkNone;
  QString DataLanguage;
};

// A statement and the handle to run it on; empty text when the main table
// has no physical table.
struct TLMRGridQuery {
  tDBHandler* DB = nullptr;
  TSQLCondition SQL;
  bool IsEmpty() const { return SQL.IsEmpty(); }
};

class TLMRGridQueryBuilder {
 public:
  explicit TLMRGridQueryBuilder(tDBBackend* pDBBackend) : vDBBackend(pDBBackend) {}
  virtual ~TLMRGridQueryBuilder() = default;

  virtual TLMRGridQuery GetSQLForPartNoGrid(const TLMRGridQueryInput& pInput) const;
  // The logical table that holds the key fields.
  virtual QString GetKeyTableName(const TLMRTreeType* pTree) const;
  // The key fields joined by CR LF.
  virtual QString KeyFields() const { return QStringLiteral("PartNo"); }
  // The handle of the key table's first physical table; none without one.
  tDBHandler* GetDBHandlerForPartNoGrid(const TLMRTreeType* pTree) const;
  // The query for the grid's field list: every key field compared with NULL.
  TLMRGridQuery FieldListQuery() const;

  tDBBackend* DBBackend() const { return vDBBackend; }

 protected:
  tDBBackend* vDBBackend;
};

// Lists the documents of the document index; tree, node, filter and tables
// are not used, the additional condition is the whole WHERE part.
class TLMRDocumentGridQueryBuilder : public TLMRGridQueryBuilder {
 public:
  using TLMRGridQueryBuilder::TLMRGridQueryBuilder;
  static inline const QString kDocumentIndexTable = QStringLiteral("Tree_DocumentIndex");

  TLMRGridQuery GetSQLForPartNoGrid(const TLMRGridQueryInput& pInput) const override;
  QString GetKeyTableName(const TLMRTreeType*) const override { return kDocumentIndexTable; }
  QString KeyFields() const override { return QStringLiteral("TreeType\r\nVersion\r\nNodeID"); }
};
