// A modal dialog as a record: its controls' states, the procedure that answers its messages,
// and, when shown, the window that mirrors it. Without a window (headless) the same
// procedure runs against the record alone, and the file choosers answer from a script.
#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/dialogTemplate.h"
#include "platform/dialog/dialogUnits.h"

constexpr int IdOk = 1;
constexpr int IdCancel = 2;

enum class DialogMessage {
    InitDialog,  // before the dialog is shown
    Command,     // a control was used; id names it
    Close,       // the window's close box or the window menu
};

struct Dialog;
// Answers true when it handled the message; unhandled messages get the default handling.
using DialogProcedure = bool (*)(Dialog& dialog, DialogMessage message, int id);

struct DialogControl {
    DialogItem item;
    PixelRect pixels;  // in the client area
    std::string text;
    bool enabled = true;
    std::vector<std::string> entries;  // combo box list
    int selected = -1;                 // combo box selection, -1 for none
};

struct DialogWindow;  // the toolkit's side, owned by the dialog runner

enum class MessageKind { Progress, Information, Error };

// What a message window over the dialog showed.
struct ShownMessage {
    MessageKind kind;
    std::string title;
    std::string text;
};

struct Dialog {
    std::string title;
    PixelRect frame;    // the whole window on the screen, title bar included
    PixelRect desktop;  // the owner when the dialog has no parent window
    std::vector<DialogControl> controls;
    DialogProcedure procedure = nullptr;
    void* context = nullptr;  // the procedure's own record
    bool ended = false;
    int result = 0;
    DialogWindow* window = nullptr;  // null when headless
    // Headless file and folder choosers take their answers from here, front first; an
    // empty answer, or none left, is a cancelled chooser.
    std::deque<std::optional<std::string>> scriptedChoices;
    // Every message window shown, oldest first (headless ones too).
    std::vector<ShownMessage> messages;
};

// Lays the template out in pixels with the given base units, without a window.
void layOutDialog(Dialog& dialog, const DialogTemplate& dialogTemplate, BaseUnits units, int captionHeight);
Dialog headlessDialog(const DialogTemplate& dialogTemplate, BaseUnits units, PixelRect desktop,
                      DialogProcedure procedure, void* context);

// Hands a message to the procedure; Close unhandled ends the dialog with IdCancel.
bool sendDialogMessage(Dialog& dialog, DialogMessage message, int id = 0);

// What the procedure does to its dialog.
DialogControl* findControl(Dialog& dialog, int id);
const DialogControl* findControl(const Dialog& dialog, int id);
void setDialogTitle(Dialog& dialog, const char* title);
void setItemText(Dialog& dialog, int id, const char* text);
void enableItem(Dialog& dialog, int id, bool enabled);
void addComboEntry(Dialog& dialog, int id, const char* text);
void selectComboEntry(Dialog& dialog, int id, int index);
int comboSelection(const Dialog& dialog, int id);
PixelRect ownerRect(const Dialog& dialog);
void moveDialog(Dialog& dialog, int x, int y);
void endDialog(Dialog& dialog, int result);
// Open-file chooser showing files that match pattern; answers true and the path when confirmed.
// A path given in starts the chooser there; a cancelled chooser leaves it as it was.
bool chooseOpenFile(Dialog& dialog, const char* title, const char* filterName, const char* pattern,
                    std::string& path);
bool chooseFolder(Dialog& dialog, const char* title, std::string& path);
// A small window over the dialog. A Progress message stays up without buttons while the
// program works, which calls keepDialogDrawn meanwhile so both windows stay drawn; an
// Information or Error message replaces it with an OK button and returns once the user has
// closed it.
void showMessage(Dialog& dialog, MessageKind kind, const char* title, const char* text);
void keepDialogDrawn(Dialog& dialog);

// What the user does: a click on an enabled button, an entry picked from a combo box, the
// close box. Each reaches the procedure as the toolkit would deliver it.
void clickButton(Dialog& dialog, int id);
void pickComboEntry(Dialog& dialog, int id, int index);
void closeDialog(Dialog& dialog);
