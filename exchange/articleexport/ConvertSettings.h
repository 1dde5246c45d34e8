#pragma once
// The export wizard's controls as a plain record, and their place under
// "Convert/" in the settings: read when the wizard is shown, written at
// user level when it closes. Booleans are stored as "True" or "False"; a
// stored value that is no valid choice reads as its default.
#include <QString>
#include <QStringList>

#include "foundation/settings/SettingsHookFunc.h"

// Radio group values as the settings hold them.
namespace convertvalue {
inline const QString kOwnFormat = QStringLiteral("OWN_FORMAT");
inline const QString kDatanorm = QStringLiteral("DATANORM");
inline const QString kDatanorm4 = QStringLiteral("DATANORM_4");
inline const QString kDatanorm5 = QStringLiteral("DATANORM_5");
inline const QString kListPrice = QStringLiteral("LIST_PRICE");
inline const QString kCustomerPrice = QStringLiteral("CUSTOMER_PRICE");
inline const QString kRebatePriceGroup = QStringLiteral("PRICE_GROUP");
inline const QString kRebateListCode = QStringLiteral("LIST_CODE");
inline const QString kRebateMLFBBody = QStringLiteral("MLFB_BODY");
inline const QString kAdjacentRange = QStringLiteral("ADJACENT_RANGE");
inline const QString kComplete = QStringLiteral("COMPLETE");
}  // namespace convertvalue

// Item indexes of the article source box.
enum TConvertArticleChoice {
  cacPriceGroup = 0,
  cacListCode = 1,
  cacProductGroup = 2,
  cacFile = 3,
  cacComplete = 4,
  cacWithNetConditions = 5,
  cacWithCustArticleNo = 6,
};
inline constexpr int kConvertArticleChoiceCount = 7;

// Filter indexes of the own format's save dialog, which are also the items
// of the target kind box; items 4 and 5 are the Datanorm versions.
enum TConvertTargetKind {
  ctkPleaseChoose = 0,
  ctkAccess = 1,
  ctkExcel = 2,
  ctkText = 3,
  ctkDatanorm4 = 4,
  ctkDatanorm5 = 5,
};

// The entry of the price group list that stands for articles without one.
inline const QString kConvertNoneItem = QStringLiteral("(Ohne)");

struct TConvertChoices {
  int ArticleChoice = cacPriceGroup;
  // Ticked keys of the three lists, "|"-separated.
  QString PriceGroups;
  QString ListCodes;
  QString ProductGroups;
  QString ImportFileFolder;
  QString ImportFileName;

  QString ExportFormat = convertvalue::kOwnFormat;
  bool CustomerPriceIncludesRawMatPrice = false;
  QString DatanormVersion = convertvalue::kDatanorm5;
  bool DatanormChangeSupply = false;
  bool Datanorm5WithImages = false;
  bool DatanormWithMetalData = false;
  bool DatanormWithRareEarthElements = false;
  QString MetalDataPercent = convertvalue::kAdjacentRange;
  QString PriceOptions = convertvalue::kListPrice;
  QString RebateGroup = convertvalue::kRebatePriceGroup;
  bool CompleteRebateList = false;
  bool ConformArticleField = true;
  bool SetPriceTagInMetalData = false;

  // The field list's ticked fields and renamed target columns.
  QString SelectedFields;
  QString RenamedFieldNames;
  QString RenamedFieldValues;
  bool ExportAllPriceRanges = false;

  QString ExportCurrency;
  bool ExportWithArticlePart = false;
  bool RebateByCustomerNoEnabled = true;
  QString RebateByCustomerNo;
  bool RebateByCustomerPriceGroupEnabled = false;
  QString RebateByCustomerPriceGroup;
  bool PrefixEnabled = false;
  QString PrefixText;
  bool PostfixEnabled = false;
  QString PostfixText;

  // The save dialog's filter index (1 to 3).
  int CustomFormatSelection = ctkAccess;
  QString CustomFormatFolder;
  QString DatanormFolder;
  bool CreateInfoFile = false;
  // The chosen target; not kept between runs.
  QString ExportTargetFileName;

  bool OwnFormat() const { return ExportFormat == convertvalue::kOwnFormat; }
  bool operator==(const TConvertChoices&) const = default;
};

// What the defaults depend on.
struct TConvertSettingsContext {
  QString ShownCurrency;
  QString CurrentCustomerNo;
  // The currency box's entries; empty: every value is taken.
  QStringList Currencies;
  // The customer box's entries; empty: every value is taken.
  QStringList CustomerNumbers;
};

class TConvertSettings {
 public:
  TConvertSettings(TGetSettingsHookFunc pOnGetSettings, TSetSettingsHookFunc pOnSetSettings)
      : FOnGetSettings(std::move(pOnGetSettings)), FOnSetSettings(std::move(pOnSetSettings)) {}

  // The stored choices; the older single rebate choice ticks its box and is
  // then emptied at user level.
  TConvertChoices Load(const TConvertSettingsContext& pContext) const;
  // False when a value was not taken.
  bool Save(const TConvertChoices& pChoices) const;

  static QString BoolText(bool pValue);
  // "True"/"False" (any case, also 1/0); else pDefault.
  static bool TextToBool(const QString& pText, bool pDefault);

 private:
  QString Read(const char* pKey, const QString& pDefault = QString()) const;
  bool ReadBool(const char* pKey, bool pDefault) const;
  // pDefault unless the stored value is one of pAllowed.
  QString ReadOneOf(const char* pKey, const QStringList& pAllowed, const QString& pDefault) const;
  int ReadIndex(const char* pKey, int pMin, int pMax, int pDefault) const;

  TGetSettingsHookFunc FOnGetSettings;
  TSetSettingsHookFunc FOnSetSettings;
};
