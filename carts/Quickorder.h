#pragma once
// The quick order: lines of typed or pasted numbers, each identified at
// once (maker's number, EAN, manufacturer number, UPC, configurable number,
// customer part number, customer article, an article no longer orderable,
// an incomplete number) with the action proposed for it. The window
// (carts/ui/FoQuickorder.h) shows the lines; "in den Warenkorb" hands them
// to the caller, which puts the lines marked for the cart into a cart.
#include <QList>
#include <QString>
#include <functional>
#include <vector>

#include "catalog/LMRCatalogTargets.h"
#include "foundation/text/LangStringHook.h"

class TPartNoControllerLMR;

// Kind codes of a line's number.
enum TQuickorderKind {
  qkNone = 0,
  qkUnknown = 1,
  qkKorvaneArticle = 2,
  qkCustPartNo = 3,
  qkCustArticle = 4,
  qkMFN = 5,
  qkEAN = 6,
  qkUPC = 7,
  qkIncomplete = 98,
  qkOldData = 99,
};
enum TQuickorderAction { qaIgnore = 0, qaIntoCart = 1, qaNone = 255 };

// The text of a kind code (key, German default).
QString QuickorderKindText(int pKind, const TLangStringHookFunc& pOnGetLString);

struct TQuickorderRow {
  QString PartNo;  // as entered
  int Kind = qkNone;
  int Qty = 0;
  int Action = qaNone;
  QString KorvanePartNo;  // the resolved number
  QString Freetext;
  QString Groupname;
};

// The article lookups the identification goes through.
class IQuickorderLookup {
 public:
  virtual ~IQuickorderLookup() = default;
  // The entered text as a readable number: its complete number and its
  // number with options; both empty when it does not normalise.
  virtual void Convert(const QString& pText, QString& pComplete, QString& pWithOptions) = 0;
  virtual bool InArticleData(const QString& pNumber) = 0;
  virtual QString FromEAN(const QString& pText) = 0;
  // For the current region.
  virtual QString FromMFN(const QString& pText) = 0;
  virtual QString FromUPC(const QString& pText) = 0;
  // The option-key controller builds the number (with pFreetext); its
  // complete number.
  virtual bool Configurable(const QString& pText, const QString& pFreetext, QString& pComplete) = 0;
  virtual QString FromCustPartNo(const QString& pText) = 0;
  virtual bool InCustomerArticles(const QString& pNumber) = 0;
  virtual bool InOldData(const QString& pNumber) = 0;
  // The readable base number the analyser finds for pComplete; empty when none.
  virtual QString BaseNumber(const QString& pComplete) = 0;
};

struct TQuickorderIdentity {
  int Kind = qkUnknown;
  QString Resolved;
};
// False when a lookup failed with an exception.
bool IdentifyQuickorderNumber(IQuickorderLookup& pLookup, const QString& pText, const QString& pFreetext,
                              TQuickorderIdentity& pIdentity);

// One line of pasted text.
struct TQuickorderPasteLine {
  QString Number;
  int Qty = 1;
  QString Freetext;
  QString Groupname;
};
// Lines end with CR LF (or LF alone when the text has no CR LF); columns
// are tab-separated: number (blanks removed), quantity, free text, group;
// when the quantity is not a whole number it is 1 and the columns move
// left. Empty lines and lines without a number are skipped.
QList<TQuickorderPasteLine> ReadQuickorderText(const QString& pText);

// The lines and their rules, without a window.
class TQuickorderLines {
 public:
  explicit TQuickorderLines(IQuickorderLookup* pLookup) : vLookup(pLookup) {}

  int Count() const { return int(vRows.size()); }
  const TQuickorderRow& Row(int pIndex) const { return vRows[size_t(pIndex)]; }
  bool IsLast(int pIndex) const { return pIndex == Count() - 1; }

  // All lines removed, one empty line.
  void Reset();
  void RemoveAll() { vRows.clear(); }
  void RemoveRow(int pIndex);
  // A number typed into a line: stored and identified, an empty line after
  // the last; an emptied number clears the line.
  void SetNumber(int pIndex, const QString& pText);
  void SetQty(int pIndex, int pQty);
  void SetAction(int pIndex, int pAction);
  // Leaving a line that is not the last and has no number deletes it;
  // true when it was deleted.
  bool LeaveRow(int pIndex);
  // Whether the action of a line can be changed (not for kinds 98, 99).
  static bool ActionEditable(const TQuickorderRow& pRow);

  // A number with its free text, group and quantity into the last line;
  // true when it was identified.
  bool AddNumber(const QString& pNumber, const QString& pFreetext, const QString& pGroupname, int pQty);
  // The lines of pText added; the number of lines added.
  int AddText(const QString& pText);

 private:
  bool Check(int pIndex);
  void ClearRow(int pIndex);
  void AppendEmpty() { vRows.push_back(TQuickorderRow()); }

  IQuickorderLookup* vLookup;
  std::vector<TQuickorderRow> vRows;
};

// The catalogue window's quick order: the lines, the caller's hook and the
// window through OnShow.
class TQuickorder : public ILMRCatalogQuickorder {
 public:
  explicit TQuickorder(IQuickorderLookup* pLookup);

  TQuickorderLines& Lines() { return vLines; }
  // True: every line went into the cart.
  std::function<bool(TQuickorder* pSender)> OnIntoCart;
  // Shows the window; false when it could not be shown.
  std::function<bool()> OnShow;
  // Told after the lines changed from outside the window.
  std::function<void()> OnChanged;

  // "in den Warenkorb": true clears the lines (the window closes).
  bool IntoCart();
  void SetCallerCart(TLMRCartRef pCart) { vCallerCart = pCart; }

  int LineCount() const override { return vLines.Count(); }
  TLMRQuickorderLine Line(int pIndex) const override;
  void RemoveLine(int pIndex) override;
  void Clear() override;
  TLMRCartRef CallerCart() const override { return vCallerCart; }
  bool Show() override;
  void AddPartNo(const QString& pPartNo) override;
  bool PasteText(const QString& pText) override;

 private:
  void Changed() {
    if (OnChanged) OnChanged();
  }

  TQuickorderLines vLines;
  TLMRCartRef vCallerCart;
};

// The lookups over the article data of a part-number controller.
class TQuickorderLookupLMR : public IQuickorderLookup {
 public:
  TQuickorderLookupLMR(TPartNoControllerLMR* pPNC, std::function<QString()> pCurrentRegion)
      : vPNC(pPNC), vCurrentRegion(std::move(pCurrentRegion)) {}

  void Convert(const QString& pText, QString& pComplete, QString& pWithOptions) override;
  bool InArticleData(const QString& pNumber) override;
  QString FromEAN(const QString& pText) override;
  QString FromMFN(const QString& pText) override;
  QString FromUPC(const QString& pText) override;
  bool Configurable(const QString& pText, const QString& pFreetext, QString& pComplete) override;
  QString FromCustPartNo(const QString& pText) override;
  bool InCustomerArticles(const QString& pNumber) override;
  bool InOldData(const QString& pNumber) override;
  QString BaseNumber(const QString& pComplete) override;

 private:
  TPartNoControllerLMR* vPNC;
  std::function<QString()> vCurrentRegion;
};
