/*
 * Keeps a dialog's state in a plain record and, when a toolkit window is attached, passes on to it
 * the changes the dialog's procedure makes. The setters update the record first and then the
 * window, so the record can be read the same way with or without one. Simulated user actions go
 * through the window if there is one, and otherwise straight to the procedure by way of
 * sendDialogMessage. The layout has to come first, because setters find controls by id and
 * silently do nothing for an id that is not there.
 */
#include "platform/dialog/dialog.h"

#include "platform/dialog/dialogWindow.h"

void layOutDialog(Dialog& dialog, const DialogTemplate& dialogTemplate, BaseUnits units, int captionHeight) {
    PixelRect client = dialogRectToPixels(dialogTemplate.x, dialogTemplate.y, dialogTemplate.width,
                                          dialogTemplate.height, units);
    // Only the frame grows by the title bar: a client height of 200 and a caption of 30 give 230.
    // Control rectangles stay relative to the client area and need no shift.
    dialog.frame = PixelRect{client.x, client.y, client.width, client.height + captionHeight};
    // Laying out again starts from fresh controls, so texts, combo entries, selections and
    // disabled states set earlier are lost.
    dialog.controls.clear();
    for (const DialogItem& item : dialogTemplate.items) {
        DialogControl control;
        control.item = item;
        control.pixels = dialogRectToPixels(item.x, item.y, item.width, item.height, units);
        dialog.controls.push_back(control);
    }
}

// The procedure is stored but not called: InitDialog has to be sent separately, once the caller
// has filled in any scripted choices.
Dialog headlessDialog(const DialogTemplate& dialogTemplate, BaseUnits units, PixelRect desktop,
                      DialogProcedure procedure, void* context) {
    Dialog dialog;
    layOutDialog(dialog, dialogTemplate, units, 0);
    dialog.desktop = desktop;
    dialog.procedure = procedure;
    dialog.context = context;
    return dialog;
}

bool sendDialogMessage(Dialog& dialog, DialogMessage message, int id) {
    bool handled = dialog.procedure && dialog.procedure(dialog, message, id);
    // The default applies to Close alone. The answer remains false even though the dialog has now
    // ended with IdCancel.
    if (!handled && message == DialogMessage::Close) endDialog(dialog, IdCancel);
    return handled;
}

// The first match wins when ids repeat. The pointer leads into the controls vector, so it must not
// be kept across layOutDialog.
DialogControl* findControl(Dialog& dialog, int id) {
    for (DialogControl& control : dialog.controls)
        if (control.item.id == id) return &control;
    return nullptr;
}

const DialogControl* findControl(const Dialog& dialog, int id) {
    for (const DialogControl& control : dialog.controls)
        if (control.item.id == id) return &control;
    return nullptr;
}

void setDialogTitle(Dialog& dialog, const char* title) {
    dialog.title = title;
    if (dialog.window) windowSetTitle(dialog.window, title);
}

void setItemText(Dialog& dialog, int id, const char* text) {
    DialogControl* control = findControl(dialog, id);
    if (!control) return;
    control->text = text;
    if (dialog.window) windowSyncControl(dialog.window, *control);
}

void enableItem(Dialog& dialog, int id, bool enabled) {
    DialogControl* control = findControl(dialog, id);
    if (!control) return;
    control->enabled = enabled;
    if (dialog.window) windowSyncControl(dialog.window, *control);
}

void addComboEntry(Dialog& dialog, int id, const char* text) {
    DialogControl* control = findControl(dialog, id);
    if (!control || control->item.kind != ControlKind::ComboBox) return;
    control->entries.push_back(text);
    if (dialog.window) windowAddComboEntry(dialog.window, id, text);
}

void selectComboEntry(Dialog& dialog, int id, int index) {
    DialogControl* control = findControl(dialog, id);
    if (!control || control->item.kind != ControlKind::ComboBox) return;
    // An index outside the list clears the selection: with three entries, 0 to 2 select and 3
    // becomes -1. No Command is sent, unlike in pickComboEntry, so the procedure can call this
    // without triggering itself.
    control->selected = index >= 0 && index < int(control->entries.size()) ? index : -1;
    if (dialog.window) windowSyncControl(dialog.window, *control);
}

int comboSelection(const Dialog& dialog, int id) {
    const DialogControl* control = findControl(dialog, id);
    // A missing control and an empty selection both answer -1.
    return control ? control->selected : -1;
}

PixelRect ownerRect(const Dialog& dialog) { return dialog.desktop; }

void moveDialog(Dialog& dialog, int x, int y) {
    dialog.frame.x = x;
    dialog.frame.y = y;
    if (dialog.window) windowMove(dialog.window, x, y);
}

// Only marks the end and notifies the window; the calling procedure runs on after it, and a second
// call replaces the result.
void endDialog(Dialog& dialog, int result) {
    dialog.ended = true;
    dialog.result = result;
    if (dialog.window) windowEnd(dialog.window);
}

namespace {

bool scriptedChoice(Dialog& dialog, std::string& path) {
    if (dialog.scriptedChoices.empty()) return false;
    // Copied before pop_front destroys the original. A cancelled answer is used up as well, and
    // path is then left untouched.
    std::optional<std::string> answer = dialog.scriptedChoices.front();
    dialog.scriptedChoices.pop_front();
    if (!answer || answer->empty()) return false;
    path = *answer;
    return true;
}

}  // namespace

bool chooseOpenFile(Dialog& dialog, const char* title, const char* filterName, const char* pattern,
                    std::string& path) {
    if (dialog.window) return windowChooseOpenFile(dialog.window, title, filterName, pattern, path);
    return scriptedChoice(dialog, path);
}

bool chooseFolder(Dialog& dialog, const char* title, std::string& path) {
    if (dialog.window) return windowChooseFolder(dialog.window, title, path);
    return scriptedChoice(dialog, path);
}

void showMessage(Dialog& dialog, MessageKind kind, const char* title, const char* text) {
    // Recorded before the window call, which for an Information or Error message returns only
    // after the user has closed it.
    dialog.messages.push_back(ShownMessage{kind, title, text});
    if (dialog.window) windowShowMessage(dialog.window, kind, title, text);
}

void keepDialogDrawn(Dialog& dialog) {
    if (dialog.window) windowKeepDrawn(dialog.window);
}

void clickButton(Dialog& dialog, int id) {
    const DialogControl* control = findControl(dialog, id);
    // A disabled button is ignored here, so a headless run cannot trigger a command that a user
    // could not.
    if (!control || control->item.kind != ControlKind::Button || !control->enabled) return;
    if (dialog.window)
        windowClickButton(dialog.window, id);
    else
        sendDialogMessage(dialog, DialogMessage::Command, id);
}

void pickComboEntry(Dialog& dialog, int id, int index) {
    DialogControl* control = findControl(dialog, id);
    if (!control || control->item.kind != ControlKind::ComboBox || !control->enabled) return;
    if (index < 0 || index >= int(control->entries.size())) return;
    if (dialog.window) {
        windowPickComboEntry(dialog.window, id, index);
        return;
    }
    // Set before the message goes out, so that a procedure calling comboSelection while handling
    // the Command sees the new entry. Picking the entry already selected sends a Command as well.
    control->selected = index;
    sendDialogMessage(dialog, DialogMessage::Command, id);
}

void closeDialog(Dialog& dialog) {
    // The toolkit's close request comes back through the window's delete handler.
    if (dialog.window)
        windowRequestClose(dialog.window);
    else
        sendDialogMessage(dialog, DialogMessage::Close);
}
