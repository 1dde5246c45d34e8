#pragma once
// Letter-prefixed item numbers: up to five groups (L DDDDD - L DDDD - L DDD -
// XX - XXXX) laid out in fixed columns of a 21-column text.
#include "normaliser/Forms.h"

namespace trimlib {

int NormaliseItemNumber(tNormContext& ctx);

// Forms of a text in item-number columns: machine forms four blanks, then t
// (t2); print form with a hyphen before each group column; barcode form as
// print with "." for "*".
void WriteColumnForms(tTrimlibRec1* rec1, const tFixText& t, const tFixText& t2, const int* groupCols,
                      int ncols);

// What LayoutTail placed.
enum tTailResult { trFail, trNone, trFirst, trBoth };

// The two trailing groups of an item number, also used behind the colon of
// colon-prefixed type numbers: a two-character group at columns qCol and
// qCol + 1 (a single letter or "+" stands left in t2, right in t), then,
// after an optional '-', up to four characters right-aligned to end at
// lastCol, behind a '-' at hyphenCol when hyphenCol >= 0. t and t2 are the
// text and its alternative, equal so far.
tTailResult LayoutTail(const char* src, tFixText& t, tFixText& t2, int qCol, int lastCol, int hyphenCol);

}  // namespace trimlib
