// Leafwright: the dialog that collects a PGN file, an output folder and a ply limit and runs
// Bindwell, the book compiler beside it, to write Quillon.dat into that folder.
#include "launcher/leafwrightDialog.h"
#include "platform/dialog/dialogWindow.h"
#include "platform/process.h"

#include <string>

int main() {
    Leafwright leafwright;
    leafwright.bindwellPath = std::string(executableDirectory()) + BindwellProgramName;
    // Cancelling is a success; no display, or a book asked for and not made, is a failure.
    int result = runDialog(leafwrightTemplate(), leafwrightProcedure, &leafwright);
    if (result < 0) return 1;
    return result == IdOk && !leafwright.bookMade ? 1 : 0;
}
