#pragma once
class QWidget;

// Moves a window to the middle of the desktop: the available area of the
// screen its owner is on, or of the primary screen when it has none. Called
// on showing, it overrides a dialog's own placement over its owner.
void CentreOnDesktop(QWidget* Window);
