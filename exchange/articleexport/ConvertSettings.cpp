/*
 * Translates between the stored export settings and the choices shown to the user. Load reads each
 * key through FOnGetSettings with a default and checks it by kind: yes/no, one of a list, or a
 * number in a range, so an unusable entry falls back instead of failing. Save writes the choices
 * back under the same keys through FOnSetSettings as user data. Both use the key constants below,
 * so a key changed there changes for reading and writing alike. One key is different: Load uses
 * the rebate selection once and clears it, and Save leaves it alone.
 */
#include "exchange/articleexport/ConvertSettings.h"

namespace {

using namespace convertvalue;

// The keys are the names under which users' choices are already stored. A renamed key is no longer
// found, and the choice goes back to its default.
constexpr const char* kSelectedOption = "Convert/ArticleChoice/SelectedOption";
constexpr const char* kSelectedPriceGroups = "Convert/ArticleChoice/SelectedPriceGroups";
constexpr const char* kSelectedListCodes = "Convert/ArticleChoice/SelectedListCodes";
constexpr const char* kSelectedProductGroups = "Convert/ArticleChoice/SelectedProductGroups";
constexpr const char* kSelectedFilePath = "Convert/ArticleChoice/SelectedFile/Path";
constexpr const char* kSelectedFileName = "Convert/ArticleChoice/SelectedFile/FileName";
constexpr const char* kExportFormat = "Convert/ExportSettings/ExportFormat";
constexpr const char* kCustPriceRawMat = "Convert/ExportSettings/CustomerPriceIncludesRawMatPrice";
constexpr const char* kVersion = "Convert/ExportSettings/DatanormSettings/DatanormVersion";
constexpr const char* kChangeSupply = "Convert/ExportSettings/DatanormSettings/ChangeSupply";
constexpr const char* kWithImages = "Convert/ExportSettings/DatanormSettings/Datanorm5WithImages";
constexpr const char* kWithMetalData = "Convert/ExportSettings/DatanormSettings/DatanormWithMetalData";
constexpr const char* kRareEarths = "Convert/ExportSettings/DatanormSettings/DatanormWithRareEarthElements";
constexpr const char* kPercent = "Convert/ExportSettings/DatanormSettings/DatanormMetalDataPercent";
constexpr const char* kPriceOptions = "Convert/ExportSettings/DatanormSettings/DatanormPriceOptions";
constexpr const char* kRebateGroup = "Convert/ExportSettings/DatanormSettings/DatanormRebateGroup";
constexpr const char* kCompleteRebateList = "Convert/ExportSettings/DatanormSettings/CompleteRebateList";
constexpr const char* kConformField = "Convert/ExportSettings/DatanormSettings/ConformArticleField";
constexpr const char* kPriceTag = "Convert/ExportSettings/DatanormSettings/SetPriceTagInMetalData";
constexpr const char* kSelectedFields = "Convert/ExportSettings/CustomFormat/SelectedFields";
constexpr const char* kRenamedNames = "Convert/ExportSettings/CustomFormat/RenamedFieldNames";
constexpr const char* kRenamedValues = "Convert/ExportSettings/CustomFormat/RenamedFieldValues";
constexpr const char* kAllPriceRanges = "Convert/ExportSettings/CustomFormat/ExportAllPriceRanges";
constexpr const char* kCurrency = "Convert/ExportOptions/ExportCurrency";
constexpr const char* kArticlePart = "Convert/ExportOptions/ExportWithArticlePart";
constexpr const char* kRebateCustNoEnabled = "Convert/ExportOptions/RebateBy/CustomerNoEnabled";
constexpr const char* kRebateCustNo = "Convert/ExportOptions/RebateBy/CustomerNo";
constexpr const char* kRebatePGEnabled = "Convert/ExportOptions/RebateBy/CustomerPriceGroupEnabled";
constexpr const char* kRebatePG = "Convert/ExportOptions/RebateBy/CustomerPriceGroup";
// A one-time request rather than a lasting choice: Load applies and empties it, and Save does not
// write it.
constexpr const char* kRebateSelected = "Convert/ExportOptions/RebateBy/Selected";
constexpr const char* kPrefixEnabled = "Convert/ExportOptions/ArticleNoExtensions/Prefix/Enabled";
constexpr const char* kPrefixText = "Convert/ExportOptions/ArticleNoExtensions/Prefix/Text";
constexpr const char* kPostfixEnabled = "Convert/ExportOptions/ArticleNoExtensions/Postfix/Enabled";
constexpr const char* kPostfixText = "Convert/ExportOptions/ArticleNoExtensions/Postfix/Text";
constexpr const char* kFormatSelection = "Convert/ExportTarget/CustomFormatSelection";
constexpr const char* kFormatFolder = "Convert/ExportTarget/CustomFormatFolder";
constexpr const char* kDatanormFolder = "Convert/ExportTarget/DatanormFolder";
constexpr const char* kInfoFile = "Convert/ExportTarget/CreateInfoFile";

// Stands for a missing key, which no stored text equals.
const QString kMissing = QStringLiteral("\x01missing");

}  // namespace

// The spelling in which Save stores yes and no; TextToBool has to keep accepting it.
QString TConvertSettings::BoolText(bool pValue) {
  return pValue ? QStringLiteral("True") : QStringLiteral("False");
}

// Accepts True and False in any case as well as 1 and 0, with blanks around them ignored. Other
// text, the empty one included, gives the default: " true " is true, while "yes" gives pDefault.
bool TConvertSettings::TextToBool(const QString& pText, bool pDefault) {
  const QString lText = pText.trimmed();
  if (lText.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || lText == QLatin1String("1"))
    return true;
  if (lText.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || lText == QLatin1String("0"))
    return false;
  return pDefault;
}

// Without a read hook every setting has its default, so Load also works with no settings store
// behind it.
QString TConvertSettings::Read(const char* pKey, const QString& pDefault) const {
  return FOnGetSettings ? FOnGetSettings(QString::fromLatin1(pKey), pDefault) : pDefault;
}

bool TConvertSettings::ReadBool(const char* pKey, bool pDefault) const {
  // The default is used twice: as text for a missing key, and again for a stored text that is
  // neither yes nor no.
  return TextToBool(Read(pKey, BoolText(pDefault)), pDefault);
}

// Compares without regard to case but returns the spelling from the list, so later code can
// compare exactly. With EUR and CHF allowed, a stored "eur" gives "EUR" and "USD" gives pDefault.
// The default itself is not checked against the list.
QString TConvertSettings::ReadOneOf(const char* pKey, const QStringList& pAllowed,
                                    const QString& pDefault) const {
  const QString lValue = Read(pKey, pDefault);
  for (const QString& lAllowed : pAllowed)
    if (lValue.compare(lAllowed, Qt::CaseInsensitive) == 0) return lAllowed;
  return pDefault;
}

// Both bounds are included. With a range of 0 to 6 and default 0, " 3 " gives 3, while "7", "-1"
// and "abc" give 0.
int TConvertSettings::ReadIndex(const char* pKey, int pMin, int pMax, int pDefault) const {
  bool lOK = false;
  const int lValue = Read(pKey, QString::number(pDefault)).trimmed().toInt(&lOK);
  return lOK && lValue >= pMin && lValue <= pMax ? lValue : pDefault;
}

// Fills all choices in one pass; the context supplies what depends on the running catalogue, such
// as the currencies and the current customer. Although const, it can write: a pending rebate
// selection is cleared at the end.
TConvertChoices TConvertSettings::Load(const TConvertSettingsContext& pContext) const {
  TConvertChoices c;
  // The index is the position of the choice, so the upper bound follows the count when choices are
  // added.
  c.ArticleChoice = ReadIndex(kSelectedOption, 0, kConvertArticleChoiceCount - 1, cacPriceGroup);
  c.PriceGroups = Read(kSelectedPriceGroups);
  c.ListCodes = Read(kSelectedListCodes);
  c.ProductGroups = Read(kSelectedProductGroups);
  c.ImportFileFolder = Read(kSelectedFilePath);
  c.ImportFileName = Read(kSelectedFileName);
  c.ExportFormat = ReadOneOf(kExportFormat, {kOwnFormat, kDatanorm}, kOwnFormat);
  c.CustomerPriceIncludesRawMatPrice = ReadBool(kCustPriceRawMat, false);
  c.DatanormVersion = ReadOneOf(kVersion, {kDatanorm4, kDatanorm5}, kDatanorm5);
  c.DatanormChangeSupply = ReadBool(kChangeSupply, false);
  c.Datanorm5WithImages = ReadBool(kWithImages, false);
  c.DatanormWithMetalData = ReadBool(kWithMetalData, false);
  c.DatanormWithRareEarthElements = ReadBool(kRareEarths, false);
  c.MetalDataPercent = ReadOneOf(kPercent, {kAdjacentRange, kComplete}, kAdjacentRange);
  c.PriceOptions = ReadOneOf(kPriceOptions, {kListPrice, kCustomerPrice}, kListPrice);
  c.RebateGroup =
      ReadOneOf(kRebateGroup, {kRebatePriceGroup, kRebateListCode, kRebateMLFBBody}, kRebatePriceGroup);
  c.CompleteRebateList = ReadBool(kCompleteRebateList, false);
  // Unlike most of the Datanorm switches, this one is on when nothing is stored.
  c.ConformArticleField = ReadBool(kConformField, true);
  c.SetPriceTagInMetalData = ReadBool(kPriceTag, false);
  c.SelectedFields = Read(kSelectedFields);
  c.RenamedFieldNames = Read(kRenamedNames);
  c.RenamedFieldValues = Read(kRenamedValues);
  c.ExportAllPriceRanges = ReadBool(kAllPriceRanges, false);
  // An empty currency list would make every stored currency fail the check, so without a list the
  // stored text is taken as it stands. With a list, a currency no longer offered gives way to the
  // shown one.
  c.ExportCurrency = pContext.Currencies.isEmpty()
                         ? Read(kCurrency, pContext.ShownCurrency)
                         : ReadOneOf(kCurrency, pContext.Currencies, pContext.ShownCurrency);
  c.ExportWithArticlePart = ReadBool(kArticlePart, false);
  c.RebateByCustomerNoEnabled = ReadBool(kRebateCustNoEnabled, true);
  // The current customer stands in only for a missing key. An empty text that was stored stays
  // empty, and without a list of customer numbers the stored number is not checked.
  c.RebateByCustomerNo = Read(kRebateCustNo, pContext.CurrentCustomerNo);
  // A customer that is gone no longer fits the box: the current one then.
  if (!pContext.CustomerNumbers.isEmpty() && !c.RebateByCustomerNo.isEmpty() &&
      !pContext.CustomerNumbers.contains(c.RebateByCustomerNo))
    c.RebateByCustomerNo = pContext.CurrentCustomerNo;
  c.RebateByCustomerPriceGroupEnabled = ReadBool(kRebatePGEnabled, false);
  c.RebateByCustomerPriceGroup = Read(kRebatePG);
  c.PrefixEnabled = ReadBool(kPrefixEnabled, false);
  c.PrefixText = Read(kPrefixText);
  c.PostfixEnabled = ReadBool(kPostfixEnabled, false);
  c.PostfixText = Read(kPostfixText);
  // The check runs from ctkAccess to ctkText, so these two must remain the lowest and highest
  // values of the target kinds.
  c.CustomFormatSelection = ReadIndex(kFormatSelection, ctkAccess, ctkText, ctkAccess);
  c.CustomFormatFolder = Read(kFormatFolder);
  c.DatanormFolder = Read(kDatanormFolder);
  c.CreateInfoFile = ReadBool(kInfoFile, false);

  // Comes after the two rebate switches are loaded, because it overrides them; placed earlier,
  // their stored values would undo it. A missing key and an already emptied one are both passed
  // over.
  const QString lSelected = Read(kRebateSelected, kMissing);
  if (lSelected != kMissing && !lSelected.isEmpty()) {
    // A selection only switches its own box on and leaves the other as stored, so both may be on
    // afterwards.
    if (lSelected == QLatin1String("REBATE_CUSTOMERNO")) c.RebateByCustomerNoEnabled = true;
    if (lSelected == QLatin1String("REBATE_CUSTPRICEGROUP")) c.RebateByCustomerPriceGroupEnabled = true;
    // Emptied after use, even when the text matched neither name, so that the next Load keeps what
    // the user has set since. Without a write hook it stays and is applied again.
    if (FOnSetSettings) FOnSetSettings(QString::fromLatin1(kRebateSelected), QString(), shcUserdata);
  }
  return c;
}

// Without a write hook nothing is stored and the result is false. Otherwise every choice is
// written, also those equal to their defaults, and the result is true only if each write
// succeeded.
bool TConvertSettings::Save(const TConvertChoices& c) const {
  if (!FOnSetSettings) return false;
  bool lOK = true;
  auto put = [&](const char* pKey, const QString& pValue) {
    // The hook call stands before the && on purpose: the other way round, the first failed write
    // would keep all later ones from being tried.
    lOK = FOnSetSettings(QString::fromLatin1(pKey), pValue, shcUserdata) && lOK;
  };
  auto putBool = [&](const char* pKey, bool pValue) { put(pKey, BoolText(pValue)); };
  // Stored as a plain decimal number, the form ReadIndex takes back.
  put(kSelectedOption, QString::number(c.ArticleChoice));
  put(kSelectedPriceGroups, c.PriceGroups);
  put(kSelectedListCodes, c.ListCodes);
  put(kSelectedProductGroups, c.ProductGroups);
  put(kSelectedFilePath, c.ImportFileFolder);
  put(kSelectedFileName, c.ImportFileName);
  put(kExportFormat, c.ExportFormat);
  putBool(kCustPriceRawMat, c.CustomerPriceIncludesRawMatPrice);
  put(kVersion, c.DatanormVersion);
  putBool(kChangeSupply, c.DatanormChangeSupply);
  putBool(kWithImages, c.Datanorm5WithImages);
  putBool(kWithMetalData, c.DatanormWithMetalData);
  putBool(kRareEarths, c.DatanormWithRareEarthElements);
  put(kPercent, c.MetalDataPercent);
  put(kPriceOptions, c.PriceOptions);
  put(kRebateGroup, c.RebateGroup);
  putBool(kCompleteRebateList, c.CompleteRebateList);
  putBool(kConformField, c.ConformArticleField);
  putBool(kPriceTag, c.SetPriceTagInMetalData);
  put(kSelectedFields, c.SelectedFields);
  put(kRenamedNames, c.RenamedFieldNames);
  put(kRenamedValues, c.RenamedFieldValues);
  putBool(kAllPriceRanges, c.ExportAllPriceRanges);
  put(kCurrency, c.ExportCurrency);
  putBool(kArticlePart, c.ExportWithArticlePart);
  putBool(kRebateCustNoEnabled, c.RebateByCustomerNoEnabled);
  // The number is stored even when its switch is off, so it is there again when the user turns the
  // switch on; the same goes for the price group, prefix and postfix texts.
  put(kRebateCustNo, c.RebateByCustomerNo);
  putBool(kRebatePGEnabled, c.RebateByCustomerPriceGroupEnabled);
  put(kRebatePG, c.RebateByCustomerPriceGroup);
  putBool(kPrefixEnabled, c.PrefixEnabled);
  put(kPrefixText, c.PrefixText);
  putBool(kPostfixEnabled, c.PostfixEnabled);
  put(kPostfixText, c.PostfixText);
  put(kFormatSelection, QString::number(c.CustomFormatSelection));
  put(kFormatFolder, c.CustomFormatFolder);
  put(kDatanormFolder, c.DatanormFolder);
  putBool(kInfoFile, c.CreateInfoFile);
  return lOK;
}
