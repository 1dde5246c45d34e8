/*
 * Computes a complete demo catalogue from fixed tables: no article is stored, each is worked out
 * from its index on request and comes out the same every time. The constructor shares the wanted
 * article count among the product families, then cuts large families into series and then builds
 * the trees, which read those series. A request finds the family and the position in it, turns the
 * position into an order number through a mask, and uses the characters chosen in the mask to pick
 * attributes, texts, prices and sizes. A hash of family and position supplies the remaining
 * variety. Because the family's place in the list enters serials and hashes, reordering the
 * families changes nearly all articles.
 */
#include "demo/DemoContent.h"

#include <cmath>
#include <numeric>

#include "demo/DemoUtf8.h"

namespace {

using TValues = std::vector<TDemoText>;

// German comes first and English second. Swapped arguments would compile, and keyOf looks values
// up by the German text.
TDemoText T(const char* pDe, const char* pEn) { return {S(pDe), S(pEn)}; }
// A value that reads the same in both languages (B for both).
TDemoText B(const char* pBoth) { return {S(pBoth), S(pBoth)}; }

// Halves are rounded away from zero: 38.9 * 0.97 = 37.733 becomes 37.73.
double round2(double pValue) { return std::round(pValue * 100.0) / 100.0; }
// Used for weights, where two decimals would blur light articles: 0.04 * 1.15 = 0.046 keeps its
// third decimal.
double round3(double pValue) { return std::round(pValue * 1000.0) / 1000.0; }

// Turns the inside of a mask's braces into the list of allowed characters: "A-D" becomes "ABCD",
// while "57" stays the two characters 5 and 7. The order matters, since the position of a
// character is the choice that selects attribute values.
QString expandSet(const QString& pSpec) {
  QString tOut;
  for (qsizetype i = 0; i < pSpec.size(); ++i) {
    // A dash counts as a range only with a character on both sides; at the start or the end of the
    // text it stands for itself. A range written backwards adds no characters.
    if (i + 2 < pSpec.size() && pSpec[i + 1] == QLatin1Char('-')) {
      for (QChar c = pSpec[i]; c <= pSpec[i + 2]; c = QChar(c.unicode() + 1)) tOut += c;
      // Together with the loop's own step this passes the dash and the end character.
      i += 2;
    } else {
      tOut += pSpec[i];
    }
  }
  return tOut;
}

// Puts the attribute values in place of %1 .. %9.
QString fillTemplate(const QString& pTemplate, const std::vector<std::pair<TDemoText, TDemoText>>& pValues,
                     bool pEnglish) {
  // The template is read once from left to right and inserted values are not read again, so a
  // percent sign in a value does no harm.
  QString tOut;
  for (qsizetype i = 0; i < pTemplate.size(); ++i) {
    // The marker is a single digit, so "%10" would mean the first value followed by a zero. At the
    // end of the text, or before a character that is no digit, the number is -1 and the percent
    // sign is copied.
    const int tNo = i + 1 < pTemplate.size() ? pTemplate[i + 1].digitValue() : -1;
    // A marker without a value stays in the text as it is: "%5" with four attributes comes out as
    // "%5".
    if (pTemplate[i] == QLatin1Char('%') && tNo >= 1 && size_t(tNo) <= pValues.size()) {
      const TDemoText& tValue = pValues[size_t(tNo - 1)].second;
      tOut += pEnglish ? tValue.en : tValue.de;
      ++i;
    } else {
      tOut += pTemplate[i];
    }
  }
  return tOut;
}

// For the 1120 numbers of the short circuit breaker mask the first prime fits. 1000003 leaves 963
// when divided by 1120, so neighbouring articles lie 963 places apart, counted round the end, and
// all 1120 are used before one repeats.
quint64 strideFor(quint64 pCapacity) {
  // A step coprime with the capacity visits every index once and spreads
  // consecutive articles over all positions of the number.
  static const quint64 kPrimes[] = {1000003ULL,  999983ULL, 104729ULL, 7919ULL,
                                    15485863ULL, 7ULL,      11ULL,     13ULL};
  // The candidates are primes, so one is refused only when it divides the capacity. Changing their
  // order changes the order numbers of the demo.
  for (quint64 tPrime : kPrimes)
    if (std::gcd(tPrime, pCapacity) == 1) return tPrime;
  // A capacity other than zero that all eight primes divide would not fit in 64 bits, so only a
  // capacity of zero comes here.
  return 1;
}

// The product tree's groups and the family nodes in them.

struct TLeafDef {
  // This id ties a tree leaf to its family: the same text must be given as the leaf in
  // makeFamilies, where familyOf and oldNodeOf look for it.
  const char* nodeId;
  TDemoText title;
};

// The order of the groups and of their leaves is the order in the tree, because makeTrees counts
// the sort numbers up as it goes through them.
struct TGroupDef {
  const char* nodeId;
  TDemoText title;
  std::vector<TLeafDef> leaves;
  const char* oldNodeId;  // the group's node in the discontinued tree
};

std::vector<TGroupDef> productGroups() {
  return {
      {"0010101000",
       T("Schaltgeräte", "Switching devices"),
       {{"0010101010", T("Schütze", "Contactors")},
        {"0010101020", T("Überlastrelais", "Overload relays")},
        {"0010101030", T("Hilfsschalter und Zubehör", "Auxiliary switches and accessories")}},
       "0090001000"},
      {"0010102000",
       T("Installationstechnik", "Installation technology"),
       {{"0010102010", T("Leitungsschutzschalter", "Miniature circuit breakers")},
        {"0010102020", T("Fehlerstrom-Schutzschalter", "Residual current devices")},
        {"0010102030", T("Überspannungsschutz", "Surge protection")}},
       "0090002000"},
      {"0010103000",
       T("Automatisierungstechnik", "Automation technology"),
       {{"0010103010", T("Kompaktsteuerungen", "Compact controllers")},
        {"0010103020", T("Ein-/Ausgabebaugruppen", "I/O modules")},
        {"0010103030", T("Bediengeräte", "Operator panels")},
        {"0010103040", T("Näherungsschalter", "Proximity switches")}},
       "0090003000"},
      {"0010104000",
       T("Antriebstechnik", "Drive technology"),
       {{"0010104010", T("Frequenzumrichter", "Frequency converters")},
        {"0010104020", T("Niederspannungsmotoren", "Low-voltage motors")}},
       "0090004000"},
      {"0010105000",
       T("Kabel und Verbindungstechnik", "Cables and connection technology"),
       {{"0010105010", T("Steuerleitungen", "Control cables")},
        {"0010105020", T("Steckverbinder", "Connectors")},
        {"0010105030", T("Kabelverschraubungen", "Cable glands")}},
       "0090005000"},
      {"0010106000",
       T("Service und Ersatzteile", "Service and spare parts"),
       {{"0010106010", T("Ersatzteile", "Spare parts")},
        {"0010106020", T("Ersatzteilsätze", "Spare part kits")},
        {"0010106030", T("Dokumentation", "Documentation")}},
       "0090006000"},
  };
}

// The application tree.
const char* const kRootApplications = "0020000000";
// These four ids are used twice, as the application node of a family in makeFamilies and as leaves
// in makeTrees. A new one needs an entry in both places.
const char* const kAppMachines = "0020001000";
const char* const kAppBuildings = "0020002000";
const char* const kAppProcess = "0020003000";
const char* const kAppService = "0020004000";
// The tree of discontinued products.
const char* const kRootDiscontinued = "0090000000";

// Discontinued articles are listed by group, not by family, so all leaves of a group share one old
// node: 0010101010 and 0010101020 both lead to 0090001000. An id in no group gives an empty
// string.
QString oldNodeOf(const QString& pLeafNodeId) {
  for (const TGroupDef& tGroup : productGroups())
    for (const TLeafDef& tLeaf : tGroup.leaves)
      if (pLeafNodeId == QLatin1String(tLeaf.nodeId)) return QString::fromLatin1(tGroup.oldNodeId);
  return QString();
}

// Sets the parts that differ in every family and gives the rest defaults. Of those, setCommercial
// replaces price, weight, country and colour; the others hold until a family's block changes them,
// as the cable does with its unit and quantities.
TDemoFamily family(const char* pCode, int pWeight, const char* pLeaf, const char* pApp,
                   std::initializer_list<const char*> pPatterns, const char* pHero, TDemoText pName,
                   TDemoText pShort, std::vector<TDemoAttribute> pAttributes) {
  TDemoFamily tF;
  tF.code = QString::fromLatin1(pCode);
  tF.weight = pWeight;
  tF.leafNodeId = QString::fromLatin1(pLeaf);
  tF.appNodeId = QString::fromLatin1(pApp);
  // Needs leafNodeId, so it has to come after that assignment.
  tF.oldNodeId = oldNodeOf(tF.leafNodeId);
  for (const char* tMask : pPatterns) tF.patterns.emplace_back(QString::fromLatin1(tMask));
  tF.heroNumber = QString::fromLatin1(pHero);
  tF.name = std::move(pName);
  tF.shortTemplate = std::move(pShort);
  tF.attributes = std::move(pAttributes);
  tF.basePrice = 10;
  tF.priceScales = false;
  tF.unit = QStringLiteral("ST");
  tF.priceQtyCode = 1;
  tF.minOrderQty = 1;
  tF.packingQty = 1;
  tF.weightKg = 0.1;
  tF.copperKg = 0;
  tF.metalPercentKey = 0;
  tF.producingCountry = QStringLiteral("DE");
  tF.colour = 0x009999;
  return tF;
}

// Filled by position from a brace list. Seven of the members are strings in a row, so two swapped
// entries would compile without notice.
struct TCommercial {
  double price;
  double weight;
  const char* productGroup;
  const char* priceGroup;
  const char* listCode;
  const char* gck;
  const char* commodity;
  const char* country;
  // Groups of digits divided by dashes. makeTrees cuts the code at the dashes to make one node per
  // level.
  const char* classification;
  unsigned int colour;
};

// Overwrites the producing country too, so a block that wants another value has to set it after
// this call.
void setCommercial(TDemoFamily& pF, const TCommercial& pC) {
  pF.basePrice = pC.price;
  pF.weightKg = pC.weight;
  pF.productGroup = QString::fromLatin1(pC.productGroup);
  pF.priceGroup = QString::fromLatin1(pC.priceGroup);
  pF.listCode = QString::fromLatin1(pC.listCode);
  pF.gck = QString::fromLatin1(pC.gck);
  pF.commodityCode = QString::fromLatin1(pC.commodity);
  pF.producingCountry = QString::fromLatin1(pC.country);
  pF.classification = QString::fromLatin1(pC.classification);
  pF.colour = pC.colour;
}

// In an attribute the number after the caption is a slot: the place of a brace set in the mask,
// counted from 0 without the literal text. The character chosen there selects the value at the
// same position, modulo the number of values. With several masks the slots must mean the same in
// all of them. New families belong at the end of the list if existing articles are to keep their
// numbers in the hash.
std::vector<TDemoFamily> makeFamilies() {
  std::vector<TDemoFamily> tOut;
  // These lists are shared by several families. Their lengths fit the contactor's sets, for
  // example seven coil voltages for the seven letters HJKLMNP; families with other sets wrap
  // round.
  const TValues tSizes = {B("1"), B("2"), B("3"), B("4")};
  const TValues tCoils = {B("230 V AC"), B("24 V DC"),  B("110 V AC"), B("24 V AC"),
                          B("48 V DC"),  B("220 V DC"), B("400 V AC")};
  const TValues tTerminals = {
      T("Schraubanschluss", "screw terminal"), T("Federzuganschluss", "spring-loaded terminal"),
      T("Ringkabelschuhanschluss", "ring cable lug connection"), T("Steckanschluss", "plug-in terminal")};
  // Ten entries for the ten digits, with repeats from the eighth on. Two digits may therefore mean
  // the same contacts, and keyOf gives both the key of the first entry.
  const TValues tContacts = {T("ohne Hilfskontakt", "without auxiliary contact"),
                             T("1 S", "1 NO"),
                             T("1 Ö", "1 NC"),
                             T("1 S + 1 Ö", "1 NO + 1 NC"),
                             T("2 S", "2 NO"),
                             T("2 Ö", "2 NC"),
                             T("2 S + 2 Ö", "2 NO + 2 NC"),
                             T("1 S", "1 NO"),
                             T("1 Ö", "1 NC"),
                             T("1 S + 1 Ö", "1 NO + 1 NC")};

  // Switching devices.
  {
    // The hero 3QC5015-1JE51 shows the slots at work: 0 in slot 0 is size 1, 1 in slot 1 is 3 kW,
    // 1 in slot 3 is the screw terminal, J in slot 4 is 24 V DC and the last 1 in slot 7 is 1 NO.
    // The English text becomes "Power contactor 3 kW (AC-3, 400 V), coil 24 V DC, 1 NO, size 1,
    // screw terminal".
    TDemoFamily f = family("CONTACTOR", 14, "0010101010", kAppMachines,
                           {"3QC5{0-3}{1-5}{0-9}-{1-4}{HJKLMNP}{CEGHX}{57}{0-9}"}, "3QC5015-1JE51",
                           T("Schütz", "Contactor"),
                           T("Leistungsschütz %2 kW (AC-3, 400 V), Spule %4, %5, Baugröße %1, %3",
                             "Power contactor %2 kW (AC-3, 400 V), coil %4, %5, size %1, %3"),
                           {{T("Baugröße", "Size"), 0, tSizes},
                            {T("Bemessungsleistung AC-3", "Rated power AC-3"),
                             1,
                             {T("3", "3"), T("4", "4"), T("5,5", "5.5"), T("7,5", "7.5"), T("11", "11")}},
                            {T("Anschlussart", "Connection type"), 3, tTerminals},
                            {T("Steuerspeisespannung", "Control supply voltage"), 4, tCoils},
                            {T("Hilfskontakte", "Auxiliary contacts"), 7, tContacts}});
    setCommercial(f, {38.9, 0.28, "3610", "41A", "A", "KP41", "85364900", "DE", "27-37-10-01", 0x3c7d3c});
    f.copperKg = 0.085;
    // Comes after setCommercial, which has just set DE from its list.
    f.producingCountry = QStringLiteral("CZ");
    tOut.push_back(f);
  }
  {
    // The connection type reads a set of ten letters with only four values, so the choice wraps: K
    // is choice 9, and 9 % 4 = 1 gives the spring-loaded terminal. Without a hero number the
    // family starts at the first character of each set, 3QF4010-1AA0.
    TDemoFamily f =
        family("OVERLOAD", 6, "0010101020", kAppMachines, {"3QF4{0-3}{1-6}{0-9}-{1-4}{ABCDEFGHJK}{A-D}{0-9}"},
               "", T("Überlastrelais", "Overload relay"),
               T("Thermisches Überlastrelais, Einstellbereich %2, %3, Baugröße %1, %4",
                 "Thermal overload relay, setting range %2, %3, size %1, %4"),
               {{T("Baugröße", "Size"), 0, tSizes},
                {T("Einstellbereich", "Setting range"),
                 2,
                 {B("0,11…0,16 A"), B("0,14…0,2 A"), B("0,35…0,5 A"), B("0,7…1 A"), B("1,1…1,6 A"),
                  B("1,8…2,5 A"), B("2,8…4 A"), B("5,5…8 A"), B("9…12,5 A"), B("14…20 A")}},
                {T("Auslöseklasse", "Trip class"),
                 3,
                 {B("CLASS 10"), B("CLASS 10E"), B("CLASS 20"), B("CLASS 20E")}},
                {T("Anschlussart", "Connection type"), 4, tTerminals}});
    // B stored the same text for both languages, so the decimal comma is exchanged afterwards in
    // the English copy alone. Index 1 is the setting range and must follow it if the attributes
    // are reordered.
    for (TDemoText& tValue : f.attributes[1].values) tValue.en.replace(QLatin1Char(','), QLatin1Char('.'));
    setCommercial(f, {45.6, 0.15, "3612", "41B", "A", "KP42", "85364900", "DE", "27-37-15-01", 0x4f7f9f});
    f.copperKg = 0.03;
    tOut.push_back(f);
  }
  {
    // The ten digits of slot 2 share three mountings: digit 7 gives 7 % 3 = 1, the lateral one.
    TDemoFamily f =
        family("AUXSWITCH", 4, "0010101030", kAppProcess, {"A{ABCDEFGHJK}{HKS}{0-9}{0-9}{0-9}{0-9}-{0-9}"},
               "", T("Hilfsschalterblock", "Auxiliary switch block"),
               T("Hilfsschalterblock, %2, Befestigung %1", "Auxiliary switch block, %2, mounting %1"),
               {{T("Befestigung", "Mounting"),
                 2,
                 {T("frontseitig", "front"), T("seitlich", "lateral"), T("oben", "top")}},
                {T("Kontakte", "Contacts"), 3, tContacts}});
    setCommercial(f, {9.8, 0.04, "3614", "41C", "A", "KP43", "85365080", "DE", "27-37-13-02", 0x8f8f3c});
    tOut.push_back(f);
  }

  // Installation technology.
  {
    // The first mask gives 1120 short numbers, the second repeats it with a suffix, so slots 0 to
    // 3 mean the same in both. The current ratings stand in the order of their digits, not by
    // size: in 5QL3126-7 the 6 is the seventh entry, 16 A, and the 7 after the dash is the third
    // characteristic, B.
    TDemoFamily f = family(
        "MCB", 12, "0010102010", kAppBuildings,
        {"5QL3{1-4}{0-6}{0-9}-{5-8}", "5QL3{1-4}{0-6}{0-9}-{5-8}{B-D}{A-H}{0-9}{0-9}"}, "5QL3126-7",
        T("Leitungsschutzschalter", "Miniature circuit breaker"),
        T("Leitungsschutzschalter %1, Charakteristik %3, %2, Schaltvermögen 6 kA",
          "Miniature circuit breaker %1, characteristic %3, %2, breaking capacity 6 kA"),
        {{T("Polzahl", "Number of poles"),
          0,
          {T("1-polig", "1-pole"), T("2-polig", "2-pole"), T("3-polig", "3-pole"), T("4-polig", "4-pole")}},
         {T("Bemessungsstrom", "Rated current"),
          2,
          {B("10 A"), B("13 A"), B("20 A"), B("25 A"), B("32 A"), B("40 A"), B("16 A"), B("50 A"), B("63 A"),
           B("6 A")}},
         {T("Auslösecharakteristik", "Tripping characteristic"), 3, {B("A"), B("C"), B("B"), B("D")}}});
    setCommercial(f, {7.45, 0.125, "3720", "52A", "B", "KL11", "85362010", "DE", "27-14-19-01", 0x5a5a5a});
    // Makes build add prices from 10 and from 50 pieces to the single price.
    f.priceScales = true;
    f.metalPercentKey = 1;
    tOut.push_back(f);
  }
  {
    // Several digits share a meaning: 1 and 3 in slot 0 are both two-pole, and 2 and 6 in slot 1
    // are both 30 mA.
    TDemoFamily f = family(
        "RCD", 6, "0010102020", kAppBuildings,
        {"5QR2{1-4}{1-6}{0-9}-{0-9}", "5QR2{1-4}{1-6}{0-9}-{0-9}{A-F}{A-D}{0-9}{0-9}"}, "",
        T("Fehlerstrom-Schutzschalter", "Residual current device"),
        T("Fehlerstrom-Schutzschalter, %1, %3, %2, %4", "Residual current device, %1, %3, %2, %4"),
        {{T("Polzahl", "Number of poles"),
          0,
          {T("2-polig", "2-pole"), T("4-polig", "4-pole"), T("2-polig", "2-pole"), T("4-polig", "4-pole")}},
         {T("Bemessungsfehlerstrom", "Rated residual current"),
          1,
          {B("10 mA"), B("30 mA"), B("100 mA"), B("300 mA"), B("500 mA"), B("30 mA")}},
         {T("Bemessungsstrom", "Rated current"),
          2,
          {B("16 A"), B("25 A"), B("40 A"), B("63 A"), B("80 A"), B("100 A"), B("125 A"), B("25 A"),
           B("40 A"), B("63 A")}},
         {T("Typ", "Type"),
          3,
          {T("Typ A", "type A"), T("Typ AC", "type AC"), T("Typ F", "type F"), T("Typ B", "type B"),
           T("Typ B+", "type B+"), T("Typ A", "type A"), T("Typ A", "type A"), T("Typ F", "type F"),
           T("Typ B", "type B"), T("Typ A", "type A")}}});
    setCommercial(f, {62.0, 0.24, "3722", "52B", "B", "KL12", "85362010", "DE", "27-14-21-01", 0x6a6a8a});
    tOut.push_back(f);
  }
  {
    TDemoFamily f =
        family("SURGE", 3, "0010102030", kAppBuildings, {"U7{0-9}{0-9}{0-9}{0-9}-J-{0-9}{0-9}{0-9}{0-9}"}, "",
               T("Überspannungsableiter", "Surge arrester"),
               T("Überspannungsableiter %1, Uc %2", "Surge arrester %1, Uc %2"),
               {{T("Ableiterklasse", "Arrester class"),
                 0,
                 {T("Typ 1", "type 1"), T("Typ 2", "type 2"), T("Typ 1+2", "type 1+2"), T("Typ 3", "type 3"),
                  T("Typ 2", "type 2"), T("Typ 2", "type 2"), T("Typ 1+2", "type 1+2"), T("Typ 1", "type 1"),
                  T("Typ 3", "type 3"), T("Typ 2", "type 2")}},
                {T("Höchste Dauerspannung", "Maximum continuous voltage"),
                 1,
                 {B("275 V"), B("320 V"), B("385 V"), B("440 V"), B("275 V"), B("335 V"), B("75 V"),
                  B("150 V"), B("275 V"), B("600 V")}}});
    setCommercial(f, {118.0, 0.3, "3725", "52C", "B", "KL15", "85354000", "AT", "27-17-08-01", 0xb04a2a});
    tOut.push_back(f);
  }

  // Automation technology.
  {
    // The blank in the mask is part of the order number and disappears only in the normalized
    // form. The hero's 4 in slot 1 selects CPU Q14, its K the 24 V DC supply with transistor
    // outputs and its 6 in slot 5 the 128 KB memory.
    TDemoFamily f = family(
        "PLC", 5, "0010103010", kAppMachines, {"6QP3 4{1-4}{0-9}-{2-4}{KLMN}{PQRSTUVWXY}{56}{0-9}-0YC0"},
        "6QP3 414-2KQ60-0YC0", T("Kompaktsteuerung", "Compact controller"),
        T("Kompaktsteuerung %2, %3, Arbeitsspeicher %4", "Compact controller %2, %3, work memory %4"),
        {{T("Baureihe", "Series"),
          0,
          {T("Basis", "basic"), T("Basis", "basic"), T("Erweitert", "advanced"), T("Erweitert", "advanced")}},
         {T("Zentralbaugruppe", "CPU"),
          1,
          {B("CPU Q10"), B("CPU Q11"), B("CPU Q12"), B("CPU Q13"), B("CPU Q14"), B("CPU Q15"), B("CPU Q17"),
           B("CPU Q12F"), B("CPU Q14F"), B("CPU Q15F")}},
         {T("Versorgung und Ausgänge", "Supply and outputs"),
          3,
          {T("24 V DC, Transistorausgänge", "24 V DC, transistor outputs"),
           T("230 V AC, Relaisausgänge", "230 V AC, relay outputs"),
           T("24 V DC, Relaisausgänge", "24 V DC, relay outputs"),
           T("24 V DC, Transistorausgänge", "24 V DC, transistor outputs"),
           T("230 V AC, Relaisausgänge", "230 V AC, relay outputs"),
           T("24 V DC, Transistorausgänge", "24 V DC, transistor outputs"),
           T("24 V DC, Transistorausgänge", "24 V DC, transistor outputs"),
           T("24 V DC, Relaisausgänge", "24 V DC, relay outputs")}},
         {T("Arbeitsspeicher", "Work memory"), 5, {B("64 KB"), B("128 KB")}}});
    setCommercial(f, {289.0, 0.42, "4410", "61A", "C", "AS21", "85371091", "DE", "27-24-22-02", 0x1f5f8f});
    tOut.push_back(f);
  }
  {
    // The short text leaves out the series, attribute 1. The long text still lists it, because
    // build writes all attributes there.
    TDemoFamily f =
        family("IOMOD", 8, "0010103020", kAppMachines,
               {"6QP3 6{2-3}{0-9}-{1-5}{B-H}{ABCDEFGHJKL}{2-4}{0-3}-0{ABX}{ABC}0"}, "",
               T("Ein-/Ausgabebaugruppe", "I/O module"), T("Signalbaugruppe %2, %3", "Signal module %2, %3"),
               {{T("Baureihe", "Series"), 0, {T("Basis", "basic"), T("Erweitert", "advanced")}},
                {T("Kanäle", "Channels"),
                 1,
                 {T("8 DE", "8 DI"), T("16 DE", "16 DI"), T("8 DA", "8 DQ"), T("16 DA", "16 DQ"),
                  T("8 DE/8 DA", "8 DI/8 DQ"), T("4 AE", "4 AI"), T("8 AE", "8 AI"), T("2 AA", "2 AQ"),
                  T("4 AA", "4 AQ"), T("4 AE/2 AA", "4 AI/2 AQ")}},
                {T("Spannung", "Voltage"),
                 3,
                 {B("24 V DC"), B("230 V AC"), B("5…30 V DC"), B("120/230 V AC"), B("24 V DC"), B("48 V DC"),
                  B("24 V DC")}}});
    setCommercial(f, {118.0, 0.2, "4420", "61B", "C", "AS22", "85389091", "DE", "27-24-26-01", 0x2f6f9f});
    tOut.push_back(f);
  }
  {
    TDemoFamily f = family("HMI", 3, "0010103030", kAppProcess,
                           {"6QV5 3{2-4}{0-9}-{0-2}{ABCDEFGHJKLM}{A-D}0{0-9}-0{ABCX}{AX}0"}, "",
                           T("Bediengerät", "Operator panel"),
                           T("Bediengerät, %1 Touch-Display, %2", "Operator panel, %1 touch display, %2"),
                           {{T("Bildschirmdiagonale", "Screen diagonal"),
                             2,
                             {B("4\""), B("7\""), B("9\""), B("12\""), B("15\""), B("19\""), B("22\""),
                              B("7\""), B("9\""), B("12\"")}},
                            {T("Schnittstelle", "Interface"),
                             4,
                             {B("Ethernet"), B("RS-485"), B("Ethernet/RS-485"), B("Ethernet/CAN")}}});
    setCommercial(f, {649.0, 1.2, "4430", "61C", "C", "AS31", "85371091", "DE", "27-24-09-01", 0x2a2a6a});
    tOut.push_back(f);
  }
  {
    // The degree of protection reads slot 0 although it has one value only. The text is the same
    // for all sensors, but the choice of 0 to 4 still enters the sum from which build derives
    // price, weight and width.
    TDemoFamily f =
        family("SENSOR", 6, "0010103040", kAppMachines, {"3{5-9}{B-H}{1-4}{0-9}{0-9}{0-9}-{0-9}{A-F}"}, "",
               T("Näherungsschalter", "Proximity switch"),
               T("Näherungsschalter %1, Schaltabstand %2, Bauform %3",
                 "Proximity switch %1, switching distance %2, design %3"),
               {{T("Wirkprinzip", "Operating principle"),
                 1,
                 {T("induktiv", "inductive"), T("kapazitiv", "capacitive"), T("optisch", "optical"),
                  T("Ultraschall", "ultrasonic"), T("induktiv", "inductive"), T("magnetisch", "magnetic"),
                  T("induktiv", "inductive")}},
                // Distances in the order of their numbers, not of their texts.
                {T("Schaltabstand", "Switching distance"),
                 2,
                 {T("1,5 mm", "1.5 mm"), B("2 mm"), B("4 mm"), B("10 mm")}},
                {T("Bauform", "Design"),
                 3,
                 {B("M8"), B("M12"), B("M18"), B("M30"), T("Quader 40 x 40", "block 40 x 40"), B("M12"),
                  B("M18"), B("M8"), B("M30"), B("M12")}},
                // One value for every article: a filter that offers nothing to choose.
                {T("Schutzart", "Degree of protection"), 0, {B("IP67")}}});
    setCommercial(f, {54.0, 0.06, "4510", "62A", "C", "SN11", "85365080", "CN", "27-27-01-01", 0xd08a1a});
    tOut.push_back(f);
  }

  // Drive technology.
  {
    TDemoFamily f =
        family("DRIVE", 6, "0010104010", kAppMachines,
               {"6QD7{2-3}{1-2}{0-9}-{1-7}{BCDE}{BCDE}{0-9}{0-9}-{0-9}W{ACGHKR}{0-1}"}, "",
               T("Frequenzumrichter", "Frequency converter"),
               T("Frequenzumrichter %1, %3, Baugröße %2", "Frequency converter %1, %3, frame size %2"),
               {{T("Leistung", "Power"),
                 2,
                 {B("0,37 kW"), B("0,55 kW"), B("0,75 kW"), B("1,1 kW"), B("1,5 kW"), B("2,2 kW"), B("3 kW"),
                  B("4 kW"), B("5,5 kW"), B("7,5 kW")}},
                {T("Baugröße", "Frame size"), 3, {B("A"), B("B"), B("C"), B("D"), B("E"), B("F"), B("G")}},
                {T("Netzspannung", "Line voltage"),
                 4,
                 {B("1 AC 200…240 V"), B("3 AC 200…240 V"), B("3 AC 380…480 V"), B("3 AC 500…690 V")}}});
    // Index 0 is the power: "0,37 kW" stays in German and becomes "0.37 kW" in English.
    for (TDemoText& tValue : f.attributes[0].values) tValue.en.replace(QLatin1Char(','), QLatin1Char('.'));
    setCommercial(f, {412.0, 2.6, "5210", "71A", "D", "DR11", "85044084", "DE", "27-02-31-01", 0x3a8aa0});
    tOut.push_back(f);
  }
  {
    TDemoFamily f =
        family("MOTOR", 6, "0010104020", kAppMachines,
               {"1QM6 2{0-4}{0-9}-{0-2}{A-F}{A-D}{0-9}{0-9}-{0-2}{A-H}K{0-9}"}, "",
               T("Niederspannungsmotor", "Low-voltage motor"),
               T("Niederspannungsmotor %1, %2, %3, %4", "Low-voltage motor %1, %2, %3, %4"),
               {{T("Bemessungsleistung", "Rated power"),
                 2,
                 {T("0,09 kW", "0.09 kW"), T("0,18 kW", "0.18 kW"), T("0,37 kW", "0.37 kW"),
                  T("0,75 kW", "0.75 kW"), T("1,5 kW", "1.5 kW"), T("3 kW", "3 kW"), T("5,5 kW", "5.5 kW"),
                  T("11 kW", "11 kW"), T("18,5 kW", "18.5 kW"), T("30 kW", "30 kW")}},
                {T("Polzahl", "Number of poles"),
                 3,
                 {T("2-polig", "2-pole"), T("4-polig", "4-pole"), T("6-polig", "6-pole"),
                  T("4-polig", "4-pole"), T("2-polig", "2-pole"), T("4-polig", "4-pole")}},
                {T("Wirkungsgradklasse", "Efficiency class"), 4, {B("IE2"), B("IE3"), B("IE4"), B("IE3")}},
                {T("Baugröße", "Frame size"),
                 6,
                 {T("Baugröße 63", "frame size 63"), T("Baugröße 71", "frame size 71"),
                  T("Baugröße 80", "frame size 80"), T("Baugröße 90", "frame size 90"),
                  T("Baugröße 100", "frame size 100"), T("Baugröße 112", "frame size 112"),
                  T("Baugröße 132", "frame size 132"), T("Baugröße 160", "frame size 160"),
                  T("Baugröße 180", "frame size 180"), T("Baugröße 200", "frame size 200")}}});
    setCommercial(f, {236.0, 9.5, "5310", "72A", "D", "MO11", "85015100", "CZ", "27-02-23-01", 0x1a5a9a});
    f.copperKg = 1.4;
    tOut.push_back(f);
  }

  // Cables and connection technology.
  {
    // The number is digits only, without a dash. The shielding has two values for ten digits, so
    // even digits are shielded and odd ones unshielded.
    TDemoFamily f = family(
        "CABLE", 6, "0010105010", kAppBuildings, {"40{0-9}{0-9}{0-9}{0-9}{0-9}{0-9}"}, "",
        T("Steuerleitung", "Control cable"),
        T("Steuerleitung %1, %2, %3, %4", "Control cable %1, %2, %3, %4"),
        {{T("Aderzahl und Querschnitt", "Cores and cross-section"),
          2,
          {T("2 x 0,75 mm²", "2 x 0.75 mm²"), T("3 x 1,5 mm²", "3 x 1.5 mm²"),
           T("4 x 1,5 mm²", "4 x 1.5 mm²"), T("5 x 1,5 mm²", "5 x 1.5 mm²"), T("7 x 1,5 mm²", "7 x 1.5 mm²"),
           T("12 x 1 mm²", "12 x 1 mm²"), T("3 G 2,5 mm²", "3 G 2.5 mm²"), T("5 G 2,5 mm²", "5 G 2.5 mm²"),
           T("4 G 4 mm²", "4 G 4 mm²"), T("5 G 6 mm²", "5 G 6 mm²")}},
         {T("Mantelwerkstoff", "Sheath material"),
          3,
          {B("PVC"), B("PUR"), T("halogenfrei", "halogen-free"), B("PVC"), B("PUR"),
           T("halogenfrei", "halogen-free"), B("PVC"), B("PVC"), B("PUR"), B("PVC")}},
         {T("Farbe", "Colour"),
          4,
          {T("grau", "grey"), T("schwarz", "black"), B("orange"), T("blau", "blue"), T("grau", "grey"),
           T("schwarz", "black"), T("grau", "grey"), T("grau", "grey"), T("schwarz", "black"),
           T("grau", "grey")}},
         {T("Schirmung", "Shielding"), 5, {T("geschirmt", "shielded"), T("ungeschirmt", "unshielded")}}});
    setCommercial(f, {96.0, 8.0, "6110", "81A", "E", "KB11", "85444995", "DE", "27-06-01-01", 0x7a7a7a});
    // These settings replace the defaults of family(), which are meant for goods sold by the
    // piece.
    f.unit = QStringLiteral("M");
    f.priceQtyCode = 3;
    f.minOrderQty = 100;
    f.packingQty = 500;
    f.copperKg = 4.8;
    f.priceScales = true;
    tOut.push_back(f);
  }
  {
    TDemoFamily f = family(
        "CONNECTOR", 4, "0010105020", kAppProcess, {"M{0-2}{0-9}{A-F}-{0-9}{0-9}{0-9}{0-9}"}, "",
        T("Steckverbinder", "Connector"), T("Steckverbinder %1, %2, %3", "Connector %1, %2, %3"),
        {{T("Gewinde", "Thread"), 0, {B("M8"), B("M12"), B("M23")}},
         {T("Ausführung", "Version"),
          2,
          {T("Buchse, gerade", "female, straight"), T("Stecker, gerade", "male, straight"),
           T("Buchse, gewinkelt", "female, angled"), T("Stecker, gewinkelt", "male, angled"),
           T("Einbaubuchse", "panel socket"), T("Y-Verteiler", "Y splitter")}},
         {T("Polzahl", "Number of poles"),
          3,
          {T("3-polig", "3-pole"), T("4-polig", "4-pole"), T("5-polig", "5-pole"), T("8-polig", "8-pole"),
           T("4-polig", "4-pole"), T("5-polig", "5-pole"), T("8-polig", "8-pole"), T("12-polig", "12-pole"),
           T("4-polig", "4-pole"), T("3-polig", "3-pole")}}});
    setCommercial(f, {12.4, 0.03, "6210", "82A", "E", "KB21", "85366990", "DE", "27-44-01-01", 0xa07a2a});
    f.priceScales = true;
    tOut.push_back(f);
  }
  {
    TDemoFamily f =
        family("GLAND", 3, "0010105030", kAppProcess, {"K{1-9}G{0-9}{0-9}{0-9}-{0-9}{0-9}"}, "",
               T("Kabelverschraubung", "Cable gland"), T("Kabelverschraubung %2, %1", "Cable gland %2, %1"),
               {{T("Werkstoff", "Material"),
                 0,
                 {T("Messing vernickelt", "nickel-plated brass"), T("Polyamid", "polyamide"),
                  T("Edelstahl", "stainless steel"), T("Polyamid", "polyamide"),
                  T("Messing vernickelt", "nickel-plated brass"), T("Polyamid", "polyamide"),
                  T("Edelstahl", "stainless steel"), T("Polyamid", "polyamide"),
                  T("Messing vernickelt", "nickel-plated brass")}},
                {T("Gewinde", "Thread"),
                 1,
                 {T("M12 x 1,5", "M12 x 1.5"), T("M16 x 1,5", "M16 x 1.5"), T("M20 x 1,5", "M20 x 1.5"),
                  T("M25 x 1,5", "M25 x 1.5"), T("M32 x 1,5", "M32 x 1.5"), T("M40 x 1,5", "M40 x 1.5"),
                  T("M50 x 1,5", "M50 x 1.5"), T("M63 x 1,5", "M63 x 1.5"), B("PG 9"), B("PG 11")}}});
    setCommercial(f, {18.5, 0.5, "6310", "82B", "E", "KB31", "39269097", "CN", "27-40-07-01", 0x909090});
    f.priceQtyCode = 2;
    f.minOrderQty = 10;
    f.packingQty = 50;
    tOut.push_back(f);
  }

  // Service and spare parts.
  {
    TDemoFamily f = family(
        "SPARE", 4, "0010106010", kAppService,
        {"E{1-9}{0-9}{0-9}{0-9}{0-9}-K{0-9}{0-9}{0-9}{0-9}-A{0-9}{0-9}{0-9}"}, "",
        T("Ersatzteil", "Spare part"), T("Ersatzteil: %1 %2", "Spare part: %1 %2"),
        {{T("Teil", "Part"),
          0,
          {T("Lüfter", "fan"), T("Netzteil", "power supply unit"), T("Steuerplatine", "control board"),
           T("Anzeigeeinheit", "display unit"), T("Lüfter", "fan"), T("Spulensatz", "coil set"),
           T("Klemmenblock", "terminal block"), T("Frontblende", "front cover"),
           T("Steuerplatine", "control board")}},
         {T("Verwendung", "Use"),
          1,
          {T("für Frequenzumrichter", "for frequency converter"), T("für Bediengerät", "for operator panel"),
           T("für Schütz", "for contactor"), T("für Motor", "for motor"),
           T("für Steuerung", "for controller"), T("für Frequenzumrichter", "for frequency converter"),
           T("für Schütz", "for contactor"), T("für Motor", "for motor"),
           T("für Steuerung", "for controller"), T("für Bediengerät", "for operator panel")}}});
    setCommercial(f, {74.0, 0.5, "9110", "91A", "F", "SV11", "85389099", "DE", "27-99-01-01", 0x8a3a8a});
    tOut.push_back(f);
  }
  {
    TDemoFamily f =
        family("KIT", 2, "0010106020", kAppService,
               {"{1-9}{0-9}{0-9}{0-9}-{0-9}{0-9}-{0-9}{0-9}{0-9}-{0-9}{0-9}{0-9}{0-9}"}, "",
               T("Ersatzteilsatz", "Spare parts kit"), T("Ersatzteilsatz: %1", "Spare parts kit: %1"),
               {{T("Satz", "Kit"),
                 0,
                 {T("Kontaktsatz", "contact set"), T("Dichtungssatz", "seal kit"),
                  T("Wartungssatz", "maintenance kit"), T("Lagersatz", "bearing kit"),
                  T("Kontaktsatz", "contact set"), T("Schraubensatz", "screw set"),
                  T("Wartungssatz", "maintenance kit"), T("Filtermatten", "filter mats"),
                  T("Dichtungssatz", "seal kit")}}});
    setCommercial(f, {36.0, 0.2, "9120", "91B", "F", "SV12", "85389099", "DE", "27-99-02-01", 0x6a2a6a});
    tOut.push_back(f);
  }
  {
    // The template is the same in both languages, since the words come from the attribute values.
    // The dots of the number stay in its normalized form, from which only blanks and dashes are
    // removed.
    TDemoFamily f = family(
        "MANUAL", 2, "0010106030", kAppService, {"{1-9}{0-9}{0-9}{0-9}{0-9}.{0-9}{0-9}.{0-9}.{0-9}{0-9}"}, "",
        T("Dokumentation", "Documentation"), T("%1, %2", "%1, %2"),
        {{T("Dokument", "Document"),
          0,
          {T("Betriebsanleitung", "Operating instructions"), T("Gerätehandbuch", "Equipment manual"),
           T("Systemhandbuch", "System manual"), T("Kurzanleitung", "Quick start guide"),
           T("Betriebsanleitung", "Operating instructions"),
           T("Projektierungshandbuch", "Configuration manual"), T("Gerätehandbuch", "Equipment manual"),
           T("Listenhandbuch", "List manual"), T("Betriebsanleitung", "Operating instructions")}},
         {T("Sprache", "Language"),
          1,
          {T("deutsch", "German"), T("englisch", "English"), T("deutsch/englisch", "German/English"),
           T("französisch", "French"), T("deutsch", "German"), T("englisch", "English"),
           T("mehrsprachig", "multilingual"), T("deutsch", "German"), T("englisch", "English"),
           T("deutsch/englisch", "German/English")}}});
    setCommercial(f, {14.0, 0.35, "9310", "93A", "G", "DK11", "49019900", "DE", "19-13-01-01", 0x2a6a2a});
    tOut.push_back(f);
  }
  return tOut;
}

}  // namespace

// ---------------------------------------------------------------------------

QStringList DemoLanguages() { return {QStringLiteral("DE"), QStringLiteral("EN")}; }

// The unsigned arithmetic wraps by definition, so the result is the same on all platforms.
// Neighbouring inputs give unrelated outputs. Prices, delivery classes, sizes, series lengths and
// successors hang on it, so a changed constant gives another catalogue.
quint64 DemoHash(quint64 pValue) {
  pValue += 0x9E3779B97F4A7C15ULL;
  pValue = (pValue ^ (pValue >> 30)) * 0xBF58476D1CE4E5B9ULL;
  pValue = (pValue ^ (pValue >> 27)) * 0x94D049BB133111EBULL;
  return pValue ^ (pValue >> 31);
}

// Weights run 1, 3, 1, 3 from the left. "200000000007" sums to 2 + 7 * 3 = 23, and the check digit
// is 7. The text must hold at least twelve digits, as neither its length nor its characters are
// checked.
int DemoEanCheckDigit(const QString& pFirst12) {
  int tSum = 0;
  for (int i = 0; i < 12; ++i) tSum += (pFirst12[i].unicode() - '0') * ((i % 2) ? 3 : 1);
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
  return (10 - tSum % 10) % 10;
}

// A UPC is an EAN with a zero in front, so the weights begin with 3 instead of 1. "40000000007"
// sums to 12 + 21 = 33 and gets the check digit 7.
int DemoUpcCheckDigit(const QString& pFirst11) {
  int tSum = 0;
  for (int i = 0; i < 11; ++i) tSum += (pFirst11[i].unicode() - '0') * ((i % 2) ? 1 : 3);
  return (10 - tSum % 10) % 10;
}

// ---------------------------------------------------------------------------

TDemoNumberPattern::TDemoNumberPattern(const QString& pMask) {
  // Cuts the mask into parts from left to right, each either literal text or a set of characters.
  // A part with an empty literal is a set; the other methods tell the two apart by this alone.
  for (qsizetype i = 0; i < pMask.size(); ++i) {
    if (pMask[i] == QLatin1Char('{')) {
      // A mask must close each brace it opens and must not leave one empty, which would make the
      // capacity zero.
      const qsizetype tEnd = pMask.indexOf(QLatin1Char('}'), i);
      // Done before the part is added, so the size is the index the new part is about to get.
      vSlots.push_back(int(vParts.size()));
      vParts.push_back({QString(), expandSet(pMask.mid(i + 1, tEnd - i - 1))});
      vCapacity *= quint64(vParts.back().set.size());
      i = tEnd;
    } else {
      // Begins a new literal part at the start of the mask or after a set; otherwise the character
      // joins the literal before it.
      if (vParts.empty() || vParts.back().literal.isEmpty()) vParts.push_back({QString(), QString()});
      vParts.back().literal += pMask[i];
    }
  }
}

QString TDemoNumberPattern::number(quint64 pIndex, std::vector<int>* pChoices) const {
  // The last set varies fastest, as in counting.
  std::vector<int> tChoices(vSlots.size());
  // Works like writing a number in mixed bases: the remainder is the choice of this set, the
  // quotient goes on to the set on its left. Index 1069 of the mask 5QL3{1-4}{0-6}{0-9}-{5-8}
  // gives 1, 7, 5 and 3 from the right, thus 5QL3457-6. What is left at the end is dropped, so an
  // index beyond the capacity would wrap.
  for (size_t s = vSlots.size(); s-- > 0;) {
    const quint64 tBase = quint64(vParts[size_t(vSlots[s])].set.size());
    tChoices[s] = int(pIndex % tBase);
    pIndex /= tBase;
  }
  QString tOut;
  size_t tSlot = 0;
  // The choices are taken in the order of the parts, which is also the order in which the
  // constructor filled vSlots.
  for (const TPart& tPart : vParts)
    tOut += tPart.literal.isEmpty() ? QString(tPart.set[tChoices[tSlot++]]) : tPart.literal;
  // Comes last because the choices are moved out and the text above still needed them.
  if (pChoices) *pChoices = std::move(tChoices);
  return tOut;
}

// The reverse of number(), with -1 for a text that does not fit the mask. For 5QL3126-7 the
// choices 0, 2, 6 and 2 give ((0 * 7 + 2) * 10 + 6) * 4 + 2 = 106.
qint64 TDemoNumberPattern::indexOf(const QString& pNumber) const {
  quint64 tIndex = 0;
  qsizetype tPos = 0;
  for (const TPart& tPart : vParts) {
    if (!tPart.literal.isEmpty()) {
      // On a text that is too short mid returns fewer characters, so the comparison fails and no
      // extra length check is needed.
      if (pNumber.mid(tPos, tPart.literal.size()) != tPart.literal) return -1;
      tPos += tPart.literal.size();
    } else {
      if (tPos >= pNumber.size()) return -1;
      const qsizetype tChoice = tPart.set.indexOf(pNumber[tPos++]);
      if (tChoice < 0) return -1;
      tIndex = tIndex * quint64(tPart.set.size()) + quint64(tChoice);
    }
  }
  // Characters left over after the last part also mean that the mask does not fit. This keeps a
  // long circuit breaker number from matching the short mask.
  return tPos == pNumber.size() ? qint64(tIndex) : -1;
}

// The key is the place of the first value with the same German text, counted from 1 and filled to
// three digits. "1 S" stands second and eighth among the contacts and has the key 002 in both
// cases; an unknown text gives an empty key.
QString TDemoAttribute::keyOf(const TDemoText& pValue) const {
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i].de == pValue.de) return QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
  return QString();
}

// For the circuit breakers this is 1120 + 2688000 = 2689120, the short and the long mask together.
quint64 TDemoFamily::capacity() const {
  quint64 tSum = 0;
  for (const TDemoNumberPattern& tP : patterns) tSum += tP.capacity();
  return tSum;
}

// Positions run through the masks in turn, so short numbers are used up before long ones begin.
// Within a mask the stride gives different positions different numbers. A position beyond all
// masks returns an empty string and leaves pChoices alone.
QString TDemoFamily::number(quint64 pK, std::vector<int>* pChoices) const {
  for (size_t p = 0; p < patterns.size(); ++p) {
    const TDemoNumberPattern& tP = patterns[p];
    if (pK < tP.capacity()) {
      quint64 tStart = 0;
      // Starts the first mask at the hero, so position 0 is the hero number itself. A hero that
      // does not fit the mask gives -1, which is raised to 0.
      if (p == 0 && !heroNumber.isEmpty()) tStart = quint64(std::max<qint64>(0, tP.indexOf(heroNumber)));
      const quint64 tStride = strideFor(tP.capacity());
      // 128-bit product: the capacity of one mask can be large.
      __extension__ using TWide = unsigned __int128;
      // Widened before multiplying. For the circuit breakers position 1 gives (1000003 + 106) %
      // 1120 = 1069, the number 5QL3457-6.
      const TWide tIndex = (static_cast<TWide>(pK) * tStride + tStart) % tP.capacity();
      return tP.number(quint64(tIndex), pChoices);
    }
    // From here the position counts within the next mask.
    pK -= tP.capacity();
  }
  return QString();
}

// ---------------------------------------------------------------------------

TDemoCatalog::TDemoCatalog(int pArticles)
    : vArticles(std::max(0, pArticles)), vOldArticles(0), vFamilies(makeFamilies()) {
  // Shares by weight; whatever rounding leaves goes to the first families.
  int tTotalWeight = 0;
  // The weights add up to 100, so a weight reads as a percentage: of 1000 articles 140 are
  // contactors.
  for (const TDemoFamily& tF : vFamilies) tTotalWeight += tF.weight;
  // A family never gets more articles than its masks can number; the rest
  // goes to the families with room left.
  quint64 tRoom = 0;
  // Only half of each capacity is offered, which leaves the other half for discontinued articles.
  for (const TDemoFamily& tF : vFamilies) tRoom += tF.capacity() / 2;
  // Besides limiting the catalogue this guarantees that the loop handing out the remainder ends,
  // since the total cannot exceed the room.
  vArticles = int(std::min<quint64>(quint64(vArticles), tRoom));
  int tAssigned = 0;
  for (const TDemoFamily& tF : vFamilies) {
    // Rounds down, and multiplies in 64 bits so that a large article count cannot overflow.
    const int tShare =
        int(std::min<quint64>(quint64(qint64(vArticles) * tF.weight / tTotalWeight), tF.capacity() / 2));
    vCount.push_back(tShare);
    tAssigned += tShare;
  }
  // Goes round the families one article at a time. With 50 articles the shares add up to 48, so
  // contactors rise from 7 to 8 and overload relays from 3 to 4.
  for (size_t f = 0; tAssigned < vArticles; f = (f + 1) % vFamilies.size()) {
    if (quint64(vCount[f]) < vFamilies[f].capacity() / 2) {
      ++vCount[f];
      ++tAssigned;
    }
  }
  // Each family gets the index of its first article. An empty family has the same first index as
  // the next one, which article() steps over.
  int tFirst = 0;
  for (int tCount : vCount) {
    vFirst.push_back(tFirst);
    tFirst += tCount;
  }
  // Discontinued articles take numbers after the current ones of their
  // family, from the half of each mask the current articles leave free.
  vOldArticles = std::max(int(vFamilies.size()), vArticles / 20);
  for (size_t f = 0; f < vFamilies.size(); ++f) {
    // The extra one covers the remainder of the division: 50 discontinued articles over 18
    // families are two each, and three for the first 14.
    const quint64 tNeeded = quint64(vCount[f]) + quint64(vOldArticles) / vFamilies.size() + 1;
    if (tNeeded <= vFamilies[f].capacity()) vOldFamilies.push_back(int(f));
  }

  // The trees read the series to decide which family nodes are leaves, so this order must stay.
  makeSeries();
  makeTrees();
}

void TDemoCatalog::makeSeries() {
  // A leaf lists 50 to 2,000 articles: a family of more is spread over
  // series leaves of varying size below its node; the 40th series of each
  // is 500 articles long (a page of the grid's benchmark).
  for (size_t f = 0; f < vFamilies.size(); ++f) {
    TDemoFamily& tF = vFamilies[f];
    const int tCount = vCount[f];
    if (tCount <= kMaxLeafArticles) continue;
    int tFirst = 0;
    for (int tNo = 1; tFirst < tCount; ++tNo) {
      // Ordinary series hold 50 to 99 articles. The hash makes the length look irregular but keeps
      // it the same in each run.
      int tSize = tNo % 80 == 0    ? 1950
                  : tNo % 80 == 40 ? 500
                                   : 50 + int(DemoHash(f * 100003ULL + quint64(tNo)) % 50);
      // A remainder under 50 joins this series, so no tiny leaf is left over: with 110 articles
      // left and a length of 70 the series takes all 110. The largest leaf is then 1950 + 49 =
      // 1999. The same test cuts a length that exceeds what is left.
      if (tCount - tFirst - tSize < 50) tSize = tCount - tFirst;
      // The start positions rise, which build relies on when it looks for the series of an
      // article. The three digits at the end also go into the caption of the tree node.
      tF.series.emplace_back(tFirst, QStringLiteral("%1-%2").arg(tF.leafNodeId).arg(tNo, 3, 10, QLatin1Char('0')));
      tFirst += tSize;
    }
  }
}

void TDemoCatalog::makeTrees() {
  const QString tData = QStringLiteral("Data_");
  // A tree is known by type and version together: products, customer articles and discontinued
  // products are all type 0, with versions 1, 2 and 3. The nodes added below must use one of these
  // pairs.
  vTreeTypes = {
      {0, 1.0f, 1, true, true, false, tData, TDemoReference::TreeReference,
       T("Produktkatalog", "Product catalogue")},
      {1, 1.0f, 2, false, true, false, tData, TDemoReference::Classification,
       T("Anwendungen & Branchen", "Applications & industries")},
      {2, kDemoClassificationVersion, 3, false, true, false, tData, TDemoReference::Classification,
       T("Klassifikation", "Classification")},
      {0, 2.0f, 4, false, true, true, QStringLiteral("CustData_"), TDemoReference::None,
       T("Kundenartikel", "Customer articles")},
      {0, 3.0f, 5, false, false, false, QStringLiteral("OldData_"), TDemoReference::TreeReference,
       T("Auslaufprodukte", "Discontinued products")},
  };

  auto info = [](const TDemoText& pTitle) {
    return TDemoText{
        QStringLiteral(
            "Im Bereich „%1“ finden Sie das aktuelle Korvane-Programm mit Bestelldaten, technischen "
            "Daten, Preisen und passendem Zubehör. Alle Geräte sind nach den gültigen Normen geprüft "
            "und für den weltweiten Einsatz zugelassen.")
            .arg(pTitle.de),
        QStringLiteral(
            "In “%1” you find the current Korvane range with order data, technical data, prices and "
            "matching accessories. All devices are tested to the applicable standards and approved for "
            "use worldwide.")
            .arg(pTitle.en)};
  };
  // A node with its information page.
  auto add = [&](int pTree, float pVersion, const QString& pId, const QString& pParent, int pSort,
                 const TDemoText& pTitle, bool pLeaf) -> TDemoTreeNode& {
    TDemoTreeNode tNode;
    tNode.treeType = pTree;
    tNode.version = pVersion;
    tNode.nodeId = pId;
    tNode.parentId = pParent;
    tNode.sortOrder = pSort;
    tNode.title = pTitle;
    tNode.info = info(pTitle);
    tNode.leaf = pLeaf;
    // Pages are the default, and callers clear the flag where a node has none. The info text is
    // filled in either case.
    tNode.infoPage = true;
    vNodes.push_back(tNode);
    // The reference is good only until the next add, since a growing list may move its nodes. The
    // callers below finish with a node before adding another.
    return vNodes.back();
  };
  auto familyOf = [&](const QString& pLeaf) {
    for (size_t f = 0; f < vFamilies.size(); ++f)
      if (vFamilies[f].leafNodeId == pLeaf) return int(f);
    return -1;
  };

  // The product tree: groups, a node per family, series leaves of the
  // large families.
  const QString tRoot = QString::fromLatin1(kDemoProductRoot);
  add(0, 1.0f, tRoot, QString(), 0, T("Korvane Produktkatalog", "Korvane product catalogue"), false).picture = true;
  int tGroupSort = 0;
  for (const TGroupDef& tGroup : productGroups()) {
    add(0, 1.0f, QString::fromLatin1(tGroup.nodeId), tRoot, tGroupSort += 10, tGroup.title, false).picture = true;
    // Counts 10, 20, 30 within a group. In the service group it runs 10, 10, 20 because the kits
    // add nothing.
    int tLeafSort = 0;
    for (const TLeafDef& tLeaf : tGroup.leaves) {
      const QString tId = QString::fromLatin1(tLeaf.nodeId);
      const int tFamily = familyOf(tId);
      // A family split into series has its articles on the series nodes, so its own node is then
      // no leaf.
      const bool tSeries = tFamily >= 0 && !vFamilies[size_t(tFamily)].series.empty();
      // Spare parts and their kits share a sort order.
      tLeafSort += tId == QLatin1String("0010106020") ? 0 : 10;
      TDemoTreeNode& tNode = add(0, 1.0f, tId, QString::fromLatin1(tGroup.nodeId), tLeafSort, tLeaf.title, !tSeries);
      tNode.picture = true;
      tNode.documents = tFamily >= 0;
      tNode.family = tFamily;
      if (!tSeries) continue;
      int tSeriesSort = 0;
      for (const auto& tEntry : vFamilies[size_t(tFamily)].series) {
        // The parent is the family's node, and the id is the one makeSeries made, which build
        // gives to the articles.
        TDemoTreeNode& tLeafNode =
            add(0, 1.0f, tEntry.second, tId, tSeriesSort += 10,
                TDemoText{tLeaf.title.de + QStringLiteral(", Reihe ") + tEntry.second.right(3),
                          tLeaf.title.en + QStringLiteral(", series ") + tEntry.second.right(3)},
                true);
        tLeafNode.infoPage = false;
        tLeafNode.family = tFamily;
      }
    }
  }
  // A leaf four levels below the root under long German captions, one of
  // them with "&&", for the breadcrumb bar.
  TDemoTreeNode& tDeep1 = add(0, 1.0f, QStringLiteral("0010104030"), QStringLiteral("0010104000"), 30,
                              T("Getriebemotoren && Antriebssysteme für die Förder- und Lagertechnik",
                                "Geared motors && drive systems for conveying and storage"),
                              false);
  tDeep1.picture = true;
  add(0, 1.0f, QStringLiteral("0010104031"), QStringLiteral("0010104030"), 10,
      T("Stirnradgetriebemotoren mit integriertem Frequenzumrichter und Haltebremse",
        "Helical geared motors with integrated frequency converter and holding brake"),
      false)
      .infoPage = false;
  add(0, 1.0f, QStringLiteral("0010104032"), QStringLiteral("0010104031"), 10,
      T("Ersatzteilsätze und Wartungszubehör für Stirnradgetriebemotoren der Baureihe 3",
        "Spare part kits and maintenance accessories for helical geared motors of series 3"),
      false);
  // A link inside the tree, a node named in German only, and an orphan.
  TDemoTreeNode& tLink = add(0, 1.0f, QStringLiteral("0010101040"), QStringLiteral("0010101000"), 40,
                             T("Zubehör für Schütze", "Accessories for contactors"), false);
  // A link keeps its own caption and place but leads to another node; here it is the node of the
  // auxiliary switches in the same tree.
  tLink.infoPage = false;
  tLink.linkVersion = 1.0f;
  tLink.linkNodeId = QStringLiteral("0010101030");
  add(0, 1.0f, QStringLiteral("0010106040"), QStringLiteral("0010106000"), 40,
      TDemoText{QStringLiteral("Sonderanfertigungen"), QString()}, false)
      .infoPage = false;
  // The parent 0010199000 is added nowhere, which is what makes this node an orphan. Giving it a
  // parent would remove the case from the demo.
  add(0, 1.0f, QStringLiteral("0010199010"), QStringLiteral("0010199000"), 10,
      T("Verwaiste Gruppe", "Orphaned group"), false);

  // Applications, with a link into the product tree.
  const QString tAppRoot = QString::fromLatin1(kRootApplications);
  add(1, 1.0f, tAppRoot, QString(), 0, T("Anwendungen & Branchen", "Applications & industries"), false);
  add(1, 1.0f, QString::fromLatin1(kAppMachines), tAppRoot, 10, T("Maschinenbau", "Mechanical engineering"), true);
  add(1, 1.0f, QString::fromLatin1(kAppBuildings), tAppRoot, 20, T("Gebäudetechnik", "Building technology"), true);
  add(1, 1.0f, QString::fromLatin1(kAppProcess), tAppRoot, 30, T("Prozessindustrie", "Process industry"), true);
  add(1, 1.0f, QString::fromLatin1(kAppService), tAppRoot, 40, T("Service und Wartung", "Service and maintenance"),
      true);
  // Leads from tree type 1 to the root of the product catalogue, given by version and node id.
  TDemoTreeNode& tAppLink = add(1, 1.0f, QStringLiteral("0020005000"), tAppRoot, 50,
                                T("Zum Produktkatalog", "To the product catalogue"), false);
  tAppLink.infoPage = false;
  tAppLink.linkVersion = 1.0f;
  tAppLink.linkNodeId = tRoot;

  // The classification: a node per level of the families' class codes.
  const float tClassVersion = kDemoClassificationVersion;
  const QString tClassRoot = QStringLiteral("KL");
  add(2, tClassVersion, tClassRoot, QString(), 0, T("Klassifikation", "Classification"), false);
  QStringList tCodes;
  for (const TDemoFamily& tF : vFamilies) {
    const QStringList tParts = tF.classification.split(QLatin1Char('-'));
    // Collects all prefixes: 27-37-10-01 adds 27, 27-37, 27-37-10 and the full code. Families with
    // a common beginning share those nodes, hence the test for duplicates.
    for (qsizetype i = 1; i <= tParts.size(); ++i) {
      const QString tCode = tParts.mid(0, i).join(QLatin1Char('-'));
      if (!tCodes.contains(tCode)) tCodes << tCode;
    }
  }
  // A prefix sorts before any longer code that starts with it, so parents are added ahead of their
  // children.
  tCodes.sort();
  int tClassSort = 0;
  for (const QString& tCode : tCodes) {
    // The part before the last dash is the parent; a code without a dash hangs directly below the
    // root.
    const qsizetype tCut = tCode.lastIndexOf(QLatin1Char('-'));
    const int tFamily = [&] {
      for (size_t f = 0; f < vFamilies.size(); ++f)
        if (vFamilies[f].classification == tCode) return int(f);
      return -1;
    }();
    // Only a full code belongs to a family and takes its name, as in "27-37-10-01 Contactor". The
    // levels above read "Class 27-37".
    const TDemoText tTitle =
        tFamily >= 0 ? TDemoText{tCode + QLatin1Char(' ') + vFamilies[size_t(tFamily)].name.de,
                                 tCode + QLatin1Char(' ') + vFamilies[size_t(tFamily)].name.en}
                     : TDemoText{QStringLiteral("Klasse ") + tCode, QStringLiteral("Class ") + tCode};
    TDemoTreeNode& tNode = add(2, tClassVersion, tCode, tCut < 0 ? tClassRoot : tCode.left(tCut),
                               tClassSort += 10, tTitle, tFamily >= 0);
    tNode.infoPage = tFamily >= 0;
  }

  // Customer articles: one node listing every article of the table.
  add(0, 2.0f, QString::fromLatin1(kDemoCustomerRoot), QString(), 0, T("Kundenartikel", "Customer articles"), true)
      .orderLink = QStringLiteral("TRUE");

  // Discontinued products, by group.
  const QString tOldRoot = QString::fromLatin1(kRootDiscontinued);
  add(0, 3.0f, tOldRoot, QString(), 0, T("Auslaufprodukte", "Discontinued products"), false);
  int tOldSort = 0;
  // The same groups again under their old node ids, as leaves, because oldNodeOf assigns
  // discontinued articles to them directly.
  for (const TGroupDef& tGroup : productGroups()) {
    add(0, 3.0f, QString::fromLatin1(tGroup.oldNodeId), tOldRoot, tOldSort += 10,
        TDemoText{tGroup.title.de + QStringLiteral(" – Auslauftypen"),
                  tGroup.title.en + QStringLiteral(" – phased-out types")},
        true);
  }
}

TDemoArticle TDemoCatalog::article(int pIndex, bool pWithTexts) const {
  // Ends at the last family whose first index is not above pIndex, which passes over empty
  // families. The index must lie between 0 and the article count less one, as it is not checked.
  size_t f = 0;
  while (f + 1 < vFamilies.size() && pIndex >= vFirst[f + 1]) ++f;
  return build(int(f), quint64(pIndex - vFirst[f]), quint64(pIndex), false, pWithTexts);
}

TDemoArticle TDemoCatalog::oldArticle(int pIndex, bool pWithTexts) const {
  // Takes the families in turn, so discontinued articles are spread evenly and not by weight.
  const size_t f = size_t(vOldFamilies[size_t(pIndex) % vOldFamilies.size()]);
  // Starts behind the current articles of the family, so the two kinds cannot share a number. With
  // 1000 articles the first discontinued contactor has position 140.
  const quint64 tK = quint64(vCount[f]) + quint64(pIndex) / vOldFamilies.size();
  // The serial continues after the current articles, which keeps the EANs distinct.
  return build(int(f), tK, quint64(vArticles) + quint64(pIndex), true, pWithTexts);
}

TDemoArticle TDemoCatalog::build(int pFamily, quint64 pK, quint64 pSerial, bool pOld, bool pWithTexts) const {
  const TDemoFamily& tF = vFamilies[size_t(pFamily)];
  // The large factor keeps the families' ranges of input apart, so equal positions in two families
  // get different hashes.
  const quint64 tHash = DemoHash(quint64(pFamily) * 1000000007ULL + pK);
  TDemoArticle a;
  a.family = pFamily;
  a.discontinued = pOld;
  std::vector<int> tChoices;
  a.partNo = tF.number(pK, &tChoices);
  a.partNoNormalized = a.partNo;
  // "6QP3 414-2KQ60-0YC0" becomes "6QP34142KQ600YC0".
  a.partNoNormalized.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));

  // EAN and UPC from the ranges kept for in-store numbers, which name no
  // product of any maker.
  const QString tEan12 = QStringLiteral("200%1").arg(pSerial, 9, 10, QLatin1Char('0'));
  // Serial 7 gives 200000000007 and the check digit 7. A serial of ten digits would no longer fit
  // the twelve places.
  a.ean = tEan12 + QString::number(DemoEanCheckDigit(tEan12));
  // One article in forty has a UPC as well, beginning with serials 7, 47 and 87.
  if (pSerial % 40 == 7) {
    const QString tUpc11 = QStringLiteral("40%1").arg(pSerial % 1000000000ULL, 9, 10, QLatin1Char('0'));
    a.upc = tUpc11 + QString::number(DemoUpcCheckDigit(tUpc11));
  }

  int tChoiceSum = 0;
  for (const TDemoAttribute& tAttr : tF.attributes) {
    // A slot the mask does not have counts as choice 0 instead of reading past the end.
    const int tChoice = tAttr.slot < int(tChoices.size()) ? tChoices[size_t(tAttr.slot)] : 0;
    // Adds the raw choice, before it is reduced to the number of values. Articles with the same
    // texts can therefore differ in price.
    tChoiceSum += tChoice;
    a.attributes.emplace_back(tAttr.caption, tAttr.values[size_t(tChoice) % tAttr.values.size()]);
  }
  // Callers that need only numbers and prices can skip the string work; the remaining fields come
  // out the same either way.
  if (pWithTexts) {
    const TDemoText tShort = {fillTemplate(tF.shortTemplate.de, a.attributes, false),
                              fillTemplate(tF.shortTemplate.en, a.attributes, true)};
    a.shortText = tShort;
    a.longText = tShort;
    // Adds one line per attribute below the short text, including those the template does not
    // mention.
    for (const auto& [tCaption, tValue] : a.attributes) {
      a.longText.de += QStringLiteral("\r\n%1: %2").arg(tCaption.de, tValue.de);
      a.longText.en += QStringLiteral("\r\n%1: %2").arg(tCaption.en, tValue.en);
    }
    a.searchText = {a.partNo + QLatin1Char(' ') + tShort.de, a.partNo + QLatin1Char(' ') + tShort.en};
    a.subtitle = {QStringLiteral("%1 %2 (Abbildung ähnlich)").arg(tF.name.de, a.partNo),
                  QStringLiteral("%1 %2 (illustration similar)").arg(tF.name.en, a.partNo)};
  }

  // The factor runs from 1.0 to 1 + 0.77 + 0.2475 = 2.0175. Contactors with the base price 38.90
  // thus cost between 38.90 and 78.48.
  const double tPrice = round2(tF.basePrice * (1.0 + 0.07 * (tChoiceSum % 12) + double(tHash % 100) / 400.0));
  a.listPrice.push_back({1, tPrice});
  if (tF.priceScales) {
    // A single price of 100.00 becomes 97.00 from 10 and 93.00 from 50, both worked out from the
    // rounded price.
    a.listPrice.push_back({10, round2(tPrice * 0.97)});
    a.listPrice.push_back({50, round2(tPrice * 0.93)});
  }
  if (!pOld && pSerial % 3 == 0) a.lp1 = round2(tPrice * 0.92);

  static const char* const kClasses[] = {"A", "A", "A", "A", "A", "A", "A", "A", "A", "B",
                                         "B", "B", "B", "B", "B", "C", "C", "C", "D", "X"};
  // The table spreads the classes by repetition: nine of twenty places are A, six B, three C and
  // one each D and X. The shift takes other bits of the hash than the price does.
  a.deliveryClass = QString::fromLatin1(kClasses[(tHash >> 8) % 20]);
  a.weightKg = round3(tF.weightKg * (1.0 + 0.15 * (tChoiceSum % 5)));
  // A contactor of 0.28 has a gross weight of 0.318. The fixed part keeps gross above net for very
  // light articles.
  a.grossWeightKg = round3(a.weightKg * 1.1 + 0.01);
  a.sizeW = 45.0 + 9.0 * (tChoiceSum % 6);
  a.sizeH = 80.0 + 12.0 * ((tHash >> 16) % 5);
  a.sizeL = 70.0 + 10.0 * ((tHash >> 24) % 7);
  a.inApplicationTree = !pOld && pSerial % 40 == 0;
  // Serials 5, 21, 37 and so on. Only current articles are marked, as with the application tree.
  a.inClassificationTree = !pOld && pSerial % 16 == 5;
  // The family's node is just the starting value. For a current article of a split family the loop
  // below keeps overwriting it while the series start at or before pK, so the last match stands.
  a.leafNodeId = pOld ? tF.oldNodeId : tF.leafNodeId;
  if (!pOld)
    for (const auto& tEntry : tF.series)
      if (pK >= quint64(tEntry.first)) a.leafNodeId = tEntry.second;
  if (pOld) {
    const int tCount = vCount[size_t(pFamily)];
    // The remainder lies below the count of current articles, so the successor is a current
    // article of the same family. It stays the same between runs; a family without current
    // articles gives none.
    if (tCount > 0) a.successor = tF.number(tHash % quint64(tCount));
  }
  return a;
}
