#pragma once
// A small tree store in memory for the navigation tests.
//   tree 0 v1.0 "Produkte" / "Products":
//     R Katalog
//       G1 Schalter && Taster       (two ampersands in the caption)
//         L11 Schütze
//         L12 Verweis               (links to L11, same tree)
//       G2 Antriebe
//         L21 Motoren
//           D1 Baugröße 63
//             D2 Flansch B5
//         A_B Knoten mit Unterstrich
//         E1 (English only) -> E11 (German, below a hidden node)
//   tree 1 v1.0 "Anwendungen": S -> S1 (links to tree 0's L11: unresolved)
//   tree 2 v1.1 without a German name: K -> K1
#include <QString>
#include <memory>

#include "catalog/tree/LMRTreeData.h"

namespace navtest {

struct TNodeRow {
  const char* ID;
  const char* Parent;
  int Sort;
  const char* DE;
  const char* EN;
  int LinkType;
  float LinkVersion;
  const char* LinkID;
};

inline void AddNodes(TLMRTreeType* pTree, std::initializer_list<TNodeRow> pRows) {
  const TLMRTreeKey& lKey = pTree->Key();
  for (const TNodeRow& r : pRows) {
    auto lNode = TLMRTreeData::CreateTreeNode(lKey.TreeType, lKey.TreeVersion, QString::fromUtf8(r.ID),
                                              r.Sort, QString::fromUtf8(r.Parent), r.LinkType, r.LinkVersion,
                                              QString::fromUtf8(r.LinkID), -1);
    if (*r.DE) lNode->Text().SetLangText("DE", QString::fromUtf8(r.DE));
    if (*r.EN) lNode->Text().SetLangText("EN", QString::fromUtf8(r.EN));
    pTree->AddNode(std::move(lNode));
  }
}

inline std::unique_ptr<TLMRTreeData> MakeTreeStore() {
  auto lData = std::make_unique<TLMRTreeData>();
  auto lTree = [&](int pType, float pVersion, const char* pDE, const char* pEN) {
    TLMRTreeType* t = lData->AddTreeType(pType, pVersion, pType, TLMRTreeFlags{tfCanOrderArticles}, "Data_",
                                         "", "", "", "");
    if (*pDE) t->Name().SetLangText("DE", QString::fromUtf8(pDE));
    if (*pEN) t->Name().SetLangText("EN", QString::fromUtf8(pEN));
    return t;
  };
  AddNodes(lTree(0, 1.0f, "Produkte", "Products"),
           {{"R", "", 0, "Katalog", "Catalogue", 0, 0, ""},
            {"G1", "R", 10, "Schalter && Taster", "Switches", 0, 0, ""},
            {"L11", "G1", 10, "Schütze", "Contactors", 0, 0, ""},
            {"L12", "G1", 20, "Verweis", "Link", 0, 1.0f, "L11"},
            {"G2", "R", 20, "Antriebe", "Drives", 0, 0, ""},
            {"L21", "G2", 10, "Motoren", "Motors", 0, 0, ""},
            {"D1", "L21", 10, "Baugröße 63", "Frame size 63", 0, 0, ""},
            {"D2", "D1", 10, "Flansch B5", "Flange B5", 0, 0, ""},
            {"A_B", "G2", 20, "Knoten mit Unterstrich", "Underscore", 0, 0, ""},
            {"E1", "G2", 30, "", "English only", 0, 0, ""},
            {"E11", "E1", 10, "Unter verstecktem Knoten", "Below", 0, 0, ""}});
  AddNodes(lTree(1, 1.0f, "Anwendungen", "Applications"),
           {{"S", "", 0, "Anwendungen", "Applications", 0, 0, ""},
            {"S1", "S", 10, "Zum Katalog", "To the catalogue", 0, 1.0f, "L11"}});
  AddNodes(lTree(2, 1.1f, "", "Classes"),
           {{"K", "", 0, "Klassen", "Classes", 0, 0, ""}, {"K1", "K", 10, "Klasse 1", "Class 1", 0, 0, ""}});
  lData->AddTreeLanguage("DE");
  lData->AddTreeLanguage("EN");
  EXPECT_TRUE(lData->DataLoaded());
  return lData;
}

// The node of that tree and id.
inline TLMRTreeNodeItem* Node(TLMRTreeData& pData, int pType, const char* pID) {
  for (int i = 0; i < pData.TreeTypeCount(); ++i) {
    TLMRTreeType* t = pData.GetTreeTypeFromIndex(i);
    if (t->Key().TreeType == pType) return t->GetTreeNode(QString::fromUtf8(pID));
  }
  return nullptr;
}

}  // namespace navtest
