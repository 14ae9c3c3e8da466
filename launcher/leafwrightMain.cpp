// Leafwright: the dialog that collects a PGN file, an output folder and a ply limit and starts
// Bindwell, the book compiler beside it, to write Quillon.dat into that folder.
#include "launcher/leafwrightDialog.h"
#include "platform/dialog/dialogWindow.h"
#include "platform/process.h"

#include <string>

int main() {
    Leafwright leafwright;
    leafwright.bindwellPath = std::string(executableDirectory()) + BindwellProgramName;
    // Whatever the dialog's answer the run succeeded; without a display there was no dialog.
    int result = runDialog(leafwrightTemplate(), leafwrightProcedure, &leafwright);
    return result < 0 ? 1 : 0;
}
