#pragma once
// Loaders of the metal surcharge tables from the catalogue database: the
// percent table "Init_MTab" (a percent key, the base notation, the width of
// one notation step and the percentages of 80 steps per row). A row without
// a positive key is no table; a row whose step width is not above 0 could
// not be divided by and is refused with a log line, so articles of that key
// get their surcharge on request.
#include <QString>
#include <memory>

class TMetalFactorController;
class tDBBackend;
class tDBDataset;

class TMetalFactorLoader {
 public:
  TMetalFactorLoader() = default;
  virtual ~TMetalFactorLoader() = default;
  TMetalFactorLoader(const TMetalFactorLoader&) = delete;
  TMetalFactorLoader& operator=(const TMetalFactorLoader&) = delete;

  virtual bool LoadData(tDBBackend* pSource) = 0;

  TMetalFactorController* MetalFactorController() const { return vMetalFactorController; }
  // The controller to fill; not owned.
  void SetMetalFactorController(TMetalFactorController* pValue) { vMetalFactorController = pValue; }

 protected:
  // All rows of the first physical table of the logical table, read
  // forward; none (logged) when the table is not defined or cannot be opened.
  static std::unique_ptr<tDBDataset> OpenFirstPhysicalTable(tDBBackend* pSource,
                                                            const QString& pLogicalTable);
  // The read ended on an error rather than after the last row (logged).
  static bool ReadFailed(const tDBDataset& pDS, const QString& pLogicalTable);

  TMetalFactorController* vMetalFactorController = nullptr;
};

class TMetalFactorLoaderPMDPC : public TMetalFactorLoader {
 public:
  static inline const QString kPercentTable = QStringLiteral("Init_MTab");

  // The percent table into the controller's percent key mapper; false
  // without a source or a controller, when the table is not defined, cannot
  // be read whole, or lacks one of its columns.
  bool LoadData(tDBBackend* pSource) override;
};
