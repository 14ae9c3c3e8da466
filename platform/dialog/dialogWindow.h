// The dialog on screen, with GTK 3: the template laid out by the font's dialog units, the
// controls as GTK widgets mirroring the dialog record, GTK's file chooser for the choosers.
#pragma once
#include <string>

#include "platform/dialog/dialog.h"

// Shows the dialog modally and answers the result given to endDialog, or -1 when no display
// can be opened.
int runDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure, void* context);

// The layer's side of the dialog operations; called by them when the dialog has a window.
void windowSetTitle(DialogWindow* window, const char* title);
void windowSyncControl(DialogWindow* window, const DialogControl& control);
void windowAddComboEntry(DialogWindow* window, int id, const char* text);
void windowMove(DialogWindow* window, int x, int y);
void windowEnd(DialogWindow* window);
bool windowChooseOpenFile(DialogWindow* window, const char* title, const char* filterName, const char* pattern,
                          std::string& path);
bool windowChooseFolder(DialogWindow* window, const char* title, std::string& path);
void windowShowMessage(DialogWindow* window, MessageKind kind, const char* title, const char* text);
void windowKeepDrawn(DialogWindow* window);
void windowClickButton(DialogWindow* window, int id);
void windowPickComboEntry(DialogWindow* window, int id, int index);
void windowRequestClose(DialogWindow* window);
