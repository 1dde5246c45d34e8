/*
 * Holds the message box hook and the selection dialog factory in function-local statics, so each
 * exists from its first use; until set, each is an empty std::function.
 */
#include "carts/SCDialogs.h"

namespace {
TSCMessageHook& MessageHook() {
  static TSCMessageHook lHook;
  return lHook;
}
TSCSelectionDialogFactory& SelectionFactory() {
  static TSCSelectionDialogFactory lFactory;
  return lFactory;
}
}  // namespace

void SetSCMessageHook(TSCMessageHook pHook) { MessageHook() = std::move(pHook); }
const TSCMessageHook& SCMessageHook() { return MessageHook(); }
void SetSCSelectionDialogFactory(TSCSelectionDialogFactory pFactory) {
  SelectionFactory() = std::move(pFactory);
}
const TSCSelectionDialogFactory& SCSelectionDialogFactory() { return SelectionFactory(); }
