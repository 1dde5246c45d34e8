/*
 * Writes single values as typed, keyed elements and reads them back. The entry writers start with
 * NewEntry, which sets type and name, then add flags and text; the matching readers let Accepted
 * compare the same two attributes before they look at the content, so a type word or key changed
 * on one side makes stored values read as empty. The assigned flag is kept apart from the text,
 * which tells an unset value from an empty or zero one. String lists use their own list element
 * without a type.
 */
#include "customers/XMLToAtomarDataTypes.h"

#include "customers/XmlNodeTools.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/values/ValueConversion.h"

using namespace XmlNodeTools;

namespace {

const char kEntry[] = "entry";

pugi::xml_node NewEntry(pugi::xml_node pParent, const char* pType, const QString& pNameAttr) {
  pugi::xml_node node = pParent.append_child(kEntry);
  node.append_attribute("type").set_value(pType);
  SetAttr(node, "name", pNameAttr);
  return node;
}

// Writes the flag only for unset values, because Assigned takes a missing attribute as true.
void MarkUnassigned(pugi::xml_node pNode, bool pAssigned) {
  if (!pAssigned) pNode.append_attribute("assigned").set_value("0");
}

// Element, type and key must match exactly, with regard to case.
bool Accepted(pugi::xml_node pNode, const char* pType, const QString& pNameAttr) {
  if (!pNode || pNode.type() != pugi::node_element) return false;
  if (qstrcmp(pNode.name(), kEntry) != 0) return false;
  if (qstrcmp(pNode.attribute("type").value(), pType) != 0) return false;
  return AttrText(pNode, "name") == pNameAttr;
}

bool Assigned(pugi::xml_node pNode) { return TADTConvert::AttrToBool(pNode, "assigned", true); }

// Number texts are locale-free in the file: "." stands for the locale's
// decimal separator and there are no thousands separators.
QString ToLocaleNumber(const QString& pText) {
  const TFormatSettings& fs = FormatSettings();
  QString text = pText;
  // The order matters: with "," as decimal and "." as thousands separator, "12.5" must become
  // "12,5" before thousands separators are removed, or it would shrink to "125".
  text.replace(QLatin1Char('.'), fs.DecimalSeparator);
  // Skipped when both separators are the same, since the removal would also delete the decimal
  // separator just put in.
  if (!fs.ThousandSeparator.isNull() && fs.ThousandSeparator != fs.DecimalSeparator)
    text.remove(fs.ThousandSeparator);
  return text;
}

// Works on the scaled integer and not through a double, so nothing is rounded. With a scale of
// 10000, -125000 gives "-12.5000" and 500 gives "0.0500"; the padding to four digits keeps the
// leading zeros of the fraction.
QString CurrencyText(Currency pValue) {
  const qint64 s = pValue.Scaled();
  // Negated as unsigned, since negating the smallest qint64 would overflow. The sign is put back
  // as text, which also keeps it for amounts between -1 and 0, whose whole part is 0.
  const quint64 mag = s < 0 ? 0 - static_cast<quint64>(s) : static_cast<quint64>(s);
  return (s < 0 ? QStringLiteral("-") : QString()) + QString::number(mag / Currency::kScale) +
         QLatin1Char('.') + QString::number(mag % Currency::kScale).rightJustified(4, QLatin1Char('0'));
}

}  // namespace

QString TADTConvert::BoolToAttr(bool pValue) { return pValue ? QStringLiteral("-1") : QStringLiteral("0"); }

bool TADTConvert::AttrToBool(pugi::xml_node pNode, const char* pAttr, bool pDefault) {
  const pugi::xml_attribute attr = pNode.attribute(pAttr);
  if (!attr) return pDefault;
  return StrToBoolDef(ToQ(attr.value()), pDefault);
}

// ---- plain text and string ---------------------------------------------------

pugi::xml_node TADTConvert::StringToXML(pugi::xml_node pParent, const QString& pData,
                                        const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "string", pNameAttr);
  // A plain QString has no unset state, so the flag is constant here; XMLToString ignores it,
  // XMLToAString reads it.
  SetAttr(node, "assigned", BoolToAttr(true));
  SetText(node, pData);
  return node;
}

QString TADTConvert::XMLToString(pugi::xml_node pNode, const QString& pNameAttr) {
  return Accepted(pNode, "string", pNameAttr) ? NodeText(pNode) : QString();
}

pugi::xml_node TADTConvert::AStringToXML(pugi::xml_node pParent, const TAtomarString& pData,
                                         const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "string", pNameAttr);
  MarkUnassigned(node, pData.vAssigned);
  // Unlike the numbers, the text is written even when unset, so vValue survives the round trip.
  SetText(node, pData.vValue);
  return node;
}

TAtomarString TADTConvert::XMLToAString(pugi::xml_node pNode, const QString& pNameAttr) {
  TAtomarString result;
  if (!Accepted(pNode, "string", pNameAttr)) return result;
  result.vValue = NodeText(pNode);
  result.vAssigned = Assigned(pNode);
  return result;
}

// ---- numbers -------------------------------------------------------------------

pugi::xml_node TADTConvert::AIntegerToXML(pugi::xml_node pParent, const TAtomarInteger& pData,
                                          const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "integer", pNameAttr);
  MarkUnassigned(node, pData.vAssigned);
  // An unset number leaves the element empty, so its vValue is not kept: it reads back as 0 and
  // unassigned.
  if (pData.vAssigned) SetText(node, QString::number(pData.vValue));
  return node;
}

TAtomarInteger TADTConvert::XMLToAInteger(pugi::xml_node pNode, const QString& pNameAttr) {
  TAtomarInteger result;
  if (!Accepted(pNode, "integer", pNameAttr)) return result;
  // Text that is no number gives 0.
  result.vValue = NodeText(pNode).trimmed().toInt();
  // The flag comes from the attribute alone, whatever the text was.
  result.vAssigned = Assigned(pNode);
  return result;
}

pugi::xml_node TADTConvert::AFloatToXML(pugi::xml_node pParent, const TAtomarFloat& pData,
                                        const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "float", pNameAttr);
  MarkUnassigned(node, pData.vAssigned);
  if (pData.vAssigned) {
    // A copy, so that only this text gets the "." and the shared settings stay as they are;
    // ToLocaleNumber reverses it on reading.
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = QLatin1Char('.');
    SetText(node, FloatToStr(pData.vValue, fs));
  }
  return node;
}

TAtomarFloat TADTConvert::XMLToAFloat(pugi::xml_node pNode, const QString& pNameAttr) {
  TAtomarFloat result;
  if (!Accepted(pNode, "float", pNameAttr)) return result;
  double value = 0;
  // The parser gets no settings of its own, so the text is first brought into the locale's form.
  // The reset means the result does not depend on what a failed call leaves in value.
  if (!TryStrToFloat(ToLocaleNumber(NodeText(pNode)), value)) value = 0;
  result.vValue = value;
  result.vAssigned = Assigned(pNode);
  return result;
}

pugi::xml_node TADTConvert::ACurrencyToXML(pugi::xml_node pParent, const TAtomarCurrency& pData,
                                           const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "currency", pNameAttr);
  MarkUnassigned(node, pData.vAssigned);
  // Written only when true, since XMLToACurrency takes a missing attribute as false.
  if (pData.vOnRequest) SetAttr(node, "onrequest", BoolToAttr(true));
  // A price on request is stored without its amount, even if vValue holds one.
  if (pData.vAssigned && !pData.vOnRequest) SetText(node, CurrencyText(pData.vValue));
  return node;
}

TAtomarCurrency TADTConvert::XMLToACurrency(pugi::xml_node pNode, const QString& pNameAttr) {
  TAtomarCurrency result;
  if (!Accepted(pNode, "currency", pNameAttr)) return result;
  Currency value;
  if (!TryStrToCurr(ToLocaleNumber(NodeText(pNode)), value)) value = Currency();
  result.vValue = value;
  result.vAssigned = Assigned(pNode);
  result.vOnRequest = AttrToBool(pNode, "onrequest", false);
  return result;
}

// ---- date and boolean ------------------------------------------------------------

pugi::xml_node TADTConvert::ADateTimeToXML(pugi::xml_node pParent, const TAtomarDateTime& pData,
                                           const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "datetime", pNameAttr);
  MarkUnassigned(node, pData.HasDate());
  // The number is written even without a date; the flag, taken from HasDate and not from
  // vAssigned, marks it as unset.
  SetText(node, QString::number(pData.GetAsInteger()));
  return node;
}

TAtomarDateTime TADTConvert::XMLToADateTime(pugi::xml_node pNode, const QString& pNameAttr) {
  TAtomarDateTime result;
  if (!Accepted(pNode, "datetime", pNameAttr)) return result;
  // Text that is no number gives 0.
  result = TAtomarDateTime::Create(NodeText(pNode).trimmed().toInt());
  // Set after Create, so that the stored flag replaces whatever Create made of the number.
  // XMLToABoolean keeps the same order.
  result.vAssigned = Assigned(pNode);
  return result;
}

pugi::xml_node TADTConvert::ABooleanToXML(pugi::xml_node pParent, const TAtomarBoolean& pData,
                                          const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "boolean", pNameAttr);
  // Both display texts travel with the value: the content is GetAsString, and XMLToABoolean passes
  // the same pair to Create to turn it back into a boolean.
  SetAttr(node, "truetext", pData.vTrueText);
  SetAttr(node, "falsetext", pData.vFalseText);
  MarkUnassigned(node, pData.vAssigned);
  SetText(node, pData.GetAsString());
  return node;
}

TAtomarBoolean TADTConvert::XMLToABoolean(pugi::xml_node pNode, const QString& pNameAttr) {
  TAtomarBoolean result;
  if (!Accepted(pNode, "boolean", pNameAttr)) return result;
  result = TAtomarBoolean::Create(NodeText(pNode), AttrText(pNode, "truetext"), AttrText(pNode, "falsetext"));
  result.vAssigned = Assigned(pNode);
  return result;
}

// ---- language texts ------------------------------------------------------------

pugi::xml_node TADTConvert::ALangTextToXML(pugi::xml_node pParent, const TLangText& pData,
                                           const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "langtext", pNameAttr);
  SetAttr(node, "langiso", pData.LangISO());
  MarkUnassigned(node, pData.Text().vAssigned);
  SetText(node, pData.Text().vValue);
  return node;
}

std::unique_ptr<TLangText> TADTConvert::XMLToALangText(pugi::xml_node pNode, const QString& pNameAttr) {
  // Null and not an empty object, so that XMLToAMultiLangText can tell an unfit child from an
  // empty text.
  if (!Accepted(pNode, "langtext", pNameAttr)) return nullptr;
  TAtomarString text;
  text.vValue = NodeText(pNode);
  text.vAssigned = Assigned(pNode);
  return std::make_unique<TLangText>(AttrText(pNode, "langiso"), text);
}

pugi::xml_node TADTConvert::AMultiLangTextToXML(pugi::xml_node pParent, const TMultiLangText& pData,
                                                const QString& pNameAttr) {
  pugi::xml_node node = NewEntry(pParent, "multilangtext", pNameAttr);
  // The children share the constant key "entry" and differ by langiso; XMLToAMultiLangText must
  // ask for the same key.
  for (int i = 0; i < pData.Count(); ++i) ALangTextToXML(node, *pData.Items(i), QString::fromLatin1(kEntry));
  return node;
}

bool TADTConvert::XMLToAMultiLangText(pugi::xml_node pNode, const QString& pNameAttr, TMultiLangText& pData) {
  pData.Clear();
  if (!Accepted(pNode, "multilangtext", pNameAttr)) return false;
  for (pugi::xml_node child : pNode.children()) {
    // Comments and other nodes between the elements are passed over and do not count as unfit.
    if (child.type() != pugi::node_element) continue;
    const std::unique_ptr<TLangText> text = XMLToALangText(child, QString::fromLatin1(kEntry));
    // The first unfit child ends the reading. Texts read before it stay in pData, so the caller
    // has to look at the result.
    if (!text) return false;
    pData.SetLangText(*text);
  }
  return true;
}

// ---- string lists --------------------------------------------------------------

pugi::xml_node TADTConvert::StringListToXML(pugi::xml_node pParent, const QStringList& pData,
                                            const QString& pNameAttr) {
  pugi::xml_node node = pParent.append_child("list");
  SetAttr(node, "name", pNameAttr);
  // An empty line still gets its own element, so count and positions hold: "a", "", "b" gives
  // three entries and reads back as three strings.
  for (const QString& line : pData) AppendTextChild(node, kEntry, line);
  return node;
}

QStringList TADTConvert::XMLToStringList(pugi::xml_node pNode, const QString& pNameAttr) {
  QStringList result;
  // Accepted does not fit here, because the element is called list and carries no type.
  if (!pNode || qstrcmp(pNode.name(), "list") != 0 || AttrText(pNode, "name") != pNameAttr) return result;
  // Child elements are taken in document order, whatever their name.
  for (pugi::xml_node child : pNode.children())
    if (child.type() == pugi::node_element) result << NodeText(child);
  return result;
}
