/*
 * Turns cart positions into a self-contained XML text and such a text back into a group of
 * positions. Both directions build on the same empty root group from CreateClipGroup: writing
 * fills it with clones and saves it, reading checks the outer form first and then lets the group
 * load itself. No state is kept between calls, and any failure gives an empty text or no group
 * instead of a partial result.
 */
#include "carts/SCClipboard.h"

#include <pugixml.hpp>
#include <sstream>

#include "carts/SCPositionGroup.h"
#include "carts/SCXmlEntries.h"
#include "carts/ShoppingCart.h"
#include "foundation/log/LogInfo.h"

namespace {
const char* const kRoot = "clipboard";
}  // namespace

QString TSCClipboard::Header() { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"); }

std::unique_ptr<TSCPositionGroup> TSCClipboard::CreateClipGroup() {
  // A root of its own: no range is written and the stored numbers stay.
  std::unique_ptr<TSCPositionGroup> lGroup =
      TSCPositionGroup::CreateAsRoot(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  lGroup->SetPosQty(1);
  return lGroup;
}

QString TSCClipboard::PositionsToText(const std::vector<TSCPosition*>& pPositions) {
  if (pPositions.empty()) return QString();
  std::unique_ptr<TSCPositionGroup> lGroup = CreateClipGroup();
  for (const TSCPosition* lPosition : pPositions) {
    // One null entry or failed clone drops the whole text, so a paste can't silently bring fewer
    // positions than were copied.
    if (!lPosition) return QString();
    std::unique_ptr<TSCPosition> lCopy = lPosition->Clone();
    if (!lCopy || lGroup->Append(std::move(lCopy)) < 0) return QString();
  }
  pugi::xml_document lDocument;
  pugi::xml_node lRoot = lDocument.append_child(kRoot);
  if (!lGroup->SaveToXML(lRoot)) return QString();
  std::ostringstream lStream;
  lRoot.print(lStream, "  ", pugi::format_indent, pugi::encoding_utf8);
  return Header() + QString::fromStdString(lStream.str());
}

std::unique_ptr<TSCPositionGroup> TSCClipboard::GroupFromText(const QString& pText) {
  const QByteArray lBytes = pText.toUtf8();
  // The limit counts UTF-8 bytes, not characters, so umlauts weigh double; it is tested before the
  // parser builds a tree.
  if (lBytes.isEmpty() || lBytes.size() > TSCLoader::kMaxDataXMLSize) return nullptr;
  pugi::xml_document lDocument;
  if (!lDocument.load_buffer(lBytes.constData(), size_t(lBytes.size()), pugi::parse_default,
                             pugi::encoding_utf8))
    return nullptr;
  const pugi::xml_node lRoot = lDocument.document_element();
  if (qstrcmp(lRoot.name(), kRoot) != 0) return nullptr;
  // Tested before LoadFrom, so a tree nested too deep never reaches the position reader.
  if (CartXMLTooDeep(lDocument)) {
    TLogInfo::AddLog(QStringLiteral("clipboard: positions nested deeper than %1 levels; not pasted")
                         .arg(kMaxCartXMLDepth));
    return nullptr;
  }
  int lChildren = 0;
  for (pugi::xml_node lChild = lRoot.first_child(); lChild; lChild = lChild.next_sibling())
    if (lChild.type() == pugi::node_element) ++lChildren;
  // The count alone isn't enough: the single element must also be the first child, since exactly
  // that node is handed to LoadFrom.
  const pugi::xml_node lGroupNode = lRoot.first_child();
  if (lChildren != 1 || lGroupNode.type() != pugi::node_element ||
      qstrcmp(lGroupNode.name(), "position") != 0 ||
      qstrcmp(lGroupNode.attribute("type").value(), "group") != 0)
    return nullptr;
  std::unique_ptr<TSCPositionGroup> lGroup = CreateClipGroup();
  if (!lGroup->LoadFrom(lGroupNode)) return nullptr;
  return lGroup;
}
