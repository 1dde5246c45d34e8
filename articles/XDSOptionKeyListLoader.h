#pragma once
// Fills the option lists of a base number (XDSOptionKeyList.h) from the
// catalogue's option tables, through the database backend of an article
// loader:
//   ABX row      one row per base number; each column "AB" + position letter
//                holds the position's attribute (3 characters) and the compare
//                length (2 digits): how many leading characters of the base
//                number the position's option keys repeat
//   completions  one row per option key with the value it writes ("ZDXG_AERKY")
//   short data   the keys of the short-data records
// The option keys of a position are found with LIKE patterns made of the
// attribute and the first compare-length characters of the base number; the
// number's characters and a literal "_" are escaped, and every value is a
// bound parameter. The option controller drives the loader; the analyser
// (XDSAnalyzer.h) reads the schema tables named here.
#include <QString>
#include <memory>

#include "articles/PartNoNormalizer.h"
#include "articles/XDSOptionKeyList.h"

class tDBBackend;
class tDBDataset;
class tDBHandler;
class tPartNoPMDDataLoaderTpl;
struct tDBPhysTableInfo;

// A fixed underlying type: a value read from elsewhere may lie outside the names.
enum TXDSTableName : int { xdstABXFlat, xdstKTab, xdstETab, xdstG0005, xdstSDKeys };
enum TXDSFieldName : int { xdsfABXFlatPKey, xdsfSDKeysPKey, xdsfG005PKey };

// What a table or field name of the loaders gives for a value outside the enumerations.
inline const QString kXDSUnknownName = QStringLiteral("ERROR");

// The handle of a physical table with its database open; none when it has
// no handle or the database does not open (logged).
tDBHandler* XDSOpenTableHandler(const tDBPhysTableInfo& pTable);

class tOptionListLoaderTemplate {
 public:
  // pPartNoDataLoader (not owned) brings the database backend of every query.
  explicit tOptionListLoaderTemplate(tPartNoPMDDataLoaderTpl* pPartNoDataLoader);
  virtual ~tOptionListLoaderTemplate();
  tOptionListLoaderTemplate(const tOptionListLoaderTemplate&) = delete;
  tOptionListLoaderTemplate& operator=(const tOptionListLoaderTemplate&) = delete;

  virtual QString GetXDSTableName(TXDSTableName pTableName) const = 0;
  virtual QString GetXDSFieldNames(TXDSFieldName pFieldName) const = 0;
  // The ABX row of the number, open on its row; none without table or row.
  virtual std::unique_ptr<tDBDataset> GetABXDataset(const QString& pPartNo) = 0;
  // Loads the options of the base number pPartNoNormalized whose ABX row
  // pABXDataSet stands on into pDataTarget.
  virtual bool LoadOptionList(tDBDataset* pABXDataSet, const QString& pPartNoNormalized,
                              tOptionKeyList& pDataTarget) = 0;
  // The short-data key of a complete readable number; pAKAKY lists the
  // position letters short data may leave open. Empty when none.
  virtual QString LoadShortdataKey(const QString& pPartNo, const QString& pAKAKY) = 0;
  // A new element of the loader's element class, a copy of pOption when given.
  virtual std::unique_ptr<tOptionKeyBaseDataElement> CreateBaseDataElem(
      const QString& pZUKEY, int pPosition, const QString& pValue, const QString& pOptionName,
      const QString& pXDSAttrib, const tOptionKeyBaseDataElement* pOption = nullptr) const;

  tPartNoPMDDataLoaderTpl* DataLoader() const { return vPartNoDataLoader; }

 protected:
  // The article loader's backend; none without loader.
  tDBBackend* DBBackend() const;

 private:
  tPartNoPMDDataLoaderTpl* vPartNoDataLoader;
};

class tXDSOptionKeyListLoaderXDSFlat : public tOptionListLoaderTemplate {
 public:
  explicit tXDSOptionKeyListLoaderXDSFlat(tPartNoPMDDataLoaderTpl* pPartNoDataLoader);
  ~tXDSOptionKeyListLoaderXDSFlat() override;

  // "ABX_Flat", "ZDXG_KTAB", "ZDXG_ETAB", "ZDXS_ZDXG0005", "Shortdata_Global".
  QString GetXDSTableName(TXDSTableName pTableName) const override;
  // "PartNo", "AAA", "AAA".
  QString GetXDSFieldNames(TXDSFieldName pFieldName) const override;
  std::unique_ptr<tDBDataset> GetABXDataset(const QString& pPartNo) override;
  // A second load for the same base number only clears the special filters
  // and masks. False when the option table is missing, the number does not
  // normalise, there is no ABX data set, a query fails or an option key
  // occurs twice (the list is then cleared).
  bool LoadOptionList(tDBDataset* pABXDataSet, const QString& pPartNoNormalized,
                      tOptionKeyList& pDataTarget) override;
  QString LoadShortdataKey(const QString& pPartNo, const QString& pAKAKY) override;

  // D 4, E 5, F 6, G 7, H 8, J 9 … N 13, P 14 … R 16 (no I or O), Z 99; -1 otherwise.
  static int PositionFromLetter(QChar pLetter);
  // Pattern part and option name of an option key: ATGA when the value holds
  // "9" or "Z", and Z options, carry a name (characters 4 to 6); a completion
  // has none. False when the key does not fit its kind.
  static bool SplitOptionKey(QChar pPositionLetter, const QString& pOptionKey, const QString& pAERKYValue,
                             QString& pPatternPart, QString& pOptionName, bool& pIsATGA);

 private:
  struct tPositionLoad;

  // Reads the option keys of one ABX column into its position list; false on failure.
  bool LoadPosition(const tPositionLoad& pLoad);

  tPartNoNormalizer vNormalizer;
};

// The catalogue's loader: the "XDS_" tables and catalogue elements.
class tXDSOptionKeyListLoaderXDSFlatLMR : public tXDSOptionKeyListLoaderXDSFlat {
 public:
  using tXDSOptionKeyListLoaderXDSFlat::tXDSOptionKeyListLoaderXDSFlat;

  // "XDS_ABXFlat", "XDS_KTAB", "XDS_ETAB", "XDS_Completions", "XDS_ShortData".
  QString GetXDSTableName(TXDSTableName pTableName) const override;
  // "PartNo", "PartNo", "ZDXG_ZUKEY".
  QString GetXDSFieldNames(TXDSFieldName pFieldName) const override;
  std::unique_ptr<tOptionKeyBaseDataElement> CreateBaseDataElem(
      const QString& pZUKEY, int pPosition, const QString& pValue, const QString& pOptionName,
      const QString& pXDSAttrib, const tOptionKeyBaseDataElement* pOption = nullptr) const override;
};
