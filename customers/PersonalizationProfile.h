#pragma once
// The customer profile the shop sends: whether a received text is one, and
// its content as plain records. Values are attribute texts; element names
// are compared exactly. Nothing here logs: a profile carries names, phone
// numbers and rebates meant to stay hidden, so callers report only a
// length and a reason.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

// The declaration a profile must begin with, exactly.
inline constexpr char kProfileDeclaration[] = "<?xml version=\"1.0\"?>";
inline constexpr char kProfileRoot[] = "tq55profile";
// Larger texts are no profile; a real one is a few kilobytes.
inline constexpr qint64 kMaxProfileSize = qint64(4) << 20;

// Removes repeated CR LF pairs at the start and at the end of pText, then
// checks size, declaration and root. False with the reason (never the
// content); pText keeps its trimmed form either way.
bool CheckPersonalizationProfile(QByteArray& pText, QString& pReason, qint64 pMaxSize = kMaxProfileSize);

struct TProfileAddress {
  QString Company;
  QString Street;
  QString Company2;
  QString ZipCode;
  QString City;
  QString CountryCode;
};

struct TProfileContact {
  QString Firstname;
  QString Surname;
  QString Phone;
  QString EMail;
};

// One scale of a net-price item.
struct TProfileScale {
  std::optional<qint32> ID;
  QString NetPriceText;
  std::optional<double> NetPrice;
  std::optional<qint32> Quantity;
};

struct TProfileConditionItem {
  QString ProjectID;
  QString CustGroup;
  // An item with the attribute MLFB (even empty) is a net-price item.
  bool IsNetPrice = false;
  QString MLFB;
  QString Currency;
  std::vector<TProfileScale> Scales;
  // Rebate item.
  QString Rumpf;
  QString PGroup;
  QString LKZ;
  QString FAGR;
  // DISCOUNT1 to DISCOUNT6 as sent, and as numbers (none when empty or no number).
  std::array<QString, 6> DiscountText;
  std::array<std::optional<double>, 6> Discount;

  bool DiscountsEmpty() const;
};

struct TProfileCanItem {
  QString CAN;
  QString MLFB;
  QString Desc;
};

struct TPersonalizationProfile {
  QString CompanyID;
  QString KDPG;
  QString ConditionType;
  QString OrgID;
  std::optional<TProfileAddress> Business;
  std::vector<TProfileAddress> Deliveries;
  std::optional<TProfileContact> Contact;
  bool HasConditions = false;
  std::vector<TProfileConditionItem> Conditions;
  bool HasCan = false;
  std::vector<TProfileCanItem> CanItems;

  // Condition_Type "1": the customer's rebates are hidden.
  bool HiddenRebates() const { return ConditionType == QLatin1String("1"); }
};

// Reads a checked profile text (UTF-8) into pProfile; false with the reason
// when it does not parse or its root is not the profile's.
bool ReadPersonalizationProfile(const QByteArray& pText, TPersonalizationProfile& pProfile, QString& pReason);

// "12,5" -> 12.5; none for an empty text or one that is no number.
std::optional<double> ProfileDecimal(const QString& pText);
std::optional<qint32> ProfileInteger(const QString& pText);
