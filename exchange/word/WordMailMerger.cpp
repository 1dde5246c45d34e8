/*
 * Fills the merge fields of a .docx template and packs the result again. OpenTemplateData unpacks
 * the package into vParts and parses the main part into vDocument. FillValues repeats the blocks
 * marked by the BOM and TechData bookmarks once per position, then gives the merge fields still
 * left their header values, so the blocks must come first. TFiller does the replacing and gets its
 * values through the callbacks. SaveDocumentTo writes the changed parts and passes the others on
 * as read; fields in page headers and footers, which are parts of their own, are not filled.
 */
#include "exchange/word/WordMailMerger.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cstring>

#include "foundation/log/LogInfo.h"
#include "foundation/text/XmlFile.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/values/ValueConversion.h"

namespace {

const char kDocumentPart[] = "word/document.xml";
// Compared as the end of the relation type, because the part before it differs between the two
// variants of the format.
const char kOfficeDocumentType[] = "/officeDocument";
const char kImageRelation[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
// Text runs keep their blanks; the document's other white space is kept as read.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration;

// Compares the name as text, prefix included, so only elements written with the usual prefixes are
// recognised.
bool Is(pugi::xml_node pNode, const char* pName) {
  return pNode.type() == pugi::node_element && std::strcmp(pNode.name(), pName) == 0;
}

// The next node in document order below pRoot; none at its end.
pugi::xml_node NextInOrder(pugi::xml_node pNode, pugi::xml_node pRoot, bool pSkipChildren = false) {
  if (!pSkipChildren && pNode.first_child()) return pNode.first_child();
  // Climbs until a sibling is found. Stopping at pRoot keeps the siblings of the root out; with an
  // empty pRoot the search runs on to the end of the document.
  while (pNode && pNode != pRoot) {
    if (pNode.next_sibling()) return pNode.next_sibling();
    pNode = pNode.parent();
  }
  return {};
}

// Starts at the parent, so pNode itself is not an answer; the nearest match wins.
pugi::xml_node Ancestor(pugi::xml_node pNode, const char* pName) {
  for (pugi::xml_node n = pNode.parent(); n; n = n.parent())
    if (Is(n, pName)) return n;
  return {};
}

// Elements that can hold paragraphs and tables directly. BlockPass climbs to one of them to find
// units it can repeat as a whole.
bool IsBlockContainer(pugi::xml_node pNode) {
  for (const char* lName : {"w:body", "w:tc", "w:txbxContent", "w:sdtContent", "w:hdr", "w:ftr"})
    if (Is(pNode, lName)) return true;
  return false;
}

// Property elements such as w:pPr, w:rPr and w:tcPr end in "Pr". RemoveBefore keeps them, so what
// remains of a paragraph or run keeps its formatting.
bool IsProperties(pugi::xml_node pNode) {
  const char* lName = pNode.name();
  const size_t lLength = std::strlen(lName);
  return lLength > 2 && std::strcmp(lName + lLength - 2, "Pr") == 0;
}

// Characters XML does not allow are dropped.
QString CleanText(const QString& pText) {
  QString lText;
  lText.reserve(pText.size());
  for (qsizetype i = 0; i < pText.size(); ++i) {
    const QChar c = pText.at(i);
    const char16_t u = c.unicode();
    // A character outside the basic plane is two units and is kept as a pair; half a pair has no
    // valid UTF-8 form and is dropped below.
    if (c.isHighSurrogate() && i + 1 < pText.size() && pText.at(i + 1).isLowSurrogate()) {
      lText += c;
      lText += pText.at(++i);
      continue;
    }
    if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) continue;
    // Tab, line feed and carriage return are the only characters below 0x20 that XML 1.0 allows.
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
    lText += c;
  }
  return lText;
}

void AddText(pugi::xml_node pRun, const char* pElement, const QString& pText) {
  // Adds no element for empty text, which lets Unlink recognise a run that stayed empty.
  if (pText.isEmpty()) return;
  pugi::xml_node lText = pRun.append_child(pElement);
  lText.append_attribute("xml:space") = "preserve";
  lText.text().set(pText.toUtf8().constData());
}

// The text into a run: line breaks as w:br, tabs as w:tab.
void AppendRunText(pugi::xml_node pRun, const QString& pValue) {
  QString lText = CleanText(pValue);
  // The pair is replaced first, or one Windows line end would give two breaks. "a\r\nb\tc" becomes
  // the text a, w:br, b, w:tab, c.
  lText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QString lPiece;
  for (const QChar c : lText) {
    if (c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
      AddText(pRun, "w:t", lPiece);
      lPiece.clear();
      pRun.append_child(c == QLatin1Char('\n') ? "w:br" : "w:tab");
    } else {
      lPiece += c;
    }
  }
  AddText(pRun, "w:t", lPiece);
}

// Removes pNode's following siblings (and pNode with pInclusive).
void RemoveAfter(pugi::xml_node pNode, bool pInclusive) {
  pugi::xml_node lParent = pNode.parent();
  for (pugi::xml_node s = pNode.next_sibling(); s;) {
    // Read before the removal, since the node is gone afterwards; the other removing loops do the
    // same.
    const pugi::xml_node lNext = s.next_sibling();
    lParent.remove_child(s);
    s = lNext;
  }
  if (pInclusive) lParent.remove_child(pNode);
}

// Removes pNode's preceding siblings but the properties (and pNode with pInclusive).
void RemoveBefore(pugi::xml_node pNode, bool pInclusive) {
  pugi::xml_node lParent = pNode.parent();
  for (pugi::xml_node s = pNode.previous_sibling(); s;) {
    const pugi::xml_node lPrev = s.previous_sibling();
    if (!IsProperties(s)) lParent.remove_child(s);
    s = lPrev;
  }
  if (pInclusive) lParent.remove_child(pNode);
}

// The chain begins with a itself, so the result can be a or b when one contains the other.
pugi::xml_node CommonAncestor(pugi::xml_node a, pugi::xml_node b) {
  std::vector<pugi::xml_node> lChain;
  for (pugi::xml_node n = a; n; n = n.parent()) lChain.push_back(n);
  for (pugi::xml_node n = b; n; n = n.parent())
    if (std::find(lChain.begin(), lChain.end(), n) != lChain.end()) return n;
  return {};
}

// Gives the child of pAncestor that holds pNode, or pNode itself if it is that child; the result
// is empty when pAncestor is not above it.
pugi::xml_node BranchBelow(pugi::xml_node pNode, pugi::xml_node pAncestor) {
  while (pNode && pNode.parent() != pAncestor) pNode = pNode.parent();
  return pNode;
}

// Removes everything from pFirst to pLast (document order), both included.
void RemoveRange(pugi::xml_node pFirst, pugi::xml_node pLast) {
  if (pFirst == pLast) {
    pFirst.parent().remove_child(pFirst);
    return;
  }
  if (pFirst.parent() == pLast.parent()) {
    pugi::xml_node lParent = pFirst.parent();
    for (pugi::xml_node s = pFirst; s;) {
      const pugi::xml_node lNext = s.next_sibling();
      const bool lDone = s == pLast;
      lParent.remove_child(s);
      if (lDone) break;
      s = lNext;
    }
    return;
  }
  // The ends lie in different parents, for example when a field's result spans several paragraphs.
  // A and B are the children of the common ancestor that hold the two ends: what lies between them
  // goes whole, A loses what follows pFirst, and B what precedes pLast.
  pugi::xml_node lCommon = CommonAncestor(pFirst, pLast);
  const pugi::xml_node A = BranchBelow(pFirst, lCommon);
  const pugi::xml_node B = BranchBelow(pLast, lCommon);
  for (pugi::xml_node s = A.next_sibling(); s && s != B;) {
    const pugi::xml_node lNext = s.next_sibling();
    lCommon.remove_child(s);
    s = lNext;
  }
  // Only the end node itself is removed with its siblings. Its ancestors stay, because they may
  // still hold content outside the range.
  bool lInclusive = true;
  for (pugi::xml_node n = pFirst; n != A;) {
    const pugi::xml_node lParent = n.parent();
    RemoveAfter(n, lInclusive);
    lInclusive = false;
    n = lParent;
  }
  lInclusive = true;
  for (pugi::xml_node n = pLast; n != B;) {
    const pugi::xml_node lParent = n.parent();
    RemoveBefore(n, lInclusive);
    lInclusive = false;
    n = lParent;
  }
  // An end that is itself the branch was not touched by the loops above, so it goes here.
  if (A == pFirst) lCommon.remove_child(A);
  if (B == pLast) {
    lCommon.remove_child(B);
  } else if (Is(B, "w:p")) {
    // The field's last paragraph keeps only what followed the field.
    bool lContent = false;
    for (pugi::xml_node c : B.children())
      if (c.type() == pugi::node_element && !IsProperties(c)) lContent = true;
    // Otherwise an empty paragraph would remain below the value. A is not dropped, since Unlink
    // has put its new run there.
    if (!lContent) lCommon.remove_child(B);
  }
}

// The words of a field code; quoted texts are one word without quotes.
QStringList CodeWords(const QString& pCode) {
  QStringList lWords;
  QString lWord;
  bool lQuoted = false;
  bool lHasWord = false;
  for (const QChar c : pCode) {
    // Straight and typographic quotes count alike, and any of them closes any other.
    const bool lQuote =
        c == QLatin1Char('"') || c == QChar(0x201C) || c == QChar(0x201D) || c == QChar(0x201E);
    if (lQuote) {
      // A closing quote ends a word even when it is empty. IF "a b" = "" "yes" gives IF, a b, =,
      // an empty word and yes, so the operands keep their places.
      if (lQuoted) {
        lWords << lWord;
        lWord.clear();
        lHasWord = false;
      } else if (lHasWord) {
        lWords << lWord;
        lWord.clear();
        lHasWord = false;
      }
      lQuoted = !lQuoted;
    } else if (!lQuoted && c.isSpace()) {
      if (lHasWord) lWords << lWord;
      lWord.clear();
      lHasWord = false;
    } else {
      lWord += c;
      lHasWord = true;
    }
  }
  // A quote left open still yields its word, even an empty one.
  if (lHasWord || lQuoted) lWords << lWord;
  return lWords;
}

// The second try reads a decimal point whatever the locale. When both fail, EvaluateIf compares as
// text.
bool ToNumber(const QString& pText, double& pValue) {
  if (TryStrToFloat(pText, pValue)) return true;
  bool lOk = false;
  pValue = pText.trimmed().toDouble(&lOk);
  return lOk;
}

// IF left op right "then" "else": numbers compared as numbers, else texts.
QString EvaluateIf(const QString& pCode) {
  // Expected order: IF, left, operator, right, then, else.
  QStringList lWords = CodeWords(pCode);
  if (lWords.size() >= 2 && lWords.size() < 6) {
    // "IF a=b ..." without blanks around the operator.
    for (const char* lOp : {"<>", "<=", ">=", "=", "<", ">"}) {
      // Two-character operators are tried first, or "a<=b" would be split at "=" into "a<" and
      // "b". Text is required on both sides of the operator.
      const qsizetype lAt = lWords[1].indexOf(QLatin1String(lOp));
      if (lAt > 0 && lAt + qsizetype(std::strlen(lOp)) < lWords[1].size()) {
        const QString lWord = lWords[1];
        lWords[1] = lWord.left(lAt);
        // The right side goes in first and the operator then pushes it to place 3, so IF a=b "x"
        // "y" grows from four words to six.
        lWords.insert(2, lWord.mid(lAt + qsizetype(std::strlen(lOp))));
        lWords.insert(2, QLatin1String(lOp));
        break;
      }
    }
  }
  // Without an operator and both operands there is nothing to compare, and the field gives empty
  // text.
  if (lWords.size() < 4) return {};
  const QString& lLeft = lWords[1];
  const QString& lOp = lWords[2];
  const QString& lRight = lWords[3];
  int lCompare = 0;
  double lA = 0;
  double lB = 0;
  // Both sides must be numbers: 10 is greater than 9, but as text "10" sorts before "9".
  if (ToNumber(lLeft, lA) && ToNumber(lRight, lB))
    lCompare = lA < lB ? -1 : (lA > lB ? 1 : 0);
  else
    lCompare = lLeft.compare(lRight);
  bool lTrue = false;
  if (lOp == QLatin1String("="))
    lTrue = lCompare == 0;
  else if (lOp == QLatin1String("<>"))
    lTrue = lCompare != 0;
  else if (lOp == QLatin1String("<"))
    lTrue = lCompare < 0;
  else if (lOp == QLatin1String("<="))
    lTrue = lCompare <= 0;
  else if (lOp == QLatin1String(">"))
    lTrue = lCompare > 0;
  else if (lOp == QLatin1String(">="))
    lTrue = lCompare >= 0;
  else
    return {};
  // value() gives an empty text for a missing place, so an IF without an else part prints nothing
  // when it is false.
  return lWords.value(lTrue ? 4 : 5);
}

}  // namespace

// ---- the fields of a part of the document ----------------------------------

class TWordMailMerger::TFiller {
 public:
  // pPosition counts from 0; with -1 only merge fields are replaced, with header values.
  TFiller(TWordMailMerger& pMerger, int pPosition) : vMerger(pMerger), vPosition(pPosition) {}

  // Fills the fields below pNodes; false when a page could not be inserted.
  bool Fill(const std::vector<pugi::xml_node>& pNodes) {
    // Simple fields are rewritten first, so the scan below has to know just one form.
    for (pugi::xml_node lNode : pNodes) Normalise(lNode);
    // Holds the fields by pointer, so their addresses stay valid while the list grows; the stack
    // and the parent and child links point to them.
    std::vector<std::unique_ptr<TField>> lFields;
    std::vector<TField*> lTop;
    // The open fields, innermost last. A field runs from its begin mark over its code to the
    // separate mark, then over its result to the end mark.
    std::vector<TField*> lStack;
    for (pugi::xml_node lRoot : pNodes) {
      for (pugi::xml_node n = lRoot; n; n = NextInOrder(n, lRoot)) {
        if (!Is(n, "w:fldChar")) continue;
        const char* lType = n.attribute("w:fldCharType").value();
        const pugi::xml_node lRun = n.parent();
        if (std::strcmp(lType, "begin") == 0) {
          lFields.push_back(std::make_unique<TField>());
          TField* f = lFields.back().get();
          f->Begin = lRun;
          if (!lStack.empty()) {
            f->Parent = lStack.back();
            // Before the parent's separate mark the field is part of the parent's code, like a
            // merge field used as an operand of IF.
            f->InInstruction = !lStack.back()->Separate;
            lStack.back()->Children.push_back(f);
          }
          lStack.push_back(f);
        } else if (std::strcmp(lType, "separate") == 0) {
          if (!lStack.empty()) lStack.back()->Separate = lRun;
        } else if (std::strcmp(lType, "end") == 0 && !lStack.empty()) {
          lStack.back()->End = lRun;
          // Nested fields are left out here, as Process reaches them through their parents.
          if (!lStack.back()->Parent) lTop.push_back(lStack.back());
          lStack.pop_back();
        }
      }
    }
    // Fields left open by a damaged template stay as they are.
    for (auto it = lTop.rbegin(); it != lTop.rend(); ++it)
      if (!Process(**it)) return false;
    return true;
  }

 private:
  struct TField {
    // The runs that hold the marks; Separate stays empty in a field without a result.
    pugi::xml_node Begin, Separate, End;
    TField* Parent = nullptr;
    bool InInstruction = false;
    std::vector<TField*> Children;
  };

  // A simple field becomes the runs of a complex one.
  static void Normalise(pugi::xml_node pRoot) {
    // Collected before any change, because the rewriting moves and removes nodes the walk would
    // still need.
    std::vector<pugi::xml_node> lSimple;
    for (pugi::xml_node n = pRoot; n; n = NextInOrder(n, pRoot))
      if (Is(n, "w:fldSimple")) lSimple.push_back(n);
    for (pugi::xml_node lField : lSimple) {
      // Read only now: a nested simple field has moved up with the content of the outer one by the
      // time its turn comes.
      pugi::xml_node lParent = lField.parent();
      auto lMark = [&](const char* pType) {
        // Each new run goes directly before lField, which gives the order begin, code, separate,
        // old content, end.
        pugi::xml_node lRun = lParent.insert_child_before("w:r", lField);
        lRun.append_child("w:fldChar").append_attribute("w:fldCharType") = pType;
      };
      lMark("begin");
      pugi::xml_node lInstr = lParent.insert_child_before("w:r", lField);
      AddText(lInstr, "w:instrText", QString::fromUtf8(lField.attribute("w:instr").value()));
      lMark("separate");
      while (pugi::xml_node lChild = lField.first_child()) lParent.insert_move_before(lChild, lField);
      lMark("end");
      lParent.remove_child(lField);
    }
  }

  // The field's own code: instruction text outside nested fields.
  static QString Code(const TField& f) {
    QString lCode;
    int lDepth = 0;
    // Without a separate mark the code reaches to the end mark.
    const pugi::xml_node lStop = f.Separate ? f.Separate : f.End;
    // Skips the children of the begin run, or the field's own begin mark would count as a nested
    // one.
    for (pugi::xml_node n = NextInOrder(f.Begin, pugi::xml_node(), true); n && n != lStop;
         n = NextInOrder(n, {})) {
      if (Is(n, "w:fldChar")) {
        const char* lType = n.attribute("w:fldCharType").value();
        if (std::strcmp(lType, "begin") == 0) ++lDepth;
        if (std::strcmp(lType, "end") == 0) --lDepth;
      } else if (lDepth == 0 && Is(n, "w:instrText")) {
        // Joined without a blank, because a word processor may split a code over several runs even
        // inside a name. Values that Unlink left here for nested fields stand at depth 0 and are
        // read too; fields that were not replaced stay out.
        lCode += QString::fromUtf8(n.child_value());
      }
    }
    return lCode;
  }

  // Takes the word after the keyword and ignores switches: MERGEFIELD "Article No" \* MERGEFORMAT
  // gives Article No. Repeated blanks shrink to one, within quotes as well. Other kinds of field
  // give an empty name.
  static QString MergeFieldName(const QString& pCode) {
    QString lCode = pCode.trimmed();
    while (lCode.contains(QStringLiteral("  "))) lCode.replace(QStringLiteral("  "), QStringLiteral(" "));
    const QStringList lWords = CodeWords(lCode);
    if (lWords.size() < 2 || lWords[0].toUpper() != QLatin1String("MERGEFIELD")) return {};
    return lWords[1];
  }

  bool Process(TField& f) {
    // Inner fields go first, since the code read below must already contain their values. With a
    // quantity of 3, IF { MERGEFIELD QTY } > 1 "a" "b" becomes IF 3 > 1 "a" "b" and yields a.
    for (auto it = f.Children.rbegin(); it != f.Children.rend(); ++it)
      if (!Process(**it)) return false;
    if (!f.End) return true;
    const QString lCode = Code(f);
    const QStringList lWords = CodeWords(lCode);
    const QString lKind = lWords.value(0).toUpper();
    // In the header pass other kinds, such as PAGE, remain fields for the word processor. Merge
    // fields nested in them already have their values. Without a callback the field's name is
    // printed.
    if (vPosition < 0) {
      if (lKind != QLatin1String("MERGEFIELD")) return true;
      const QString lName = MergeFieldName(lCode);
      Unlink(f, vMerger.OnGetHeaderValue ? vMerger.OnGetHeaderValue(&vMerger, lName) : lName);
      return true;
    }
    if (lKind == QLatin1String("MERGEFIELD")) {
      const QString lName = MergeFieldName(lCode);
      const QString lValue = vMerger.OnGetValueForPosition
                                 ? vMerger.OnGetValueForPosition(&vMerger, vPosition, lName)
                                 : QString();
      // The value is the path of a page file here, not text to print.
      if (lName == QLatin1String("TECHNICAL_SPECS_HTML")) return InsertPage(f, lValue);
      Unlink(f, lValue);
    } else if (lKind == QLatin1String("MERGEREC") || lKind == QLatin1String("MERGESEQ")) {
      // Positions count from 0 inside and from 1 in print.
      Unlink(f, QString::number(vPosition + 1));
    } else if (lKind == QLatin1String("IF")) {
      Unlink(f, EvaluateIf(lCode));
    }
    return true;
  }

  // The field becomes plain text in the formatting of its first result run.
  void Unlink(TField& f, const QString& pValue) {
    pugi::xml_node lFormat;
    if (f.Separate) {
      // Looks for the first result run with text; if there is none, the begin run gives the
      // formatting.
      for (pugi::xml_node n = NextInOrder(f.Separate, {}, true); n && n != f.End; n = NextInOrder(n, {}))
        if (Is(n, "w:r") && n.child("w:t")) {
          lFormat = n.child("w:rPr");
          break;
        }
    }
    if (!lFormat) lFormat = f.Begin.child("w:rPr");
    pugi::xml_node lRun = f.Begin.parent().insert_child_before("w:r", f.Begin);
    // Copied before RemoveRange, because the formatting lies in a run that is about to go.
    if (lFormat) lRun.append_copy(lFormat);
    // A value inside a parent's code must stay instruction text, or Code would not see it. It is
    // put in as it is, so quotes around the inner field in the template are what keep a value with
    // blanks one word.
    if (f.Parent && f.InInstruction)
      AddText(lRun, "w:instrText", CleanText(pValue));
    else
      AppendRunText(lRun, pValue);
    RemoveRange(f.Begin, f.End);
    // An empty value leaves no run behind.
    if (!lRun.child("w:t") && !lRun.child("w:instrText") && !lRun.child("w:br") && !lRun.child("w:tab"))
      lRun.parent().remove_child(lRun);
  }

  // The page's content goes before the field's paragraph; the field empties.
  bool InsertPage(TField& f, const QString& pFile) {
    const pugi::xml_node lParagraph = Ancestor(f.Begin, "w:p");
    // In these cases the field just disappears and the export goes on. An existing file that
    // cannot be converted stops it instead.
    if (pFile.isEmpty() || !QFileInfo(pFile).isFile() || !vMerger.OnConvertContent || !lParagraph ||
        f.InInstruction) {
      Unlink(f, QString());
      return true;
    }
    TWordInsertedContent lContent;
    if (!vMerger.OnConvertContent(pFile, lContent) || !lContent.Body) {
      vMerger.vLastError = QStringLiteral("The page %1 could not be read").arg(pFile);
      return false;
    }
    // The content's prefixes must be declared on the document.
    pugi::xml_node lRoot = vMerger.vDocument.document_element();
    for (const auto& [lPrefix, lUri] :
         {std::pair{"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
          std::pair{"xmlns:wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"}})
      if (!lRoot.attribute(lPrefix)) lRoot.append_attribute(lPrefix) = lUri;
    // Each page numbers its pictures from 1, so the ids are exchanged for those of AddPicture.
    // With one picture per page, rIdImg1 of the second page becomes rIdPage2.
    QHash<QString, QString> lIds;
    for (TWordInsertedPicture& lPicture : lContent.Pictures)
      lIds.insert(lPicture.RelationId, vMerger.AddPicture(lPicture));
    pugi::xml_node lParent = lParagraph.parent();
    for (pugi::xml_node c : lContent.Body->document_element().children()) {
      // Each element goes directly before the field's paragraph, so the page keeps its order.
      pugi::xml_node lCopy = lParent.insert_copy_before(c, lParagraph);
      for (pugi::xml_node n = lCopy; n; n = NextInOrder(n, lCopy))
        if (Is(n, "a:blip")) {
          pugi::xml_attribute lEmbed = n.attribute("r:embed");
          if (lEmbed) lEmbed.set_value(lIds.value(QString::fromUtf8(lEmbed.value())).toUtf8().constData());
        } else if (Is(n, "wp:docPr")) {
          // The page's drawing ids start at 1 as well and would clash with those of other pages or
          // the template.
          n.attribute("id").set_value(++vMerger.vNextId);
        }
    }
    // The field goes last, because its paragraph is the anchor for the copies above.
    Unlink(f, QString());
    return true;
  }

  TWordMailMerger& vMerger;
  int vPosition;  // -1: the header pass
};

// ---- the merger -------------------------------------------------------------

TWordMailMerger::TWordMailMerger() = default;
TWordMailMerger::~TWordMailMerger() { CloseDocument(); }

QString TWordMailMerger::WordVersion() const { return QStringLiteral("Lumora DOCX 1.0"); }

// Returns false in every case, so callers can return its result or store it in lOk.
bool TWordMailMerger::Fail(const QString& pText) {
  vLastError = pText;
  TLogInfo::AddLog(QStringLiteral("Word export: ") + pText);
  return false;
}

// vLastError is kept, as it is read after a failure has closed the document. vNextId is kept too:
// it only grows, so ids stay unique.
void TWordMailMerger::CloseDocument() {
  vParts.clear();
  vNewParts.clear();
  vDocument.reset();
  vRelations.reset();
  vDocumentPart.clear();
  vOpen = false;
  vTemplateContainsBOM = false;
  vTemplateContainsTechData = false;
}

// Part names of a package ignore case. The pointer goes into vParts and is valid only until that
// list changes.
TWordMailMerger::TPart* TWordMailMerger::FindPart(const QString& pName) {
  for (TPart& lPart : vParts)
    if (lPart.Name.compare(pName, Qt::CaseInsensitive) == 0) return &lPart;
  return nullptr;
}

bool TWordMailMerger::OpenTemplateDoc(const QString& strFileName) {
  CloseDocument();
  QFile lFile(strFileName);
  if (!QFileInfo(strFileName).isFile())
    return Fail(QStringLiteral("The template %1 does not exist").arg(strFileName));
  if (lFile.size() > kMaxTemplateSize)
    return Fail(QStringLiteral("The template %1 is too large").arg(strFileName));
  if (!lFile.open(QIODevice::ReadOnly)) return Fail(strFileName + QStringLiteral(": ") + lFile.errorString());
  const QByteArray lData = lFile.readAll();
  // readAll does not report a failure itself, so the file is asked.
  if (lFile.error() != QFileDevice::NoError)
    return Fail(strFileName + QStringLiteral(": ") + lFile.errorString());
  if (!OpenTemplateData(lData)) return Fail(strFileName + QStringLiteral(": ") + vLastError);
  return true;
}

bool TWordMailMerger::OpenTemplateData(const QByteArray& pData) {
  CloseDocument();
  zip_error_t lError;
  zip_error_init(&lError);
  // The archive reads straight from pData without copying or owning it, so the bytes must stay
  // until zip_discard.
  zip_source_t* lSource = zip_source_buffer_create(pData.constData(), zip_uint64_t(pData.size()), 0, &lError);
  zip_t* lZip = lSource ? zip_open_from_source(lSource, ZIP_RDONLY | ZIP_CHECKCONS, &lError) : nullptr;
  if (!lZip) {
    // The archive takes over the source only when opening succeeds; after a failure it has to be
    // freed here.
    if (lSource) zip_source_free(lSource);
    zip_error_fini(&lError);
    return Fail(QStringLiteral("the template is no DOCX document"));
  }
  zip_error_fini(&lError);
  bool lOk = true;
  const zip_int64_t lCount = zip_get_num_entries(lZip, 0);
  qint64 lTotal = 0;
  if (lCount > kMaxParts) lOk = Fail(QStringLiteral("the template has too many parts"));
  for (zip_int64_t i = 0; lOk && i < lCount; ++i) {
    zip_stat_t lStat;
    if (zip_stat_index(lZip, zip_uint64_t(i), 0, &lStat) != 0 || !(lStat.valid & ZIP_STAT_SIZE)) {
      lOk = Fail(QStringLiteral("the template is damaged"));
      break;
    }
    // The sizes from the directory are checked before memory is taken, both for the part and for
    // the sum so far, so a small file cannot unpack without limit.
    lTotal += qint64(lStat.size);
    if (qint64(lStat.size) > kMaxPartSize || lTotal > kMaxTotalSize) {
      lOk = Fail(QStringLiteral("the template unpacks too large"));
      break;
    }
    const QString lName = QString::fromUtf8(lStat.name);
    // Folder entries hold no data and are not kept.
    if (lName.endsWith(QLatin1Char('/'))) continue;
    QByteArray lBytes(qsizetype(lStat.size), Qt::Uninitialized);
    zip_file_t* lEntry = zip_fopen_index(lZip, zip_uint64_t(i), 0);
    const zip_int64_t lRead = lEntry ? zip_fread(lEntry, lBytes.data(), lStat.size) : -1;
    // Closing checks the entry's checksum.
    const int lClosed = lEntry ? zip_fclose(lEntry) : -1;
    if (lRead != zip_int64_t(lStat.size) || lClosed != 0) {
      lOk = Fail(QStringLiteral("the template is damaged (%1)").arg(lName));
      break;
    }
    vParts.push_back({lName, std::move(lBytes)});
  }
  // Nothing was changed, so the archive is let go without writing.
  zip_discard(lZip);
  if (!lOk) {
    CloseDocument();
    return false;
  }

  // The main part as the package's relations name it.
  vDocumentPart = QString::fromLatin1(kDocumentPart);
  if (TPart* lRels = FindPart(QStringLiteral("_rels/.rels"))) {
    pugi::xml_document lXml;
    if (lXml.load_buffer(lRels->Data.constData(), size_t(lRels->Data.size()))) {
      for (pugi::xml_node r : lXml.document_element().children("Relationship")) {
        const QString lType = QString::fromUtf8(r.attribute("Type").value());
        if (lType.endsWith(QLatin1String(kOfficeDocumentType))) {
          // A target may start at the package root, like /word/document.xml, while zip entries
          // have no leading slash.
          QString lTarget = QString::fromUtf8(r.attribute("Target").value());
          while (lTarget.startsWith(QLatin1Char('/'))) lTarget.remove(0, 1);
          if (!lTarget.isEmpty()) vDocumentPart = lTarget;
        }
      }
    }
  }
  TPart* lMain = FindPart(vDocumentPart);
  if (!lMain) {
    CloseDocument();
    return Fail(QStringLiteral("the template has no document part"));
  }
  // Takes over the spelling used in the package, because SaveDocumentTo compares this name
  // exactly.
  vDocumentPart = lMain->Name;
  const pugi::xml_parse_result lParsed =
      vDocument.load_buffer(lMain->Data.constData(), size_t(lMain->Data.size()), kParseOptions);
  if (!lParsed || !Is(vDocument.document_element(), "w:document") || XMLDepth(vDocument) > kMaxDepth) {
    CloseDocument();
    return Fail(QStringLiteral("the template's document part is damaged"));
  }
  // word/document.xml has its relations in word/_rels/document.xml.rels.
  const QString lRelsName = vDocumentPart.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/_rels/") +
                            vDocumentPart.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
  // Without this part vRelations stays empty, and AddPicture makes its root when needed.
  if (TPart* lRels = FindPart(lRelsName))
    vRelations.load_buffer(lRels->Data.constData(), size_t(lRels->Data.size()));

  // Fresh ids start above every id the document holds.
  for (pugi::xml_node n = vDocument.document_element(); n; n = NextInOrder(n, vDocument.document_element())) {
    if (Is(n, "w:bookmarkStart")) {
      const QString lName = QString::fromUtf8(n.attribute("w:name").value());
      if (lName.compare(QLatin1String("BOM"), Qt::CaseInsensitive) == 0) vTemplateContainsBOM = true;
      if (lName.compare(QLatin1String("TechData"), Qt::CaseInsensitive) == 0)
        vTemplateContainsTechData = true;
    }
    // Bookmarks and drawings share one counter, so a number above it is free for both.
    if (Is(n, "w:bookmarkStart") || Is(n, "w:bookmarkEnd"))
      vNextId = std::max(vNextId, n.attribute("w:id").as_int());
    if (Is(n, "wp:docPr")) vNextId = std::max(vNextId, n.attribute("id").as_int());
  }
  vOpen = true;
  return true;
}

// The first picture becomes the part word/media/page1.png with the relation id rIdPage1, if the
// main part lies in word. The relation's target is media/page1.png, as it counts from the main
// part's folder.
QString TWordMailMerger::AddPicture(const TWordInsertedPicture& pPicture) {
  const QString lName = QStringLiteral("media/page%1.%2").arg(vNewParts.size() + 1).arg(pPicture.Extension);
  const QString lFolder = vDocumentPart.section(QLatin1Char('/'), 0, -2);
  vNewParts.push_back({lFolder + QLatin1Char('/') + lName, pPicture.Data});
  if (!vRelations.document_element()) {
    pugi::xml_node lRoot = vRelations.append_child("Relationships");
    lRoot.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
  }
  // The list has grown by now, so its size is the number already used in the file name.
  const QString lId = QStringLiteral("rIdPage%1").arg(vNewParts.size());
  pugi::xml_node r = vRelations.document_element().append_child("Relationship");
  r.append_attribute("Id") = lId.toUtf8().constData();
  r.append_attribute("Type") = kImageRelation;
  r.append_attribute("Target") = lName.toUtf8().constData();
  return lId;
}

// Repeats the bookmarked block once for each position and fills the copies. A template without the
// bookmark is no error.
bool TWordMailMerger::BlockPass(const char* pBookmark) {
  const pugi::xml_node lRoot = vDocument.document_element();
  pugi::xml_node lStart;
  for (pugi::xml_node n = lRoot; n && !lStart; n = NextInOrder(n, lRoot))
    if (Is(n, "w:bookmarkStart") && qstricmp(n.attribute("w:name").value(), pBookmark) == 0) lStart = n;
  if (!lStart) return true;
  // Start and end of a bookmark belong together by this id; the end mark has no name.
  const QByteArray lId = lStart.attribute("w:id").value();
  pugi::xml_node lEnd;
  for (pugi::xml_node n = lStart; n && !lEnd; n = NextInOrder(n, lRoot))
    if (Is(n, "w:bookmarkEnd") && lId == n.attribute("w:id").value()) lEnd = n;
  // Without an end mark the bookmark counts as a point, and the block is what holds it.
  if (!lEnd) lEnd = lStart;

  // Table mode: the bookmark spans exactly one row of a table with more rows.
  pugi::xml_node lRow1 = Ancestor(lStart, "w:tr");
  // Marks can also stand between rows, directly in the table. A start mark then belongs to the row
  // after it, an end mark to the row before it.
  if (!lRow1 && Is(lStart.parent(), "w:tbl")) lRow1 = lStart.next_sibling("w:tr");
  pugi::xml_node lRow2 = Ancestor(lEnd, "w:tr");
  if (!lRow2 && Is(lEnd.parent(), "w:tbl")) lRow2 = lEnd.previous_sibling("w:tr");
  int lRows = 0;
  if (lRow1)
    for (pugi::xml_node r : lRow1.parent().children("w:tr")) (void)r, ++lRows;
  std::vector<pugi::xml_node> lItems;
  pugi::xml_node lContainer;
  // Other rows, such as a heading, stay single. When the table has just this row, or the marks lie
  // in different rows, the block is found through the nearest common container instead.
  if (lRow1 && lRow1 == lRow2 && lRows > 1) {
    lItems.push_back(lRow1);
    lContainer = lRow1.parent();
  } else {
    lContainer = CommonAncestor(lStart, lEnd);
    while (lContainer && !IsBlockContainer(lContainer)) lContainer = lContainer.parent();
    if (!lContainer)
      return Fail(QStringLiteral("the bookmark %1 lies outside the text").arg(QLatin1String(pBookmark)));
    // The branches are whole children of the container, so a paragraph marked only in part is
    // repeated completely.
    const pugi::xml_node A = BranchBelow(lStart, lContainer);
    pugi::xml_node B = BranchBelow(lEnd, lContainer);
    // A bookmark that ends before the first run of a paragraph leaves it out.
    if (B != A && Is(B, "w:p")) {
      bool lRun = false;
      for (pugi::xml_node n = B; n && n != lEnd; n = NextInOrder(n, B))
        if (Is(n, "w:r")) lRun = true;
      if (!lRun) B = B.previous_sibling();
    }
    for (pugi::xml_node n = A; n; n = n.next_sibling()) {
      // Section settings belong to the document and must not be repeated or removed with the
      // block.
      if (n.type() == pugi::node_element && !Is(n, "w:sectPr")) lItems.push_back(n);
      if (n == B) break;
    }
  }
  lStart.parent().remove_child(lStart);
  if (lEnd != lStart) lEnd.parent().remove_child(lEnd);
  if (lItems.empty()) return true;

  const int lCount = OnGetNumPositions ? OnGetNumPositions(this) : 0;
  // Without positions the block disappears from the document.
  if (lCount < 1) {
    for (pugi::xml_node n : lItems) lContainer.remove_child(n);
    // A cell and the body need a paragraph.
    if (!Is(lContainer, "w:tbl") && !lContainer.child("w:p") && !lContainer.child("w:tbl")) {
      // The section settings must stay last in the body, so the paragraph goes before them.
      if (pugi::xml_node lSect = lContainer.child("w:sectPr"))
        lContainer.insert_child_before("w:p", lSect);
      else
        lContainer.append_child("w:p");
    }
    return true;
  }
  // Every copy is made from the block as it was, before any is filled.
  pugi::xml_document lTemplate;
  for (pugi::xml_node n : lItems) lTemplate.append_copy(n);
  // The block in the document serves as the first position; copies are needed from the second on.
  std::vector<std::vector<pugi::xml_node>> lBlocks{lItems};
  // Each copy goes after the latest one, which keeps the positions in order.
  pugi::xml_node lLast = lItems.back();
  for (int i = 2; i <= lCount; ++i) {
    std::vector<pugi::xml_node> lCopy;
    for (pugi::xml_node n : lTemplate.children()) {
      lLast = lContainer.insert_copy_after(n, lLast);
      lCopy.push_back(lLast);
      // Ids stay unique; bookmark names too.
      for (pugi::xml_node m = lLast; m; m = NextInOrder(m, lLast)) {
        if (Is(m, "w:bookmarkStart") || Is(m, "w:bookmarkEnd")) {
          m.attribute("w:id").set_value(vNextId + 1 + m.attribute("w:id").as_int());
          // The second copy of a bookmark Price is called Price_2.
          if (pugi::xml_attribute lName = m.attribute("w:name"))
            lName.set_value(
                (QString::fromUtf8(lName.value()) + QStringLiteral("_%1").arg(i)).toUtf8().constData());
        } else if (Is(m, "wp:docPr")) {
          m.attribute("id").set_value(++vNextId);
        }
      }
    }
    // Shifted bookmark ids can lie above the counter, so it catches up before the next copy.
    // Without drawings, a counter of 20 turns id 3 into 24, and the following copy then gets 24 +
    // 1 + 3 = 28.
    int lMaxId = vNextId;
    for (pugi::xml_node c : lCopy)
      for (pugi::xml_node m = c; m; m = NextInOrder(m, c))
        if (Is(m, "w:bookmarkStart")) lMaxId = std::max(lMaxId, m.attribute("w:id").as_int());
    vNextId = lMaxId;
    lBlocks.push_back(std::move(lCopy));
  }
  // A block's place in the list is the index of its position.
  for (size_t i = 0; i < lBlocks.size(); ++i) {
    TFiller lFiller(*this, int(i));
    if (!lFiller.Fill(lBlocks[i])) return false;
  }
  return true;
}

bool TWordMailMerger::HeaderPass() {
  TFiller lFiller(*this, -1);
  return lFiller.Fill({vDocument.document_element()});
}

// Works on the open document itself and stops at the first failure, without undoing what is
// already filled. Another fill needs the template opened again.
bool TWordMailMerger::FillValues() {
  if (!vOpen) return Fail(QStringLiteral("no document is open"));
  return BlockPass("BOM") && BlockPass("TechData") && HeaderPass();
}

namespace {

// pugixml delivers its output in pieces, which are collected here.
class TByteWriter : public pugi::xml_writer {
 public:
  QByteArray Bytes;
  void write(const void* pData, size_t pSize) override {
    Bytes.append(static_cast<const char*>(pData), qsizetype(pSize));
  }
};

QByteArray Serialize(const pugi::xml_document& pDoc) {
  TByteWriter lWriter;
  // Raw format adds no indentation or line breaks, which would be extra white space in the
  // document.
  pDoc.save(lWriter, "", pugi::format_raw, pugi::encoding_utf8);
  return lWriter.Bytes;
}

}  // namespace

// Packs everything in memory and sets pData only on success. Changes are made to a copy of the
// list, so vParts keeps the template as it was read.
bool TWordMailMerger::SaveDocumentTo(QByteArray& pData) {
  if (!vOpen) return Fail(QStringLiteral("no document is open"));
  std::vector<TPart> lParts = vParts;
  for (TPart& lPart : lParts) {
    if (lPart.Name == vDocumentPart) lPart.Data = Serialize(vDocument);
  }
  // Without new pictures the relations and content types go out as they were read.
  if (!vNewParts.empty()) {
    const QString lRelsName = vDocumentPart.section(QLatin1Char('/'), 0, -2) + QStringLiteral("/_rels/") +
                              vDocumentPart.section(QLatin1Char('/'), -1) + QStringLiteral(".rels");
    bool lFound = false;
    for (TPart& lPart : lParts)
      if (lPart.Name.compare(lRelsName, Qt::CaseInsensitive) == 0) {
        lPart.Data = Serialize(vRelations);
        lFound = true;
      }
    // The template had no relations part, so one is added.
    if (!lFound) lParts.push_back({lRelsName, Serialize(vRelations)});
    // Picture types the package's content types must know.
    for (TPart& lPart : lParts) {
      if (lPart.Name != QLatin1String("[Content_Types].xml")) continue;
      pugi::xml_document lTypes;
      if (!lTypes.load_buffer(lPart.Data.constData(), size_t(lPart.Data.size())))
        return Fail(QStringLiteral("the template's content types are damaged"));
      pugi::xml_node lRoot = lTypes.document_element();
      for (const TPart& lNew : vNewParts) {
        const QByteArray lExt = QFileInfo(lNew.Name).suffix().toLower().toUtf8();
        // Each suffix needs one entry. The first png adds one for image/png, and further png
        // pictures find it.
        bool lKnown = false;
        for (pugi::xml_node d : lRoot.children("Default"))
          if (qstricmp(d.attribute("Extension").value(), lExt.constData()) == 0) lKnown = true;
        if (lKnown) continue;
        pugi::xml_node d = lRoot.prepend_child("Default");
        d.append_attribute("Extension") = lExt.constData();
        d.append_attribute("ContentType") = ("image/" + lExt).constData();
      }
      lPart.Data = Serialize(lTypes);
    }
    for (const TPart& lNew : vNewParts) lParts.push_back(lNew);
  }

  zip_error_t lError;
  zip_error_init(&lError);
  zip_source_t* lTarget = zip_source_buffer_create(nullptr, 0, 0, &lError);
  zip_t* lZip = lTarget ? zip_open_from_source(lTarget, ZIP_TRUNCATE, &lError) : nullptr;
  zip_error_fini(&lError);
  if (!lZip) {
    if (lTarget) zip_source_free(lTarget);
    return Fail(QStringLiteral("cannot create the package"));
  }
  // zip_close gives up its reference to the target. This extra one keeps the written bytes
  // readable and has to be freed on each way out.
  zip_source_keep(lTarget);
  bool lOk = true;
  for (const TPart& lPart : lParts) {
    // The bytes are not copied and are read only in zip_close, so lParts must stay unchanged until
    // then.
    zip_source_t* lData = zip_source_buffer(lZip, lPart.Data.constData(), zip_uint64_t(lPart.Data.size()), 0);
    const zip_int64_t lIndex =
        lData ? zip_file_add(lZip, lPart.Name.toUtf8().constData(), lData, ZIP_FL_ENC_UTF_8) : -1;
    if (lIndex < 0) {
      // The archive owns the data source only after it was added successfully.
      if (lData) zip_source_free(lData);
      lOk = false;
      break;
    }
    zip_set_file_compression(lZip, zip_uint64_t(lIndex), ZIP_CM_DEFLATE, 0);
  }
  // After a failed add nothing is written. A failed zip_close leaves the archive open, so
  // zip_discard is right in both cases.
  if (!lOk || zip_close(lZip) != 0) {
    zip_discard(lZip);
    zip_source_free(lTarget);
    return Fail(QStringLiteral("cannot write the package"));
  }
  zip_stat_t lStat;
  QByteArray lBytes;
  if (zip_source_stat(lTarget, &lStat) == 0 && zip_source_open(lTarget) == 0) {
    lBytes.resize(qsizetype(lStat.size));
    const zip_int64_t lRead = zip_source_read(lTarget, lBytes.data(), lStat.size);
    zip_source_close(lTarget);
    // A short read would give a broken package, so it ends in the failure below.
    if (lRead != zip_int64_t(lStat.size)) lBytes.clear();
  }
  zip_source_free(lTarget);
  if (lBytes.isEmpty()) return Fail(QStringLiteral("cannot write the package"));
  pData = lBytes;
  return true;
}

bool TWordMailMerger::SaveDocumentAs(const QString& strFileName) {
  if (!vOpen) return Fail(QStringLiteral("no document is open"));
  if (strFileName.isEmpty()) return Fail(QStringLiteral("no file name"));
  if (QFileInfo(strFileName).suffix().toUpper() != QLatin1String("DOCX"))
    return Fail(QStringLiteral("%1: documents are written as .docx only").arg(strFileName));
  QByteArray lData;
  // The package is complete in memory before any file is touched.
  if (!SaveDocumentTo(lData)) return false;
  // The bytes go to lTarget's own path first, and Commit follows only after a complete write.
  tTempFileBeside lTarget(strFileName);
  QFile lFile(lTarget.Path());
  // A write may only fill a buffer, so flush is checked too before the file counts as written.
  if (!lFile.open(QIODevice::WriteOnly) || lFile.write(lData) != lData.size() || !lFile.flush()) {
    lFile.close();
    lTarget.Discard();
    return Fail(QStringLiteral("cannot write %1").arg(strFileName));
  }
  // Closed before Commit, since some systems do not rename a file that is still open.
  lFile.close();
  if (!lTarget.Commit()) return Fail(QStringLiteral("cannot name %1").arg(strFileName));
  return true;
}
