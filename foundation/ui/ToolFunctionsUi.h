#pragma once
// Tool routines that need widgets.
class QWidget;

// The first window in the parent chain of the control (the control itself
// included): the owner for a message box shown on its behalf. Nothing for
// no control.
QWidget* FindOwningForm(QWidget* pControl);
