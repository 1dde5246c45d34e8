#pragma once
// Customer part numbers: the user's own number for one of the maker's
// articles, in the logical table CustomerPartNo (PartNo, CustPartNo,
// CustText). An article has at most one; storing replaces the article's entry.
#include <QString>
#include <functional>

#include "customers/CustomerTables.h"
#include "foundation/db/DBBackend.h"
#include "foundation/text/LangStringHook.h"

struct TLMRCustomerPartNo {
  QString CustomerPartNo;
  QString PartNo;
  QString Description;

  TLMRCustomerPartNo() = default;
  TLMRCustomerPartNo(const QString& pCustPartNo, const QString& pPartNo,
                     const QString& pDescription = QString())
      : CustomerPartNo(pCustPartNo), PartNo(pPartNo), Description(pDescription) {}
};

// Whether the article exists in the current catalogue.
using TOnPartNoExists = std::function<bool(const QString& pPartNo)>;

class TLMRCustomerPartNoController {
 public:
  // Characters of the description that are stored.
  static constexpr int kMaxDescriptionLength = 250;

  explicit TLMRCustomerPartNoController(tDBBackend* pDBBackend) : vDBBackend(pDBBackend) {}

  // The first physical table; an empty record (count -1) without one.
  tDBPhysTableInfo PhysTableInfo() const;
  bool CustomerPartNoAllowed() const { return PhysTableInfo().IsValid(); }

  bool AddCustomerPartNo(const TLMRCustomerPartNo& pData);
  bool AddCustomerPartNo(const QString& pPartNo, const QString& pCustomerPartNo, const QString& pDescription);
  // Rows matching the given (non-empty) values; both empty: every row.
  bool RemoveCustomerPartNo(const QString& pPartNo, const QString& pCustPartNo);
  // The first row matching the given (non-empty) values; empty when none.
  TLMRCustomerPartNo GetCustomerPartNoRecord(const QString& pPartNo, const QString& pCustPartNo) const;
  bool CustomerPartNoExists(const QString& pPartNo, const QString& pCustPartNo) const;

  QString GetLString(const QString& pKey, const QString& pDefault) const;
  const TLangStringHookFunc& OnGetLString() const { return FOnGetLString; }
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }

 private:
  tCustomerTable Table() const;

  tDBBackend* vDBBackend;
  TLangStringHookFunc FOnGetLString;
};
