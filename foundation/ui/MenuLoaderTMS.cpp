/*
 * Builds Qt menus and tool bars from the XML menu definitions. CreatePopup and
 * CreateToolbarContent look up a definition by name and pass its "menue" element to the two node
 * loaders, which walk the entries in document order; nested "menue" elements become submenus or
 * drop-down menus through LoadMenueFromNode. For each menu item or button built, a
 * TLMRMenuEntryTMS links its key to the Qt object and is handed to the registered receiver. The
 * objects belong to their Qt parents and report their own destruction, so the callbacks must be
 * set before anything is built.
 */
#include "foundation/ui/MenuLoaderTMS.h"

#include <QMenu>
#include <QToolBar>
#include <string_view>

#include "foundation/text/XmlFile.h"

// Copied into each loader by its constructor; a later change reaches only loaders created after
// it.
QString gLMRMenuStyler;
QString gLMRToolbarStyler;

namespace {

constexpr int cDefaultDividerWidth = 20;

bool isEntry(const pugi::xml_node& pNode) {
  // "entry" must be written exactly so.
  return std::string_view(pNode.name()) == "entry";
}

// Upper-cased before the lookup, so the letter case of the type attribute does not matter, unlike
// that of the element name.
TLMRMenueItemType entryType(const pugi::xml_node& pEntry) {
  return TLMRMenueDataEntry::GetMenuEntryTypeFromString(XMLText(pEntry.attribute("type").value()).toUpper());
}

// Children that carry content; comments and processing instructions are not entries.
bool isContent(const pugi::xml_node& pNode) { return pNode.type() == pugi::node_element; }

// Menu and button texts take "&" as a mnemonic mark; doubled it shows as is.
QString PlainMenuText(const QString& pCaption) {
  return QString(pCaption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

// --- TLMRAdvToolbarMenuButton

TLMRAdvToolbarMenuButton::TLMRAdvToolbarMenuButton(QWidget* pOwner) : QToolButton(pOwner) {}

// Raised in this destructor because the entry's QPointer is still set here; the Qt base
// destructors clear it, and the receiver could then no longer find the entry.
TLMRAdvToolbarMenuButton::~TLMRAdvToolbarMenuButton() { RaiseOnDestroy(this); }

void TLMRAdvToolbarMenuButton::CopyAppearance(const TLMRAdvToolbarMenuButton& pTemplate) {
  setPalette(pTemplate.palette());
  setAutoFillBackground(pTemplate.autoFillBackground());
  setStyleSheet(pTemplate.styleSheet());
  setFont(pTemplate.font());
  setIcon(pTemplate.icon());
  setIconSize(pTemplate.iconSize());
  setToolButtonStyle(pTemplate.toolButtonStyle());
  setPopupMode(pTemplate.popupMode());
  setAutoRaise(pTemplate.autoRaise());
  setToolTipDuration(pTemplate.toolTipDuration());
}

// --- TLMRMenuEntryTMS

TLMRMenuEntryTMS::~TLMRMenuEntryTMS() {
  // The menu object may live on and must not report to a receiver that has dropped this entry. If
  // the object is already gone, the cast gives null and nothing is done.
  if (auto* n = dynamic_cast<TLMRDestroyNotifier*>(vMenuObj.data())) n->SetOnDestroy(nullptr);
}

bool TLMRMenuEntryTMS::GetEnabled() const {
  if (auto* a = qobject_cast<QAction*>(vMenuObj.data())) return a->isEnabled();
  if (auto* b = qobject_cast<QWidget*>(vMenuObj.data())) return b->isEnabled();
  return false;
}

void TLMRMenuEntryTMS::SetEnabled(bool pValue) {
  if (auto* a = qobject_cast<QAction*>(vMenuObj.data()))
    a->setEnabled(pValue);
  else if (auto* b = qobject_cast<QWidget*>(vMenuObj.data()))
    b->setEnabled(pValue);
}

bool TLMRMenuEntryTMS::GetVisible() const {
  if (auto* a = qobject_cast<QAction*>(vMenuObj.data())) return a->isVisible();
  // isVisible on the button would also be false while a parent is hidden, which says nothing about
  // the button itself.
  if (auto* b = qobject_cast<TLMRAdvToolbarMenuButton*>(vMenuObj.data()))
    return b->ToolbarAction() ? b->ToolbarAction()->isVisible() : !b->isHidden();
  return false;
}

void TLMRMenuEntryTMS::SetVisible(bool pValue) {
  if (auto* a = qobject_cast<QAction*>(vMenuObj.data())) {
    a->setVisible(pValue);
  } else if (auto* b = qobject_cast<TLMRAdvToolbarMenuButton*>(vMenuObj.data())) {
    // A widget in a tool bar is shown and hidden through its action.
    if (b->ToolbarAction())
      b->ToolbarAction()->setVisible(pValue);
    else
      b->setVisible(pValue);
  }
}

bool TLMRMenuEntryTMS::GetChecked() const {
  if (auto* a = qobject_cast<QAction*>(vMenuObj.data())) return a->isChecked();
  return false;
}

void TLMRMenuEntryTMS::SetChecked(bool pValue) {
  if (auto* a = qobject_cast<QAction*>(vMenuObj.data())) {
    // Qt shows a check mark only on a checkable action, so the first write makes it one; writing
    // false leaves it checkable.
    a->setCheckable(true);
    a->setChecked(pValue);
  }
}

// --- TLMRMenueLoaderTMS

TLMRMenueLoaderTMS::TLMRMenueLoaderTMS() : MenuStyler(gLMRMenuStyler), ToolbarStyler(gLMRToolbarStyler) {}

QString TLMRMenueLoaderTMS::EntryCaption(const pugi::xml_node& pEntry) const {
  switch (entryType(pEntry)) {
    case tmitDivider:
      return QStringLiteral("-");
    case tmitButton: {
      const pugi::xml_node text = XMLChildNoCase(pEntry, "text");
      if (!text) return {};
      const QString value = XMLText(text.child_value());
      // A translated text is both key and default: "Open" with type "1" asks for "Open" and offers
      // "Open" as the fallback.
      if (XMLText(text.attribute("type").value()) == QLatin1String("1")) return TranslateText(value, value);
      return value;
    }
    default:
      return {};
  }
}

// Adds the entries in order and stops at the first invalid one. Items added before it stay in
// pOwner, so a caller that wants no partial menu has to delete it, as CreatePopup does. A failure
// in a nested menu is passed up through the recursion.
bool TLMRMenueLoaderTMS::LoadMenueFromNode(const pugi::xml_node& pNode, QMenu* pOwner,
                                           const TLMRMenuActionProc& pOptionalMenuAction,
                                           const TMenuEvent& pMenuEvent) {
  if (!pNode || !pOwner) return false;
  for (pugi::xml_node child = pNode.first_child(); child; child = child.next_sibling()) {
    if (!isContent(child)) continue;
    if (!isEntry(child)) return false;
    const QString caption = EntryCaption(child);
    if (caption.isEmpty()) return false;
    // Decided by the caption, so a button whose text is "-" also becomes a separator, and its key,
    // icon and nested menu are not used.
    const bool separator = caption == QLatin1String("-");

    QString key;
    bool isDefault = false;
    QPixmap icon;
    if (!separator) {
      const pugi::xml_node keyNode = XMLChildNoCase(child, "key");
      key = XMLText(keyNode.child_value());
      isDefault = XMLText(keyNode.attribute("default").value()) == QLatin1String("1");
      const pugi::xml_node iconNode = XMLChildNoCase(child, "icon");
      if (iconNode) icon = LoadIcon(XMLText(iconNode.child_value()));
      // "shortcut" is accepted and has no effect.
      if (key.isEmpty()) continue;  // a button without a key is left out
    }

    auto* item = new TLMRMenuItem(pOwner);
    item->SetOnDestroy(OnRemoveFromMenuEntryList());
    std::unique_ptr<TLMRMenuEntry> entry = CreateMenueEntry(key, pOptionalMenuAction, item);
    // A separator with a text is drawn as a titled section; captions of
    // the menu data are plain text, so an "&" is no mnemonic.
    if (!separator) item->setText(PlainMenuText(caption));
    item->setSeparator(separator);
    // The item is the connection's context, so the connection ends with it. The handler receives
    // the item because the controller finds entries by object.
    if (pMenuEvent)
      QObject::connect(item, &QAction::triggered, item, [pMenuEvent, item] { pMenuEvent(item); });
    item->SetTag(isDefault ? -1 : 0);
    if (!icon.isNull()) item->setIcon(QIcon(icon));
    pOwner->addAction(item);
    RaiseAddToMenuEntryList(std::move(entry));

    const pugi::xml_node nested = XMLChildNoCase(child, "menue");
    if (nested && !separator) {
      // QAction::setMenu takes no ownership, so the submenu gets pOwner as its parent.
      auto* sub = new QMenu(pOwner);
      sub->setTitle(PlainMenuText(caption));
      item->setMenu(sub);
      if (!LoadMenueFromNode(nested, sub, pOptionalMenuAction, pMenuEvent)) return false;
    }
  }
  return true;
}

// Unlike CreatePopup, this keeps what was added before a failure. The loop breaks instead of
// returning, so that updates are switched on again at the end.
bool TLMRMenueLoaderTMS::LoadToolbarFromNode(const pugi::xml_node& pNode, QToolBar* pToolbar,
                                             const TLMRMenuActionProc& pOptionalMenuAction,
                                             const TMenuEvent& pMenuEvent) {
  if (!pNode || !pToolbar) return false;
  pToolbar->setUpdatesEnabled(false);
  // The first widget may be a template; it is looked up before any button is added and lends its
  // appearance to each new one.
  const TLMRAdvToolbarMenuButton* templ = nullptr;
  if (!pToolbar->actions().isEmpty()) {
    auto* first =
        qobject_cast<TLMRAdvToolbarMenuButton*>(pToolbar->widgetForAction(pToolbar->actions().first()));
    if (first && first->Tag() == cToolbarTemplateTag) templ = first;
  }
  if (!ToolbarStyler.isEmpty()) pToolbar->setStyleSheet(ToolbarStyler);

  bool result = true;
  for (pugi::xml_node child = pNode.first_child(); child && result; child = child.next_sibling()) {
    if (!isContent(child)) continue;
    if (!isEntry(child)) {
      result = false;
      break;
    }
    const QString caption = EntryCaption(child);
    if (caption.isEmpty()) {
      result = false;
      break;
    }
    // Dividers here are plain spacer widgets without an entry, so no key reaches them. A width of
    // "35" gives 35 pixels, "-5" gives 0, and a missing width or one that is not a whole number
    // gives 20.
    if (entryType(child) == tmitDivider) {
      bool ok = false;
      int width = XMLText(child.attribute("width").value()).toInt(&ok);
      if (!ok) width = cDefaultDividerWidth;
      auto* gap = new QWidget(pToolbar);
      gap->setFixedWidth(qMax(0, width));
      pToolbar->addWidget(gap);
      continue;
    }

    // Here a button with an empty key is still built, whereas a menu item without one is left out.
    const QString key = XMLText(XMLChildNoCase(child, "key").child_value());
    auto* button = new TLMRAdvToolbarMenuButton(pToolbar);
    button->SetOnDestroy(OnRemoveFromMenuEntryList());
    // Copied first, because the template's button style and pop-up mode would otherwise overwrite
    // the settings made below.
    if (templ) button->CopyAppearance(*templ);
    button->setText(PlainMenuText(caption));
    if (button->toolButtonStyle() == Qt::ToolButtonIconOnly)
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);  // no split drop-down
    if (pMenuEvent)
      QObject::connect(button, &QToolButton::clicked, button, [pMenuEvent, button] { pMenuEvent(button); });
    std::unique_ptr<TLMRMenuEntry> entry = CreateMenueEntry(key, pOptionalMenuAction, button);
    // Set before the entry is handed over, so the receiver can already change the button's
    // visibility through the action.
    button->SetToolbarAction(pToolbar->addWidget(button));
    RaiseAddToMenuEntryList(std::move(entry));

    const pugi::xml_node nested = XMLChildNoCase(child, "menue");
    if (nested) {
      auto* dropDown = new QMenu(button);
      if (!MenuStyler.isEmpty()) dropDown->setStyleSheet(MenuStyler);
      button->setMenu(dropDown);
      result = LoadMenueFromNode(nested, dropDown, pOptionalMenuAction, pMenuEvent);
    }
  }
  pToolbar->setUpdatesEnabled(true);
  return result;
}

QMenu* TLMRMenueLoaderTMS::CreatePopup(const QString& pMenuName, QWidget* pMnuOwner,
                                       const TMenuEvent& pMenuEvent,
                                       const TLMRMenuActionProc& pOptionalMenuAction) {
  if (!MenueData()) return nullptr;
  const pugi::xml_node def = MenueData()->GetMenuRootNode(tmtPopup, pMenuName);
  const pugi::xml_node menue = XMLChildNoCase(def, "menue");
  if (!menue) return nullptr;
  auto* menu = new QMenu(pMnuOwner);
  menu->setUpdatesEnabled(false);
  // The entries built so far are already with the receiver. Deleting the menu destroys its items,
  // whose notifications take those entries out again.
  if (!LoadMenueFromNode(menue, menu, pOptionalMenuAction, pMenuEvent)) {
    // No partial menus: the items built so far go with it.
    delete menu;
    return nullptr;
  }
  if (!MenuStyler.isEmpty()) menu->setStyleSheet(MenuStyler);
  menu->setUpdatesEnabled(true);
  return menu;
}

// Adds to whatever the tool bar already holds; false means no menu data, no "menue" element, no
// tool bar or an invalid entry.
bool TLMRMenueLoaderTMS::CreateToolbarContent(const QString& pMenuName, QToolBar* pToolbar,
                                              const TMenuEvent& pMenuEvent,
                                              const TLMRMenuActionProc& pOptionalMenuAction) {
  if (!MenueData()) return false;
  const pugi::xml_node def = MenueData()->GetMenuRootNode(tmtToolbar, pMenuName);
  const pugi::xml_node menue = XMLChildNoCase(def, "menue");
  if (!menue) return false;
  return LoadToolbarFromNode(menue, pToolbar, pOptionalMenuAction, pMenuEvent);
}

std::unique_ptr<TLMRMenuEntry> TLMRMenueLoaderTMS::CreateMenueEntry(const QString& pKey,
                                                                    const TLMRMenuActionProc& pOnAction,
                                                                    QObject* pMenuObj) {
  return std::make_unique<TLMRMenuEntryTMS>(pKey, pOnAction, pMenuObj);
}
