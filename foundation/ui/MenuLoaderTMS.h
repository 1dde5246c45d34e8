#pragma once
// The menu builder over Qt's menus and tool bars: pop-up menus of
// TLMRMenuItem actions and tool bars of TLMRAdvToolbarMenuButton buttons,
// built from the menu definitions.
#include <QToolButton>

#include "foundation/ui/MenueLoader.h"

// Style sheets given to every pop-up menu and every tool bar built. The
// catalogue window sets them before it creates its first menu controller.
extern QString gLMRMenuStyler;
extern QString gLMRToolbarStyler;

// Tag of the tool bar's first button that serves as the template for new buttons.
constexpr int cToolbarTemplateTag = -99999;

// A tool-bar button that reports its destruction.
class TLMRAdvToolbarMenuButton : public QToolButton, public TLMRDestroyNotifier {
  Q_OBJECT

 public:
  explicit TLMRAdvToolbarMenuButton(QWidget* pOwner = nullptr);
  ~TLMRAdvToolbarMenuButton() override;

  int Tag() const { return vTag; }
  void SetTag(int pTag) { vTag = pTag; }
  // The tool bar's action that shows this button (visibility goes through it).
  QAction* ToolbarAction() const { return vToolbarAction.data(); }
  void SetToolbarAction(QAction* pAction) { vToolbarAction = pAction; }
  // Copies colours, font, pictures and display settings of another button.
  void CopyAppearance(const TLMRAdvToolbarMenuButton& pTemplate);

 private:
  int vTag = 0;
  QPointer<QAction> vToolbarAction;
};

class TLMRMenuEntryTMS : public TLMRMenuEntry {
 public:
  using TLMRMenuEntry::TLMRMenuEntry;
  // Detaches from the menu object's destruction notification.
  ~TLMRMenuEntryTMS() override;

  bool GetEnabled() const override;
  void SetEnabled(bool pValue) override;
  bool GetVisible() const override;
  void SetVisible(bool pValue) override;
  // A tool-bar button is never checked; writing does nothing there.
  bool GetChecked() const override;
  void SetChecked(bool pValue) override;
};

class TLMRMenueLoaderTMS : public TLMRMenueLoader {
 public:
  TLMRMenueLoaderTMS();

  QString MenuStyler;
  QString ToolbarStyler;

  bool LoadMenueFromNode(const pugi::xml_node& pNode, QMenu* pOwner,
                         const TLMRMenuActionProc& pOptionalMenuAction,
                         const TMenuEvent& pMenuEvent) override;
  bool LoadToolbarFromNode(const pugi::xml_node& pNode, QToolBar* pToolbar,
                           const TLMRMenuActionProc& pOptionalMenuAction,
                           const TMenuEvent& pMenuEvent) override;
  QMenu* CreatePopup(const QString& pMenuName, QWidget* pMnuOwner, const TMenuEvent& pMenuEvent,
                     const TLMRMenuActionProc& pOptionalMenuAction) override;
  bool CreateToolbarContent(const QString& pMenuName, QToolBar* pToolbar, const TMenuEvent& pMenuEvent,
                            const TLMRMenuActionProc& pOptionalMenuAction) override;
  std::unique_ptr<TLMRMenuEntry> CreateMenueEntry(const QString& pKey, const TLMRMenuActionProc& pOnAction,
                                                  QObject* pMenuObj) override;

  // The same operations under the names the catalogue's menu code uses.
  bool LoadMenuEntries(const pugi::xml_node& pNode, QMenu* pOwner,
                       const TLMRMenuActionProc& pOptionalMenuAction, const TMenuEvent& pMenuEvent) {
    return LoadMenueFromNode(pNode, pOwner, pOptionalMenuAction, pMenuEvent);
  }
  bool LoadToolbarEntries(const pugi::xml_node& pNode, QToolBar* pToolbar,
                          const TLMRMenuActionProc& pOptionalMenuAction, const TMenuEvent& pMenuEvent) {
    return LoadToolbarFromNode(pNode, pToolbar, pOptionalMenuAction, pMenuEvent);
  }

 private:
  // Caption of an entry: "-" for a divider, the (translated) text of a button,
  // empty for anything else.
  QString EntryCaption(const pugi::xml_node& pEntry) const;
};
