#pragma once

class QCloseEvent;
class QWidget;

// Every window of the console lives for the whole run inside a QMdiSubWindow. Closing it from its
// title bar only hides the hosting sub-window, so buffers and plots survive until it is shown again.
// The window then emits its own windowHided(id) so the main window can uncheck the toggle action.
void hideInsteadOfClose(QWidget *window, QCloseEvent *event);
