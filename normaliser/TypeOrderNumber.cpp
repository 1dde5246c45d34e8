/*
 * Normalises a number of up to 16 positions with an optional "-Z" tail, then checks the option
 * entries of rec2 against it. PreCheck edits and tests the work copy; the text m is made from it
 * without the separating hyphens, and FormatHolds tests that. CheckOptions reads the norm code
 * from rec1, so it has to run after SetNormbyte. It collects its findings in sFehlnrA through
 * Record, and they do not change the status: a number with bad options still returns 0.
 */
#include "normaliser/TypeOrderNumber.h"

#include <cstring>

namespace trimlib {

namespace {

constexpr int kPositions = 16;

char* EntryLetter(tTrimlibRec2* rec2, int n) {
  // Entry 4 begins at byte 4 * 34 = 136, inside sFxx, so entries cross the field borders and are
  // reached by offset.
  return reinterpret_cast<char*>(rec2) + n * kTrimlibOptionEntrySize;
}
char* EntryText(tTrimlibRec2* rec2, int n) { return EntryLetter(rec2, n) + 2; }

// A character of an option text; the field's last byte is always NUL.
char TextAt(const char* text, int i) { return i < kTrimlibOptionTextSize ? text[i] : '\0'; }

// A lower rank is more important. The initial "00" is not listed and gets 50, so each listed code
// outranks it.
int Rank(const char* code) {
  static const struct {
    const char* code;
    int rank;
  } kRanks[] = {{"09", 1},  {"15", 3},  {"10", 5},  {"12", 7},  {"14", 9},  {"11", 11},
                {"04", 13}, {"05", 15}, {"21", 17}, {"08", 19}, {"17", 21}, {"19", 23}};
  for (const auto& r : kRanks)
    if (r.code[0] == code[0] && r.code[1] == code[1]) return r.rank;
  return 50;
}

// Keeps the two most important codes, the one recorded last at offsets 5-6.
void Record(char* fehl, const char* code) {
  const int rc = Rank(code), rl = Rank(fehl + 5), rf = Rank(fehl + 3);
  if (!(rc < rl || rc < rf)) return;
  if (code[0] == fehl[5] && code[1] == fehl[6]) return;
  // The weaker of the two held codes gives way: "0000011" becomes "0001109" with "09", then
  // "0000912" with "12".
  if (!(rf < rl)) {
    fehl[3] = fehl[5];
    fehl[4] = fehl[6];
  }
  fehl[5] = code[0];
  fehl[6] = code[1];
}

int PositionOf(char letter) {
  static const char kLetters[] = "GHJKLMNPQR";
  for (int i = 0; kLetters[i]; ++i)
    if (kLetters[i] == letter) return 6 + i;
  return -1;
}

bool EndsWithTail(const tFixText& m) {
  return m.Len() >= 2 && m.At(m.Len() - 2) == '-' && m.At(m.Len() - 1) == 'Z';
}

bool PreCheck(char* w) {
  if (!(w[0] >= '1' && w[0] <= '9')) return false;
  const int len = TextLen(w);
  for (int i = 4; i < len; ++i) {
    if (w[i] == 'O') w[i] = '0';
    if (w[i] == 'I') w[i] = 'J';
  }
  if (len > 20) return false;
  if (len == 5 && w[4] == '.') return false;
  for (int i = 4; i <= 6 && i < len; ++i)
    if (!(IsDigit(w[i]) || w[i] == ' ' || w[i] == '.')) return false;
  return !HasUmlaut(w);
}

// DLLD DDD DLL DDD LL D with "." as a wildcard anywhere and an optional "-Z".
bool FormatHolds(const tFixText& m) {
  // PreCheck has tested positions 4 to 6. The number may stop after any position, but one that
  // runs past 15 without the tail fails.
  for (int p = 7;; ++p) {
    const char c = m.At(p);
    if (c == '\0') return true;
    if (c == '-') return m.At(p + 1) != '\0' && m.At(p + 2) == '\0';
    const bool wildcard = c == '.';
    switch (p) {
      case 7:
      case 10:
      case 11:
      case 12:
      case 15:
        if (!IsDigit(c) && !wildcard) return false;
        break;
      case 8:
      case 9:
      case 13:
      case 14:
        if (!IsUpper(c) && !wildcard) return false;
        break;
      default:
        return false;
    }
  }
}

const char* NormCode(const tFixText& m) {
  bool positionPlaceholder = false, letterPlaceholder = false;
  for (int p : {6, 7, 10, 11, 12, 15})
    if (m.At(p) == '9') positionPlaceholder = true;
  for (int p : {8, 9, 13, 14}) {
    if (m.At(p) != 'Z') continue;
    const char next = m.At(p + 1);
    // The "Z" of the tail can fall on a letter position; last and behind a hyphen, it is no
    // placeholder.
    if ((next != '\0' && next != ' ') || (next == '\0' && m.At(p - 1) != '-')) letterPlaceholder = true;
  }
  const bool tail = EndsWithTail(m);
  const char* code = tail ? (positionPlaceholder || letterPlaceholder ? "F2" : "F3")
                          : (positionPlaceholder || letterPlaceholder ? "F1" : "F ");
  for (int p = 5; p < m.Len(); ++p)
    if (m.At(p) == '.') code = "F9";
  if (m.Len() < 6) code = "FX";
  return code;
}

// The option groups of one "B" entry: three characters at text offsets 0, 4, ... 28.
template <typename F>
void ForEachGroup(const char* text, F&& visit) {
  // The last group starts at 28, so its fifth character would be at 32, where TextAt gives NUL.
  for (int off = 0; off <= 28 && TextAt(text, off) != '\0'; off += 4)
    visit(TextAt(text, off), TextAt(text, off + 1), TextAt(text, off + 2), TextAt(text, off + 3),
          TextAt(text, off + 4));
}

void CompactOptionText(char* text) {
  int out = 0;
  for (int i = 0; i < kTrimlibOptionTextSize && text[i]; ++i)
    if (text[i] != ' ') text[out++] = ToUpper(text[i]);
  // ForEachGroup steps by four and can pass over the end, from 4 to 8 in a text of six characters,
  // so old characters behind it must be cleared.
  std::memset(text + out, 0, kTrimlibOptionTextSize - out);
}

void CheckOptions(tNormContext& ctx, const tFixText& m) {
  tTrimlibRec2* rec2 = ctx.rec2;
  char* fehl = rec2->sFehlnrA;
  std::memcpy(fehl, "0000000", 8);
  char marked[kPositions];
  std::memset(marked, 0, sizeof marked);
  const char* nb = ctx.rec1->sNormbyte;
  const bool carriesNumeric =
      (nb[0] == 'F' && (nb[1] == '2' || nb[1] == '3')) || std::strstr(m.Str(), "-Z") != nullptr;

  int ecEntries = 0;
  // Has to come before the first forEachB, which looks for an upper-case "B" and expects texts
  // without blanks.
  for (int n = 0; n < kTrimlibOptionEntries; ++n) {
    char* letter = EntryLetter(rec2, n);
    *letter = ToUpper(*letter);
    if (*letter == 'B') CompactOptionText(EntryText(rec2, n));
    if (*letter == 'E' || *letter == 'C') ++ecEntries;
  }
  auto forEachB = [&](auto&& visit) {
    for (int n = 0; n < kTrimlibOptionEntries; ++n)
      if (*EntryLetter(rec2, n) == 'B') ForEachGroup(EntryText(rec2, n), visit);
  };

  // Syntax of the groups.
  forEachB([&](char a, char b, char c, char d, char e) {
    if (!(IsUpper(a) && IsDigit(b))) Record(fehl, "09");
    if (!IsAlnum(c)) Record(fehl, "11");
    if (d == '+') {
      if (e == '\0')
        Record(fehl, "17");
      else if (!IsUpper(e))
        Record(fehl, "08");
    } else if (d != '\0') {
      Record(fehl, "08");
    }
  });

  // Meaning of the groups.
  bool numericGiven = false;
  int yMismatches = 0;
  forEachB([&](char a, char b, char c, char, char) {
    if (!(IsUpper(a) && IsDigit(b))) return;
    // A third character that is a letter fills a position: "L1A" marks position 10. A digit makes
    // the option numeric and marks none.
    if (IsUpper(c)) {
      const int pos = PositionOf(a);
      if (pos < 0)
        Record(fehl, "15");
      else if (marked[pos])
        Record(fehl, "10");
      else
        marked[pos] = 1;
      if ((a == 'Y') != (c == 'Y')) ++yMismatches;
    } else if (IsDigit(c)) {
      if (a == 'O' || a == 'Z')
        Record(fehl, "09");
      else
        numericGiven = true;
      if (a == 'Y') ++yMismatches;
    }
  });

  if (numericGiven && !carriesNumeric) Record(fehl, "12");
  for (int p = 0; p < kPositions; ++p)
    if (marked[p] && m.At(p) != '9' && m.At(p) != 'Z') Record(fehl, "14");

  bool tailZ = false, otherPlaceholder = false;
  for (int p = 6; p < kPositions; ++p) {
    if (m.At(p) == 'Z') (m.At(p - 1) == '-' ? tailZ : otherPlaceholder) = true;
    if (m.At(p) == '9') otherPlaceholder = true;
  }
  // With no placeholder to fill, letter options have no place, so each group must be numeric.
  if (tailZ && !otherPlaceholder)
    forEachB([&](char a, char b, char c, char, char) {
      if (!(IsUpper(a) && IsDigit(b) && IsDigit(c))) Record(fehl, "14");
    });

  // One E or C entry is enough to switch off 04, 05 and 21.
  if (ecEntries == 0) {
    const int end = EndsWithTail(m) ? m.Len() - 2 : m.Len();
    for (int p = 6; p < end && p < kPositions; ++p) {
      const char c = m.At(p);
      if ((c == '9' || (c == 'Z' && m.At(p - 1) != '-')) && !marked[p]) Record(fehl, "04");
    }
    if (carriesNumeric && !numericGiven) Record(fehl, "05");
    if (yMismatches > 0) Record(fehl, "21");
  }

  for (int n = 0; n < kTrimlibOptionEntries; ++n) {
    const char letter = *EntryLetter(rec2, n);
    if (letter != '\0' && letter != ' ' && !IsOneOf(letter, "BCDEFHN")) Record(fehl, "19");
  }
}

}  // namespace

int NormaliseTypeOrderNumber(tNormContext& ctx) {
  // Seven zeros and the NUL, set before the first Fail because a rejected number never reaches
  // CheckOptions.
  std::memcpy(ctx.rec2->sFehlnrA, "0000000", 8);
  char* w = ctx.work;
  if (!PreCheck(w)) return Fail(ctx);

  // Hyphens only separate groups; the one before a "Z" tail stays.
  tFixText m;
  for (int i = 0; w[i]; ++i)
    if (w[i] != '-' || w[i + 1] == 'Z') m.Append(w[i]);
  if (!FormatHolds(m)) return Fail(ctx);

  tFixText print;
  for (int p = 0; p < m.Len(); ++p) {
    // Positions 7 and 12 start new groups: "1AB23456CD780EF1" prints as "1AB2345-6CD78-0EF1". The
    // tail brings its own hyphen.
    if (p == 7 && m.At(7) != '-') print.Append('-');
    if (p == 12 && m.At(11) != '-' && m.At(12) != '-') print.Append('-');
    print.Append(m.At(p));
  }
  WriteForms(ctx.rec1, m, m, print, m, m, print);
  SetNormbyte(ctx.rec1, NormCode(m));
  CheckOptions(ctx, m);
  return 0;
}

}  // namespace trimlib
