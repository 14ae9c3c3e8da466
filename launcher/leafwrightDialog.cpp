#include "launcher/leafwrightDialog.h"

#include <cstdio>
#include <cstring>

#include "platform/programStart.h"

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

void openDialog(Dialog& dialog, Leafwright& leafwright) {
    setDialogTitle(dialog, "Quillon: Create Opening Book");
    setItemText(dialog, InputButton, "Select Input PGN File");
    setItemText(dialog, OutputButton, "Select Output Folder");
    setItemText(dialog, CreateButton, "Create Opening Book");
    setItemText(dialog, CancelButton, "Cancel");
    enableItem(dialog, CreateButton, false);
    leafwright.pgnPath.clear();
    leafwright.outputFolder.clear();

    PixelRect owner = ownerRect(dialog);
    moveDialog(dialog, owner.x + (owner.width - dialog.frame.width) / 2,
               owner.y + (owner.height - dialog.frame.height) / 2);

    addComboEntry(dialog, PlyLimitBox, "Maximum of 1 ply");
    char entry[32];
    for (int plies = 2; plies <= PlyLimitEntries; ++plies) {
        std::snprintf(entry, sizeof entry, "Maximum of %i plies", plies);
        addComboEntry(dialog, PlyLimitBox, entry);
    }
    selectComboEntry(dialog, PlyLimitBox, DefaultPlyLimitEntry);
}

void updateCreateButton(Dialog& dialog, const Leafwright& leafwright) {
    enableItem(dialog, CreateButton, !leafwright.pgnPath.empty() && !leafwright.outputFolder.empty());
}

void startBindwell(Leafwright& leafwright, int plyLimit) {
    leafwright.started = bookCommand(leafwright.bindwellPath, plyLimit, leafwright.outputFolder, leafwright.pgnPath);
    ProgramStart start = startProgram(leafwright.started.arguments);
    leafwright.startedPid = start.pid;
    // The dialog closes either way; the reason a book does not appear is worth a line.
    if (start.pid < 0)
        std::fprintf(stderr, "Leafwright: cannot start %s: %s\n", leafwright.bindwellPath.c_str(),
                     std::strerror(start.error));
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
                    startBindwell(leafwright, comboSelection(dialog, PlyLimitBox) + 1);
                    endDialog(dialog, IdOk);
                    return true;
                case CancelButton:
                    endDialog(dialog, IdCancel);
                    return true;
                default:
                    return false;
            }
        }
        case DialogMessage::Close:
            endDialog(dialog, IdCancel);
            return true;
    }
    return false;
}
