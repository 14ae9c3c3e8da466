/*
 * Lays out the dialog and answers its messages, from choosing the files to running the book
 * program. The Leafwright record behind dialog.context carries the state: opening clears both
 * paths, each chooser fills one, and the create button is enabled only while both are set.
 * InitDialog has to come before the commands, since it also fills the ply list. The create command
 * stays in createBook until the run is over, then closes the dialog with IdOk even when no book
 * was made, so bookMade is what tells the two outcomes apart.
 */
#include "launcher/leafwrightDialog.h"

#include <cstdio>

namespace {

using namespace dialogStyle;
constexpr unsigned ButtonStyle = PushButton | Child | Visible | TabStop;
constexpr unsigned TextStyle = LeftText | Child | Visible;

const DialogTemplate dialogLayout{
    5, 88, 330, 100,
    AbsAlign | Look3D | SetFont | Popup | Visible | Caption | SysMenu | ThickFrame | MinimizeBox | MaximizeBox,
    "Helv", 10,
    {
        {ControlKind::Button, InputButton, 5, 5, 100, 15, ButtonStyle},
        {ControlKind::Button, OutputButton, 5, 25, 100, 15, ButtonStyle},
        {ControlKind::Static, InputPath, 115, 5, 210, 15, TextStyle},
        {ControlKind::Static, OutputPath, 115, 25, 210, 15, TextStyle},
        {ControlKind::ComboBox, PlyLimitBox, 5, 50, 100, 72, DropDownList | VScroll | Child | Visible | TabStop},
        {ControlKind::Button, CreateButton, 50, 80, 100, 15, ButtonStyle},
        {ControlKind::Button, CancelButton, 180, 80, 100, 15, ButtonStyle},
    },
};

// Resets the two chosen paths but not bindwellPath, which must be set by whoever supplies the
// record. The create button starts disabled to match the empty paths.
void openDialog(Dialog& dialog, Leafwright& leafwright) {
    setDialogTitle(dialog, "Quillon: Create Opening Book");
    setItemText(dialog, InputButton, "Select Input PGN File");
    setItemText(dialog, OutputButton, "Select Output Folder");
    setItemText(dialog, CreateButton, "Create Opening Book");
    setItemText(dialog, CancelButton, "Cancel");
    enableItem(dialog, CreateButton, false);
    leafwright.pgnPath.clear();
    leafwright.outputFolder.clear();

    // Centres the dialog on its owner: an owner at x 100 and 800 wide with a dialog 500 wide gives
    // 100 + 300 / 2 = 250.
    PixelRect owner = ownerRect(dialog);
    moveDialog(dialog, owner.x + (owner.width - dialog.frame.width) / 2,
               owner.y + (owner.height - dialog.frame.height) / 2);

    // Entry order carries meaning: the entry at index i must stand for i + 1 plies, because the
    // create command computes the limit from the index. The first entry is added apart only for
    // its singular wording.
    addComboEntry(dialog, PlyLimitBox, "Maximum of 1 ply");
    char entry[32];
    for (int plies = 2; plies <= PlyLimitEntries; ++plies) {
        std::snprintf(entry, sizeof entry, "Maximum of %i plies", plies);
        addComboEntry(dialog, PlyLimitBox, entry);
    }
    selectComboEntry(dialog, PlyLimitBox, DefaultPlyLimitEntry);
}

// Runs after either chooser, whether or not a path was picked, so the button depends on the record
// alone.
void updateCreateButton(Dialog& dialog, const Leafwright& leafwright) {
    enableItem(dialog, CreateButton, !leafwright.pgnPath.empty() && !leafwright.outputFolder.empty());
}

// Matches the callback type of runBindwell; the pointer must be the Dialog that createBook passes
// along.
void keepDrawn(void* dialog) { keepDialogDrawn(*static_cast<Dialog*>(dialog)); }

// Runs Bindwell while a message window says so, then shows its result there; a terminal gets
// what Bindwell printed as well, on standard output after a success, else on standard error.
void createBook(Dialog& dialog, Leafwright& leafwright, int plyLimit) {
    leafwright.started = bookCommand(leafwright.bindwellPath, plyLimit, leafwright.outputFolder, leafwright.pgnPath);
    std::string progress =
        "Bindwell is creating " + leafwright.outputFolder + "/" + BookFileName + " from " + leafwright.pgnPath + " ...";
    // Shown before the run because runBindwell does not return until the child's output ends;
    // keepDrawn serves the window meanwhile.
    showMessage(dialog, MessageKind::Progress, ProgressTitle, progress.c_str());
    leafwright.run = runBindwell(leafwright.started, keepDrawn, &dialog);
    BindwellReport report = reportBindwellRun(leafwright.run, leafwright.bindwellPath);
    leafwright.bookMade = report.succeeded;
    FILE* terminal = report.succeeded ? stdout : stderr;
    // The terminal gets the full output even after a success, when the message window shows only
    // its last line.
    std::fputs(leafwright.run.output.c_str(), terminal);
    if (!report.ownWords.empty()) std::fprintf(terminal, "Leafwright: %s\n", report.ownWords.c_str());
    std::fflush(terminal);
    showMessage(dialog, report.succeeded ? MessageKind::Information : MessageKind::Error,
                report.succeeded ? CreatedTitle : FailedTitle, report.text.c_str());
}

}  // namespace

const DialogTemplate& leafwrightTemplate() { return dialogLayout; }

bool leafwrightProcedure(Dialog& dialog, DialogMessage message, int id) {
    Leafwright& leafwright = *static_cast<Leafwright*>(dialog.context);
    switch (message) {
        case DialogMessage::InitDialog:
            openDialog(dialog, leafwright);
            return true;  // the default focus
        case DialogMessage::Command: {
            std::string path;
            switch (id) {
                case InputButton:
                    // The chooser works on a copy that starts from the current choice. It is taken
                    // over only on success, so a cancelled chooser leaves the earlier path in
                    // place.
                    path = leafwright.pgnPath;
                    if (chooseOpenFile(dialog, "Leafwright: Specify the Input PGN File", "PGN file (*.pgn)", "*.pgn",
                                       path)) {
                        leafwright.pgnPath = path;
                        setItemText(dialog, InputPath, path.c_str());
                    }
                    updateCreateButton(dialog, leafwright);
                    return true;
                case OutputButton:
                    path = leafwright.outputFolder;
                    if (chooseFolder(dialog, "Leafwright: Select the Output Folder (for Quillon.dat)", path)) {
                        leafwright.outputFolder = path;
                        setItemText(dialog, OutputPath, path.c_str());
                    }
                    updateCreateButton(dialog, leafwright);
                    return true;
                case CreateButton:
                    // The selection counts from 0, so the default entry 49 asks for 50 plies.
                    createBook(dialog, leafwright, comboSelection(dialog, PlyLimitBox) + 1);
                    endDialog(dialog, IdOk);
                    return true;
                case CancelButton:
                    endDialog(dialog, IdCancel);
                    return true;
                default:
                    return false;
            }
        }
        // Closing the window ends the dialog exactly as the cancel button does.
        case DialogMessage::Close:
            endDialog(dialog, IdCancel);
            return true;
    }
    return false;
}
