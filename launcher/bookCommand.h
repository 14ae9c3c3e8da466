// The Bindwell command that makes a book: ply limit, output file in the chosen folder, PGN file.
#pragma once
#include <string>
#include <vector>

#include "book/bookFormat.h"

constexpr const char* BindwellProgramName = "Bindwell";

struct BookCommand {
    std::vector<std::string> arguments;  // arguments[0] is the program
};

// The separator is always added, so a root folder "/" gives "-o//Quillon.dat".
BookCommand bookCommand(const std::string& program, int plyLimit, const std::string& outputFolder,
                        const std::string& pgnPath);
// The arguments joined by blanks, as a log or a person reads them; never handed to a shell.
std::string bookCommandText(const BookCommand& command);
