// Leafwright's dialog: a PGN file, an output folder and a ply limit, then Bindwell runs and a
// message window tells how it went.
#pragma once
#include <string>

#include "launcher/bindwellRun.h"
#include "launcher/bookCommand.h"
#include "platform/dialog/dialog.h"

constexpr int InputButton = 1001;
constexpr int OutputButton = 1002;
constexpr int InputPath = 1003;
constexpr int OutputPath = 1004;
constexpr int PlyLimitBox = 1005;
constexpr int CreateButton = IdOk;
constexpr int CancelButton = IdCancel;
constexpr int PlyLimitEntries = 99;
constexpr int DefaultPlyLimitEntry = 49;  // 50 plies

constexpr const char* ProgressTitle = "Leafwright: Creating the Opening Book";
constexpr const char* CreatedTitle = "Leafwright: Opening Book Created";
constexpr const char* FailedTitle = "Leafwright: No Opening Book";

// The procedure's own record, the dialog's context.
struct Leafwright {
    std::string pgnPath;
    std::string outputFolder;
    std::string bindwellPath;  // the program started by the create button
    BookCommand started;       // what the create button started, empty before
    BindwellRun run;           // how it went
    bool bookMade = false;     // Bindwell ran and reported success
};

const DialogTemplate& leafwrightTemplate();
bool leafwrightProcedure(Dialog& dialog, DialogMessage message, int id);
