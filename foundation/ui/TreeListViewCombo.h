#pragma once
// Fills a view selection box with the tree-list views.
#include <QString>

class QComboBox;
class tTreeListViews;

// Items are the views' display names (translated when they are text keys) with
// the view as item data (a tTreeListViewData*, read with value<tTreeListViewData*>()); the first view with
// pDefaultKey is selected, and none when no view has that key. While filling, the box's "tag" property is -1
// so that its change handler can ignore it.
bool FillTreeListViewCombo(const tTreeListViews& pViews, QComboBox* pCombo, const QString& pDefaultKey);
