#pragma once
// The synthetic catalogue of the maker Korvane: product families with their
// order-number shapes, German and English texts, product trees, and the
// articles computed on demand from their index (so that 200,000 articles
// never sit in memory at once). Everything is deterministic: the same size
// gives the same catalogue.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// One text in the two languages of the demo.
struct TDemoText {
  QString de;
  QString en;
  const QString& in(const QString& pLangISO) const { return pLangISO == QLatin1String("EN") ? en : de; }
};

// The data languages of the demo, in the order rows are written.
QStringList DemoLanguages();

// A mask of order numbers: literal characters and character sets in braces,
// for example "3QC5{0-3}{1-5}{0-9}-{1-4}". Numbers are enumerated by index.
class TDemoNumberPattern {
 public:
  explicit TDemoNumberPattern(const QString& pMask);
  quint64 capacity() const { return vCapacity; }
  int slotCount() const { return int(vSlots.size()); }
  // The number at an index (0 <= index < capacity) and the chosen position
  // in each character set.
  QString number(quint64 pIndex, std::vector<int>* pChoices = nullptr) const;
  // The index of a number, or -1 when the mask cannot produce it.
  qint64 indexOf(const QString& pNumber) const;

 private:
  struct TPart {
    QString literal;  // empty for a set
    QString set;
  };
  std::vector<TPart> vParts;
  std::vector<int> vSlots;  // part index of each set, in order
  quint64 vCapacity = 1;
};

// A property of a family's articles: caption and the value chosen by one
// character set (slot) of the order number.
struct TDemoAttribute {
  TDemoText caption;
  int slot;
  std::vector<TDemoText> values;
  // The code the filter tables store for a value: the position of the
  // first value of that text, from 1, in three digits ("016"); empty for a
  // value not in the list.
  QString keyOf(const TDemoText& pValue) const;
};

struct TDemoFamily {
  QString code;        // short key: picture and image-link names
  int weight;          // share of the articles, in percent
  QString leafNodeId;  // the family's node in the product tree
  QString appNodeId;   // node of the application tree
  QString oldNodeId;   // node of the discontinued tree
  // A family of more articles than a leaf holds spreads them over series
  // leaves below its node: the first article (index in the family) and
  // the node of each; empty when the family's node is the leaf.
  std::vector<std::pair<int, QString>> series;
  std::vector<TDemoNumberPattern> patterns;
  QString heroNumber;  // the family's first article (may be empty)
  TDemoText name;
  TDemoText shortTemplate;  // %1.. are the attribute values
  std::vector<TDemoAttribute> attributes;
  double basePrice;  // list price of the cheapest article, EUR per price unit
  bool priceScales;  // quantity scales 1/10/50
  QString unit;      // "ST", "M", ...
  int priceQtyCode;  // stored price quantity code (1, 2 = 10, 3 = 100, 4 = 1000)
  int minOrderQty;
  int packingQty;
  double weightKg;
  double copperKg;      // copper weight per price unit (the article data hold it per unit); 0: none
  int metalPercentKey;  // percent key of the metal table; 0: none
  QString productGroup, priceGroup, listCode, gck, commodityCode, producingCountry, classification;
  unsigned int colour;  // RGB of the demo pictures
  quint64 capacity() const;
  QString number(quint64 pK, std::vector<int>* pChoices = nullptr) const;
};

struct TDemoPriceScale {
  int qty;
  double price;
};

struct TDemoArticle {
  int family = -1;
  bool discontinued = false;
  QString partNo;
  QString partNoNormalized;  // without blanks and hyphens
  QString ean;               // 13 digits with check digit
  QString upc;               // 12 digits or empty
  TDemoText shortText;
  TDemoText longText;
  TDemoText searchText;
  TDemoText subtitle;
  std::vector<std::pair<TDemoText, TDemoText>> attributes;  // caption, value
  std::vector<TDemoPriceScale> listPrice;                   // "LP2"
  double lp1 = 0;                                           // "LP1"; 0: the article has none
  QString deliveryClass;
  double weightKg = 0;
  double grossWeightKg = 0;
  double sizeL = 0, sizeW = 0, sizeH = 0;  // millimetres
  QString successor;                       // discontinued articles: the current article that replaces it
  QString leafNodeId;                      // the leaf that lists it (product or discontinued tree)
  bool inApplicationTree = false;
  bool inClassificationTree = false;
};

// The trees as the catalogue numbers them: tree type 0 holds the product
// tree (version 1.0), the customer articles (2.0) and the discontinued
// products (3.0); further types are trees over a classification table.
inline constexpr char kDemoProductRoot[] = "0010007509";
inline constexpr char kDemoCustomerRoot[] = "0001000000";
inline constexpr float kDemoClassificationVersion = 1.1f;

// How the nodes of a tree reach their articles.
enum class TDemoReference { None, TreeReference, Classification };

struct TDemoTreeType {
  int treeType;
  float version;  // a single, as a converted release stores it
  int sortOrder;
  bool hasNodeImage;
  bool canOrder;
  bool customerArticles;
  QString dataTablePrefix;
  TDemoReference reference;
  TDemoText title;  // may hold "&"
};

struct TDemoTreeNode {
  int treeType = 0;
  float version = 0;
  QString nodeId;
  QString parentId;  // empty for the root; a missing node for the orphan
  int sortOrder = 0;
  TDemoText title;  // an empty English title: a node named in German only
  TDemoText info;   // text of the node's information page
  bool leaf = false;       // lists articles on its order data page
  bool picture = false;    // has a node picture of its own
  bool infoPage = false;   // has an information page
  bool documents = false;  // has a documents page (PDF)
  int family = -1;         // the family whose articles or documents it shows
  QString orderLink = QStringLiteral("*");  // data link of the order data page
  int linkTreeType = 0;
  float linkVersion = 0;
  QString linkNodeId;  // empty: no link
};

class TDemoCatalog {
 public:
  explicit TDemoCatalog(int pArticles);

  int articleCount() const { return vArticles; }
  int oldArticleCount() const { return vOldArticles; }
  // pWithTexts false leaves the four texts empty (much cheaper; every other
  // field is filled).
  TDemoArticle article(int pIndex, bool pWithTexts = true) const;
  TDemoArticle oldArticle(int pIndex, bool pWithTexts = true) const;

  const std::vector<TDemoFamily>& families() const { return vFamilies; }
  const std::vector<TDemoTreeType>& treeTypes() const { return vTreeTypes; }
  const std::vector<TDemoTreeNode>& treeNodes() const { return vNodes; }
  // Articles of a family: the range [first, first + count).
  int familyFirst(int pFamily) const { return vFirst[size_t(pFamily)]; }
  int familyCount(int pFamily) const { return vCount[size_t(pFamily)]; }

 private:
  // Most articles a leaf lists.
  static constexpr int kMaxLeafArticles = 2000;

  TDemoArticle build(int pFamily, quint64 pK, quint64 pSerial, bool pOld, bool pWithTexts) const;
  void makeSeries();
  void makeTrees();

  int vArticles;
  int vOldArticles;
  std::vector<TDemoFamily> vFamilies;
  std::vector<TDemoTreeType> vTreeTypes;
  std::vector<TDemoTreeNode> vNodes;
  std::vector<int> vFirst;
  std::vector<int> vCount;
  std::vector<int> vOldFamilies;  // families that number discontinued articles
};

// EAN-13 and UPC-A check digits over the leading 12 or 11 digits.
int DemoEanCheckDigit(const QString& pFirst12);
int DemoUpcCheckDigit(const QString& pFirst11);
// A deterministic 64-bit mix (splitmix64).
quint64 DemoHash(quint64 pValue);
