// Option elements, position lists and the list of a base number, in memory.
// The numbers follow the demo's base number 8KV521.0..000.A0: open positions
// 7, 9-10 (two wide) and 14, and Z options.
#include "articles/XDSOptionKeyList.h"

#include <gtest/gtest.h>

#include "articles/PartNoPMDData.h"
#include "articles/PartNoPMDDataLMR.h"

namespace {

using tElem = tOptionKeyBaseDataElement;

// The attribute is taken from the first three characters of the key, so the key alone decides
// whether an element becomes a Z option or short data. The unique_ptr is what AddEntry expects, as
// it takes the element over.
std::unique_ptr<tElem> Elem(const QString& pKey, int pPosition, const QString& pValue,
                            const QString& pName = QString()) {
  return std::make_unique<tElem>(pKey, pPosition, pValue, pName, pKey.left(3));
}

TEST(XDSOptionKeyElementTest, KindsKeysAndPatterns) {
  // The first wildcard is counted from 1, and 999 means that the pattern has none. The position
  // key has two digits and carries the name only for Z options, as in "99 A01" against "05" for
  // the ATGA value G1A.
  struct Case {
    const char* vKey;
    int vPosition;
    const char* vValue;
    const char* vName;
    tOptionKeyType vType;
    const char* vValueKey;
    const char* vPositionKey;
    const char* vReadable;
    const char* vPattern;
    int vFirstWildcard;
  };
  // For KVJ8KV521.0AB the attribute is dropped, leaving "8KV521.0AB". The value covers positions 9
  // and 10, which become wildcards at the end and are cut off; "8KV521.0" remains, with its dot at
  // 7. The pattern of the ATGA key KVEG1A_8KV5921 keeps its "9" at position 5 and reports no
  // wildcard.
  const Case kCases[] = {
      // The value's own positions are wildcards, trailing ones cut off.
      {"KVG8KV5211", 7, "1", "", oktCompletion, "1", "07", "1", "8KV521", 999},
      {"KVJ8KV521.0AB", 9, "AB", "", oktCompletion, "AB", "09", "AB", "8KV521.0", 7},
      {"KVJ8KV52120AB", 9, "AB", "", oktCompletion, "AB", "09", "AB", "8KV52120", 999},
      {"KVE8KV5_1", 5, "X", "", oktCompletion, "X", "05", "X", "8KV5_1", 5},
      {"KVEG1A_8KV5921", 5, "9", "G1A", oktATGA, "9 G1A", "05", "9:G1A", "8KV5921", 999},
      {"KVZA01_8KV521", 99, "", "A01", oktZOption, "A01", "99 A01", "A01", "8KV521", 999},
      {"KVZC03_8KV521.0..000B", 99, "", "C03", oktZOption, "C03", "99 C03", "C03", "8KV521.0..000B", 7},
      {"SDK8KV521", 0, "", "", oktShortData, "", "00", "", "", 999},
  };
  for (const Case& k : kCases) {
    const auto e = Elem(k.vKey, k.vPosition, k.vValue, k.vName);
    SCOPED_TRACE(k.vKey);
    EXPECT_EQ(e->OptionType(), k.vType);
    EXPECT_EQ(e->ValueKey(), k.vValueKey);
    EXPECT_EQ(e->PositionKey(), k.vPositionKey);
    EXPECT_EQ(e->ReadableOptionValue(), k.vReadable);
    EXPECT_EQ(e->Pattern(), k.vPattern);
    EXPECT_EQ(e->PatternLen(), QString::fromLatin1(k.vPattern).size());
    EXPECT_EQ(e->PatternFirstWildcardPos(), k.vFirstWildcard);
    EXPECT_EQ(e->ValueWidth(), QString::fromLatin1(k.vValue).size());
    EXPECT_EQ(e->Key(), k.vKey);
  }
  // The name is ignored at position 7, whereas at 99 it becomes part of the position key, since
  // several Z options share that position.
  EXPECT_EQ(tElem::GetPositionKeyFromPosition(7, "A01"), "07");
  EXPECT_EQ(tElem::GetValueKeyFromValue("", "Y05"), "Y05");
  EXPECT_TRUE(Elem("KVZY05_8KV521", 99, "", "Y05")->HasFreetext());
  EXPECT_FALSE(Elem("KVZA01_8KV521", 99, "", "A01")->HasFreetext());
}

// The hard check decides what an open position of the number means. A dot in the number fits any
// pattern character in the soft check, but in the hard check it doesn't fit a fixed one.
TEST(XDSOptionKeyElementTest, MatchesPattern) {
  struct Case {
    const char* vKey;
    int vPosition;
    const char* vValue;
    const char* vName;
    const char* vNumber;
    bool vHard;
    bool vMatches;
  };
  // Hyphens of the number don't count as positions. For C03 the pattern 8KV521.0..000B asks for
  // "B" at 14: 8KV5219-0AB00-0BA0 has it, 8KV5219-0AB00-0AA0 has "A" there and fails. The bare
  // 8KV5219 ends at 7, before the difference is reached. "SDK" leaves an empty pattern, which fits
  // any number.
  const Case kCases[] = {
      // "BA" at 9-10 only with "1" at 7: the base number's open 7 fits only the soft check.
      {"KVJ8KV52110BA", 9, "BA", "", "8KV521.0..000.A0", false, true},
      {"KVJ8KV52110BA", 9, "BA", "", "8KV521.0..000.A0", true, false},
      {"KVJ8KV52110BA", 9, "BA", "", "8KV5211-0..00-0.A0", true, true},
      {"KVJ8KV52110BA", 9, "BA", "", "8KV5212-0AC00-0.A0", true, false},
      // The value's own positions are never compared.
      {"KVJ8KV52110BA", 9, "BA", "", "8KV52110XY000.A0", true, true},
      // An ATGA key repeating its value: any value at its position fits.
      {"KVGL1A_8KV5219", 7, "9", "L1A", "8KV5213-0AB00-0.A0", true, true},
      {"KVGL1A_8KV5219", 7, "9", "L1A", "8KV5313-0AB00-0.A0", true, false},
      // "." of the pattern is a wildcard; the shorter side ends the comparison.
      {"KVZC03_8KV521.0..000B", 99, "", "C03", "8KV5219-0AB00-0BA0", true, true},
      {"KVZC03_8KV521.0..000B", 99, "", "C03", "8KV5219-0AB00-0AA0", true, false},
      {"KVZC03_8KV521.0..000B", 99, "", "C03", "8KV5219", true, true},
      {"SDK", 0, "", "", "8KV5219", true, true},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.vKey) + " " + k.vNumber + (k.vHard ? " hard" : " soft"));
    EXPECT_EQ(Elem(k.vKey, k.vPosition, k.vValue, k.vName)->MatchesPattern(k.vNumber, k.vHard), k.vMatches);
  }
}

// The result is the place of the name counted from 1, or 0 when it isn't found: in "A01+B02+C03"
// the name B02 starts at 5. Removal also takes one "+" along, so no doubled or dangling separator
// stays in the list.
TEST(XDSOptionKeyElementTest, FindOptionNameInOptionList) {
  struct Case {
    const char* vList;
    const char* vName;
    int vFound;
    const char* vAfterRemoval;
  };
  const Case kCases[] = {
      {"A01+B02+C03", "B02", 5, "A01+C03"},  // joined by "+"
      {"A01B02", "B02", 4, "A01"},           // run together
      {"B02+A01", "B02", 1, "A01"},
      {"A01+B02", "B02", 5, "A01"},
      {"XB02", "B02", 0, "XB02"},  // inside another code
      {"A01+C03", "B02", 0, "A01+C03"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.vList) + " " + k.vName);
    const auto e = Elem(QStringLiteral("KVZ%1_8KV521").arg(k.vName), 99, "", k.vName);
    QString lList = k.vList;
    // The call without removal comes first and must leave the list as it is, so the second call
    // starts from the same text and has to find the same place.
    EXPECT_EQ(e->FindOptionNameInOptionList(lList, false), k.vFound);
    EXPECT_EQ(lList, k.vList);
    EXPECT_EQ(e->FindOptionNameInOptionList(lList, true), k.vFound);
    EXPECT_EQ(lList, k.vAfterRemoval);
  }
  // The list contains "1", which is the value of this completion. It still isn't found, because
  // the search goes by option name and a completion has none.
  QString lList = QStringLiteral("A01+1");
  EXPECT_EQ(Elem("KVG8KV5211", 7, "1")->FindOptionNameInOptionList(lList, true), 0) << "a completion";
}

// The order matters: the element is first used without a record, then the first RawData() call
// creates one, and the later steps write to it. RawDataIfAny() looks without creating, so it can
// show that the reads and the SetFreetext before it made no record.
TEST(XDSOptionKeyElementTest, RecordTextsAndCopies) {
  auto e = std::make_unique<tOptionKeyBaseDataElementLMR>("KVZY05_8KV521", 99, "", "Y05", "KVZ");
  // Without a record there is nothing to read or write.
  e->SetFreetext("Y05=text");
  EXPECT_EQ(e->Freetext(), "");
  EXPECT_EQ(e->GetDescription("DE"), "");
  EXPECT_EQ(e->RawDataIfAny(), nullptr);

  tPartNoPMDRawData* r = e->RawData();
  // The record's class follows the element's class: the LMR element makes an LMR record, already
  // marked as an option.
  ASSERT_NE(dynamic_cast<tPartNoPMDRawDataLMR*>(r), nullptr);
  EXPECT_EQ(r->PType(), pmdtOption);
  r->Sales().Texts().CreateText("ZD01", "DE", "Beschriftung nach Angabe", 0);
  EXPECT_EQ(e->GetDescription("DE"), "Beschriftung nach Angabe");
  EXPECT_EQ(e->GetDescription("EN"), "");
  struct Case {
    const char* vInput;
    const char* vStored;
  };
  // Whatever form the input has, the stored text has the option name and "=" exactly once in
  // front. Blanks around the text go, and so do repeated prefixes with ":" or "=": "Y05:
  // Y05=Schild C" becomes "Y05=Schild C". The name alone stores "Y05=", an empty text, which is
  // also what the copy below is expected to hold.
  for (const Case& k : {Case{"  Schild A ", "Y05=Schild A"}, Case{"Y05= Schild B", "Y05=Schild B"},
                        Case{"Y05: Y05=Schild C", "Y05=Schild C"}, Case{"Y05", "Y05="}}) {
    e->SetFreetext(k.vInput);
    EXPECT_EQ(e->Freetext(), k.vStored) << k.vInput;
  }
  // The free text is kept as a sales text with the key FTXT and an empty language, and the change
  // is marked on it.
  const tPartNoSalesText* lText = r->Sales().Texts().GetPartNoSalesText("FTXT");
  ASSERT_NE(lText, nullptr);
  EXPECT_TRUE(lText->Text().GetAsLangText("")->Changed().vAssigned);

  // A copy takes the fields and a record of the copy's own class.
  tOptionKeyBaseDataElement lCopy("", -1, "", "", "");
  // With a source element the other arguments are ignored: none of "X", 1, "Y" and "Z" appears in
  // the copy. The texts are carried over, but the record is not an LMR one, as lCopy is of the
  // plain class although its source isn't.
  lCopy.LoadData("X", 1, "Y", "", "Z", e.get());
  EXPECT_EQ(lCopy.Key(), "KVZY05_8KV521");
  EXPECT_EQ(lCopy.Position(), 99);
  EXPECT_EQ(lCopy.OptionName(), "Y05");
  EXPECT_EQ(lCopy.XDSAttrib(), "KVZ");
  ASSERT_NE(lCopy.RawDataIfAny(), nullptr);
  EXPECT_EQ(dynamic_cast<const tPartNoPMDRawDataLMR*>(lCopy.RawDataIfAny()), nullptr);
  EXPECT_EQ(lCopy.Freetext(), "Y05=");
  EXPECT_EQ(lCopy.GetDescription("DE"), "Beschriftung nach Angabe");
}

// The position list of 9-10 and the Z options of the demo's base number.
class XDSOptionKeyPositionListTest : public ::testing::Test {
 protected:
  // Five elements go into vList, but only those with two characters can get through a mask.
  // KVJ8KV521.0ABC is in the complete list as the fifth and must never appear in a masked one.
  // Width 0 on vZ fits Z options, whose value is empty.
  void SetUp() override {
    vList.SetValueWidth(2);
    for (const char* lKey : {"KVJ8KV521.0AB", "KVJ8KV521.0AC", "KVJ8KV52110BA", "KVJ8KV52120AB"})
      Add(vList, Elem(lKey, 9, QString::fromLatin1(lKey).right(2)));
    // Another width does not count at this position.
    Add(vList, Elem("KVJ8KV521.0ABC", 9, "ABC"));
    vZ.SetValueWidth(0);
    for (const char* lName : {"A01", "B02", "Y05"})
      Add(vZ, Elem(QStringLiteral("KVZ%1_8KV521").arg(lName), 99, "", lName));
    Add(vZ, Elem("KVZC03_8KV521.0..000B", 99, "", "C03"));
  }
  // AddEntry takes the unique_ptr by reference and moves the element out only when it accepts it,
  // so a null pointer afterwards shows that the list owns it.
  static void Add(tOptionKeyPositionList& pList, std::unique_ptr<tElem> pElem) {
    ASSERT_TRUE(pList.AddEntry(pElem));
    EXPECT_EQ(pElem, nullptr);
  }
  // Writes each masked entry as its value key and the full key, "AB=KVJ8KV521.0AB", so a test sees
  // which of several keys for one value was kept.
  static QStringList Masked(const tOptionKeyPositionList& pList) {
    QStringList lKeys;
    for (int i = 0; i < pList.MaskedList().Count(); ++i)
      lKeys << pList.MaskedList().KeyAt(i) + QLatin1Char('=') + pList.MaskedList().At(i)->Key();
    return lKeys;
  }

  tOptionKeyPositionList vList{9};
  tOptionKeyPositionList vZ{99};
};

TEST_F(XDSOptionKeyPositionListTest, AddEntryRefusesAKeyTwice) {
  EXPECT_EQ(vList.CompleteList().Count(), 5);
  auto lTwice = Elem("kvj8kv521.0ab", 9, "AB");
  EXPECT_FALSE(vList.AddEntry(lTwice)) << "keys compare without regard to case";
  ASSERT_NE(lTwice, nullptr) << "a refused element stays with the caller";
  EXPECT_EQ(vList.CompleteList().Count(), 5);
  EXPECT_EQ(vList.CompleteList().KeyAt(0), "KVJ8KV521.0AB");
  EXPECT_EQ(vList.CompleteList().Find("KVJ8KV52110BA")->Value(), "BA");

  // A mask is set first so that there is something to lose: AB and AC fit this number. The added
  // "AD" would fit too, yet the masked list is empty afterwards, and SetMask has to be called
  // again after any adding.
  vList.SetMask(tPartNoRec::Create("8KV521.0..000.A0", "F9"));
  EXPECT_EQ(vList.MaskedList().Count(), 2);
  auto lNew = Elem("KVJ8KV521.0AD", 9, "AD");
  EXPECT_TRUE(vList.AddEntry(lNew));
  EXPECT_EQ(vList.MaskedList().Count(), 0) << "adding empties the mask";
  EXPECT_TRUE(vList.UsedMask().GetCompleteNumber().isEmpty());
  // Clearing also sets the width back to -1, so a list that is filled again needs SetValueWidth
  // once more.
  vList.ClearList();
  EXPECT_EQ(vList.CompleteList().Count(), 0);
  EXPECT_EQ(vList.ValueWidth(), -1);
}

TEST_F(XDSOptionKeyPositionListTest, TheMaskKeepsTheMostSpecificKeyPerValue) {
  struct Case {
    const char* vNumber;
    QStringList vMasked;
  };
  // With 8KV5212 both 8KV521.0 and 8KV52120 offer "AB", and the key without a wildcard wins. The
  // open number of the first row doesn't get "BA", because the mask uses the hard check and "1" at
  // position 7 isn't fulfilled by a dot. In the last row position 8 is "1" while every pattern has
  // "0" there, so nothing is left.
  const Case kCases[] = {
      {"8KV521.0..000.A0", {"AB=KVJ8KV521.0AB", "AC=KVJ8KV521.0AC"}},
      {"8KV5211-0..00-0.A0", {"AB=KVJ8KV521.0AB", "AC=KVJ8KV521.0AC", "BA=KVJ8KV52110BA"}},
      {"8KV5212-0..00-0.A0", {"AB=KVJ8KV52120AB", "AC=KVJ8KV521.0AC"}},
      {"8KV5212-0AC00-0.A0-Z", {"AB=KVJ8KV52120AB", "AC=KVJ8KV521.0AC"}},
      {"8KV5212-1..00-0.A0", {}},
  };
  for (const Case& k : kCases) {
    // The same list takes all numbers in turn, and a different number always computes the mask
    // anew from the complete list, so a key dropped for one number can come back for the next.
    EXPECT_TRUE(vList.SetMask(tPartNoRec::Create(k.vNumber, "A01", "F2")));
    EXPECT_EQ(Masked(vList), k.vMasked) << k.vNumber;
    EXPECT_EQ(vList.UsedMask().Value(), k.vNumber);
  }
  vList.SetMask(tPartNoRec::Create("8KV521.0..000.A0", "F9"));
  EXPECT_EQ(vList.GetOptionForValue(" AB ", "")->Key(), "KVJ8KV521.0AB") << "trimmed";
  EXPECT_EQ(vList.GetOptionForValue("BA"), nullptr);
  vList.ClearMask();
  EXPECT_EQ(vList.GetOptionForValue("AB"), nullptr) << "no mask, no option";

  // Z options at any width; C03 only with the metal enclosure "B" at 14.
  vZ.SetMask(tPartNoRec::Create("8KV5210-0AB00-0BA0", "F"));
  EXPECT_EQ(Masked(vZ), (QStringList{"A01=KVZA01_8KV521", "B02=KVZB02_8KV521", "C03=KVZC03_8KV521.0..000B",
                                     "Y05=KVZY05_8KV521"}));
  vZ.SetMask(tPartNoRec::Create("8KV5210-0AB00-0AA0", "F"));
  EXPECT_EQ(vZ.MaskedList().Count(), 3);
}

// A mask is kept for its number and computed again when the number changes or when filters are
// set. Several filters are alternatives: with "AB" and "BA" an entry needs to fit only one of
// them.
TEST_F(XDSOptionKeyPositionListTest, SpecialFiltersForceANewMask) {
  const tPartNoRec lNumber = tPartNoRec::Create("8KV5211-0..00-0.A0", "F9");
  vList.AddSpecialFilter("BA");
  vList.SetMask(lNumber);
  EXPECT_EQ(Masked(vList), QStringList{"BA=KVJ8KV52110BA"});
  EXPECT_TRUE(vList.MatchesSpecialFilters("BA"));
  EXPECT_FALSE(vList.MatchesSpecialFilters("AB"));
  // The same number without filters computes nothing again.
  vList.ClearSpecialFilters();
  vList.SetMask(lNumber);
  EXPECT_EQ(vList.MaskedList().Count(), 1);
  vList.AddSpecialFilter("AB");
  vList.AddSpecialFilter("BA");
  vList.SetMask(lNumber);
  EXPECT_EQ(vList.MaskedList().Count(), 2);
}

TEST_F(XDSOptionKeyPositionListTest, ChoiceBetweenKeysOfOneValue) {
  // Z options named A01 under two keys each: which one the mask keeps.
  struct Case {
    const char* vFirst;
    const char* vSecond;
    const char* vKept;
  };
  // The place of the first wildcard decides first, none counting as the end. 8KV52.0 beats the
  // shorter 8KV5 all the same, as its five fixed characters before the dot are more than the four
  // of the other. 8KV5_1 and 8KV5.1 agree in wildcard place and length, so the character order
  // decides, where the dot comes before "_".
  const Case kCases[] = {
      {"8KV521.0", "8KV52100", "8KV52100"},  // the later first wildcard
      {"8KV5", "8KV521", "8KV521"},          // both without: the longer pattern
      {"8KV5_1", "8KV5.1", "8KV5.1"},        // equal: the smaller pattern
      {"8KV5", "8KV52.0", "8KV52.0"},        // longer than the other's whole fixed part
      {"8KV5.10", "8KV5.1", "8KV5.10"},      // the same first wildcard: the longer
  };
  for (const Case& k : kCases) {
    tOptionKeyPositionList lList(99);
    lList.SetValueWidth(0);
    for (const char* lPattern : {k.vFirst, k.vSecond})
      Add(lList, Elem(QStringLiteral("KVZA01_") + QLatin1String(lPattern), 99, "", "A01"));
    // The number fits every pattern in the table, so both keys always compete for the value key
    // A01 and exactly one may remain.
    lList.SetMask(tPartNoRec::Create("8KV5210-0AB00-0BA0", "F"));
    ASSERT_EQ(lList.MaskedList().Count(), 1) << k.vFirst << " " << k.vSecond;
    EXPECT_EQ(lList.MaskedList().At(0)->Pattern(), k.vKept) << k.vFirst << " " << k.vSecond;
  }
}

// The search walks the masked options in key order and returns the first whose name is in the
// option list; with removal the name is taken out of the caller's text. From "Y05+A01" the first
// call returns A01 and leaves "Y05", so repeated calls go through the list until null comes back.
TEST_F(XDSOptionKeyPositionListTest, SearchByValueAndOptionList) {
  vZ.SetMask(tPartNoRec::Create("8KV5210-0AB00-0BA0-Z", "A01+Y05", "F3"));
  QString lOptions = QStringLiteral("Y05+A01");
  const tElem* lFound = vZ.SearchOptionForValueAndOptionList("", lOptions, true);
  ASSERT_NE(lFound, nullptr);
  EXPECT_EQ(lFound->OptionName(), "A01") << "the first in key order";
  EXPECT_EQ(lOptions, "Y05");
  EXPECT_EQ(vZ.SearchOptionForValueAndOptionList("", lOptions, false)->OptionName(), "Y05");
  EXPECT_EQ(lOptions, "Y05");
  lOptions = QStringLiteral("D04");
  EXPECT_EQ(vZ.SearchOptionForValueAndOptionList("", lOptions, true), nullptr);

  // A completion needs only its value.
  vList.SetMask(tPartNoRec::Create("8KV5211-0..00-0.A0", "F9"));
  // The option list still holds "D04", which names no option here. The completion is found all the
  // same, because without a name only the value is compared.
  EXPECT_EQ(vList.SearchOptionForValueAndOptionList("BA", lOptions, true)->Key(), "KVJ8KV52110BA");
  EXPECT_EQ(vList.SearchOptionForValueAndOptionList("BB", lOptions, true), nullptr);
}

// Position lists stay in the order they were made, here 7, 99, 14, and are not sorted. Asking for
// an existing position returns the list already there, so pointers held by callers remain good and
// no position occurs twice.
TEST(XDSOptionKeyListTest, PositionListsInOrderOfMaking) {
  tOptionKeyList lList;
  tOptionKeyPositionList* l7 = lList.AddEntry(7);
  lList.AddEntry(99);
  lList.AddEntry(14);
  EXPECT_EQ(lList.AddEntry(7), l7);
  EXPECT_EQ(lList.ListCount(), 3);
  EXPECT_EQ(lList.GetPositionList(14), lList.GetList(2));
  EXPECT_EQ(lList.GetPositionList(9), nullptr);
  EXPECT_EQ(lList.GetList(3), nullptr);
  EXPECT_EQ(lList.GetList(-1), nullptr);
  // The first in list order above the start.
  EXPECT_EQ(lList.GetNextPosition(0), 7);
  // 99 comes before 14 because the list order counts, not the nearest number. After 99 there is
  // nothing larger, which gives -1.
  EXPECT_EQ(lList.GetNextPosition(7), 99);
  EXPECT_EQ(lList.GetNextPosition(99), -1);
  // The base number is set so that its absence after ClearList shows that clearing resets it along
  // with the position lists.
  lList.SetBasePartNo(tPartNoRec::Create("8KV521.-0..00-0.A0", "F9"));
  lList.ClearList();
  EXPECT_EQ(lList.ListCount(), 0);
  EXPECT_TRUE(lList.BasePartNo().GetCompleteNumber().isEmpty());
}

}  // namespace
