/*
 * Builds the argument list for one book run as separate strings, and can join that same list into
 * one readable line.
 */
#include "launcher/bookCommand.h"

BookCommand bookCommand(const std::string& program, int plyLimit, const std::string& outputFolder,
                        const std::string& pgnPath) {
    BookCommand command;
    command.arguments.push_back(program);
    // Built piece by piece: GCC 12 warns falsely (-Wrestrict) on operator+ with a literal here.
    std::string limit = "-";
    limit += std::to_string(plyLimit);
    command.arguments.push_back(limit);
    // Option and path form one argument, so a folder with blanks stays whole: "/my books" gives
    // "-o/my books/Quillon.dat".
    std::string output = "-o";
    output += outputFolder;
    output += '/';
    output += BookFileName;
    command.arguments.push_back(output);
    command.arguments.push_back(pgnPath);
    return command;
}

std::string bookCommandText(const BookCommand& command) {
    std::string text;
    for (const std::string& argument : command.arguments) {
        if (!text.empty()) text += ' ';
        text += argument;
    }
    return text;
}
