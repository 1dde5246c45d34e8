#pragma once
// Fills the tree store at start. The catalogue loader reads the logical
// tables Tree_Types, Tree_ProductCenter, Tree_Nodes and Tree_Names of the
// database backend, each through its first physical table, and links the
// trees when all are read.
//
// A tree's nodes and names take one query each: the names are grouped by
// node id in memory and handed to the nodes in one pass. Versions are
// single-precision values; queries bind them widened to double, which is
// what a converted Access release holds. Any read error fails the load.
#include <QString>
#include <functional>

class TLMRTreeData;
class tDBBackend;

class TLMRTreeDataLoader {
 public:
  // Shows a text on the start screen (and writes it to the log).
  using TSplashTextHook = std::function<void(const QString& pText)>;

  virtual ~TLMRTreeDataLoader();

  // The store to fill; not owned.
  TLMRTreeData* LMRTreeData() const { return vLMRTreeData; }
  void SetLMRTreeData(TLMRTreeData* pData) { vLMRTreeData = pData; }
  void SetOnSplashText(TSplashTextHook pHook) { FOnSplashText = std::move(pHook); }

  // True when every tree was read and built.
  virtual bool LoadTree(tDBBackend* pSource) = 0;

 protected:
  void SplashText(const QString& pText) const;

  TLMRTreeData* vLMRTreeData = nullptr;
  TSplashTextHook FOnSplashText;
};

class TLMRTreeDataLoaderCAT : public TLMRTreeDataLoader {
 public:
  static inline const QString kTreeTypesTable = QStringLiteral("Tree_Types");
  static inline const QString kProductCenterTable = QStringLiteral("Tree_ProductCenter");
  static inline const QString kNodesTable = QStringLiteral("Tree_Nodes");
  static inline const QString kNamesTable = QStringLiteral("Tree_Names");
  // The start screen shows the current node's caption every so many nodes.
  static constexpr int kSplashNodeStep = 101;

  // False without a backend or store (the store is then untouched), without
  // Tree_Types, on any read error (the table is logged) or when a tree has
  // no root. What was read before a failure stays in the store.
  bool LoadTree(tDBBackend* pSource) override;
};
